/*
 * Checks the three picture loaders against a test installation: the sample files must load with
 * known sizes and, for the cursor, a known hot spot, while a missing, empty or unsuitable file
 * must give an empty result that tests as false.
 */
#include "support/test_installation.h"
#include "widgets/pictures.h"

#include <QtTest>

using namespace tarbo;
using namespace tarbo::test;

class PicturesTest : public QObject {
    Q_OBJECT

private slots:
    void sampleFiles();
    void nothingFromABadFile_data();
    void nothingFromABadFile();
};

void PicturesTest::sampleFiles()
{
    const TestInstallation installation;

    // Each result is verified before it is dereferenced, because QVERIFY leaves the test at once
    // when the loader returned nothing.
    const auto icon = loadIcon(installation.path(QStringLiteral("/Imagenes/Tarbo32.ico")));
    QVERIFY(icon);
    QVERIFY(icon->availableSizes().contains(QSize(32, 32)));

    const auto picture = loadPicture(installation.path(QStringLiteral("/Imagenes/EstructuraA.jpg")));
    QVERIFY(picture);
    QCOMPARE(picture->size(), QSize(520, 390));

    // The hand's fingertip, as the file's directory entry gives it.
    const auto cursor = loadCursor(installation.path(QStringLiteral("/Imagenes/H_point.cur")));
    QVERIFY(cursor);
    QCOMPARE(cursor->hotSpot(), QPoint(11, 1));
    QCOMPARE(cursor->pixmap().size(), QSize(32, 32));
}

void PicturesTest::nothingFromABadFile_data()
{
    // Gives seven rows: two bad files for each of three loaders, and one for the cursor alone.
    QTest::addColumn<QString>("loader");
    QTest::addColumn<QString>("file");

    for (const char* loader : {"icon", "picture", "cursor"}) {
        QTest::addRow("%s: missing", loader) << loader << "/Imagenes/Ninguno.ico";
        QTest::addRow("%s: empty", loader) << loader << "/Imagenes/Vacio.cur";
    }
    // An icon file has the same layout but no hot spot.
    QTest::newRow("cursor: an icon file") << "cursor"
                                          << "/Imagenes/Tarbo32.ico";
}

void PicturesTest::nothingFromABadFile()
{
    QFETCH(QString, loader);
    QFETCH(QString, file);

    const TestInstallation installation;
    // Added for each row, though only the "empty" ones load it.
    installation.addFile(QStringLiteral("/Imagenes/Vacio.cur"));
    const QString path = installation.path(file);
    if (loader == QStringLiteral("icon"))
        QVERIFY(!loadIcon(path));
    else if (loader == QStringLiteral("picture"))
        QVERIFY(!loadPicture(path));
    else
        QVERIFY(!loadCursor(path));
}

// The application object made here is needed before a pixmap can be created.
QTEST_MAIN(PicturesTest)
#include "test_pictures.moc"
