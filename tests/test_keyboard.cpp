#include "help/contents_tree.h"
#include "widgets/file_list.h"
#include "widgets/topic_tree.h"

#include "support/window_scenes.h"
#include "support/workbook_opening.h"

#include <QClipboard>
#include <QLabel>
#include <QListView>
#include <QMenu>
#include <QTabWidget>
#include <QTextBrowser>
#include <QtTest>

using namespace tarbo;
using namespace tarbo::test;

namespace {

QString focusedName()
{
    const QWidget* focused = QApplication::focusWidget();
    return focused ? focused->objectName() : QString();
}

// A key as the keyboard sends it: to the control that has the focus.
void press(Qt::Key key, Qt::KeyboardModifiers modifiers = {})
{
    QTest::keyClick(static_cast<QWidget*>(nullptr), key, modifiers);
}

// Moves the focus to a control from the keyboard; false when Tab does not
// reach it.
bool tabTo(const QString& name)
{
    for (int i = 0; i < 20 && focusedName() != name; ++i)
        press(Qt::Key_Tab);
    return focusedName() == name;
}

QMenu* popupOf(const WindowScene& s)
{
    return childNamed<QMenu>(s.f.window->menuBar(), QStringLiteral("mnuEmergente"));
}

// Presses keys written as in a menu: "Ctrl+Tab, Return".
void press(const QString& keys)
{
    const QKeySequence sequence(keys);
    for (int i = 0; i < sequence.count(); ++i)
        press(sequence[i].key(), sequence[i].keyboardModifiers());
}

// The help window's page reached by Tab, then each of the links of the
// sample's first page in turn.
QStringList pageAndItsLinks()
{
    return QStringList(9, QStringLiteral("txtTema"));
}

// Opens one of the windows that the main window opens, from the control that
// has the focus: "find" (Ctrl+F), "about" (Acerca de...), "help" (Ayuda) or
// "help by its keys" (Alt+Y, A). The window opened, once it is active; none
// for a window it does not know.
QWidget* openFromMainWindow(WindowScene& s, const QString& window)
{
    if (window.startsWith(QLatin1String("help")) && !s.help)
        s.provideHelp();
    if (window == QLatin1String("find"))
        press(Qt::Key_F, Qt::ControlModifier);
    else if (window == QLatin1String("about"))
        s.f.choose("mnuAyudaAcerca");
    else if (window == QLatin1String("help"))
        s.f.choose("mnuAyudaQueEs");
    else if (window == QLatin1String("help by its keys"))
        press(QStringLiteral("Alt+Y, A"));
    else
        return nullptr;
    QWidget* opened = window == QLatin1String("find")    ? s.f.window->findChild<QWidget*>("frmBuscar")
                      : window == QLatin1String("about") ? s.f.window->findChild<QWidget*>("frmAcercaDeEsp")
                                                         : helpWindows().value(0);
    return opened && QTest::qWaitForWindowActive(opened) ? opened : nullptr;
}

// The text a label or a page shows, and the part of it selected.
QString shownText(const QWidget* reading)
{
    const auto* page = qobject_cast<const QTextEdit*>(reading);
    return page ? page->toPlainText() : qobject_cast<const QLabel*>(reading)->text();
}

QString selectedText(const QWidget* reading)
{
    const auto* page = qobject_cast<const QTextEdit*>(reading);
    return page ? page->textCursor().selectedText() : qobject_cast<const QLabel*>(reading)->selectedText();
}

QString shownPage(const WindowScene& s)
{
    return childNamed<QTextBrowser>(s.window, QStringLiteral("txtTema"))->source().path();
}

} // namespace

// Everything the mouse does, done from the keyboard; and the focus kept
// where the user works.
class KeyboardTest : public QObject {
    Q_OBJECT
private slots:
    void cleanup();

