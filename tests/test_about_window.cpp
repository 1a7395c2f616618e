/*
 * Checks the program's about window, first by itself and then as the main window opens, hides,
 * closes and destroys it. The first group of tests builds the window through the About fixture and
 * compares its size, labels, pictures and button with fixed values, given in twips where they are
 * measures. The second group chooses menu commands by name on a MainWindowFixture and finds the
 * window again with aboutOf, to follow one instance from load to destruction. The test class has
 * no fields, so no test relies on what an earlier one left behind.
 */
#include "app/about_window.h"
#include "handbook/maker.h"
#include "widgets/twips.h"
#include "widgets/window_parts.h"

#include "support/main_window_fixture.h"
#include "support/window_checks.h"
#include "support/window_fixture.h"

#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QtTest>

using namespace tarbo;
using namespace tarbo::test;

namespace {

using About = WindowFixture<AboutWindow>;

// Null means that the main window has no about window loaded. A hidden one is still found, as
// findChild goes by parentage and name, so tests that need it on screen also ask isVisible().
AboutWindow* aboutOf(const MainWindowFixture& f)
{
    return f.window->findChild<AboutWindow*>(QStringLiteral("frmAcercaDeEsp"));
}

// 800 x 600 px = 12000 x 9000 twips: (12000 - 6240) / 2 = 2880 twips = 192 px,
// (9000 - 5520) / 2 = 1740 twips = 116 px.
const QPoint kCentred(192, 116);

} // namespace

// Qt Test runs the private slots in the order declared and pairs each _data slot with its test by
// name, so renaming one means renaming the other.
class AboutWindowTest : public QObject {
    Q_OBJECT
private slots:
    void window();
    void labels_data();
    void labels();
    void picturesLineAndButton();
    void withoutPictures_data();
    void withoutPictures();

    void firstChoiceLoadsItCentred();
    void aceptarHidesItAndItComesBackWhereItWas();
    void closeBoxClosesItAndItIsMadeAfresh();
    void choosingItWhileShownBringsItForward();
    void mainWindowKeepsWorkingBesideIt();
    void goesWithTheMainWindow();
};

void AboutWindowTest::window()
{
    About about;
    AboutWindow* w = about.window;
    QCOMPARE(w->objectName(), QStringLiteral("frmAcercaDeEsp"));
    QCOMPARE(w->windowTitle(), QStringLiteral("TARBO"));
    QCOMPARE(w->windowModality(), Qt::NonModal);
    // At 15 twips to the pixel, as in the sum for kCentred, 6240 x 5520 twips are 416 x 368 px.
    QCOMPARE(w->size(), twipsRect(0, 0, 6240, 5520).size());
    QVERIFY(w->autoFillBackground());
    QCOMPARE(w->palette().color(QPalette::Window), QColor(192, 192, 192));
    QCOMPARE(w->pos(), kCentred);
    verifyFixedSingleBorder(w);
}

void AboutWindowTest::labels_data()
{
    const QColor navy(0, 0, 128), grey(64, 64, 64), blue(0, 0, 192), black(0, 0, 0);
    const int bold = font::Bold, italic = font::Italic, boldItalic = font::Bold | font::Italic, regular = font::Regular;
    const Qt::Alignment left = Qt::AlignLeft, right = Qt::AlignRight, centre = Qt::AlignHCenter;

    // The notices break into lines that fit their boxes, and the edition
    // into one line.
    labelTable({
        {"Label1(0)", twipsRect(240, 120, 3255, 255), "TARBO      Edición Básica", 9.75, boldItalic, navy, left, true},
        {"Label1(1)", twipsRect(960, 0, 255, 255), "®", 9.75, bold, navy},
        {"Label14(0)", twipsRect(4680, 120, 1335, 255), "Versión 12/02", 8.25, bold, grey, right},
        {"Label14(2)", twipsRect(4680, 360, 1335, 255), "Revisión 01", 8.25, bold, grey, right},
        {"Label2", twipsRect(240, 360, 3735, 255), "Manual de Diseño y Cálculo Estructural", 8.25, bold, navy},
        {"lblpro", twipsRect(4320, 840, 975, 375), maker::kFirmWords[0], 12.0, boldItalic, blue},
        {"Label9", twipsRect(4320, 1080, 975, 375), maker::kFirmWords[1], 12.0, boldItalic, blue},
        {"Label8", twipsRect(4320, 1320, 975, 375), maker::kFirmWords[2], 12.0, boldItalic, blue},
        // The web address keeps its top left corner and takes the size of its text.
        {"Label10", twipsRect(3270, 1920, 0, 0), maker::kWeb, 9.0, italic, black, centre},
        {"Label11", twipsRect(2640, 2160, 3360, 255), maker::kEmail, 9.0, italic, black, centre},
        {"Label12", twipsRect(240, 2640, 5895, 855),
         "Se ha tenido especial cuidado en asegurar la objetividad de todos los datos e información presentados en "
         "este programa, así como la exactitud de los valores numéricos. En la medida de nuestros conocimientos, en "
         "el momento de su edición, toda la información contenida en el mismo es correcta.",
         8.25, regular, black, left, true},
        {"Label7", twipsRect(240, 3600, 5895, 735),
         "Los autores no asumen responsabilidad alguna por los posibles errores o por la interpretación incorrecta de "
         "la información contenida en este programa o del uso que de ella se haga. ",
         8.25, regular, black, left, true},
        {"Label13", twipsRect(240, 4320, 5895, 495), maker::kCopyrightNotice, 8.25, regular, black, left, true},
        {"Label4", twipsRect(240, 5040, 3975, 255), maker::kCopyright, 8.25, regular, black},
    });
}

