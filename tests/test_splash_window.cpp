/*
 * Builds a splash window from a test installation and checks its geometry, painting, pictures,
 * keyboard focus and its single hand-over to the main window. Tests that need a window make their
 * own, so no window state passes from one test to the next. A timer shot, a click or a key leads
 * the window to call back into the fixture, which counts the hand-over and can run more events
 * while it is still in progress. The window is first hidden and is gone only after the event loop
 * has run, so its end is awaited with QTRY_VERIFY. The centring arithmetic is also tested alone,
 * without a window.
 */
#include "app/splash_window.h"
#include "handbook/maker.h"
#include "support/window_checks.h"
#include "support/window_fixture.h"
#include "widgets/pictures.h"
#include "widgets/twips.h"
#include "widgets/window_parts.h"

#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

using namespace tarbo;
using namespace tarbo::test;

namespace {

// A splash whose showMainWindow counts the hand-overs and runs
// `whileCreatingMainWindow` as the main window's creation would.
struct Splash : WindowFixture<SplashWindow> {
    // The callback captures this while the base is still being built, before handOvers and the
    // other members have their initial values. It must therefore not run until construction has
    // finished.
    explicit Splash(const WindowSetup& setup = {})
        : WindowFixture(setup, [this] {
              ++handOvers;
              // Visibility is recorded before the nested callback runs, so it shows the state at
              // the start of the hand-over. A window that is already gone counts as not visible.
              visibleDuringHandOver = window && window->isVisible();
              if (whileCreatingMainWindow)
                  whileCreatingMainWindow();
          })
    {
    }

    QPushButton* aceptar() const { return child<QPushButton>(QStringLiteral("cmdindice")); }

    // Counts calls, not just whether one came, so that a second hand-over is caught.
    int handOvers = 0;
    bool visibleDuringHandOver = false;
    // Left empty, the hand-over does nothing beyond the bookkeeping. A test that needs something
    // to happen in the middle of it must set this before triggering the event.
    std::function<void()> whileCreatingMainWindow;
};

} // namespace

// Qt Test runs the private slots as test functions and pairs a slot with the one of the same name
// plus _data, which supplies its rows. Renaming one of a pair without the other breaks that link.
class SplashWindowTest : public QObject {
    Q_OBJECT

private slots:
    void window();
    void labels_data();
    void labels();
    void otherObjects();
    void lines_data();
    void lines();
    void paintsBandAndFrame();
    void picturesFromTheInstallation();
    void aceptarCursorPointsWithTheFingertip();
    void withoutPictures_data();
    void withoutPictures();
    void takesTheKeyboardWithAceptarAsDefault();
    void handOverHappensOnce_data();
    void handOverHappensOnce();
    void closeRequestBeforeHandOverEndsTheProgram();
    void closeRequestWhileMainWindowIsMadeIsHeldOff();
    void mainWindowMessageComesWhileSplashIsOnScreen();
    void centringOffset_data();
    void centringOffset();
    void centredOnScreen_data();
    void centredOnScreen();
};

void SplashWindowTest::window()
{
    Splash splash;
    SplashWindow* w = splash.window;
    QCOMPARE(w->objectName(), QStringLiteral("frmEntrada"));
    // At 15 twips to the pixel this is 6615 / 15 = 441 by 4455 / 15 = 297 pixels, the size that
    // the edge lines and the centring rows also rely on.
    QCOMPARE(w->size(), twipsRect(0, 0, 6615, 4455).size());
    QCOMPARE(w->windowTitle(), QStringLiteral("Form1"));
    QVERIFY(w->windowFlags().testFlag(Qt::FramelessWindowHint));
    QCOMPARE(w->windowType(), Qt::SplashScreen); // no title bar, no taskbar entry
    QVERIFY(w->autoFillBackground());
    QCOMPARE(w->palette().color(QPalette::Window), QColor(192, 192, 192));
    QCOMPARE(w->font().pointSize(), 8);
    QCOMPARE(w->font().styleHint(), QFont::SansSerif);

    QTimer* timer = splash.timer();
    // Milliseconds, so 15 seconds. The timer must already be running here, although this test
    // never shows the window.
    QCOMPARE(timer->interval(), 15000);
    QVERIFY(timer->isActive());
}