    void tabGoesRoundEachWindow_data();
    void tabGoesRoundEachWindow();
    void textToReadIsSelectedAndCopiedNotChanged_data();
    void textToReadIsSelectedAndCopiedNotChanged();
    void popupOpensFromTheKeyboard_data();
    void popupOpensFromTheKeyboard();
    void focusGoesBackToTheIndexAfterAbrir_data();
    void focusGoesBackToTheIndexAfterAbrir();
    void enterStartsTheEditionItStandsOn_data();
    void enterStartsTheEditionItStandsOn();
    void closingAWindowGivesTheFocusBack_data();
    void closingAWindowGivesTheFocusBack();
    void windowAskedForAgainGivesTheFocusToItsLastOpener_data();
    void windowAskedForAgainGivesTheFocusToItsLastOpener();
    void focusGoesToTheWindowWhenItsControlIsGone();
    void helpTabsChangeFromTheKeyboard_data();
    void helpTabsChangeFromTheKeyboard();
    void helpShowsTheEntryChosenInEachTab_data();
    void helpShowsTheEntryChosenInEachTab();
    void helpPageLinksAndHistoryFromTheKeyboard();
    void arrowsPassOverAContentsEntryForTheWeb();
};

void KeyboardTest::cleanup()
{
    if (QWidget* popup = QApplication::activePopupWidget())
        popup->close();
}

// Each window's first focus, then Tab round its controls and Shift+Tab back;
// what is disabled or hidden is passed over.
void KeyboardTest::tabGoesRoundEachWindow_data()
{
    QTest::addColumn<QString>("scene");
    QTest::addColumn<QStringList>("chain");
    QTest::newRow("splash") << "splash" << QStringList{"cmdindice"};
    QTest::newRow("index view, Abrir disabled") << "index" << QStringList{"TreeView1", "lblinfo"};
    QTest::newRow("index view, a topic on show") << "topic" << QStringList{"TreeView1", "lblinfo", "cmdaceptar"};
    QTest::newRow("corporate editions") << "editions" << QStringList{"File1"};
    QTest::newRow("about") << "about" << QStringList{"cmdAceptar"};
    QTest::newRow("find") << "find" << QStringList{"txtBuscar"};
    // Atrás and Adelante wait for a page to go back to.
    const QStringList round{"cmdInicio", "tabPestanas"};
    QTest::newRow("help, Contenido") << "help" << QStringList{"treContenido"} + pageAndItsLinks() + round;
    QTest::newRow("help, Índice") << "help index"
                                  << QStringList{"txtBuscarIndice", "lstIndice", "cmdMostrar"} + pageAndItsLinks()
                                         + round;
    QTest::newRow("help, Buscar") << "help search"
                                  << QStringList{"txtBuscarTexto", "lstResultadosAyuda", "cmdMostrarResultado"}
                                         + pageAndItsLinks() + round;
    QTest::newRow("help, find in page") << "help find in page"
                                        << QStringList{"txtBuscarEnPagina", "cmdAnterior", "cmdSiguiente",
                                                       "cmdCerrarBusqueda"}
                                               + round + QStringList{"treContenido"} + pageAndItsLinks();
}

void KeyboardTest::tabGoesRoundEachWindow()
{
    QFETCH(QString, scene);
    QFETCH(QStringList, chain);
    WindowScene s(scene);
    QVERIFY(s.active);
    QTRY_COMPARE(focusedName(), chain.first());

    QStringList forward;
    for (qsizetype i = 0; i < chain.size(); ++i) {
        forward.append(focusedName());
        press(Qt::Key_Tab);
    }
    QCOMPARE(forward, chain);
    QCOMPARE(focusedName(), chain.first());

    QStringList backward;
    for (qsizetype i = 0; i < chain.size(); ++i) {
        press(Qt::Key_Tab, Qt::ShiftModifier);
        backward.prepend(focusedName());
    }
    QCOMPARE(backward, chain);
}

// Tab reaches the texts to read, the topic's description from the index and
// the help's page from its contents: Shift+End selects the first line,
// Ctrl+A all of it, Ctrl+C copies; typing changes nothing.
void KeyboardTest::textToReadIsSelectedAndCopiedNotChanged_data()
{
    QTest::addColumn<QString>("scene");
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("firstLine");
    QTest::newRow("topic's description") << "topic"
                                         << "lblinfo"
                                         << "FLEXIÓN DE VIGAS";
    QTest::newRow("help's page") << "help"
                                 << "txtTema"
                                 << "Bienvenido a TARBO";
}