void AboutWindowTest::labels()
{
    // Qt Test calls this once for each row of labels_data, so a label that is wrong fails alone
    // and the other rows still run.
    verifyLabelOfRow<About>();
}

void AboutWindowTest::picturesLineAndButton()
{
    About about;
    const auto* picture = about.child<QLabel>(QStringLiteral("Fondo"));
    QCOMPARE(picture->geometry(), twipsRect(240, 840, 2145, 1545));
    QVERIFY(picture->hasScaledContents());
    QCOMPARE(picture->frameShape(), QFrame::Box);
    QVERIFY(!picture->pixmap().isNull());

    const auto* logo = about.child<QLabel>(QStringLiteral("Image1"));
    QCOMPARE(logo->geometry(), twipsRect(3480, 840, 720, 720));
    // The box of 720 twips is 48 px wide and high, so this picture fits it at its own size,
    // whereas Fondo's is scaled to its box.
    QCOMPARE(logo->pixmap().size(), QSize(48, 48));

    const auto* line = about.window->findChild<LineShape*>(QStringLiteral("Line1"));
    // QVERIFY returns from the test when it fails, so the null pointer is not used below.
    QVERIFY(line);
    QCOMPARE(line->line(), twipsLine(2640, 1800, 6000, 1800));
    QCOMPARE(line->lineWidth(), 2);
    QCOMPARE(line->colour(), QColor(Qt::black));

    const auto* aceptar = about.child<QPushButton>(QStringLiteral("cmdAceptar"));
    QCOMPARE(aceptar->geometry(), twipsRect(4920, 4920, 1095, 375));
    QCOMPARE(aceptar->text(), QStringLiteral("Aceptar"));
    QCOMPARE(aceptar->toolTip(), QStringLiteral("Aceptar"));
    QCOMPARE(aceptar->font().family(), QStringLiteral("Arial"));
    QCOMPARE(aceptar->font().pointSizeF(), 9.75);
    // Qt reports this shape for a cursor made from a picture; withoutPictures expects the plain
    // arrow in its place.
    QCOMPARE(aceptar->cursor().shape(), Qt::BitmapCursor);

    QVERIFY(!about.window->windowIcon().isNull());
}

void AboutWindowTest::withoutPictures_data()
{
    spoiledPicturesTable();
}

void AboutWindowTest::withoutPictures()
{
    // The name and type must match the column that spoiledPicturesTable adds, or the fetch aborts
    // the test.
    QFETCH(Pictures, pictures);

    About about({.pictures = pictures});
    QVERIFY(about.window->windowIcon().isNull());
    QVERIFY(about.child<QLabel>(QStringLiteral("Fondo"))->pixmap().isNull());
    QCOMPARE(about.child<QPushButton>(QStringLiteral("cmdAceptar"))->cursor().shape(), Qt::ArrowCursor);
    QCOMPARE(about.window->pos(), kCentred); // the load went on to the centring
}

void AboutWindowTest::firstChoiceLoadsItCentred()
{
    MainWindowFixture f;
    QVERIFY(!aboutOf(f));
    f.choose("mnuAyudaAcerca");
    AboutWindow* about = aboutOf(f);
    QVERIFY(about);
    QVERIFY(about->isVisible());
    QCOMPARE(about->pos(), kCentred);
}

