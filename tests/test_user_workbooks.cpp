#include "desktop/user_folders.h"
#include "spreadsheet/spreadsheet_link.h"
#include "workbooks/user_workbooks.h"

#include "support/file_contents.h"

#include <QtTest>

#include <unistd.h>

using namespace tarbo;
using tarbo::test::contentsOf;

namespace {

const QString kWorkbook = QStringLiteral("/Excel/1000UNID.xls");

// What the user's folder holds before the workbook is opened.
enum class Copy { None, Untouched, Changed, Unrecorded };

// An installation and a user's data folder, both throw-away; whether the
// installation can be written is the test's to say, as root writes anywhere.
struct Folders {
    Folders() { QVERIFY(QDir().mkpath(installation.path() + QStringLiteral("/Excel"))); }

    UserWorkbooks workbooks() const
    {
        return UserWorkbooks(installation.path(), user.path(), [this](const QString&) { return writable; });
    }
    QString installed(const QString& relativePath = kWorkbook) const { return installation.path() + relativePath; }
    QString copy(const QString& relativePath = kWorkbook) const { return user.path() + relativePath; }

    QTemporaryDir installation;
    QTemporaryDir user;
    bool writable = false;
};

void write(const QString& path, const QByteArray& contents)
{
    QVERIFY(QDir().mkpath(QFileInfo(path).path()));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(contents), contents.size());
}

} // namespace

class UserWorkbooksTest : public QObject {
    Q_OBJECT
private slots:
    void workbookOpensFrom_data();
    void workbookOpensFrom();
    void copyTakesTheUsersPermissions();
    void eachCopyFollowsItsOwnWorkbook();
    void failedCopyTellsWhereAndLeavesNothing_data();
    void failedCopyTellsWhereAndLeavesNothing();
    void fileSystemSaysWhatIsWritable_data();
    void fileSystemSaysWhatIsWritable();
};

// The table of cases: where a workbook opens, and what the user's copy holds
// afterwards, from what was there before and what the installation brings.
void UserWorkbooksTest::workbookOpensFrom_data()
{
    QTest::addColumn<bool>("writable");
    QTest::addColumn<Copy>("before");
    QTest::addColumn<QByteArray>("installedNow"); // empty: gone from the installation
    QTest::addColumn<bool>("fromCopy");
    QTest::addColumn<QByteArray>("copyAfter"); // empty: no copy

    QTest::newRow("writable installation: in place") << true << Copy::None << QByteArray("v1") << false << QByteArray();
    QTest::newRow("writable installation, a copy from before: in place")
        << true << Copy::Changed << QByteArray("v2") << false << QByteArray("mine");
    QTest::newRow("read-only, first use: copied")
        << false << Copy::None << QByteArray("v1") << true << QByteArray("v1");
    QTest::newRow("read-only, untouched copy: kept")
        << false << Copy::Untouched << QByteArray("v1") << true << QByteArray("v1");
    QTest::newRow("read-only, untouched copy, newer workbook installed: replaced")
        << false << Copy::Untouched << QByteArray("v2") << true << QByteArray("v2");
    QTest::newRow("read-only, changed copy: kept")
        << false << Copy::Changed << QByteArray("v1") << true << QByteArray("mine");
    QTest::newRow("read-only, changed copy, newer workbook installed: kept")
        << false << Copy::Changed << QByteArray("v2") << true << QByteArray("mine");
    QTest::newRow("read-only, a copy without record, newer workbook installed: kept")
        << false << Copy::Unrecorded << QByteArray("v2") << true << QByteArray("mine");
    QTest::newRow("read-only, gone from the installation, never copied: the installation's path")
        << false << Copy::None << QByteArray() << false << QByteArray();
    QTest::newRow("read-only, gone from the installation, copied before: the copy")
        << false << Copy::Untouched << QByteArray() << true << QByteArray("v1");
}

void UserWorkbooksTest::workbookOpensFrom()
{
    QFETCH(bool, writable);
    QFETCH(Copy, before);
    QFETCH(QByteArray, installedNow);
    QFETCH(bool, fromCopy);
    QFETCH(QByteArray, copyAfter);

    Folders f;
    write(f.installed(), "v1");
    if (before == Copy::Untouched || before == Copy::Changed)
        QCOMPARE(f.workbooks().pathToOpen(kWorkbook), f.copy());
    if (before == Copy::Changed || before == Copy::Unrecorded)
        write(f.copy(), "mine");
    if (installedNow.isEmpty())
        QVERIFY(QFile::remove(f.installed()));
    else
        write(f.installed(), installedNow);

    f.writable = writable;
    QCOMPARE(f.workbooks().pathToOpen(kWorkbook), fromCopy ? f.copy() : f.installed());
    QCOMPARE(contentsOf(f.copy()), copyAfter);
    // The installation is never written.
    QCOMPARE(contentsOf(f.installed()), installedNow);
}

