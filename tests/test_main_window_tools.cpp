/*
 * Checks what mouse and menu input makes the main window start, using a fake shell that records
 * starts instead of performing them. Mouse events for the window are sent to its native handle, so
 * Qt routes them to the control lying at the point; this needs the window shown and exposed first.
 * Editions prepares the files before it makes the window, because the list is read at creation,
 * and PopupOpen leaves the popup menu already open. Tests then compare the recorded starts, the
 * files passed to the desktop and the messages shown.
 */
#include "launchers/corporate_editions.h"
#include "widgets/file_list.h"
#include "widgets/twips.h"

#include "support/main_window_fixture.h"
#include "support/recording_script.h"

#include <QMenu>
#include <QtTest>

using namespace tarbo;
using namespace tarbo::test;

namespace {

using Start = FakeDesktopShell::Start;

// A main window over an installation whose corporate editions are given:
// "name" for a program, "name:document" for a file without the execute bit.
struct Editions : FakeWorld {
    explicit Editions(const QStringList& editions)
    {
        installation.addFolder(QStringLiteral("/Corporativas"));
        for (const QString& edition : editions) {
            // "TarboEmpresa.exe:document" gives the path of TarboEmpresa.exe; the part from the
            // colon on just tells which kind of file to make, so an edition name here cannot
            // itself contain a colon.
            const QString path = folder() + '/' + edition.section(':', 0, 0);
            if (edition.endsWith(QLatin1String(":document")))
                installation.addFile(QStringLiteral("/Corporativas/") + edition.section(':', 0, 0));
            else
                RecordingScript(path, installation.path(QStringLiteral("/record")));
        }
        // Made after the files, since the window reads the folder when it is created; made
        // earlier, it would find no edition.
        window = std::make_unique<MainWindow>(platform.services);
        window->show();
        if (!QTest::qWaitForWindowExposed(window.get()))
            failCase(QStringLiteral("the main window does not show"));
        // Double clicks need the list visible and laid out, so its view is opened now. The command
        // is enabled when at least one edition was found.
        childNamed<QAction>(window->menuBar(), QStringLiteral("mnuCorporativas"))->trigger();
        list = childNamed<FileList>(window.get(), QStringLiteral("File1"));
    }

    QString folder() const { return installation.path(QStringLiteral("/Corporativas")); }
    QString path(const QString& entry) const { return folder() + '/' + entry; }
    // The start expected for an entry: the full path, nothing in the second place, and the
    // editions' folder rather than the installation's root in the third.
    Start start(const QString& entry) const { return {path(entry), {}, folder()}; }
    QListWidgetItem* entry(const QString& name) const
    {
        const QList<QListWidgetItem*> found = list->findItems(name, Qt::MatchExactly);
        if (found.size() != 1) {
            failCase(name + QStringLiteral(" is not listed once"));
            return nullptr; // an item that no view shows: nowhere to click
        }
        return found.first();
    }
    // A double click on the list, as the window system delivers it.
    void doubleClickAt(const QPoint& inList) const
    {
        QTest::mouseDClick(window->windowHandle(), Qt::LeftButton, {}, list->viewport()->mapTo(window.get(), inList));
    }
    void doubleClick(const QString& name) const { doubleClickAt(list->visualItemRect(entry(name)).center()); }

