#include "app/texts.h"

#include "support/desktop_search_bus.h"
#include "support/installed_program.h"
#include "support/x_desktop.h"

#include <QDirIterator>
#include <QJsonArray>
#include <QtTest>

#include <pwd.h>
#include <unistd.h>

using namespace tarbo;
using namespace tarbo::test;

namespace {

// Runs a command to its end, within a bound; its output, or nothing when it
// failed (what it said then goes to the test's log).
std::optional<QString> run(const QString& command, const QStringList& arguments, int timeoutMs = 60000)
{
    QProcess process;
    process.start(command, arguments);
    if (!process.waitForFinished(timeoutMs)) {
        process.kill();
        process.waitForFinished();
        qWarning("%s did not end within %d ms", qPrintable(command), timeoutMs);
        return std::nullopt;
    }
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        qWarning("%s %s failed:\n%s%s", qPrintable(command), qPrintable(arguments.join(' ')),
                 process.readAllStandardOutput().constData(), process.readAllStandardError().constData());
        return std::nullopt;
    }
    return QString::fromUtf8(process.readAllStandardOutput());
}

QByteArray contents(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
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

// The Debian package as scripts/package.sh makes it from the install rules,
// unpacked into a throw-away root: what it declares, what it lays out, the
// desktop's validators on its files, and the program started from it by a
// user who is not root, on an application folder nobody may change, with the
// real office.
class PackageTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void declaresWhatTheProgramNeeds();
    void laysOutOneApplicationFolder();
    void desktopFilesPassTheValidators();
    void desktopSearchAnswersFromThePackage();
    void userOpensATopicIntoTheirOwnCopy();

private:
    QString applicationFolder() const { return root_ + QStringLiteral("/opt/tarbo"); }

    QTemporaryDir work_;
    QString package_;
    QString root_;
};

void PackageTest::initTestCase()
{
    QVERIFY(work_.isValid());
    const QString output = work_.filePath(QStringLiteral("package"));
    QVERIFY(run(QStringLiteral(TARBO_CPACK), {"--config", TARBO_BUILD_DIR "/CPackConfig.cmake", "-B", output}, 300000));
    const QStringList packages = QDir(output).entryList({"*.deb"}, QDir::Files);
    QCOMPARE(packages.size(), 1);
    package_ = output + QLatin1Char('/') + packages.first();
    root_ = work_.filePath(QStringLiteral("root"));
    QVERIFY(run(QStringLiteral("dpkg-deb"), {"-x", package_, root_}));
}

void PackageTest::declaresWhatTheProgramNeeds()
{
    const QString depends = run(QStringLiteral("dpkg-deb"), {"-f", package_, "Depends"}).value_or(QString());
    for (const char* needed : {"libqt6widgets6", "libqt6gui6", "libqt6core6", "libqt6printsupport6", "libqt6dbus6",
                               "libchm1", "fonts-liberation2", "qt6-translations-l10n"})
        QVERIFY2(depends.contains(QLatin1String(needed)), qPrintable(depends));
    // The program runs without the office, and says so: neither the office
    // nor the runtime that only its plugin links is required.
    for (const char* office : {"libreoffice", "libuno", "uno-libs", "ure"})
        QVERIFY2(!depends.contains(QLatin1String(office)), qPrintable(depends));
    // The office is recommended, with its desktop look and its Spanish texts.
    QCOMPARE(run(QStringLiteral("dpkg-deb"), {"-f", package_, "Recommends"}).value_or(QString()).trimmed(),
             QStringLiteral("libreoffice-calc, libreoffice-gtk3 | libreoffice-kf5, libreoffice-l10n-es"));
}

