/*
 * Checks the farewell window by itself: its look, its place on the screen and the way it ends the
 * program. Each test that needs the window builds a fresh one on a fake desktop, which counts
 * requests to end instead of quitting. Loading already centres the window and starts its timer, so
 * position and timer can be checked without showing it. Whatever comes first, the timer or a
 * close, asks for the end, and later events must not ask again. Sizes are given in twips, 15 to
 * the pixel.
 */
#include "app/farewell_window.h"
#include "handbook/maker.h"
#include "support/window_checks.h"
#include "support/window_fixture.h"
#include "widgets/twips.h"
#include "widgets/window_parts.h"

#include <QLabel>
#include <QTimer>
#include <QtTest>

using namespace tarbo;
using namespace tarbo::test;

namespace {

// The fake desktop counts the requests to end the program.
struct Farewell : WindowFixture<FarewellWindow> {
    using WindowFixture::WindowFixture;
    int endRequests() const { return platform.desktop.endRequests; }
};

} // namespace

class FarewellWindowTest : public QObject {
    Q_OBJECT

private slots:
    void window();
    void labels_data();
    void labels();
    void bars_data();
    void bars();
    void rule();
    void paintsBarsAndRule();
    void iconFromTheInstallation();
    void withoutIcon_data();
    void withoutIcon();
    void centredOnScreen_data();
    void centredOnScreen();
    void notMovedWhenNotNormal_data();
    void notMovedWhenNotNormal();
    void timerCountsFromTheLoad();
    void endsByItself();
    void endIsAskedOnce_data();
    void endIsAskedOnce();
};

void FarewellWindowTest::window()
{
    Farewell farewell;
    FarewellWindow* w = farewell.window;
    QCOMPARE(w->objectName(), QStringLiteral("frmFinalEsp"));
    QCOMPARE(w->windowTitle(), QStringLiteral("TARBO"));
    // 3870 x 1605 twips at 15 to the pixel is 258 x 107 pixels, the size that the centring tests
    // below count with.
    QCOMPARE(w->size(), twipsRect(0, 0, 3870, 1605).size());
    QVERIFY(w->autoFillBackground());
    QCOMPARE(w->palette().color(QPalette::Window), QColor(192, 192, 192));
    verifyFixedSingleBorder(w);
}

void FarewellWindowTest::labels_data()
{
    const QColor black(0, 0, 0);
    const Qt::Alignment centre = Qt::AlignHCenter;
    const QString arial = QStringLiteral("Arial");

    // The greeting keeps its box and breaks into lines that fit it; the
    // copyright line takes the size of its text.
    labelTable({
        {"Label1", twipsRect(480, 120, 3015, 735), "Gracias por utilizar TARBO ...", 15.75, font::Bold | font::Italic,
         black, centre, true},
        {"Label2", twipsRect(600, 1320, 0, 0), maker::kCopyright, 8.25, font::Regular, black, centre, false, arial,
         Qt::WaitCursor},
    });
}

void FarewellWindowTest::labels()
{
    verifyLabelOfRow<Farewell>();
}

void FarewellWindowTest::bars_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("place");
    QTest::addColumn<QColor>("colour");

    // The bars are 495 twips wide but start 480 apart, so neighbours share one pixel column:
    // Shape1(0) covers 48 to 80 and Shape1(1) starts at 80.
    QTest::newRow("Shape1(0)") << "Shape1(0)" << twipsRect(720, 960, 495, 135) << QColor(0, 0, 128);
    QTest::newRow("Shape1(1)") << "Shape1(1)" << twipsRect(1200, 960, 495, 135) << QColor(0, 192, 192);
    QTest::newRow("Shape1(2)") << "Shape1(2)" << twipsRect(1680, 960, 495, 135) << QColor(255, 255, 128);
    QTest::newRow("Shape1(3)") << "Shape1(3)" << twipsRect(2160, 960, 495, 135) << QColor(0, 192, 0);
    QTest::newRow("Shape1(4)") << "Shape1(4)" << twipsRect(2640, 960, 495, 135) << QColor(0, 128, 0);
}

