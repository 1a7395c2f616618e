/*
 * Plays the user's side of LibreOffice for tests and reads back what the office stored. One half
 * writes a spreadsheet and starts the office, either waiting for it to end (the profile's first
 * start) or leaving it detached. The other half picks the recovery list and the recent documents
 * out of the profile's settings file with regular expressions. Both halves meet in the home
 * folder, which decides the profile, so a test must use the same one throughout.
 */
#include "support/users_office.h"

#include "office/public/office_processes.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QUrl>

namespace tarbo::test {

namespace {

// Used for both the file and the expected window title, so that the two agree.
const QString kFileName = QStringLiteral("propio.fods");

} // namespace

// A flat OpenDocument spreadsheet: one text file, read without any filter
// question.
QString writeUsersSpreadsheet(const QString& folder)
{
    const QString path = folder + QLatin1Char('/') + kFileName;
    QFile file(path);
    if (file.open(QIODevice::WriteOnly)) {
        file.write(R"(<?xml version="1.0" encoding="UTF-8"?>
<office:document xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0"
 xmlns:table="urn:oasis:names:tc:opendocument:xmlns:table:1.0"
 xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0"
 office:version="1.2" office:mimetype="application/vnd.oasis.opendocument.spreadsheet">
 <office:body><office:spreadsheet><table:table table:name="Hoja1"><table:table-row>
  <table:table-cell office:value-type="string"><text:p>Mis cuentas</text:p></table:table-cell>
 </table:table-row></table:table></office:spreadsheet></office:body>
</office:document>
)");
    }
    // The path is returned even when the file could not be written.
    return path;
}

bool giveProfileItsFirstDay(const QString& home)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("HOME"), home);
    // This variable would move the profile away from HOME; without it the profile lands under
    // .config in home, where officeSettingsFile() looks.
    environment.remove(QStringLiteral("XDG_CONFIG_HOME"));
    QProcess profile;
    profile.setProcessEnvironment(environment);
    profile.start(office::defaultOfficeProgram(),
                  {QStringLiteral("--headless"), QStringLiteral("--terminate_after_init")});
    // False also when the office could not be started. The exit code is not looked at, and an
    // office still running after the minute is killed as profile is destroyed.
    return profile.waitForFinished(60000);
}

QString usersSpreadsheetTitle()
{
    return kFileName + QStringLiteral(" - LibreOffice Calc");
}

namespace {

QString officeSettingsFile(const QString& home)
{
    return home + QStringLiteral("/.config/libreoffice/4/user/registrymodifications.xcu");
}

QString localOrUri(const QString& uri)
{
    const QUrl url(uri);
    return url.isLocalFile() ? url.toLocalFile() : uri;
}

bool runOffice(const QStringList& arguments, const QProcessEnvironment& environment)
{
    QProcess office;
    // Looked up on the PATH of this process, not that of the given environment. When nothing is
    // found the program is empty and the start fails.
    office.setProgram(QStandardPaths::findExecutable(QStringLiteral("soffice")));
    office.setArguments(arguments);
    office.setProcessEnvironment(environment);
    office.setStandardOutputFile(QProcess::nullDevice());
    office.setStandardErrorFile(QProcess::nullDevice());
    // Detached, so the office outlives this QProcess object. True means only that it was started,
    // not that a window has opened.
    return office.startDetached();
}

} // namespace

bool openAsTheUser(const QString& path, const QProcessEnvironment& environment)
{
    return runOffice({path}, environment);
}

bool newSpreadsheetAsTheUser(const QProcessEnvironment& environment)
{
    return runOffice({QStringLiteral("--calc")}, environment);
}

// The office keeps the list in its profile's settings, one node per
// document, its title and its saved copy among the node's properties.
QMap<QString, QString> recoveryList(const QString& home)
{
    QFile settings(officeSettingsFile(home));
    QMap<QString, QString> documents;
    if (!settings.open(QIODevice::ReadOnly))
        return documents;
    // The lazy match stops at the first closing tag, which keeps each document's properties apart
    // from the next one's.
    static const QRegularExpression item(
        QStringLiteral(R"(<item oor:path="/org.openoffice.Office.Recovery/RecoveryList">(.*?)</item>)"));
    static const QRegularExpression title(QStringLiteral(R"(<prop oor:name="Title"[^>]*><value>([^<]*)</value>)"));
    static const QRegularExpression copy(QStringLiteral(R"(<prop oor:name="TempURL"[^>]*><value>([^<]*)</value>)"));
    const QString text = QString::fromUtf8(settings.readAll());
    for (const QRegularExpressionMatch& node : item.globalMatch(text)) {
        const QString properties = node.captured(1);
        const QRegularExpressionMatch named = title.match(properties);
        // An item without a title is skipped, and of two with the same title the later one stays.
        // Without a TempURL the capture is empty, and so is the path: "Untitled 1" then maps to
        // "".
        if (named.hasMatch())
            documents.insert(named.captured(1), QUrl(copy.match(properties).captured(1)).toLocalFile());
    }
    return documents;
}

// One node per document in the list's items; a document taken off the list
// is a node the settings remove.
QStringList officeRecentDocuments(const QString& home)
{
    QFile settings(officeSettingsFile(home));
    QStringList documents;
    if (!settings.open(QIODevice::ReadOnly))
        return documents;
    // Captures the document's URI and the operation on its node. The raw string needs the x
    // delimiter because the pattern itself contains a bracket followed by a quote.
    static const QRegularExpression item(QStringLiteral(
        R"x(<item oor:path="[^"]*HistoryInfo\['PickList'\]/ItemList"><node oor:name="([^"]*)" oor:op="(\w+)")x"));
    for (const QRegularExpressionMatch& node : item.globalMatch(QString::fromUtf8(settings.readAll()))) {
        // A node marked "replace" is listed, and one marked "remove" is left out.
        if (node.captured(2) != QLatin1String("remove"))
            documents << localOrUri(node.captured(1));
    }
    return documents;
}

} // namespace tarbo::test
