/*
 * Checks that two ways of looking into one folder agree: the probe, which answers whether some
 * file fits a path ending in a wildcard, and the file list, which shows the names that fit. Each
 * data row lays out files and sub-folders in a fresh installation, asks the probe, then fills a
 * list from the same folder and pattern. Further tests cover a folder that was not added and
 * hidden files.
 */
#include "desktop/file_search.h"
#include "launchers/corporate_editions.h"
#include "widgets/file_list.h"

#include "support/test_installation.h"

#include <QFile>
#include <QtTest>

using namespace tarbo;
using tarbo::test::TestInstallation;

// What the probe and the file list find in /Corporativas, for "Tarbo*.exe".
class CorporateEditionsTest : public QObject {
    Q_OBJECT
private slots:
    void probeAndListAgree_data();
    void probeAndListAgree();
    void probeOfMissingFolderIsFalse();
    void hiddenFilesAreNotOrdinaryFiles();
};

void CorporateEditionsTest::probeAndListAgree_data()
{
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<QStringList>("folders");
    QTest::addColumn<QStringList>("listed");

    QTest::newRow("empty folder") << QStringList{} << QStringList{} << QStringList{};
    QTest::newRow("one edition") << QStringList{"TarboMetal.exe"} << QStringList{} << QStringList{"TarboMetal.exe"};
    QTest::newRow("the star stands for nothing")
        << QStringList{"Tarbo.exe"} << QStringList{} << QStringList{"Tarbo.exe"};
    // Matching ignores case, and so does the order: tarbo2.exe comes before TARBOEMPRESA.EXE
    // because 2 sorts before E, while a case-sensitive sort would put the upper-case name first.
    QTest::newRow("upper-case names") << QStringList{"TARBOEMPRESA.EXE", "tarbo2.exe"} << QStringList{}
                                      << QStringList{"tarbo2.exe", "TARBOEMPRESA.EXE"};
    QTest::newRow("names that do not match")
        << QStringList{"XTarbo.exe", "Tarbo1.exe.bak", "Tarbo1.ex", "Tarb.exe", "leame.txt"} << QStringList{}
        << QStringList{};
    QTest::newRow("a matching sub-folder is no edition")
        << QStringList{} << QStringList{"TarboViejo.exe"} << QStringList{};
    QTest::newRow("editions among other files") << QStringList{"TarboA.exe", "setup.exe", "TarboB.exe"}
                                                << QStringList{"TarboC.exe"} << QStringList{"TarboA.exe", "TarboB.exe"};
}

void CorporateEditionsTest::probeAndListAgree()
{
    QFETCH(QStringList, files);
    QFETCH(QStringList, folders);
    QFETCH(QStringList, listed);

    TestInstallation installation;
    installation.addFolder(kCorporateFolder);
    for (const QString& file : files)
        installation.addFile(kCorporateFolder + '/' + file);
    for (const QString& folder : folders)
        installation.addFolder(kCorporateFolder + '/' + folder);

    const QString folder = installation.path(kCorporateFolder);
    // One column serves both checks: the probe must say true exactly when listed has names, so
    // TarboViejo.exe as a folder has to give false here and an empty list below.
    QCOMPARE(anyFileMatches(folder + '/' + kCorporatePattern), !listed.isEmpty());

    FileList list;
    list.setPattern(kCorporatePattern);
    list.setPath(folder);
    QStringList shown;
    for (int i = 0; i < list.listCount(); ++i)
        shown << list.item(i)->text();
    QCOMPARE(shown, listed);
}

void CorporateEditionsTest::probeOfMissingFolderIsFalse()
{
    TestInstallation installation;
    QVERIFY(!anyFileMatches(installation.path(kCorporateFolder + '/' + kCorporatePattern)));
    QVERIFY(!anyFileMatches(QString()));
    FileList list;
    list.setPattern(kCorporatePattern);
    list.setPath(installation.path(kCorporateFolder));
    QCOMPARE(list.listCount(), 0);
}

// On this desktop a hidden file is one whose name starts with a dot.
void CorporateEditionsTest::hiddenFilesAreNotOrdinaryFiles()
{
    TestInstallation installation;
    installation.addFile(QStringLiteral("/Programas/.oculto.exe"));
    const QString folder = installation.path(QStringLiteral("/Programas"));
    // The star can stand for .oculto, so the name fits the pattern and only its being hidden keeps
    // it out.
    QVERIFY(!anyFileMatches(folder + QStringLiteral("/*.exe")));
    installation.addFile(QStringLiteral("/Programas/visible.exe"));
    // Same folder and pattern as before: the answer turning true shows that the earlier false came
    // from the hidden file and not from a wrong path.
    QVERIFY(anyFileMatches(folder + QStringLiteral("/*.exe")));
    QCOMPARE(matchingFiles(folder, QStringLiteral("*.exe")), QStringList{"visible.exe"});
}

QTEST_MAIN(CorporateEditionsTest)
#include "test_corporate_editions.moc"