// An installation's files are read-only; the user's copy must take changes.
void UserWorkbooksTest::copyTakesTheUsersPermissions()
{
    Folders f;
    write(f.installed(), "v1");
    QVERIFY(QFile::setPermissions(f.installed(), QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
    QCOMPARE(f.workbooks().pathToOpen(kWorkbook), f.copy());
    QVERIFY(QFileInfo(f.copy()).permissions() & QFile::WriteOwner);
}

// Workbooks copied one after the other keep their records apart: replacing
// one neither replaces nor disowns another.
void UserWorkbooksTest::eachCopyFollowsItsOwnWorkbook()
{
    const QString versions = QStringLiteral("/Excel/0000INDI.xls");
    Folders f;
    write(f.installed(), "v1");
    write(f.installed(versions), "indice v1");
    QCOMPARE(f.workbooks().pathToOpen(kWorkbook), f.copy());
    QCOMPARE(f.workbooks().pathToOpen(versions), f.copy(versions));

    write(f.installed(), "v2");
    QCOMPARE(f.workbooks().pathToOpen(kWorkbook), f.copy());
    QCOMPARE(contentsOf(f.copy()), QByteArray("v2"));
    write(f.installed(versions), "indice v2");
    QCOMPARE(f.workbooks().pathToOpen(versions), f.copy(versions));
    QCOMPARE(contentsOf(f.copy(versions)), QByteArray("indice v2"));
}

// A copy that cannot be made (the data folder cannot be created, even by
// root, under a plain file) fails the opening with the folder named, and
// leaves no part of a workbook behind.
void UserWorkbooksTest::failedCopyTellsWhereAndLeavesNothing_data()
{
    QTest::addColumn<QString>("userData"); // relative to a throw-away folder; "-" for none
    QTest::addColumn<QString>("messagePart");
    QTest::newRow("data folder cannot be made") << "plain-file/tarbo"
                                                << "plain-file/tarbo/Excel";
    QTest::newRow("no data folder at all") << "-"
                                           << "no tiene carpeta de datos";
}

void UserWorkbooksTest::failedCopyTellsWhereAndLeavesNothing()
{
    QFETCH(QString, userData);
    QFETCH(QString, messagePart);

    QTemporaryDir scratch;
    write(scratch.filePath(QStringLiteral("plain-file")), "not a folder");
    Folders f;
    write(f.installed(), "v1");
    const QString folder = userData == QLatin1String("-") ? QString() : scratch.filePath(userData);
    const UserWorkbooks workbooks(f.installation.path(), folder, [](const QString&) { return false; });
    try {
        workbooks.pathToOpen(kWorkbook);
        QFAIL("a copy that cannot be made must fail the opening");
    } catch (const SpreadsheetError& error) {
        QVERIFY2(error.message().contains(messagePart), qPrintable(error.message()));
    }
    QCOMPARE(QDir(scratch.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
             QStringList{"plain-file"});
}

// The real check of the file system. Root may write in a read-only folder,
// so that case is seen only by another user.
void UserWorkbooksTest::fileSystemSaysWhatIsWritable_data()
{
    QTest::addColumn<QString>("folder"); // relative to a throw-away folder
    QTest::addColumn<QFile::Permissions>("permissions");
    QTest::addColumn<bool>("writable");
    const QFile::Permissions readOnly = QFile::ReadOwner | QFile::ExeOwner | QFile::ReadOther | QFile::ExeOther;
    QTest::newRow("the user's folder") << "excel" << (readOnly | QFile::WriteOwner) << true;
    QTest::newRow("a read-only folder") << "excel" << readOnly << false;
    QTest::newRow("a folder that does not exist") << "missing/excel" << QFile::Permissions() << false;
}

void UserWorkbooksTest::fileSystemSaysWhatIsWritable()
{
    QFETCH(QString, folder);
    QFETCH(QFile::Permissions, permissions);
    QFETCH(bool, writable);

    if (!writable && permissions && geteuid() == 0)
        QSKIP("root may write in a read-only folder");
    QTemporaryDir scratch;
    const QString path = scratch.filePath(folder);
    if (permissions) {
        QVERIFY(QDir().mkpath(path));
        QVERIFY(QFile::setPermissions(path, permissions));
    }
    QCOMPARE(folderIsWritable(path), writable);
}

QTEST_GUILESS_MAIN(UserWorkbooksTest)
#include "test_user_workbooks.moc"