void FarewellWindowTest::bars()
{
    QFETCH(QString, name);
    QFETCH(QRect, place);
    QFETCH(QColor, colour);

    Farewell farewell;
    const auto* bar = farewell.window->findChild<FilledRectangle*>(name);
    QVERIFY(bar);
    QCOMPARE(bar->geometry(), place);
    QCOMPARE(bar->fill(), colour);
    // The outline is optional, so comparing it with a set colour also fails for a bar that has no
    // outline at all.
    QCOMPARE(bar->outline(), std::optional<QColor>(colour));
}

void FarewellWindowTest::rule()
{
    Farewell farewell;
    const auto* line = farewell.window->findChild<LineShape*>(QStringLiteral("Line1"));
    QVERIFY(line);
    QCOMPARE(line->line(), twipsLine(120, 1200, 3720, 1200));
    QCOMPARE(line->lineWidth(), 1);
    QCOMPARE(line->colour(), QColor(Qt::black));
}

// What the window draws: the grey ground, each bar in its colour with the
// same colour on its edge, and the rule across.
void FarewellWindowTest::paintsBarsAndRule()
{
    Farewell farewell;
    const QImage image = farewell.window->grab().toImage();
    // Shape1(0) covers pixels 48..80 across and 64..72 down.
    QCOMPARE(image.pixelColor(48, 64), QColor(0, 0, 128));
    // The middle of Shape1(0), then the pixel just left of its edge at 48, which must still show
    // the ground.
    QCOMPARE(image.pixelColor(64, 68), QColor(0, 0, 128));
    QCOMPARE(image.pixelColor(47, 68), QColor(192, 192, 192));
    QCOMPARE(image.pixelColor(160, 68), QColor(0, 192, 0)); // Shape1(3)
    // Shape1(4) starts at 2640 / 15 = 176 and is 33 pixels wide, so 208 is its last column, and 72
    // is its last row. A bar drawn one pixel short would show grey here.
    QCOMPARE(image.pixelColor(208, 72), QColor(0, 128, 0)); // Shape1(4), bottom edge
    // Line1 runs from 120 / 15 = 8 to 3720 / 15 = 248 at height 1200 / 15 = 80. Pixel 10 is
    // therefore on it and pixel 5 before it, and row 81 is grey because the rule is one pixel
    // thick.
    QCOMPARE(image.pixelColor(10, 80), QColor(Qt::black)); // Line1
    QCOMPARE(image.pixelColor(10, 81), QColor(192, 192, 192));
    QCOMPARE(image.pixelColor(5, 80), QColor(192, 192, 192)); // before the rule starts
}

void FarewellWindowTest::iconFromTheInstallation()
{
    Farewell farewell;
    QVERIFY(farewell.window->windowIcon().availableSizes().contains(QSize(32, 32)));
}

void FarewellWindowTest::withoutIcon_data()
{
    spoiledPicturesTable();
}

void FarewellWindowTest::withoutIcon()
{
    QFETCH(Pictures, pictures);

    // The pictures are spoiled before the window loads, so this covers a load that meets the bad
    // icon. The window must then have no icon, yet still be centred and still end the program when
    // closed.
    Farewell farewell({.pictures = pictures});
    QVERIFY(farewell.window->windowIcon().isNull());
    QCOMPARE(farewell.window->pos(), QPoint(271, 246)); // the load went on to the centring
    farewell.window->show();
    farewell.window->close();
    QCOMPARE(farewell.endRequests(), 1);
}

void FarewellWindowTest::centredOnScreen_data()
{
    centringColumns();

    // 800 px = 12000 twips: (12000 - 3870) / 2 = 4065 twips = 271 px;
    // 600 px = 9000 twips: (9000 - 1605) / 2 = 3697 twips = 246.5, so 246 px.
    QTest::newRow("800 x 600") << QSize(800, 600) << QPoint(271, 246);
    // (15360 - 3870) / 2 = 5745 twips = 383 px; (11520 - 1605) / 2 = 4957 twips, a little over 330
    // px, so 330.
    QTest::newRow("1024 x 768") << QSize(1024, 768) << QPoint(383, 330);
    // Offsets go negative when the screen is too small: (3000 - 3870) / 2 = -435 twips = -29 px.
    // Down the screen, (1500 - 1605) / 2 gives -52 twips, about -3.5 px, and the expected -3 shows
    // that the fraction is cut towards zero and not rounded down to -4.
    QTest::newRow("smaller than the window") << QSize(200, 100) << QPoint(-29, -3);
    // 300000 - 3870 twips halves to 148065, which a 16-bit offset cannot hold.
    QTest::newRow("20000 px wide") << QSize(20000, 600) << QPoint(9871, 246);
}

