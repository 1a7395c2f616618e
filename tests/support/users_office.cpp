#include "support/users_office.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>

namespace tarbo::test {

namespace {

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
    return path;
}

QString usersSpreadsheetTitle()
{
    return kFileName + QStringLiteral(" - LibreOffice Calc");
}

bool openAsTheUser(const QString& path, const QProcessEnvironment& environment)
{
    QProcess office;
    office.setProgram(QStandardPaths::findExecutable(QStringLiteral("soffice")));
    office.setArguments({path});
    office.setProcessEnvironment(environment);
    office.setStandardOutputFile(QProcess::nullDevice());
    office.setStandardErrorFile(QProcess::nullDevice());
    return office.startDetached();
}

} // namespace tarbo::test