void AboutWindowTest::aceptarHidesItAndItComesBackWhereItWas()
{
    MainWindowFixture f;
    f.choose("mnuAyudaAcerca");
    QPointer<AboutWindow> about = aboutOf(f);
    // The place must differ from kCentred, or the last check could not tell a window left where it
    // was from one centred again.
    about->move(40, 30); // where the user took it

    childNamed<QPushButton>(about, QStringLiteral("cmdAceptar"))->click();
    // The QPointer turns null when its object is destroyed, so this tells a window that was hidden
    // from one that was deleted.
    QVERIFY(about);
    QVERIFY(!about->isVisible());

    f.choose("mnuAyudaAcerca");
    QCOMPARE(aboutOf(f), about.data()); // no new load
    QVERIFY(about->isVisible());
    QCOMPARE(about->pos(), QPoint(40, 30));
}

void AboutWindowTest::closeBoxClosesItAndItIsMadeAfresh()
{
    MainWindowFixture f;
    f.choose("mnuAyudaAcerca");
    QPointer<AboutWindow> about = aboutOf(f);
    // windowHandle() is null until the native window exists, so the test waits for the window to
    // be on screen before closing it through its handle.
    QVERIFY(QTest::qWaitForWindowExposed(about));
    about->move(40, 30);

    about->windowHandle()->close(); // as the close box asks
    // The deletion may come only once the event loop runs, so this polls while handling events
    // instead of checking once.
    QTRY_VERIFY(about.isNull());
    QVERIFY(!aboutOf(f));

    f.choose("mnuAyudaAcerca");
    QVERIFY(aboutOf(f));
    QVERIFY(aboutOf(f)->isVisible());
    // The move to (40, 30) went with the old window: a new load centres again, unlike the return
    // after Aceptar.
    QCOMPARE(aboutOf(f)->pos(), kCentred);
}

void AboutWindowTest::choosingItWhileShownBringsItForward()
{
    MainWindowFixture f;
    f.window->show();
    f.choose("mnuAyudaAcerca");
    AboutWindow* about = aboutOf(f);
    // The window system grants activation asynchronously, so each change of active window is
    // waited for.
    QTRY_COMPARE(QApplication::activeWindow(), about);
    about->move(40, 30);
    f.window->activateWindow();
    // The main window has to be active before the second choice, or the check after it would pass
    // without the about window having been brought forward.
    QTRY_COMPARE(QApplication::activeWindow(), f.window.get());

    f.choose("mnuAyudaAcerca");
    QTRY_COMPARE(QApplication::activeWindow(), about);
    QCOMPARE(aboutOf(f), about);
    // Comparing pointers shows that the first match is the same window; the count also rules out a
    // second one loaded beside it.
    QCOMPARE(f.window->findChildren<AboutWindow*>().size(), 1);
    QCOMPARE(about->pos(), QPoint(40, 30));
    QCOMPARE(f.window->view(), MainWindow::View::Home);
}

// The about window is modeless: the menus and the index go on answering.
void AboutWindowTest::mainWindowKeepsWorkingBesideIt()
{
    MainWindowFixture f;
    f.window->show();
    f.choose("mnuAyudaAcerca");
    QVERIFY(!QApplication::activeModalWidget());
    QVERIFY(f.window->isEnabled());

    f.choose("mnuEdicion");
    QCOMPARE(f.window->view(), MainWindow::View::Index);
    f.choose("mnuCerrar");
    f.choose("mnuCorporativas");
    QCOMPARE(f.window->view(), MainWindow::View::CorporateEditions);
    QVERIFY(aboutOf(f)->isVisible());
}

// Shown and hidden, the about window stays loaded; it goes when the main
// window goes at the end of the program, and keeps no window behind.
void AboutWindowTest::goesWithTheMainWindow()
{
    MainWindowFixture f;
    f.window->show();
    f.choose("mnuAyudaAcerca");
    QPointer<AboutWindow> about = aboutOf(f);
    // Hides the window first, so that the test covers one that is loaded but not visible when the
    // program ends.
    childNamed<QPushButton>(about, QStringLiteral("cmdAceptar"))->click();

    f.choose("mnuArchivoSalir");
    // The request to end is awaited while the main window still exists; only then does the test
    // destroy it.
    QTRY_COMPARE_WITH_TIMEOUT(f.platform.desktop.endRequests, 1, 5000);
    // The about window is a descendant of the main window, so Qt deletes it along with its parent.
    // The QPointer makes that visible where a raw pointer would dangle.
    f.window.reset();
    QVERIFY(about.isNull());
    // topLevelWidgets() lists hidden windows too, so this would also find another about window
    // that the QPointer does not follow.
    for (QWidget* window : QApplication::topLevelWidgets())
        QVERIFY2(window->objectName() != QLatin1String("frmAcercaDeEsp"), "an about window outlived the program");
}

// The class with Q_OBJECT is defined in this source file, so the moc output has to be included
// after it for its meta-object to be compiled.
QTEST_MAIN(AboutWindowTest)
#include "test_about_window.moc"