void KeyboardTest::textToReadIsSelectedAndCopiedNotChanged()
{
    QFETCH(QString, scene);
    QFETCH(QString, control);
    QFETCH(QString, firstLine);
    WindowScene s(scene);
    QVERIFY(s.active);
    QWidget* reading = childNamed<QWidget>(s.window, control);
    const QString text = shownText(reading);
    QVERIFY(tabTo(control));

    press(Qt::Key_End, Qt::ShiftModifier);
    QCOMPARE(selectedText(reading), firstLine);
    press(Qt::Key_A, Qt::ControlModifier);
    press(Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QGuiApplication::clipboard()->text(), text);

    QTest::keyClicks(reading, QStringLiteral("x"));
    press(Qt::Key_Delete);
    press(Qt::Key_Backspace);
    QCOMPARE(shownText(reading), text);
    QCOMPARE(focusedName(), control);
}

// Shift+F10 and the menu key open the popup over the control that has the
// focus, or over the picture where none has (near the screen's edge it may
// open beside the point, still over the control), with Calculadora ready
// for Enter.
void KeyboardTest::popupOpensFromTheKeyboard_data()
{
    QTest::addColumn<QString>("scene");
    QTest::addColumn<QString>("focused"); // empty: no control has the focus
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    const int shiftF10 = Qt::Key_F10, menuKey = Qt::Key_Menu, shift = Qt::ShiftModifier, none = Qt::NoModifier;
    QTest::newRow("Shift+F10, home view") << "home"
                                          << "" << shiftF10 << shift;
    QTest::newRow("menu key, home view") << "home"
                                         << "" << menuKey << none;
    QTest::newRow("Shift+F10 in the index") << "topic"
                                            << "TreeView1" << shiftF10 << shift;
    QTest::newRow("menu key on the description") << "topic"
                                                 << "lblinfo" << menuKey << none;
    QTest::newRow("Shift+F10 on Abrir") << "topic"
                                        << "cmdaceptar" << shiftF10 << shift;
    QTest::newRow("menu key in the editions") << "editions"
                                              << "File1" << menuKey << none;
}

void KeyboardTest::popupOpensFromTheKeyboard()
{
    QFETCH(QString, scene);
    QFETCH(QString, focused);
    QFETCH(int, key);
    QFETCH(int, modifiers);
    WindowScene s(scene);
    QVERIFY(s.active);
    s.f.installation.addFile(QStringLiteral("/CALC.EXE"));
    if (!focused.isEmpty())
        QVERIFY(tabTo(focused));
    QCOMPARE(focusedName(), focused);

    press(Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QMenu* popup = popupOf(s);
    QTRY_VERIFY(popup->isVisible());
    QWidget* under = s.f.widget(focused.isEmpty() ? "imgfondo" : qPrintable(focused));
    QVERIFY(QRect(under->mapToGlobal(QPoint(0, 0)), under->size()).intersects(popup->geometry()));
    QVERIFY(s.f.platform.shell.started.isEmpty());

    press(Qt::Key_Return);
    QTRY_VERIFY(!popup->isVisible());
    const FakeDesktopShell::Start calculator{s.f.installation.path("/CALC.EXE"), {}, s.f.installation.folder()};
    QCOMPARE(s.f.platform.shell.started, QList<FakeDesktopShell::Start>{calculator});
}

// Abrir pressed from the keyboard: once the workbook is open, or its
// message answered, the user goes on in the index.
void KeyboardTest::focusGoesBackToTheIndexAfterAbrir_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("openFails");
    QTest::newRow("opened with Return") << int(Qt::Key_Return) << false;
    QTest::newRow("opened with Space") << int(Qt::Key_Space) << false;
    QTest::newRow("its message answered") << int(Qt::Key_Return) << true;
}