    // Being a member of the derived struct, the window is destroyed before the platform and
    // installation in FakeWorld that it was built on.
    std::unique_ptr<MainWindow> window;
    FileList* list = nullptr;
};

QMenu* popupOf(const MainWindowFixture& f)
{
    return childNamed<QMenu>(f.window->menuBar(), QStringLiteral("mnuEmergente"));
}

// A mouse button pressed at a point of the main window's client area, as the
// window system delivers it: to whatever control lies there. Gives the
// point on the screen, where the pointer stands.
QPoint pressAt(const MainWindowFixture& f, const QPoint& clientPoint, Qt::MouseButton button,
               Qt::KeyboardModifiers modifiers = {})
{
    // clientPoint is relative to the central widget, but the handle takes window coordinates,
    // which also include the menu bar.
    QWidget* client = f.window->centralWidget();
    const QPoint inWindow = client->mapTo(f.window.get(), clientPoint);
    const QPoint onScreen = f.window->mapToGlobal(inWindow);
    // The pointer is moved before the press because a synthetic event alone need not move it, and
    // the popup is expected where the pointer stands.
    QCursor::setPos(onScreen);
    QTest::mousePress(f.window->windowHandle(), button, modifiers, inWindow);
    QTest::mouseRelease(f.window->windowHandle(), button, modifiers, inWindow);
    return onScreen;
}

// The main window on screen, over an installation with its calculator, and
// the popup opened by a right click on the picture.
struct PopupOpen : MainWindowFixture {
    PopupOpen()
    {
        // The base has already built the window, so this works because the calculator is looked
        // for when the command is chosen, not at start.
        installation.addFile(QStringLiteral("/CALC.EXE"));
        window->show();
        if (!QTest::qWaitForWindowExposed(window.get()))
            failCase(QStringLiteral("the main window does not show"));
        pressAt(*this, widget("imgfondo")->geometry().center(), Qt::RightButton);
        popup = popupOf(*this);
        if (!QTest::qWaitForWindowExposed(popup))
            failCase(QStringLiteral("the popup menu does not show"));
    }
    QMenu* popup = nullptr;
};

} // namespace

// What the main window starts: corporate editions from their list, and the
// calculator from the popup menu of the window's background.
class MainWindowToolsTest : public QObject {
    Q_OBJECT
private slots:
    void cleanup();

    void doubleClickStartsTheEditionChosen();
    void editionNamesReachTheStartUnchanged();
    void editionThatIsNoProgramGoesToTheDesktop();
    void doubleClickWithoutAnEditionDoesNothing();

    void popupOpensOnARightClickOnTheBackground_data();
    void popupOpensOnARightClickOnTheBackground();
    void popupDoesNotOpenOverTheListsAndThePanel_data();
    void popupDoesNotOpenOverTheListsAndThePanel();
    void calculadoraFromThePopupStartsTheCalculator();
    void dismissedPopupStartsNothing();
    void eachCalculadoraStartsOneMore();
    void noCalculatorIsSaid();

    void ayudaAsksForTheHelpFileByItsNameEachTime();
};

// Qt Test calls this after each test and each data row. A popup that stayed open would take the
// next case's mouse and key input.
void MainWindowToolsTest::cleanup()
{
    if (QWidget* popup = QApplication::activePopupWidget())
        popup->close();
}

void MainWindowToolsTest::doubleClickStartsTheEditionChosen()
{
    Editions f({"TarboEmpresa.exe", "TarboNaval.exe"});
    QCOMPARE(f.list->listCount(), 2);

    f.doubleClick("TarboNaval.exe");
    QCOMPARE(f.platform.shell.started, QList<Start>{f.start("TarboNaval.exe")});
    f.doubleClick("TarboEmpresa.exe");
    // The same edition twice gives two starts: a repeat is neither merged with the first nor
    // refused.
    f.doubleClick("TarboEmpresa.exe");
    QCOMPARE(f.platform.shell.started,
             (QList<Start>{f.start("TarboNaval.exe"), f.start("TarboEmpresa.exe"), f.start("TarboEmpresa.exe")}));
    QVERIFY(f.platform.shell.opened.isEmpty());
    // The window stays in its view.
    QCOMPARE(f.window->view(), MainWindow::View::CorporateEditions);
    QVERIFY(f.window->isVisible());
    QCOMPARE(f.platform.messages.shown.size(), 0);
}

void MainWindowToolsTest::editionNamesReachTheStartUnchanged()
{
    // Spaces, quotes, semicolons and $( ) would be split or run by a shell; the test expects the
    // name to arrive whole as the program path. It still begins with Tarbo and ends in .exe, as
    // the list's pattern demands, and has no slash or colon.
    const QString name = QStringLiteral(R"(Tarbo Obra Civil; touch hecho $(touch hecho2) 'a' "b".exe)");
    Editions f({name});
    f.doubleClick(name);
    QCOMPARE(f.platform.shell.started, QList<Start>{f.start(name)});
    QCOMPARE(f.platform.shell.started.first().program, f.installation.folder() + "/Corporativas/" + name);
}

