#include "support/built_package.h"
#include "support/desktop_search_bus.h"
#include "support/file_contents.h"

#include <QDirIterator>
#include <QImage>
#include <QJsonArray>
#include <QRegularExpression>
#include <QtTest>

#include <filesystem>

using namespace tarbo::test;

namespace {

const QString kApplicationFolder = QStringLiteral("/usr/lib/tarbo");
const QString kDataFolder = QStringLiteral("/usr/share/tarbo");
const QString kSettings = QStringLiteral("/etc/tarbo/tarbo.ini");

QString field(const QString& package, const char* name)
{
    return runToEnd(QStringLiteral("dpkg-deb"), {QStringLiteral("-f"), package, QString::fromLatin1(name)})
        .value_or(QString())
        .trimmed();
}

// One line of `dpkg-deb -c`: "-rw-r--r-- root/root 173 2027-01-03 08:33 ./etc/tarbo/tarbo.ini".
struct Entry {
    QString permissions;
    QString owner;
    QString path;
};

QList<Entry> listing(const QString& package)
{
    QList<Entry> entries;
    const QString output = runToEnd(QStringLiteral("dpkg-deb"), {QStringLiteral("-c"), package}).value_or(QString());
    for (const QString& line : output.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        const QStringList words = line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        if (words.size() >= 6)
            entries.append({words[0], words[1], words[5].mid(1)});
    }
    return entries;
}

} // namespace

// The Debian package that scripts/package.sh builds with dpkg-buildpackage
// (the package_build test made it), as Debian's own tools judge it and as
// it lays the program out, unpacked into a throw-away root.
class PackageTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void declaresWhatTheProgramNeeds();
    void carriesTheProgramsVersion();
    void installsNothingOutsideItsOwnFolders();
    void laysOutByTheFilesystemStandard_data();
    void laysOutByTheFilesystemStandard();
    void applicationFolderReachesEverything();
    void keepsTheSettingsAsAConfigurationFile();
    void binariesAreHardenedAndStripped_data();
    void binariesAreHardenedAndStripped();
    void manualPageCoversTheCommandLineAndTheFiles();
    void lintianFindsNothingWrong();
    void desktopFilesPassTheValidators();
    void desktopSearchAnswersFromThePackage();

private:
    QTemporaryDir work_;
    QString package_;
    QString root_;
};

void PackageTest::initTestCase()
{
    QVERIFY(work_.isValid());
    package_ = builtPackage();
    QVERIFY(!package_.isEmpty());
    root_ = work_.filePath(QStringLiteral("root"));
    QVERIFY(unpackPackage(package_, root_));
}

void PackageTest::declaresWhatTheProgramNeeds()
{
    const QString depends = field(package_, "Depends");
    for (const char* needed : {"libqt6widgets6", "libqt6gui6", "libqt6core6", "libqt6printsupport6", "libqt6dbus6",
                               "libchm1", "fonts-liberation2", "qt6-translations-l10n"})
        QVERIFY2(depends.contains(QLatin1String(needed)), qPrintable(depends));
    // The program runs without the office, and says so: neither the office
    // nor the runtime that only its plugin links is required.
    for (const char* office : {"libreoffice", "libuno", "uno-libs", "ure"})
        QVERIFY2(!depends.contains(QLatin1String(office)), qPrintable(depends));
    // The office is recommended, with its desktop look and its Spanish texts.
    QCOMPARE(field(package_, "Recommends"),
             QStringLiteral("libreoffice-calc, libreoffice-gtk3 | libreoffice-kf5, libreoffice-l10n-es"));
}

