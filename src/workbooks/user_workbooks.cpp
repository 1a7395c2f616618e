#include "workbooks/user_workbooks.h"

#include "spreadsheet/spreadsheet_link.h"
#include "workbooks/workbook_texts.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QSettings>

namespace tarbo {

namespace {

// The copies made in one folder: file name → SHA-256 of the copy as made.
class CopyRecord {
public:
    explicit CopyRecord(const QString& folder)
        : settings_(folder + QStringLiteral("/.copias.ini"), QSettings::IniFormat)
    {
    }
    QByteArray hashOf(const QString& name) const { return settings_.value(name).toString().toLatin1(); }
    // A record that cannot be written leaves the copy unrecorded, and so
    // kept as the user's from then on: nothing is lost.
    void setHash(const QString& name, const QByteArray& hash)
    {
        settings_.setValue(name, QString::fromLatin1(hash));
        settings_.sync();
    }

private:
    QSettings settings_;
};

QByteArray sha256(const QByteArray& contents)
{
    return QCryptographicHash::hash(contents, QCryptographicHash::Sha256).toHex();
}

// Empty when the file cannot be read.
QByteArray contentsHash(const QString& path)
{
    QFile file(path);
    QCryptographicHash hash(QCryptographicHash::Sha256);
    if (!file.open(QIODevice::ReadOnly) || !hash.addData(&file))
        return {};
    return hash.result().toHex();
}

// An untouched copy whose installed workbook has changed since it was made.
bool copyIsOutdated(const QString& installed, const QString& copy)
{
    const QFileInfo copyFile(copy);
    const QByteArray recorded = CopyRecord(copyFile.path()).hashOf(copyFile.fileName());
    if (recorded.isEmpty() || contentsHash(copy) != recorded)
        return false;
    const QByteArray current = contentsHash(installed);
    return !current.isEmpty() && current != recorded;
}

void makeCopy(const QString& installed, const QString& copy)
{
    const QFileInfo copyFile(copy);
    const QString folder = copyFile.path();
    const auto fail = [&](const QString& reason) { throw SpreadsheetError(texts::cannotCopyWorkbook(folder, reason)); };
    if (!QDir().mkpath(folder))
        fail(texts::kCannotCreateFolder);
    QFile source(installed);
    if (!source.open(QIODevice::ReadOnly))
        fail(source.errorString());
    const QByteArray contents = source.readAll();
    if (source.error() != QFileDevice::NoError)
        fail(source.errorString());
    // Written afresh rather than copied, so that the copy has this user's
    // permissions and not the installation's read-only ones; and in full or
    // not at all, so that a full disk leaves no half workbook behind.
    QSaveFile target(copy);
    if (!target.open(QIODevice::WriteOnly) || target.write(contents) != contents.size() || !target.commit())
        fail(target.errorString());
    CopyRecord(folder).setHash(copyFile.fileName(), sha256(contents));
}

} // namespace

UserWorkbooks::UserWorkbooks(QString applicationFolder, QString userDataFolder,
                             std::function<bool(const QString& folder)> isWritable)
    : applicationFolder_(std::move(applicationFolder)),
      userDataFolder_(std::move(userDataFolder)),
      isWritable_(std::move(isWritable))
{
}

QString UserWorkbooks::pathToOpen(const QString& relativePath) const
{
    const QString installed = applicationFolder_ + relativePath;
    if (isWritable_(QFileInfo(installed).path()))
        return installed;
    const QString copy = userDataFolder_.isEmpty() ? QString() : userDataFolder_ + relativePath;
    const bool copied = !copy.isEmpty() && QFileInfo::exists(copy);
    if (!QFileInfo::exists(installed))
        return copied ? copy : installed;
    if (copy.isEmpty())
        throw SpreadsheetError(texts::kNoUserDataFolder);
    if (!copied || copyIsOutdated(installed, copy))
        makeCopy(installed, copy);
    return copy;
}

} // namespace tarbo