void FarewellWindowTest::centredOnScreen()
{
    verifyCentringOfRow<Farewell>(QSize(258, 107));
}

void FarewellWindowTest::notMovedWhenNotNormal_data()
{
    QTest::addColumn<int>("state");
    QTest::newRow("minimised") << int(Qt::WindowMinimized);
    QTest::newRow("maximised") << int(Qt::WindowMaximized);
}

// The centring at load leaves a minimised or maximised window alone.
void FarewellWindowTest::notMovedWhenNotNormal()
{
    QFETCH(int, state);

    const QSize screen(800, 600);
    // A plain widget of the farewell's size is enough, since centreIfNormal() takes any window and
    // the screen size as arguments. It is never shown, so no window manager can move it.
    QWidget window;
    window.setFixedSize(258, 107);
    window.move(5, 7);
    window.setWindowState(Qt::WindowState(state));

    centreIfNormal(&window, screen);
    QCOMPARE(window.pos(), QPoint(5, 7));

    // The same window and screen with the state back to normal: now it does move, which proves
    // that the state alone held it in place before.
    window.setWindowState(Qt::WindowNoState);
    centreIfNormal(&window, screen);
    QCOMPARE(window.pos(), QPoint(271, 246));
}

void FarewellWindowTest::timerCountsFromTheLoad()
{
    Farewell farewell;
    const QTimer* timer = farewell.timer();
    QCOMPARE(timer->interval(), 1600);
    QVERIFY(timer->isActive()); // before the window is even shown
    QCOMPARE(farewell.endRequests(), 0);
}

void FarewellWindowTest::endsByItself()
{
    Farewell farewell;
    farewell.window->show();
    QTRY_COMPARE_WITH_TIMEOUT(farewell.endRequests(), 1, 5000);
    // A timer still running here would fire again after another 1600 ms.
    QVERIFY(!farewell.timer()->isActive());
}

void FarewellWindowTest::endIsAskedOnce_data()
{
    // Each event is "timer" (Timer1 fires), "close" (the program closes the
    // window) or "close box" (the window system asks the window to close).
    QTest::addColumn<QStringList>("events");

    QTest::newRow("timer") << QStringList{"timer"};
    QTest::newRow("close") << QStringList{"close"};
    QTest::newRow("close box") << QStringList{"close box"};
    QTest::newRow("timer, then close") << QStringList{"timer", "close"};
    QTest::newRow("timer, then close box") << QStringList{"timer", "close box"};
    QTest::newRow("close, then timer") << QStringList{"close", "timer"};
    // A second timeout can still arrive after the first has asked for the end, so the window
    // itself has to remember that it has asked.
    QTest::newRow("timer twice") << QStringList{"timer", "timer"};
}

void FarewellWindowTest::endIsAskedOnce()
{
    QFETCH(QStringList, events);

    Farewell farewell;
    farewell.window->show();
    // The "close box" event goes through windowHandle(), which is null until the native window
    // exists, so the window must be shown first.
    QVERIFY(QTest::qWaitForWindowExposed(farewell.window));

    // Closing ends the program at once, without waiting for the timer.
    for (const QString& event : events) {
        if (event == QStringLiteral("timer"))
            fire(farewell.timer());
        else if (event == QStringLiteral("close box"))
            farewell.window->windowHandle()->close();
        else
            farewell.window->close();
        // Checked after each event and not only at the end. For "close, then timer" the close
        // brings the count to 1 and the timer must leave it at 1.
        QCOMPARE(farewell.endRequests(), 1);
    }
    QVERIFY(!farewell.timer()->isActive());
}

QTEST_MAIN(FarewellWindowTest)
#include "test_farewell_window.moc"