void MainWindowToolsTest::editionThatIsNoProgramGoesToTheDesktop()
{
    Editions f({"TarboEmpresa.exe:document", "TarboNaval.exe"});
    f.doubleClick("TarboEmpresa.exe");
    QVERIFY(f.platform.shell.started.isEmpty());
    QCOMPARE(f.platform.shell.opened, QStringList{f.path("TarboEmpresa.exe")});

    // Removed after the list was read: nothing starts and nothing is said.
    QVERIFY(QFile::remove(f.path("TarboNaval.exe")));
    f.doubleClick("TarboNaval.exe");
    QVERIFY(f.platform.shell.started.isEmpty());
    // Still the one entry from TarboEmpresa.exe: the removed file is not passed to the desktop as
    // a fallback.
    QCOMPARE(f.platform.shell.opened.size(), 1);
    QCOMPARE(f.platform.messages.shown.size(), 0);
}

void MainWindowToolsTest::doubleClickWithoutAnEditionDoesNothing()
{
    Editions f({"TarboEmpresa.exe"});
    // Below the last entry.
    f.doubleClickAt(QPoint(10, f.list->viewport()->height() - 5));
    // With no selection and a null item there is nothing the handler could fall back on, so it has
    // to accept null and do nothing.
    f.list->clearSelection();
    emit f.list->itemDoubleClicked(nullptr);
    QVERIFY(f.platform.shell.started.isEmpty());
    QVERIFY(f.platform.shell.opened.isEmpty());
}

void MainWindowToolsTest::popupOpensOnARightClickOnTheBackground_data()
{
    QTest::addColumn<QString>("place"); // "background" (Image2) or "picture" (imgfondo)
    QTest::addColumn<int>("button");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<bool>("opens");

    const int right = Qt::RightButton, left = Qt::LeftButton, middle = Qt::MiddleButton;
    const int none = Qt::NoModifier, all = Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier;
    // Two places with eight rows each make 16 cases. The right button opens the popup whatever
    // modifiers are held; left and middle do not, and Shift with left changes nothing. Buttons and
    // modifiers travel as int to fit the columns, and are cast back in the test.
    for (const char* place : {"background", "picture"}) {
        const QByteArray tag(place);
        QTest::newRow(tag + ", right") << place << right << none << true;
        QTest::newRow(tag + ", right with Shift") << place << right << int(Qt::ShiftModifier) << true;
        QTest::newRow(tag + ", right with Ctrl") << place << right << int(Qt::ControlModifier) << true;
        QTest::newRow(tag + ", right with Alt") << place << right << int(Qt::AltModifier) << true;
        QTest::newRow(tag + ", right with all three") << place << right << all << true;
        QTest::newRow(tag + ", left") << place << left << none << false;
        QTest::newRow(tag + ", middle") << place << middle << none << false;
        QTest::newRow(tag + ", left with Shift") << place << left << int(Qt::ShiftModifier) << false;
    }
}

// The bare background lies between the header's slogan and the name; the
// picture fills the right-hand place in the home view.
void MainWindowToolsTest::popupOpensOnARightClickOnTheBackground()
{
    QFETCH(QString, place);
    QFETCH(int, button);
    QFETCH(int, modifiers);
    QFETCH(bool, opens);

    MainWindowFixture f;
    f.window->show();
    QVERIFY(QTest::qWaitForWindowExposed(f.window.get()));
    const QPoint point = place == QLatin1String("background") ? twipsRect(5400, 300, 0, 0).topLeft()
                                                              : f.widget("imgfondo")->geometry().center();
    // Confirms that the point really hits the intended control. If the layout moved, the press
    // would land elsewhere and the result would say nothing about this place.
    QCOMPARE(f.window->centralWidget()->childAt(point)->objectName(),
             place == QLatin1String("background") ? QStringLiteral("Image2") : QStringLiteral("imgfondo"));

    const QPoint pointer = pressAt(f, point, Qt::MouseButton(button), Qt::KeyboardModifiers(modifiers));
    QMenu* popup = popupOf(f);
    QCOMPARE(popup->isVisible(), opens);
    if (opens)
        QCOMPARE(popup->pos(), pointer); // its top left corner at the pointer
    QVERIFY(f.platform.shell.started.isEmpty());
}

void MainWindowToolsTest::popupDoesNotOpenOverTheListsAndThePanel_data()
{
    QTest::addColumn<QString>("command"); // the view that shows the control
    QTest::addColumn<QString>("control");
    QTest::newRow("tree") << "mnuEdicion"
                          << "TreeView1";
    QTest::newRow("description") << "mnuEdicion"
                                 << "lblinfo";
    QTest::newRow("panel") << "mnuEdicion"
                           << "frainfo";
    QTest::newRow("Abrir") << "mnuEdicion"
                           << "cmdaceptar";
    QTest::newRow("editions") << "mnuCorporativas"
                              << "File1";
    QTest::newRow("header") << ""
                            << "lblTarbo";
}