void PackageTest::laysOutOneApplicationFolder()
{
    const QString folder = applicationFolder();
    QVERIFY(QFileInfo(folder + QStringLiteral("/tarbo")).isExecutable());
    for (const char* picture : {"Tarbo32.ico", "H_point.cur", "EstructuraA.jpg"})
        QVERIFY2(QFileInfo::exists(folder + QStringLiteral("/Imagenes/") + QLatin1String(picture)), picture);
    QVERIFY(QFileInfo::exists(folder + QStringLiteral("/TARBO.chm")));
    QVERIFY(QFileInfo::exists(folder + QStringLiteral("/plugins/libtarbo_office.so")));
    QCOMPARE(QDir(folder + QStringLiteral("/Excel")).entryList(QDir::Files),
             QDir(QStringLiteral(TARBO_SOURCE_DIR "/data/Excel")).entryList(QDir::Files));

    // The launcher on the PATH leads to the executable, here as much as once
    // installed.
    QCOMPARE(QFileInfo(root_ + QStringLiteral("/usr/bin/tarbo")).canonicalFilePath(),
             QFileInfo(folder + QStringLiteral("/tarbo")).canonicalFilePath());

    // Everything belongs to root; the settings, which hold the workbooks'
    // password, may be read by all and changed by nobody.
    const QStringList listing =
        run(QStringLiteral("dpkg-deb"), {"-c", package_}).value_or(QString()).split('\n', Qt::SkipEmptyParts);
    QVERIFY(!listing.isEmpty());
    for (const QString& line : listing)
        QVERIFY2(line.section(' ', 1, 1, QString::SectionSkipEmpty) == QLatin1String("root/root"), qPrintable(line));
    const QStringList settings = listing.filter(QStringLiteral("./opt/tarbo/tarbo.ini"));
    QCOMPARE(settings.size(), 1);
    QVERIFY2(settings.first().startsWith(QLatin1String("-r--r--r-- ")), qPrintable(settings.first()));
}

void PackageTest::desktopFilesPassTheValidators()
{
    const QString share = root_ + QStringLiteral("/usr/share");
    for (const int size : {16, 32, 48, 64, 128, 256}) {
        const QString icon = share + QStringLiteral("/icons/hicolor/%1x%1/apps/" TARBO_APP_ID ".png").arg(size);
        QCOMPARE(QImage(icon).size(), QSize(size, size));
    }
    const QString entry = share + QStringLiteral("/applications/" TARBO_APP_ID ".desktop");
    QVERIFY(contents(entry).contains("\nIcon=" TARBO_APP_ID "\n"));
    QVERIFY(run(QStringLiteral("desktop-file-validate"), {entry}));
    // The whole tree: the metainfo, the menu entry it names and its icon.
    // The id's domain, .example, is reserved, unknown to AppStream's list.
    QVERIFY(run(QStringLiteral("appstreamcli"),
                {"validate-tree", "--no-net", "--strict", "--override=cid-maybe-not-rdns=pedantic", root_}));
}