void SplashWindowTest::labels_data()
{
    const QColor white(255, 255, 255), black(0, 0, 0), blue(0, 0, 192);
    const QString windowsOwnFont;
    const int bold = font::Bold, italic = font::Italic, boldItalic = font::Bold | font::Italic, regular = font::Regular;
    const Qt::Alignment left = Qt::AlignLeft, right = Qt::AlignRight, centre = Qt::AlignHCenter;

    // A row gives the object name, its place in twips, the text, point size, style and colour;
    // rows that stop there take the defaults for alignment and the rest. Label5, for example, lies
    // at 240 / 15 = 16, 120 / 15 = 8 and measures 89 by 25 pixels.
    labelTable({
        {"Label5", twipsRect(240, 120, 1335, 375), "TARBO", 18.0, boldItalic, white},
        {"Label1(1)", twipsRect(1560, 120, 255, 255), "®", 12.0, boldItalic, white},
        {"Label1(0)", twipsRect(1800, 240, 1935, 255), "Edición Básica", 9.75, boldItalic, white, left, true},
        {"Label2", twipsRect(240, 600, 3375, 255), "Manual de Diseño y Cálculo Estructural", 8.25, bold, white},
        {"Label14(1)", twipsRect(4440, 600, 1935, 255), "Versión 12/02 R01", 8.25, bold, white, right},
        {"lblpro", twipsRect(5040, 1200, 975, 375), maker::kFirmWords[0], 12.0, boldItalic, blue},
        {"Label7", twipsRect(5040, 1440, 975, 375), maker::kFirmWords[1], 12.0, boldItalic, blue},
        {"Label3", twipsRect(5040, 1680, 975, 375), maker::kFirmWords[2], 12.0, boldItalic, blue},
        // The web address keeps its top left corner and takes the size of its text.
        {"Label10", twipsRect(4035, 2280, 0, 0), maker::kWeb, 9.0, italic, black, centre},
        {"Label11", twipsRect(3840, 2520, 2505, 255), maker::kEmail, 9.0, italic, black, centre},
        {"Label8", twipsRect(240, 3840, 6135, 255), "Este programa está optimizado para una resolución de 800x600.",
         8.0, regular, black, right, false, windowsOwnFont},
        {"Label4", twipsRect(240, 4080, 6135, 255), maker::kCopyright, 8.0, regular, black, right, false,
         windowsOwnFont},
    });
}

void SplashWindowTest::labels()
{
    verifyLabelOfRow<Splash>();
}

void SplashWindowTest::otherObjects()
{
    Splash splash;
    const auto* band = splash.window->findChild<FilledRectangle*>(QStringLiteral("Shape1"));
    QVERIFY(band);
    // The band is 975 / 15 = 65 pixels high and so covers rows 0 to 64, which the painting test
    // checks at its lower edge.
    QCOMPARE(band->geometry(), twipsRect(0, 0, 6615, 975));
    QCOMPARE(band->fill(), QColor(0, 0, 64));
    QVERIFY(!band->outline());

    const auto* picture = splash.child<QLabel>(QStringLiteral("imgFondo"));
    QCOMPARE(picture->geometry(), twipsRect(240, 1200, 3345, 2415));
    QVERIFY(picture->hasScaledContents());
    QCOMPARE(picture->frameShape(), QFrame::Box);
    QCOMPARE(picture->lineWidth(), 1);

    const auto* logo = splash.child<QLabel>(QStringLiteral("Image1"));
    QCOMPARE(logo->geometry(), twipsRect(4200, 1200, 720, 720));
    // 720 twips are 48 pixels, so the logo fills its label at its own size and needs no scaling.
    QCOMPARE(logo->pixmap().size(), QSize(48, 48));

    const auto* aceptar = splash.aceptar();
    QCOMPARE(aceptar->geometry(), twipsRect(5280, 3240, 1095, 375));
    QCOMPARE(aceptar->text(), QStringLiteral("Aceptar"));
    QCOMPARE(aceptar->toolTip(), QStringLiteral("Aceptar"));
    QCOMPARE(aceptar->font().family(), QStringLiteral("Arial"));
    QCOMPARE(aceptar->font().pointSizeF(), 9.75);
    QVERIFY(!aceptar->font().bold() && !aceptar->font().italic());
}

void SplashWindowTest::lines_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QLine>("line");
    QTest::addColumn<int>("width");

    // Unlike the window's geometry, the lines are given in pixels. In a window of 441 by 297 the
    // last column is 440 and the last row 296, hence the ends of the four edge lines.
    QTest::newRow("Line5") << "Line5" << QLine(256, 144, 424, 144) << 2;
    QTest::newRow("Line1 left edge") << "Line1" << QLine(0, 0, 0, 296) << 1;
    QTest::newRow("Line2 right edge") << "Line2" << QLine(440, 0, 440, 296) << 1;
    QTest::newRow("Line3 bottom edge") << "Line3" << QLine(0, 296, 440, 296) << 1;
    QTest::newRow("Line4 top edge") << "Line4" << QLine(0, 0, 440, 0) << 1;
}