void MainWindowToolsTest::popupDoesNotOpenOverTheListsAndThePanel()
{
    QFETCH(QString, command);
    QFETCH(QString, control);

    MainWindowFixture f;
    if (!command.isEmpty())
        f.choose(qPrintable(command));
    f.window->show();
    QVERIFY(QTest::qWaitForWindowExposed(f.window.get()));
    QWidget* target = f.widget(qPrintable(control));
    const QPoint point = target->mapTo(f.window->centralWidget(), QPoint(4, 4));

    pressAt(f, point, Qt::RightButton);
    QVERIFY(!popupOf(f)->isVisible());
}

void MainWindowToolsTest::calculadoraFromThePopupStartsTheCalculator()
{
    PopupOpen f;
    QMenu* popup = f.popup;
    QAction* calculadora = f.action("mnuCalculadora");
    QCOMPARE(calculadora->text(), QStringLiteral("&Calculadora"));
    // Clicks the entry inside the popup itself, at the place the menu gives for it, so that the
    // mouse path through the popup is tested and not just trigger().
    QTest::mouseClick(popup, Qt::LeftButton, {}, popup->actionGeometry(calculadora).center());
    // Closing may need the event loop, so this waits instead of checking once.
    QTRY_VERIFY(!popup->isVisible());
    // The third value is the installation's root here, unlike the editions, which are started with
    // their own folder.
    const Start calculator{f.installation.path("/CALC.EXE"), {}, f.installation.folder()};
    QCOMPARE(f.platform.shell.started, QList<Start>{calculator});
    QCOMPARE(f.platform.messages.shown.size(), 0);
}

void MainWindowToolsTest::dismissedPopupStartsNothing()
{
    PopupOpen f;
    QMenu* popup = f.popup;
    QTest::keyClick(popup, Qt::Key_Escape);
    QTRY_VERIFY(!popup->isVisible());
    QVERIFY(f.platform.shell.started.isEmpty());
}

void MainWindowToolsTest::eachCalculadoraStartsOneMore()
{
    MainWindowFixture f;
    // Lower case here, CALC.EXE in the other tests: the file is found in either spelling, and the
    // start uses the name as it was given to the file.
    f.installation.addFile("/calc.exe");
    f.choose("mnuCalculadora");
    f.choose("mnuCalculadora");
    const Start calculator{f.installation.path("/calc.exe"), {}, f.installation.folder()};
    QCOMPARE(f.platform.shell.started, (QList<Start>{calculator, calculator}));
}

// The installation's calculator and every desktop calculator there is fail.
void MainWindowToolsTest::noCalculatorIsSaid()
{
    MainWindowFixture f;
    f.installation.addFile("/CALC.EXE");
    // A failing start is still recorded, which lets the test see that the installation's own
    // calculator was tried first. The message list must then hold one message, however many
    // calculators were tried.
    f.platform.shell.failing = true;
    f.choose("mnuCalculadora");
    QCOMPARE(f.platform.shell.started.first().program, f.installation.path("/CALC.EXE"));
    QCOMPARE(f.platform.messages.shown, (QList<Message>{{"No se ha podido iniciar ninguna calculadora.", "Calculadora",
                                                         MessageIcon::Information, MessageButtons::Ok}}));
}

// The name goes to the help viewer as the handbook gives it, with no folder
// in front; asking again while it shows asks again in the same words.
void MainWindowToolsTest::ayudaAsksForTheHelpFileByItsNameEachTime()
{
    MainWindowFixture f;
    f.choose("mnuAyudaQueEs");
    f.choose("mnuAyudaQueEs");
    QCOMPARE(f.platform.help.shown, (QStringList{"TARBO.chm", "TARBO.chm"}));
    QVERIFY(f.platform.messages.shown.isEmpty());
}

// QTEST_MAIN defines main(), so this file becomes a program of its own. The class is declared in
// this source file, so its moc output is included at the end.
QTEST_MAIN(MainWindowToolsTest)
#include "test_main_window_tools.moc"