// The desktop's search as packaged: GNOME Shell's and KRunner's files name
// its bus name and object, the bus's service file the program in the
// application folder; and that program, started on a bus of its own as the
// bus would start it, answers with the topics and asks TARBO for the
// workbooks of its own installation.
void PackageTest::desktopSearchAnswersFromThePackage()
{
    const QString share = root_ + QStringLiteral("/usr/share");
    const QByteArray provider =
        contents(share + QStringLiteral("/gnome-shell/search-providers/" TARBO_APP_ID ".search-provider.ini"));
    for (const char* line : {"[Shell Search Provider]\n", "\nDesktopId=" TARBO_APP_ID ".desktop\n",
                             "\nBusName=" TARBO_APP_ID ".SearchProvider\n",
                             "\nObjectPath=/example/tarbo/Tarbo/SearchProvider\n", "\nVersion=2\n"})
        QVERIFY2(provider.contains(line), line);
    const QString runnerEntry = share + QStringLiteral("/krunner/dbusplugins/" TARBO_APP_ID ".desktop");
    for (const char* line : {"\nType=Service\n", "\nX-Plasma-API=DBus\n",
                             "\nX-Plasma-DBusRunner-Service=" TARBO_APP_ID ".SearchProvider\n",
                             "\nX-Plasma-DBusRunner-Path=/example/tarbo/Tarbo/SearchProvider\n"})
        QVERIFY2(contents(runnerEntry).contains(line), line);
    QVERIFY(run(QStringLiteral("desktop-file-validate"), {runnerEntry}));
    const QString program = applicationFolder() + QStringLiteral("/tarbo-search-provider");
    QVERIFY(QFileInfo(program).isExecutable());
    QCOMPARE(contents(share + QStringLiteral("/dbus-1/services/" TARBO_APP_ID ".SearchProvider.service")),
             "[D-BUS Service]\nName=" TARBO_APP_ID ".SearchProvider\nExec=" + program.mid(root_.size()).toUtf8()
                 + "\n");

    DesktopSearchBus desktop;
    QVERIFY(desktop.startTarbo());
    QProcess search;
    search.setProcessEnvironment(desktop.bus().clientEnvironment());
    search.start(program);
    const auto ended = qScopeGuard([&] {
        search.terminate();
        search.waitForFinished();
    });
    QTRY_VERIFY(desktop.bus().ownerOf(kSearchName));
    QCOMPARE(executableOf(*desktop.bus().ownerOf(kSearchName)), QFileInfo(program).canonicalFilePath());
    QCOMPARE(desktop.answer(kRunner + "Match", {"'unidades'"}).size(), 1);
    QVERIFY(desktop.search(kShellSearch + "ActivateResult", {"'final111'", "@as []", "0"}).ok);
    QTRY_COMPARE(desktop.tarboRequests().size(), 1);
    const QString workbook = QFileInfo(applicationFolder()).canonicalFilePath() + QStringLiteral("/Excel/1000UNID.xls");
    QCOMPARE(desktop.tarboRequests().first()["arguments"].toArray().first(),
             QJsonArray{QUrl::fromLocalFile(workbook).toString(QUrl::FullyEncoded)});
}

void PackageTest::userOpensATopicIntoTheirOwnCopy()
{
    // The program started through the launcher, by a user who may not write
    // in the application folder: root stands aside for "nobody".
    const QString launcher = root_ + QStringLiteral("/usr/bin/tarbo");
    const bool root = geteuid() == 0;
    const passwd* nobody = getpwnam("nobody");
    QVERIFY(!root || nobody);
    InstalledProgram program(applicationFolder(), root ? QStringLiteral("setpriv") : launcher,
                             root ? QStringList{"--reuid=nobody", "--regid=nogroup", "--clear-groups", "--", launcher}
                                  : QStringList{});
    if (root) {
        QVERIFY(QFile::setPermissions(work_.path(), QFile::permissions(work_.path()) | QFile::ExeOther));
        QCOMPARE(chown(QFile::encodeName(program.home()).constData(), nobody->pw_uid, nobody->pw_gid), 0);
    }
    setWritable(applicationFolder(), false);
    const auto giveBack = qScopeGuard([&] { setWritable(applicationFolder(), true); });

    QVERIFY(program.start());
    QVERIFY(reachMainWindow(program));
    QVERIFY(chooseFromMenu(*visibleWindow(texts::kMainWindowTitle), "alt+f", {"u"}));
    QTRY_VERIFY_WITH_TIMEOUT(visibleWindow("TARBO - 1000UNID.xls"), 60000);

    // The office has the user's copy open (its lock file lies beside it),
    // made from the installation's workbook and owned by the user.
    const QString copies = program.home() + QStringLiteral("/.local/share/tarbo/Excel");
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(copies + QStringLiteral("/.~lock.1000UNID.xls#")), 10000);
    QCOMPARE(contents(copies + QStringLiteral("/1000UNID.xls")),
             contents(applicationFolder() + QStringLiteral("/Excel/1000UNID.xls")));
    QCOMPARE(QFileInfo(copies + QStringLiteral("/1000UNID.xls")).ownerId(), root ? nobody->pw_uid : geteuid());
    // Nothing was written in the application folder.
    QCOMPARE(QDir(applicationFolder() + QStringLiteral("/Excel"))
                 .entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
             QDir(QStringLiteral(TARBO_SOURCE_DIR "/data/Excel")).entryList(QDir::Files));
}

QTEST_MAIN(PackageTest)
#include "test_package.moc"