void SplashWindowTest::lines()
{
    QFETCH(QString, name);
    QFETCH(QLine, line);
    QFETCH(int, width);

    Splash splash;
    const auto* shape = splash.window->findChild<LineShape*>(name);
    // findChild gives null for an unknown name or another type, so this has to come before the
    // pointer is used.
    QVERIFY(shape);
    QCOMPARE(shape->line(), line);
    QCOMPARE(shape->lineWidth(), width);
    QCOMPARE(shape->colour(), QColor(Qt::black));
    // The lines are widgets of their own; without this attribute they would take mouse events
    // meant for what lies beneath them.
    QVERIFY(shape->testAttribute(Qt::WA_TransparentForMouseEvents));
}

// What the window draws: the frame on its outermost pixels, the dark band,
// the grey body and the thick rule under the logo.
void SplashWindowTest::paintsBandAndFrame()
{
    Splash splash;
    // grab() renders the window without showing it. The coordinates below are image pixels and
    // match the window's own only at a device pixel ratio of 1.
    const QImage image = splash.window->grab().toImage();
    const int right = image.width() - 1, bottom = image.height() - 1;
    // One point on each side, away from the real corners, so that a missing edge line cannot be
    // hidden by its neighbour.
    for (const QPoint corner : {QPoint(0, 150), QPoint(right, 150), QPoint(200, 0), QPoint(200, bottom)})
        QCOMPARE(image.pixelColor(corner), QColor(Qt::black));
    QCOMPARE(image.pixelColor(300, 30), QColor(0, 0, 64));
    // Column 1 is used because column 0 belongs to the frame. Row 64 is the last of the band and
    // row 65 the first of the grey body.
    QCOMPARE(image.pixelColor(1, 64), QColor(0, 0, 64));
    QCOMPARE(image.pixelColor(1, 65), QColor(192, 192, 192));
    // Line5 starts at row 144 and is two pixels thick, so rows 144 and 145 are black and row 146
    // is grey again.
    QCOMPARE(image.pixelColor(400, 144), QColor(Qt::black));
    QCOMPARE(image.pixelColor(400, 145), QColor(Qt::black));
    QCOMPARE(image.pixelColor(400, 146), QColor(192, 192, 192));
}

void SplashWindowTest::picturesFromTheInstallation()
{
    Splash splash;
    QVERIFY(!splash.window->windowIcon().isNull());
    const auto* picture = splash.child<QLabel>(QStringLiteral("imgFondo"));
    // The label is only 223 by 161 pixels. Its pixmap keeps the full size and is scaled when
    // painted, so the picture is not reduced on loading.
    QCOMPARE(picture->pixmap().size(), QSize(520, 390));
}

void SplashWindowTest::aceptarCursorPointsWithTheFingertip()
{
    Splash splash;
    const QCursor cursor = splash.aceptar()->cursor();
    // A bitmap shape shows that the cursor came from a picture; without a usable file the button
    // has the plain arrow.
    QCOMPARE(cursor.shape(), Qt::BitmapCursor);

    const auto fromFile = loadCursor(splash.installation.path(QStringLiteral("/Imagenes/H_point.cur")));
    QVERIFY(fromFile);
    QCOMPARE(cursor.hotSpot(), fromFile->hotSpot());

    // The hot spot is the hand's topmost painted pixel: the fingertip.
    const QImage hand = cursor.pixmap().toImage();
    const QPoint tip = cursor.hotSpot();
    QVERIFY(qAlpha(hand.pixel(tip)) != 0);
    // Only the rows above the hot spot are scanned, and a single painted pixel there fails the
    // test. With the hot spot in row 0 there is nothing to scan.
    for (int y = 0; y < tip.y(); ++y)
        for (int x = 0; x < hand.width(); ++x)
            QCOMPARE(qAlpha(hand.pixel(x, y)), 0);
}

void SplashWindowTest::withoutPictures_data()
{
    spoiledPicturesTable();
}

void SplashWindowTest::withoutPictures()
{
    QFETCH(Pictures, pictures);

    // The pictures must be spoiled before the window is built, hence the setup argument. The
    // window has to come up all the same, with no icon, an empty background label and the arrow
    // cursor.
    Splash splash({.pictures = pictures});
    QVERIFY(splash.window->windowIcon().isNull());
    QVERIFY(splash.child<QLabel>(QStringLiteral("imgFondo"))->pixmap().isNull());
    QCOMPARE(splash.aceptar()->cursor().shape(), Qt::ArrowCursor);
    QVERIFY(!splash.child<QLabel>(QStringLiteral("Image1"))->pixmap().isNull()); // kept with the program

    splash.window->show();
    // Missing pictures must not stop the program: the button still hands over once and the splash
    // still goes away.
    splash.aceptar()->click();
    QCOMPARE(splash.handOvers, 1);
    QTRY_VERIFY(splash.window.isNull());
}