void KeyboardTest::focusGoesBackToTheIndexAfterAbrir()
{
    QFETCH(int, key);
    QFETCH(bool, openFails);
    WindowScene s("topic");
    QVERIFY(s.active);
    if (openFails)
        s.f.platform.spreadsheets.failing.insert(QStringLiteral("open="));
    QVERIFY(tabTo("cmdaceptar"));

    press(Qt::Key(key));
    QCOMPARE(openedPaths(s.f.platform.spreadsheets.log), QStringList{s.f.installation.path("/Excel/3150FLVI.xls")});
    QCOMPARE(s.f.platform.messages.shown.size(), openFails ? 1 : 0);
    QTRY_COMPARE(focusedName(), QStringLiteral("TreeView1"));
    auto* tree = s.f.widget<KeyedTree>("TreeView1");
    QCOMPARE(tree->currentItem(), tree->node(QStringLiteral("final315")));
}

// The list takes the focus on the first entry; Enter starts the entry that
// the focus stands on, as a double click starts it.
void KeyboardTest::enterStartsTheEditionItStandsOn_data()
{
    QTest::addColumn<QList<int>>("keys");
    QTest::addColumn<QString>("started");
    QTest::newRow("Return on the first") << QList<int>{Qt::Key_Return} << "TarboEmpresa.exe";
    QTest::newRow("Down, then Return") << QList<int>{Qt::Key_Down, Qt::Key_Return} << "TarboNaval.exe";
    QTest::newRow("Down, Up, then the keypad's Enter")
        << QList<int>{Qt::Key_Down, Qt::Key_Up, Qt::Key_Enter} << "TarboEmpresa.exe";
}

void KeyboardTest::enterStartsTheEditionItStandsOn()
{
    QFETCH(QList<int>, keys);
    QFETCH(QString, started);
    WindowScene s("home");
    QVERIFY(s.active);
    s.f.installation.addFile(QStringLiteral("/Corporativas/TarboNaval.exe"));
    auto* list = s.f.widget<FileList>("File1");
    list->setPath(list->path()); // read again, with the second edition
    s.f.choose("mnuCorporativas");
    QTRY_COMPARE(focusedName(), QStringLiteral("File1"));

    for (int key : keys)
        press(Qt::Key(key));
    // Neither entry is a program: the desktop opens what is started.
    QCOMPARE(s.f.platform.shell.opened, QStringList{s.f.installation.path("/Corporativas/") + started});
    QCOMPARE(list->selectedEntry(), std::optional<QString>(started));
    QCOMPARE(s.f.window->view(), MainWindow::View::CorporateEditions);
}

// The find, about and help windows, opened from a control of the main
// window, give it the focus back when they close; a topic found leaves the
// focus on it in the index.
void KeyboardTest::closingAWindowGivesTheFocusBack_data()
{
    QTest::addColumn<QString>("scene");
    QTest::addColumn<QString>("opener");
    QTest::addColumn<QString>("window"); // as openFromMainWindow() opens it
    QTest::addColumn<QString>("closing"); // "Esc", "close box", "Aceptar" or "vigas" typed and Return
    QTest::addColumn<QString>("back");
    QTest::newRow("find from the index, Esc") << "topic"
                                              << "TreeView1"
                                              << "find"
                                              << "Esc"
                                              << "TreeView1";
    QTest::newRow("find from the description, Esc") << "topic"
                                                    << "lblinfo"
                                                    << "find"
                                                    << "Esc"
                                                    << "lblinfo";
    QTest::newRow("find from Abrir, close box") << "topic"
                                                << "cmdaceptar"
                                                << "find"
                                                << "close box"
                                                << "cmdaceptar";
    QTest::newRow("find from the editions, Esc") << "editions"
                                                 << "File1"
                                                 << "find"
                                                 << "Esc"
                                                 << "File1";
    QTest::newRow("find from the editions, a topic chosen") << "editions"
                                                            << "File1"
                                                            << "find"
                                                            << "vigas"
                                                            << "TreeView1";
    QTest::newRow("about from the description, Aceptar") << "topic"
                                                         << "lblinfo"
                                                         << "about"
                                                         << "Aceptar"
                                                         << "lblinfo";
    QTest::newRow("about from the editions, Esc") << "editions"
                                                  << "File1"
                                                  << "about"
                                                  << "Esc"
                                                  << "File1";
    QTest::newRow("about from Abrir, close box") << "topic"
                                                 << "cmdaceptar"
                                                 << "about"
                                                 << "close box"
                                                 << "cmdaceptar";
    QTest::newRow("help from the index") << "topic"
                                         << "TreeView1"
                                         << "help"
                                         << "close box"
                                         << "TreeView1";
    QTest::newRow("help from the description") << "topic"
                                               << "lblinfo"
                                               << "help"
                                               << "close box"
                                               << "lblinfo";
    QTest::newRow("help from the editions") << "editions"
                                            << "File1"
                                            << "help"
                                            << "close box"
                                            << "File1";
    QTest::newRow("help from Abrir, by its menu keys") << "topic"
                                                       << "cmdaceptar"
                                                       << "help by its keys"
                                                       << "close box"
                                                       << "cmdaceptar";
    QTest::newRow("help from the home view") << "home"
                                             << ""
                                             << "help"
                                             << "close box"
                                             << "";
}

