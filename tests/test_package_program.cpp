#include "app/texts.h"

#include "support/built_package.h"
#include "support/file_contents.h"
#include "support/installed_program.h"
#include "support/x_desktop.h"

#include <QDirIterator>
#include <QtTest>

#include <filesystem>

#include <pwd.h>
#include <unistd.h>

using namespace tarbo;
using namespace tarbo::test;

namespace {

// The package's links from one top-level folder to another are absolute
// (/usr/lib/tarbo/tarbo.ini names /etc/tarbo/tarbo.ini): in a root that
// stands for "/", they are made to lead into that root.
bool leadAbsoluteLinksIntoRoot(const QString& root)
{
    QDirIterator it(root, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        if (!QFileInfo(path).isSymLink())
            continue;
        const QString target = QString::fromStdString(std::filesystem::read_symlink(path.toStdString()));
        if (QDir::isAbsolutePath(target) && !(QFile::remove(path) && QFile::link(root + target, path)))
            return false;
    }
    return true;
}

// Takes write permission away from everything under a folder, as a system
// installation is for its users, or gives it back to the owner.
void setWritable(const QString& folder, bool writable)
{
    QDirIterator it(folder, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    QStringList paths{folder};
    while (it.hasNext())
        paths.append(it.next());
    for (const QString& path : paths) {
        const QFileInfo entry(path);
        if (entry.isSymLink())
            continue;
        const QFile::Permissions permissions =
            entry.permissions() & ~(QFile::WriteUser | QFile::ReadUser | QFile::ExeUser);
        const QFile::Permissions write = QFile::WriteOwner | QFile::WriteGroup | QFile::WriteOther;
        QFile::setPermissions(path, writable ? permissions | QFile::WriteOwner : permissions & ~write);
    }
}

} // namespace

// The program of the Debian package (the package_build test made it),
// unpacked into a throw-away root and started from there by a user who is
// not root, on an installation nobody may change, with the real office: the
// plugin loads from the package, with the office's libraries found where
// the system keeps them.
class PackageProgramTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void userOpensATopicIntoTheirOwnCopy_data();
    void userOpensATopicIntoTheirOwnCopy();

private:
    QString applicationFolder() const { return root_ + QStringLiteral("/usr/lib/tarbo"); }

    QTemporaryDir work_;
    QString root_;
};

void PackageProgramTest::initTestCase()
{
    QVERIFY(work_.isValid());
    const QString package = builtPackage();
    QVERIFY(!package.isEmpty());
    root_ = work_.filePath(QStringLiteral("root"));
    QVERIFY(unpackPackage(package, root_));
    QVERIFY(leadAbsoluteLinksIntoRoot(root_));
}

// From the desktop's menu, through the splash and the main window's
// menu; or from the command line, straight to the topic.
void PackageProgramTest::userOpensATopicIntoTheirOwnCopy_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::newRow("from the menu bar") << QStringList{};
    QTest::newRow("from the command line") << QStringList{"final111"};
}

void PackageProgramTest::userOpensATopicIntoTheirOwnCopy()
{
    QFETCH(QStringList, arguments);
    // The program started through the launcher, by a user who may not write
    // in the installation: root stands aside for "nobody".
    const QString launcher = root_ + QStringLiteral("/usr/bin/tarbo");
    const bool root = geteuid() == 0;
    const passwd* nobody = getpwnam("nobody");
    QVERIFY(!root || nobody);
    InstalledProgram program(
        applicationFolder(), root ? QStringLiteral("setpriv") : launcher,
        (root ? QStringList{"--reuid=nobody", "--regid=nogroup", "--clear-groups", "--", launcher} : QStringList{})
            + arguments);
    if (root) {
        QVERIFY(QFile::setPermissions(work_.path(), QFile::permissions(work_.path()) | QFile::ExeOther));
        QCOMPARE(chown(QFile::encodeName(program.home()).constData(), nobody->pw_uid, nobody->pw_gid), 0);
    }
    setWritable(root_, false);
    const auto giveBack = qScopeGuard([&] { setWritable(root_, true); });

    QVERIFY(program.start());
    if (arguments.isEmpty()) {
        QVERIFY(reachMainWindow(program));
        QVERIFY(chooseFromMenu(*visibleWindow(texts::kMainWindowTitle), "alt+f", {"u"}));
    }
    QTRY_VERIFY_WITH_TIMEOUT(visibleWindow("TARBO - 1000UNID.xls"), 60000);
    QVERIFY(program.window(texts::kMainWindowTitle));

    // The office has the user's copy open (its lock file lies beside it),
    // made from the installation's workbook and owned by the user.
    const QString copies = program.home() + QStringLiteral("/.local/share/tarbo/Excel");
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(copies + QStringLiteral("/.~lock.1000UNID.xls#")), 10000);
    QCOMPARE(contentsOf(copies + QStringLiteral("/1000UNID.xls")),
             contentsOf(root_ + QStringLiteral("/usr/share/tarbo/Excel/1000UNID.xls")));
    QCOMPARE(QFileInfo(copies + QStringLiteral("/1000UNID.xls")).ownerId(), root ? nobody->pw_uid : geteuid());
    // Nothing was written in the installation's workbooks.
    QCOMPARE(QDir(root_ + QStringLiteral("/usr/share/tarbo/Excel"))
                 .entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
             QDir(QStringLiteral(TARBO_SOURCE_DIR "/data/Excel")).entryList(QDir::Files));
}

QTEST_MAIN(PackageProgramTest)
#include "test_package_program.moc"