// Shown, the splash is the active window and Aceptar has the keyboard, so
// that Return or Space answers it without a click first.
void SplashWindowTest::takesTheKeyboardWithAceptarAsDefault()
{
    Splash splash;
    splash.window->show();
    // Activation comes from the window system after show() returns, so it is awaited. The
    // application has no focus widget until then, and the next check would fail too early.
    QTRY_VERIFY(splash.window->isActiveWindow());
    QCOMPARE(QApplication::focusWidget(), splash.aceptar());
    QVERIFY(splash.aceptar()->isDefault());
}

void SplashWindowTest::handOverHappensOnce_data()
{
    // Each event is "timer" (Timer1 fires), "click" (Aceptar is clicked), or
    // a key pressed where the keyboard is ("Return", "Space").
    QTest::addColumn<QStringList>("events");
    // The event that happens inside the hand-over, or an empty string for none. Rows that use it
    // test re-entry, while rows with two events test a second trigger after the hand-over has
    // returned.
    QTest::addColumn<QString>("duringHandOver");

    QTest::newRow("timer") << QStringList{"timer"} << QString();
    QTest::newRow("Aceptar") << QStringList{"click"} << QString();
    QTest::newRow("Return") << QStringList{"Return"} << QString();
    QTest::newRow("Space") << QStringList{"Space"} << QString();
    QTest::newRow("Return, then the timer") << QStringList{"Return", "timer"} << QString();
    QTest::newRow("Return again while the main window is made") << QStringList{"Return"} << "Return";
    QTest::newRow("Aceptar, then the timer") << QStringList{"click", "timer"} << QString();
    QTest::newRow("timer, then Aceptar") << QStringList{"timer", "click"} << QString();
    QTest::newRow("Aceptar clicked again while the main window is made") << QStringList{"click"} << "click";
    QTest::newRow("timer while Aceptar's main window is made") << QStringList{"click"} << "timer";
    QTest::newRow("Aceptar while the timer's main window is made") << QStringList{"timer"} << "click";
}

void SplashWindowTest::handOverHappensOnce()
{
    QFETCH(QStringList, events);
    QFETCH(QString, duringHandOver);

    Splash splash;
    splash.window->show();
    QTRY_VERIFY(splash.window->isActiveWindow());
    // A QPointer becomes null when its object is destroyed, which lets the end of the test check
    // that the timer goes together with the window.
    QPointer<QTimer> timer = splash.timer();
    QPushButton* aceptar = splash.aceptar();
    // A name other than "timer", "click" or "Return" presses Space, so a new kind of event needs
    // its own branch. Keys go to whatever has the focus at that moment, not to Aceptar by name.
    const auto happen = [&](const QString& event) {
        if (event == QStringLiteral("timer"))
            fire(splash.timer());
        else if (event == QStringLiteral("click"))
            aceptar->click();
        else
            QTest::keyClick(QApplication::focusWidget(),
                            event == QStringLiteral("Return") ? Qt::Key_Return : Qt::Key_Space);
    };
    // The nested event arrives while the first is still being handled. If the window answered it
    // with another hand-over, that would run this callback again and so on without end.
    if (!duringHandOver.isEmpty())
        splash.whileCreatingMainWindow = [&] { happen(duringHandOver); };

    for (const QString& event : events)
        happen(event);

    QCOMPARE(splash.handOvers, 1);
    // Using the window here relies on it outliving the events above: by now it is hidden, but not
    // yet deleted.
    QVERIFY(!splash.window->isVisible());
    if (events.first() == QStringLiteral("timer"))
        QVERIFY(!timer->isActive());
    QTRY_VERIFY(splash.window.isNull()); // closed for good
    QVERIFY(timer.isNull());
    // The splash closing after a hand-over must not be taken for a request to end the program.
    QCOMPARE(splash.platform.desktop.endRequests, 0);
}