void KeyboardTest::closingAWindowGivesTheFocusBack()
{
    QFETCH(QString, scene);
    QFETCH(QString, opener);
    QFETCH(QString, window);
    QFETCH(QString, closing);
    QFETCH(QString, back);
    WindowScene s(scene);
    QVERIFY(s.active);
    if (!opener.isEmpty())
        QVERIFY(tabTo(opener));
    QCOMPARE(focusedName(), opener);

    const QPointer<QWidget> opened = openFromMainWindow(s, window);
    QVERIFY(opened);
    QTRY_VERIFY(opened->isAncestorOf(QApplication::focusWidget()));

    if (closing == QLatin1String("Esc")) {
        press(Qt::Key_Escape);
    } else if (closing == QLatin1String("close box")) {
        opened->close();
    } else if (closing == QLatin1String("Aceptar")) {
        QCOMPARE(focusedName(), QStringLiteral("cmdAceptar"));
        press(Qt::Key_Return);
    } else {
        QTest::keyClicks(QApplication::focusWidget(), closing);
        press(Qt::Key_Return);
    }
    QTRY_VERIFY(s.window->isActiveWindow());
    QTRY_COMPARE(focusedName(), back);
    QVERIFY(opened.isNull() || !opened->isVisible());
}

// A window still open, asked for again from another control, gives the
// focus to that one when it closes.
void KeyboardTest::windowAskedForAgainGivesTheFocusToItsLastOpener_data()
{
    QTest::addColumn<QString>("window");
    QTest::newRow("find") << "find";
    QTest::newRow("about") << "about";
    QTest::newRow("help") << "help";
}

void KeyboardTest::windowAskedForAgainGivesTheFocusToItsLastOpener()
{
    QFETCH(QString, window);
    WindowScene s("topic");
    QVERIFY(s.active);
    QVERIFY(tabTo("TreeView1"));
    const QPointer<QWidget> opened = openFromMainWindow(s, window);
    QVERIFY(opened);

    QVERIFY(showActive(s.window)); // the user goes back to the main window
    QTRY_COMPARE(focusedName(), QStringLiteral("TreeView1"));
    QVERIFY(opened->isVisible());
    QVERIFY(tabTo("lblinfo"));
    QCOMPARE(openFromMainWindow(s, window), opened.data());

    opened->close();
    QTRY_VERIFY(s.window->isActiveWindow());
    QTRY_COMPARE(focusedName(), QStringLiteral("lblinfo"));
}

// The control that opened the find window went with its view: Esc leaves
// the main window active, the focus on no hidden control.
void KeyboardTest::focusGoesToTheWindowWhenItsControlIsGone()
{
    WindowScene s("editions");
    QVERIFY(s.active);
    QTRY_COMPARE(focusedName(), QStringLiteral("File1"));
    press(Qt::Key_F, Qt::ControlModifier);
    auto* find = s.f.window->findChild<QWidget*>("frmBuscar");
    QVERIFY(find);
    QTRY_VERIFY(find->isActiveWindow());
    s.f.choose("mnuCerrar");

    press(Qt::Key_Escape);
    QVERIFY(!find->isVisible());
    QTRY_VERIFY(s.window->isActiveWindow());
    QVERIFY(!QApplication::focusWidget() || QApplication::focusWidget()->isVisible());
}