// The package's version (debian/changelog), the build's and the newest
// release of the metainfo are one.
void PackageTest::carriesTheProgramsVersion()
{
    QCOMPARE(field(package_, "Version"), QStringLiteral(TARBO_VERSION));
    const QString metainfo = QString::fromUtf8(contentsOf(root_ + "/usr/share/metainfo/" TARBO_APP_ID ".metainfo.xml"));
    const QRegularExpressionMatch newest = QRegularExpression(R"re(<release version="([^"]+)")re").match(metainfo);
    QVERIFY2(newest.hasMatch(), qPrintable(metainfo));
    QCOMPARE(newest.captured(1), QStringLiteral(TARBO_VERSION));
}

// Paths that must be there, of a kind, and for a link the target it names:
// relative within one top-level folder, absolute from one to another.
void PackageTest::laysOutByTheFilesystemStandard_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<char>("kind");
    QTest::addColumn<QString>("target");
    QTest::newRow("program") << kApplicationFolder + "/tarbo" << '-' << QString();
    QTest::newRow("office plugin") << kApplicationFolder + "/plugins/libtarbo_office.so" << '-' << QString();
    QTest::newRow("desktop's search") << kApplicationFolder + "/tarbo-search-provider" << '-' << QString();
    QTest::newRow("launcher") << "/usr/bin/tarbo" << 'l' << "../lib/tarbo/tarbo";
    QTest::newRow("workbooks") << kApplicationFolder + "/Excel" << 'l' << "../../share/tarbo/Excel";
    QTest::newRow("pictures") << kApplicationFolder + "/Imagenes" << 'l' << "../../share/tarbo/Imagenes";
    QTest::newRow("help") << kApplicationFolder + "/TARBO.chm" << 'l' << "../../share/tarbo/TARBO.chm";
    QTest::newRow("settings") << kApplicationFolder + "/tarbo.ini" << 'l' << kSettings;
    QTest::newRow("settings file") << kSettings << '-' << QString();
    QTest::newRow("workbooks folder") << kDataFolder + "/Excel" << 'd' << QString();
    QTest::newRow("manual page") << "/usr/share/man/man1/tarbo.1.gz" << '-' << QString();
    QTest::newRow("copyright") << "/usr/share/doc/tarbo/copyright" << '-' << QString();
}

// Nothing under /opt, which the filesystem standard leaves to software from
// outside the distribution; nothing in /etc but the package's own folder.
void PackageTest::installsNothingOutsideItsOwnFolders()
{
    const QList<Entry> entries = listing(package_);
    QVERIFY(!entries.isEmpty());
    for (const Entry& entry : entries) {
        const bool allowed = entry.path == "/" || entry.path == "/etc/" || entry.path.startsWith("/etc/tarbo/")
                             || entry.path.startsWith("/usr/");
        QVERIFY2(allowed, qPrintable(entry.path));
        QCOMPARE(entry.owner, QStringLiteral("root/root"));
    }
}

void PackageTest::laysOutByTheFilesystemStandard()
{
    QFETCH(QString, path);
    QFETCH(char, kind);
    QFETCH(QString, target);
    const QList<Entry> entries = listing(package_);
    const auto found = std::find_if(entries.begin(), entries.end(), [&](const Entry& entry) {
        return entry.path == path || entry.path == path + QLatin1Char('/');
    });
    QVERIFY2(found != entries.end(), qPrintable(path));
    QCOMPARE(found->permissions.front(), QLatin1Char(kind));
    if (kind == 'l')
        QCOMPARE(QString::fromStdString(std::filesystem::read_symlink((root_ + path).toStdString())), target);
}

// The program finds everything through the folder of its executable: the
// data and the settings through its links, as once installed.
void PackageTest::applicationFolderReachesEverything()
{
    const QString folder = root_ + kApplicationFolder;
    QVERIFY(QFileInfo(folder + "/tarbo").isExecutable());
    for (const char* picture : {"Tarbo32.ico", "H_point.cur", "EstructuraA.jpg"})
        QVERIFY2(QFileInfo(folder + "/Imagenes/" + picture).canonicalFilePath().startsWith(root_ + kDataFolder),
                 picture);
    QCOMPARE(QFileInfo(folder + "/TARBO.chm").canonicalFilePath(), root_ + kDataFolder + "/TARBO.chm");
    QCOMPARE(QDir(folder + "/Excel").entryList(QDir::Files),
             QDir(QStringLiteral(TARBO_SOURCE_DIR "/data/Excel")).entryList(QDir::Files));
    QCOMPARE(QFileInfo(root_ + "/usr/bin/tarbo").canonicalFilePath(), QFileInfo(folder + "/tarbo").canonicalFilePath());
}

// The settings, which hold the workbooks' password, are the administrator's
// to change: the package keeps their changes across upgrades and takes them
// away only when purged. Owned by root, mode 0644 makes them as read-only to
// every user as 0444 would.
void PackageTest::keepsTheSettingsAsAConfigurationFile()
{
    const QString control = work_.filePath(QStringLiteral("control"));
    QVERIFY(runToEnd(QStringLiteral("dpkg-deb"), {"-e", package_, control}));
    QCOMPARE(contentsOf(control + "/conffiles"), (kSettings + QLatin1Char('\n')).toUtf8());

    const QList<Entry> entries = listing(package_);
    const auto settings =
        std::find_if(entries.begin(), entries.end(), [](const Entry& entry) { return entry.path == kSettings; });
    QVERIFY(settings != entries.end());
    QCOMPARE(settings->permissions, QStringLiteral("-rw-r--r--"));
    QCOMPARE(contentsOf(root_ + kSettings), contentsOf(QStringLiteral(TARBO_SOURCE_DIR "/data/tarbo.ini")));
}

void PackageTest::binariesAreHardenedAndStripped_data()
{
    QTest::addColumn<QString>("binary");
    QTest::addColumn<QString>("searchPath");
    QTest::newRow("program") << kApplicationFolder + "/tarbo" << QString();
    QTest::newRow("desktop's search") << kApplicationFolder + "/tarbo-search-provider" << QString();
    // The office's runtime, from the office's own folder (debian/ says why).
    QTest::newRow("office plugin") << kApplicationFolder + "/plugins/libtarbo_office.so"
                                   << "Library runpath: [/usr/lib/libreoffice/program]";
}

// PIE, stack protector, fortify, read-only relocations and immediate
// binding. Debian 12's own start files carry no control-flow protection, so
// that no program built on it can have it: it is not asked for.
void PackageTest::binariesAreHardenedAndStripped()
{
    QFETCH(QString, binary);
    QFETCH(QString, searchPath);
    const QString path = root_ + binary;
    QVERIFY(runToEnd(QStringLiteral("hardening-check"), {"--nocfprotection", path}));
    const QString sections = runToEnd(QStringLiteral("readelf"), {"--sections", "--dynamic", path}).value_or(QString());
    QVERIFY(sections.contains(QLatin1String(".dynamic")));
    QVERIFY2(!sections.contains(QLatin1String(".symtab")) && !sections.contains(QLatin1String(".debug_")),
             qPrintable(sections));
    // Every other library comes from the system's folders, found by the
    // loader's own search.
    const QStringList paths = sections.split(QLatin1Char('\n')).filter(QRegularExpression("\\((RUNPATH|RPATH)\\)"));
    QCOMPARE(paths.size(), searchPath.isEmpty() ? 0 : 1);
    if (!searchPath.isEmpty())
        QVERIFY2(paths.first().endsWith(searchPath), qPrintable(paths.first()));
}

// Written by help2man from the packaged program's own --help and --version,
// with what those leave out. The usage's first line is the synopsis: help2man
// takes it out of the description when it begins with the word of its
// Spanish texts.
void PackageTest::manualPageCoversTheCommandLineAndTheFiles()
{
    const QString page =
        runToEnd(QStringLiteral("gzip"), {"-dc", root_ + "/usr/share/man/man1/tarbo.1.gz"}).value_or(QString());
    for (const char* part :
         {"generated by help2man", "\"tarbo " TARBO_VERSION "\"",
          ".SH SINOPSIS\n.B tarbo\n[\\fI\\,OPCIÓN\\/\\fR]... [\\fI\\,TEMA\\/\\fR]...\n.SH DESCRIPCIÓN", ".SH OPCIONES",
          "\\-\\-help", "\\-\\-version", ".SH FICHEROS", "/etc/tarbo/tarbo.ini", "~/.local/share/tarbo/Excel/"})
        QVERIFY2(page.contains(QString::fromUtf8(part)), part);
    QVERIFY2(!page.contains(QStringLiteral("Modo de empleo")), "the usage's line is left in the description");
}

// No error and no warning; nor a note on hardening or stripping, where a
// note means something is missing. Each tag overridden in debian/ says why.
void PackageTest::lintianFindsNothingWrong()
{
    const QString changes = QString(package_).replace(QRegularExpression("\\.deb$"), ".changes");
    const std::optional<QString> report =
        runToEnd(QStringLiteral("lintian"), {"--info", "--fail-on", "error,warning", changes}, 300000);
    QVERIFY(report);
    for (const QString& line : report->split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        QVERIFY2(!line.startsWith(QLatin1String("E: ")) && !line.startsWith(QLatin1String("W: ")), qPrintable(line));
        for (const char* gap : {"hardening-", "binary-has-unneeded-section", "unstripped-binary"})
            QVERIFY2(!line.contains(QLatin1String(gap)), qPrintable(line));
    }
}

void PackageTest::desktopFilesPassTheValidators()
{
    const QString share = root_ + QStringLiteral("/usr/share");
    for (const int size : {16, 32, 48, 64, 128, 256}) {
        const QString icon = share + QStringLiteral("/icons/hicolor/%1x%1/apps/" TARBO_APP_ID ".png").arg(size);
        QCOMPARE(QImage(icon).size(), QSize(size, size));
    }
    const QString entry = share + QStringLiteral("/applications/" TARBO_APP_ID ".desktop");
    QVERIFY(contentsOf(entry).contains("\nIcon=" TARBO_APP_ID "\n"));
    QVERIFY(runToEnd(QStringLiteral("desktop-file-validate"), {entry}));
    // The desktop starts the menu entry through the session bus, whose
    // service file names the packaged program.
    QVERIFY(contentsOf(entry).contains("\nDBusActivatable=true\n"));
    QCOMPARE(contentsOf(share + QStringLiteral("/dbus-1/services/" TARBO_APP_ID ".service")),
             "[D-BUS Service]\nName=" TARBO_APP_ID "\nExec=" + kApplicationFolder.toUtf8()
                 + "/tarbo --servicio-dbus\n");
    // The whole tree: the metainfo, the menu entry it names and its icon.
    // The id's domain, .example, is reserved, unknown to AppStream's list.
    const std::optional<QString> report =
        runToEnd(QStringLiteral("appstreamcli"), {"validate-tree", "--no-net", "--strict", "--pedantic",
                                                  "--override=cid-maybe-not-rdns=pedantic", root_});
    QVERIFY(report);
    QVERIFY2(!report->contains(QLatin1String("E: ")) && !report->contains(QLatin1String("W: ")), qPrintable(*report));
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
        contentsOf(share + QStringLiteral("/gnome-shell/search-providers/" TARBO_APP_ID ".search-provider.ini"));
    for (const char* line : {"[Shell Search Provider]\n", "\nDesktopId=" TARBO_APP_ID ".desktop\n",
                             "\nBusName=" TARBO_APP_ID ".SearchProvider\n",
                             "\nObjectPath=/example/tarbo/Tarbo/SearchProvider\n", "\nVersion=2\n"})
        QVERIFY2(provider.contains(line), line);
    const QString runnerEntry = share + QStringLiteral("/krunner/dbusplugins/" TARBO_APP_ID ".desktop");
    for (const char* line : {"\nType=Service\n", "\nX-Plasma-API=DBus\n",
                             "\nX-Plasma-DBusRunner-Service=" TARBO_APP_ID ".SearchProvider\n",
                             "\nX-Plasma-DBusRunner-Path=/example/tarbo/Tarbo/SearchProvider\n"})
        QVERIFY2(contentsOf(runnerEntry).contains(line), line);
    QVERIFY(runToEnd(QStringLiteral("desktop-file-validate"), {runnerEntry}));
    const QString program = root_ + kApplicationFolder + QStringLiteral("/tarbo-search-provider");
    QVERIFY(QFileInfo(program).isExecutable());
    QCOMPARE(contentsOf(share + QStringLiteral("/dbus-1/services/" TARBO_APP_ID ".SearchProvider.service")),
             "[D-BUS Service]\nName=" TARBO_APP_ID ".SearchProvider\nExec=" + kApplicationFolder.toUtf8()
                 + "/tarbo-search-provider\n");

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
    const QString workbook =
        QFileInfo(root_ + kApplicationFolder).canonicalFilePath() + QStringLiteral("/Excel/1000UNID.xls");
    QCOMPARE(desktop.tarboRequests().first()["arguments"].toArray().first(),
             QJsonArray{QUrl::fromLocalFile(workbook).toString(QUrl::FullyEncoded)});
}

QTEST_MAIN(PackageTest)
#include "test_package.moc"