// Alt+F4 or the desktop session's end before the hand-over: nothing else of
// the program is on screen, so the program ends instead of hiding.
void SplashWindowTest::closeRequestBeforeHandOverEndsTheProgram()
{
    Splash splash;
    splash.window->show();
    // close() returns true only if the window accepted the request. The end request is counted
    // straight away, while the deletion is awaited below.
    QVERIFY(splash.window->close());
    QCOMPARE(splash.platform.desktop.endRequests, 1);
    QCOMPARE(splash.handOvers, 0);
    QTRY_VERIFY(splash.window.isNull());
}

// While the main window is being made the splash stays on screen and then
// closes by itself; the program goes on.
void SplashWindowTest::closeRequestWhileMainWindowIsMadeIsHeldOff()
{
    Splash splash;
    splash.window->show();
    // Starts as true so that the test also fails if the callback never runs.
    bool closedDuringHandOver = true;
    splash.whileCreatingMainWindow = [&] { closedDuringHandOver = splash.window->close(); };
    splash.aceptar()->click();
    QVERIFY(!closedDuringHandOver);
    QCOMPARE(splash.handOvers, 1);
    QCOMPARE(splash.platform.desktop.endRequests, 0);
    QTRY_VERIFY(splash.window.isNull());
}

void SplashWindowTest::mainWindowMessageComesWhileSplashIsOnScreen()
{
    Splash splash;
    splash.window->show();
    bool splashVisibleWithMessage = false;
    // Control passes from the timer to the hand-over, from there to the message and then to this
    // function, so visibility is read while the message is up.
    splash.platform.messages.whileShown = [&](const Message&) {
        splashVisibleWithMessage = splash.window->isVisible();
    };
    splash.whileCreatingMainWindow = [&] {
        splash.platform.messages.show(nullptr, {QStringLiteral("mensaje"), QStringLiteral("TARBO")});
    };

    fire(splash.timer());

    QCOMPARE(splash.platform.messages.shown.size(), 1);
    QVERIFY(splash.visibleDuringHandOver);
    QVERIFY(splashVisibleWithMessage);
    QTRY_VERIFY(splash.window.isNull());
}

void SplashWindowTest::centringOffset_data()
{
    QTest::addColumn<double>("screen");
    QTest::addColumn<double>("window");
    QTest::addColumn<qint64>("offset");

    // 9616 - 6615 = 3001, whose half of 1500.5 becomes 1500. The fractional rows fit rounding to a
    // whole number first, ties to even, and then halving without the remainder: 100.5 gives 100
    // and 50, 101.5 gives 102 and 51, 100.6 gives 101 and 50.
    QTest::newRow("odd difference drops the remainder") << 9616.0 << 6615.0 << qint64(1500);
    QTest::newRow("half rounds down to even") << 100.5 << 0.0 << qint64(50);
    QTest::newRow("half rounds up to even") << 101.5 << 0.0 << qint64(51);
    QTest::newRow("more than half rounds up") << 100.6 << 0.0 << qint64(50);
    // 6000 - 6615 = -615, and half of that is cut towards zero to -307, not down to -308.
    QTest::newRow("window larger than the screen") << 6000.0 << 6615.0 << qint64(-307);
    QTest::newRow("beyond 16 bits") << 150000.0 << 6615.0 << qint64(71692);
}

void SplashWindowTest::centringOffset()
{
    QFETCH(double, screen);
    QFETCH(double, window);
    QFETCH(qint64, offset);
    // The namespace is needed because this test method has the same name and would hide the
    // function. The cast gives both sides the one type that QCOMPARE requires.
    QCOMPARE(qint64(tarbo::centringOffset(screen, window)), offset);
}

void SplashWindowTest::centredOnScreen_data()
{
    centringColumns();

    // 800 px = 12000 twips: (12000 - 6615) / 2 = 2692 twips = 179 px.
    QTest::newRow("800 x 600") << QSize(800, 600) << QPoint(179, 151);
    // Across, 15360 - 6615 = 8745 twips halve to 4372, which is 291 whole pixels. Down, 11520 -
    // 4455 = 7065 halve to 3532, which is 235.
    QTest::newRow("1024 x 768") << QSize(1024, 768) << QPoint(291, 235);
    // 150000 - 6615 twips halves to 71692, which a 16-bit offset cannot hold.
    QTest::newRow("10000 px wide") << QSize(10000, 600) << QPoint(4779, 151);
}

void SplashWindowTest::centredOnScreen()
{
    // The size is the window's own in pixels, 441 by 297; the row supplies the screen and the
    // expected top left corner.
    verifyCentringOfRow<Splash>(QSize(441, 297));
}

// The moc output is included after the class because Q_OBJECT stands in a source file, and the
// generated code needs the full class definition.
QTEST_MAIN(SplashWindowTest)
#include "test_splash_window.moc"