// Ctrl+Tab and Ctrl+Shift+Tab go round the help's tabs from within them,
// the focus on each tab's field; on the tabs, Left and Right.
void KeyboardTest::helpTabsChangeFromTheKeyboard_data()
{
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("tab");
    QTest::addColumn<QString>("focused");
    QTest::newRow("Ctrl+Tab") << "Ctrl+Tab"
                              << "fraIndice"
                              << "txtBuscarIndice";
    QTest::newRow("Ctrl+Tab twice") << "Ctrl+Tab, Ctrl+Tab"
                                    << "fraBuscar"
                                    << "txtBuscarTexto";
    QTest::newRow("Ctrl+Tab round") << "Ctrl+Tab, Ctrl+Tab, Ctrl+Tab"
                                    << "treContenido"
                                    << "treContenido";
    QTest::newRow("Ctrl+Shift+Tab") << "Ctrl+Shift+Tab"
                                    << "fraBuscar"
                                    << "txtBuscarTexto";
    QTest::newRow("Right on the tabs") << "Shift+Tab, Right"
                                       << "fraIndice"
                                       << "tabPestanas";
    QTest::newRow("Left on the tabs") << "Shift+Tab, Right, Right, Left"
                                      << "fraIndice"
                                      << "tabPestanas";
}

void KeyboardTest::helpTabsChangeFromTheKeyboard()
{
    QFETCH(QString, keys);
    QFETCH(QString, tab);
    QFETCH(QString, focused);
    WindowScene s("help");
    QVERIFY(s.active);
    QTRY_COMPARE(focusedName(), QStringLiteral("treContenido"));

    press(keys);
    QCOMPARE(childNamed<QTabWidget>(s.window, QStringLiteral("tabNavegacion"))->currentWidget()->objectName(), tab);
    QCOMPARE(focusedName(), focused);
}

// In each tab the keyboard chooses an entry and shows its page: the arrows
// in the contents, Enter in the Índice and Buscar fields and lists, and
// Return or Space on Mostrar. The focus stays where the user chooses.
void KeyboardTest::helpShowsTheEntryChosenInEachTab_data()
{
    QTest::addColumn<QString>("scene");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("page");
    QTest::addColumn<QString>("focused");
    QTest::newRow("contents, into a book") << "help"
                                           << ""
                                           << "Down, Right, Down"
                                           << "/indice.htm"
                                           << "treContenido";
    QTest::newRow("index, Enter in the field") << "help index"
                                               << "carp"
                                               << "Return"
                                               << "/carpetas.htm"
                                               << "txtBuscarIndice";
    QTest::newRow("index, Enter in the list") << "help index"
                                              << "carp"
                                              << "Tab, Down, Return"
                                              << "/menus.htm"
                                              << "lstIndice";
    QTest::newRow("index, Return on Mostrar") << "help index"
                                              << "carp"
                                              << "Tab, Tab, Return"
                                              << "/carpetas.htm"
                                              << "cmdMostrar";
    QTest::newRow("index, Space on Mostrar") << "help index"
                                             << "carp"
                                             << "Tab, Tab, Space"
                                             << "/carpetas.htm"
                                             << "cmdMostrar";
    QTest::newRow("search, Enter in the field") << "help search"
                                                << "calculadora"
                                                << "Return"
                                                << "/calculadora.htm"
                                                << "txtBuscarTexto";
    QTest::newRow("search, Enter in the list") << "help search"
                                               << "calculadora"
                                               << "Tab, Down, Return"
                                               << "/bienvenida.htm"
                                               << "lstResultadosAyuda";
    QTest::newRow("search, Return on Mostrar") << "help search"
                                               << "calculadora"
                                               << "Tab, Tab, Return"
                                               << "/calculadora.htm"
                                               << "cmdMostrarResultado";
}

void KeyboardTest::helpShowsTheEntryChosenInEachTab()
{
    QFETCH(QString, scene);
    QFETCH(QString, typed);
    QFETCH(QString, keys);
    QFETCH(QString, page);
    QFETCH(QString, focused);
    WindowScene s(scene);
    QVERIFY(s.active);
    QTRY_VERIFY(QApplication::focusWidget());
    QCOMPARE(shownPage(s), QStringLiteral("/bienvenida.htm"));
    QTest::keyClicks(QApplication::focusWidget(), typed);
    if (scene == QLatin1String("help search")) {
        // Buscar answers once the help's index of words is built.
        auto* results = childNamed<QListView>(s.window, QStringLiteral("lstResultadosAyuda"));
        QTRY_COMPARE(results->model()->index(0, 0).data().toString(), QStringLiteral("La calculadora"));
    }

    press(keys);
    QCOMPARE(shownPage(s), page);
    QCOMPARE(focusedName(), focused);
}

// In the page, Tab goes from link to link and Enter follows the link it
// stands on; Alt+Left, Alt+Right and Alt+Home go back, forward and home
// wherever the focus is.
void KeyboardTest::helpPageLinksAndHistoryFromTheKeyboard()
{
    WindowScene s("help");
    QVERIFY(s.active);
    auto* page = childNamed<QTextBrowser>(s.window, QStringLiteral("txtTema"));
    QVERIFY(tabTo("txtTema"));
    press(Qt::Key_Tab);
    QCOMPARE(page->textCursor().selectedText(), QStringLiteral("el índice del manual"));
    press(Qt::Key_Tab);
    QCOMPARE(page->textCursor().selectedText(), QStringLiteral("abrir el libro de un tema"));
    press(Qt::Key_Return);
    QCOMPARE(shownPage(s), QStringLiteral("/abrir.htm"));
    QCOMPARE(focusedName(), QStringLiteral("txtTema"));

    QVERIFY(tabTo("treContenido"));
    press(Qt::Key_Left, Qt::AltModifier);
    QCOMPARE(shownPage(s), QStringLiteral("/bienvenida.htm"));
    press(Qt::Key_Right, Qt::AltModifier);
    QCOMPARE(shownPage(s), QStringLiteral("/abrir.htm"));
    press(Qt::Key_Home, Qt::AltModifier);
    QCOMPARE(shownPage(s), QStringLiteral("/bienvenida.htm"));
    QCOMPARE(focusedName(), QStringLiteral("treContenido"));
}

// The arrow keys going down the contents show each page of the file, but
// open nothing in the desktop's browser: an entry for the web opens on
// Enter or a click.
void KeyboardTest::arrowsPassOverAContentsEntryForTheWeb()
{
    ContentsTree contents;
    contents.setEntries({{QStringLiteral("Primera"), {QStringLiteral("/primera.htm")}, {}},
                         {QStringLiteral("En la web"), {QStringLiteral("https://tarbo.example/ayuda")}, {}},
                         {QStringLiteral("Segunda"), {QStringLiteral("/segunda.htm")}, {}}});
    QSignalSpy chosen(&contents, &ContentsTree::pageChosen);
    QVERIFY(showActive(&contents));
    QTest::keyClick(&contents, Qt::Key_Down); // to the first entry
    QTest::keyClick(&contents, Qt::Key_Down);
    QTest::keyClick(&contents, Qt::Key_Down);
    QTest::keyClick(&contents, Qt::Key_Up);
    QCOMPARE(chosen, (QList<QVariantList>{{"/primera.htm"}, {"/segunda.htm"}}));

    QTest::keyClick(&contents, Qt::Key_Return);
    QCOMPARE(chosen.size(), 3);
    QCOMPARE(chosen.last(), QVariantList{"https://tarbo.example/ayuda"});
    const QPoint webEntry = contents.visualItemRect(contents.topLevelItem(1)).center();
    QTest::mouseClick(contents.viewport(), Qt::LeftButton, {}, webEntry);
    QCOMPARE(chosen.size(), 4);
    QCOMPARE(chosen.last(), QVariantList{"https://tarbo.example/ayuda"});

    // A double click, as the window system sends it, opens it once more, not twice.
    QTest::mouseClick(contents.viewport(), Qt::LeftButton, {}, webEntry);
    QTest::mouseDClick(contents.viewport(), Qt::LeftButton, {}, webEntry);
    QCOMPARE(chosen.size(), 5);
}

QTEST_MAIN(KeyboardTest)
#include "test_keyboard.moc"
