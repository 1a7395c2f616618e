#include "app/main_window.h"
#include "handbook/catalogue.h"
#include "widgets/menu_bar.h"

#include "support/main_window_fixture.h"
#include "support/workbook_opening.h"

#include <QApplication>
#include <QFileInfo>
#include <QMenu>
#include <QMenuBar>
#include <QSet>
#include <QtTest>

#include <map>
#include <span>

using namespace tarbo;
using namespace tarbo::test;

namespace {

const QKeySequence kFindShortcut(QStringLiteral("Ctrl+F"));

QString kindOf(const QAction* action)
{
    if (action->isSeparator())
        return QStringLiteral("separator");
    return action->menu() ? QStringLiteral("menu") : QStringLiteral("command");
}

// An item as a line of an indented outline: its name, its caption ("-" for
// a separator) and its kind, a menu with the name of the menu it opens.
QString outlineLine(int depth, const QString& name, const QString& caption, const QString& kind)
{
    return QStringLiteral("%1%2 \"%3\" %4").arg(QString(2 * depth, u' '), name, caption, kind);
}

void outlineOf(const QList<QAction*>& actions, int depth, QStringList& lines)
{
    for (const QAction* action : actions) {
        const QMenu* menu = action->menu();
        const QString kind = menu ? QStringLiteral("menu ") + menu->objectName() : kindOf(action);
        lines.append(outlineLine(depth, action->objectName(),
                                 action->isSeparator() ? QStringLiteral("-") : action->text(), kind));
        if (menu)
            outlineOf(menu->actions(), depth + 1, lines);
    }
}

// The outline the menu table asks for.
QStringList tableOutline()
{
    const std::span<const MenuRow> table = menuTable();
    QStringList lines;
    for (std::size_t i = 0; i < table.size(); ++i) {
        const MenuRow& row = table[i];
        const QString kind = row.isSeparator() ? QStringLiteral("separator")
                             : opensMenu(i)    ? QStringLiteral("menu ") + row.objectName()
                                               : QStringLiteral("command");
        lines.append(outlineLine(row.depth, row.objectName(), QString::fromUtf8(row.caption), kind));
    }
    return lines;
}

// Every item of a built bar, menus before their contents, as the user meets
// them.
void collect(const QList<QAction*>& actions, QList<QAction*>& items)
{
    for (QAction* action : actions) {
        items.append(action);
        if (QMenu* menu = action->menu())
            collect(menu->actions(), items);
    }
}

QList<QAction*> builtItems(const QMenuBar& bar)
{
    QList<QAction*> items;
    collect(bar.actions(), items);
    return items;
}

// A bar on its own.
struct BuiltBar {
    BuiltBar() : actions(buildMenuBar(bar)), items(builtItems(bar)) {}

    QMenuBar bar;
    MenuBarActions actions;
    QList<QAction*> items;
};

// The topic that a command of the bar opens, by its key in the catalogue;
// empty for any other item.
QString topicOf(const MenuBarActions& actions, const QAction* action)
{
    for (const TopicCommand& command : actions.topicCommands) {
        if (command.action == action)
            return command.topic;
    }
    return QString();
}

QString workbookIn(const MainWindowFixture& f, const char* file)
{
    return f.installation.path(workbookPath(QString::fromUtf8(file)));
}

QSet<QString> shownWindows()
{
    QSet<QString> names;
    for (const QWidget* window : QApplication::topLevelWidgets()) {
        if (window->isVisible())
            names.insert(window->objectName());
    }
    return names;
}

QString viewName(MainWindow::View view)
{
    switch (view) {
    case MainWindow::View::Home:
        return QStringLiteral("home");
    case MainWindow::View::Index:
        return QStringLiteral("index");
    case MainWindow::View::CorporateEditions:
        return QStringLiteral("corporate editions");
    }
    return QString();
}

// Chooses a command and tells what came of it, a line each: the questions
// asked ("asks <title>"), the workbooks opened, the programs started, the
// help files asked for, the windows brought up and the view changed to.
QStringList effectsOf(MainWindowFixture& f, const char* command)
{
    FakePlatform& fakes = f.platform;
    fakes.messages.shown.clear();
    fakes.spreadsheets.log.clear();
    fakes.shell.started.clear();
    fakes.help.shown.clear();
    const MainWindow::View view = f.window->view();
    const QSet<QString> windows = shownWindows();

    f.choose(command);
    QStringList effects;
    for (const Message& message : fakes.messages.shown)
        effects.append(QStringLiteral("asks ") + message.title);
    for (const QString& path : openedPaths(fakes.spreadsheets.log))
        effects.append(QStringLiteral("opens ") + QFileInfo(path).fileName());
    for (const FakeDesktopShell::Start& start : fakes.shell.started)
        effects.append(QStringLiteral("starts ") + QFileInfo(start.program).fileName());
    for (const QString& file : fakes.help.shown)
        effects.append(QStringLiteral("help ") + file);
    for (const QString& window : shownWindows() - windows)
        effects.append(QStringLiteral("window ") + window);
    if (f.window->view() != view)
        effects.append(QStringLiteral("view ") + viewName(f.window->view()));
    return effects;
}

} // namespace

class MenuBarTest : public QObject {
    Q_OBJECT
private slots:
    void builtBarFollowsTheTable();
    void separatorsStandBetweenItems();
    void everyCommandIsTheWindowsOrATopics();
    void itemsStartVisibleEnabledAndPlain();
    void onlyTwoItemsHaveNoAccessKey();
    void findCommandTakesNoAccessKeyOfTheIndiceMenu();

    void windowsOwnCommandsDoTheirOwnThing_data();
    void windowsOwnCommandsDoTheirOwnThing();
    void everyTopicCommandOpensWhatAbrirOpens_data();
    void everyTopicCommandOpensWhatAbrirOpens();
    void sharedCaptionsOpenDifferentWorkbooks();
    void versionsCommandOpensTheIndexOfVersions();
    void commandsSayNothingWhenAStepFails_data();
    void commandsSayNothingWhenAStepFails();
    void topicCommandLeavesTheWindowAlone_data();
    void topicCommandLeavesTheWindowAlone();
    void topicCommandTwiceGoesToTheSameApplication();
};

// The table's depths become the nesting of the menus, each menu named as
// its row; the names are unique, for the commands are found by them.
void MenuBarTest::builtBarFollowsTheTable()
{
    BuiltBar built;
    QStringList outline;
    outlineOf(built.bar.actions(), 0, outline);
    QCOMPARE(outline, tableOutline());

    QStringList names;
    for (const QAction* action : built.items)
        names.append(action->objectName());
    QCOMPARE(QSet<QString>(names.begin(), names.end()).size(), names.size());
}

// A separator parts two items of its menu: it neither opens nor closes one,
// and two never follow each other.
void MenuBarTest::separatorsStandBetweenItems()
{
    BuiltBar built;
    for (const QMenu* menu : built.bar.findChildren<QMenu*>()) {
        const QList<QAction*> actions = menu->actions();
        QVERIFY2(!actions.isEmpty(), qPrintable(menu->objectName()));
        QVERIFY2(!actions.first()->isSeparator() && !actions.last()->isSeparator(), qPrintable(menu->objectName()));
        for (qsizetype i = 1; i < actions.size(); ++i)
            QVERIFY2(!(actions[i - 1]->isSeparator() && actions[i]->isSeparator()), qPrintable(menu->objectName()));
    }
}

// Each command is either one of the window's own or a topic's; the topics'
// commands open every topic of the index, each through one command.
void MenuBarTest::everyCommandIsTheWindowsOrATopics()
{
    BuiltBar built;
    QStringList topics;
    for (QAction* action : built.items) {
        if (kindOf(action) != QLatin1String("command"))
            continue;
        const QString name = action->objectName();
        const bool windowsOwn = std::any_of(built.actions.commands.begin(), built.actions.commands.end(),
                                            [&](const auto& command) { return command.second == action; });
        const QString topic = topicOf(built.actions, action);
        QVERIFY2(windowsOwn == topic.isEmpty(), qPrintable(name));
        if (!topic.isEmpty()) {
            QVERIFY2(workbookOfKey(topic), qPrintable(topic));
            topics.append(topic);
        }
    }
    QStringList indexTopics;
    for (const CatalogueEntry& entry : catalogue()) {
        if (entry.isTopic())
            indexTopics.append(QString::fromUtf8(entry.key));
    }
    topics.sort();
    indexTopics.sort();
    QCOMPARE(topics, indexTopics);
}

void MenuBarTest::itemsStartVisibleEnabledAndPlain()
{
    BuiltBar built;
    for (const QAction* action : built.items) {
        const QByteArray name = action->objectName().toUtf8();
        const bool popup = action->objectName() == kPopupMenuName;
        QVERIFY2(action->isVisible() != popup, name);
        // Qt disables an action it hides; the popup's own menu stays usable.
        QVERIFY2(popup ? action->menu()->isEnabled() : action->isEnabled(), name);
        QCOMPARE(action->shortcut(), action->objectName() == "mnuBuscar" ? kFindShortcut : QKeySequence());
        QVERIFY2(!action->isCheckable(), name);
    }
}

// Alt+I then B must still choose Edición Básica: the command added to the
// Indice menu has a letter of its own there.
void MenuBarTest::findCommandTakesNoAccessKeyOfTheIndiceMenu()
{
    BuiltBar built;
    const auto* indice = built.bar.findChild<QMenu*>(QStringLiteral("mnuIndice"));
    QKeySequence find;
    QList<QKeySequence> others;
    for (const QAction* action : indice->actions()) {
        if (action->isSeparator())
            continue;
        (action->objectName() == QLatin1String("mnuBuscar") ? find : others.emplaceBack()) =
            QKeySequence::mnemonic(action->text());
    }
    QVERIFY(!find.isEmpty());
    QVERIFY2(!others.contains(find), qPrintable(find.toString()));
}

void MenuBarTest::onlyTwoItemsHaveNoAccessKey()
{
    BuiltBar built;
    QStringList withoutKey;
    for (const QAction* action : built.items) {
        if (!action->isSeparator() && QKeySequence::mnemonic(action->text()).isEmpty())
            withoutKey.append(action->objectName());
    }
    QCOMPARE(withoutKey, (QStringList{"mnuFormEsc", "mnuEmergente"}));
}

// What each of the window's own commands does, and nothing more. Each is
// chosen from the home view, Cerrar from the index, where it is enabled;
// the question Salir asks is answered Cancel.
void MenuBarTest::windowsOwnCommandsDoTheirOwnThing_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("before");
    QTest::addColumn<QStringList>("effects");

    QTest::newRow("mnuArchivoSalir") << "mnuArchivoSalir" << QString() << QStringList{"asks SALIR"};
    QTest::newRow("mnuEdicion") << "mnuEdicion" << QString() << QStringList{"view index"};
    QTest::newRow("mnuCorporativas") << "mnuCorporativas" << QString() << QStringList{"view corporate editions"};
    QTest::newRow("mnuIndiceVersiones") << "mnuIndiceVersiones" << QString() << QStringList{"opens 0000INDI.xls"};
    QTest::newRow("mnuCerrar") << "mnuCerrar"
                               << "mnuEdicion" << QStringList{"view home"};
    QTest::newRow("mnuBuscar") << "mnuBuscar" << QString() << QStringList{"window frmBuscar"};
    QTest::newRow("mnuCalculadora") << "mnuCalculadora" << QString() << QStringList{"starts CALC.EXE"};
    QTest::newRow("mnuAyudaAcerca") << "mnuAyudaAcerca" << QString() << QStringList{"window frmAcercaDeEsp"};
    QTest::newRow("mnuAyudaQueEs") << "mnuAyudaQueEs" << QString() << QStringList{"help TARBO.chm"};
}

void MenuBarTest::windowsOwnCommandsDoTheirOwnThing()
{
    QFETCH(QString, command);
    QFETCH(QString, before);
    QFETCH(QStringList, effects);

    MainWindowFixture f;
    f.installation.addFile(QStringLiteral("/CALC.EXE"));
    f.platform.messages.answers = {MessageAnswer::Cancel};
    if (!before.isEmpty())
        f.choose(qPrintable(before));
    QCOMPARE(effectsOf(f, qPrintable(command)), effects);
}

// Each topic's command and Abrir on its node open the same workbook, the one
// its index entry names.
void MenuBarTest::everyTopicCommandOpensWhatAbrirOpens_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("topic");
    for (const MenuRow& row : menuTable()) {
        if (row.opensTopic())
            QTest::newRow(row.name) << row.objectName() << QString::fromUtf8(row.topic);
    }
}

void MenuBarTest::everyTopicCommandOpensWhatAbrirOpens()
{
    QFETCH(QString, command);
    QFETCH(QString, topic);
    const CatalogueEntry* entry = findEntry(topic);
    QVERIFY2(entry && entry->isTopic(), "the command opens no topic of the index");

    MainWindowFixture f;
    f.choose("mnuEdicion");
    f.choose(qPrintable(command));
    clickNode(f, topic);
    pressAbrir(f);
    const QString workbook = workbookIn(f, entry->workbook);
    QCOMPARE(openedPaths(f.platform.spreadsheets.log), (QStringList{workbook, workbook}));
}

void MenuBarTest::sharedCaptionsOpenDifferentWorkbooks()
{
    MainWindowFixture f;
    std::map<QString, QStringList> commandsByCaption;
    for (const MenuRow& row : menuTable()) {
        if (row.opensTopic())
            commandsByCaption[QString::fromUtf8(row.caption)].append(row.objectName());
    }
    QCOMPARE(commandsByCaption["Estabilidad de &Columnas"], (QStringList{"mnuEGEsCol", "mnuESEsCol"}));

    for (const auto& [caption, commands] : commandsByCaption) {
        if (commands.size() < 2)
            continue;
        f.platform.spreadsheets.log.clear();
        for (const QString& command : commands)
            f.choose(qPrintable(command));
        const QStringList opened = openedPaths(f.platform.spreadsheets.log);
        QCOMPARE(opened.size(), commands.size());
        QVERIFY2(QSet<QString>(opened.begin(), opened.end()).size() == opened.size(), qPrintable(caption));
    }
    f.platform.spreadsheets.log.clear();
    f.choose("mnuEGEsCol");
    f.choose("mnuESEsCol");
    QCOMPARE(openedPaths(f.platform.spreadsheets.log),
             (QStringList{workbookIn(f, "3310ESCO.xls"), workbookIn(f, "4310ESCS.xls")}));
}

void MenuBarTest::versionsCommandOpensTheIndexOfVersions()
{
    MainWindowFixture f;
    f.platform.spreadsheets.log.clear();
    f.choose("mnuIndiceVersiones");
    QCOMPARE(f.platform.spreadsheets.log, inFolder({"visible?#2", "create#3", "release#2", "visible=true#3",
                                                    "caption=TARBO#3", "open=<folder>/Excel/0000INDI.xls#3"},
                                                   f.installation.folder()));
}

// The commands run the tolerant form: the open is still tried, nothing is
// said and the pointer comes back.
void MenuBarTest::commandsSayNothingWhenAStepFails_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("failing");
    QTest::addColumn<QString>("workbook");
    for (const char* failing : {"create", "visible=", "open="}) {
        QTest::addRow("mnuUnidades, %s fails", failing) << "mnuUnidades" << failing << "1000UNID.xls";
        QTest::addRow("mnuIndiceVersiones, %s fails", failing) << "mnuIndiceVersiones" << failing << "0000INDI.xls";
    }
}

void MenuBarTest::commandsSayNothingWhenAStepFails()
{
    QFETCH(QString, command);
    QFETCH(QString, failing);
    QFETCH(QString, workbook);

    MainWindowFixture f;
    f.platform.spreadsheets.failing.insert(failing);
    f.platform.spreadsheets.log.clear();
    f.choose(qPrintable(command));
    QCOMPARE(openedPaths(f.platform.spreadsheets.log), QStringList{workbookIn(f, qPrintable(workbook))});
    QVERIFY(f.platform.messages.shown.isEmpty());
    QVERIFY(!f.platform.pointer.hourglass);
}

// A topic command reads nothing but its own workbook: whatever the view and
// the topic selected, it opens its workbook and leaves the window alone.
void MenuBarTest::topicCommandLeavesTheWindowAlone_data()
{
    QTest::addColumn<QStringList>("before");
    QTest::addColumn<QString>("clicked");
    QTest::addColumn<QStringList>("after");
    QTest::newRow("home view, nothing clicked") << QStringList{} << QString() << QStringList{};
    QTest::newRow("corporate-editions view") << QStringList{"mnuCorporativas"} << QString() << QStringList{};
    QTest::newRow("index view, nothing clicked") << QStringList{"mnuEdicion"} << QString() << QStringList{};
    QTest::newRow("index view, another topic clicked") << QStringList{"mnuEdicion"} << "final122" << QStringList{};
    QTest::newRow("home view after a topic click")
        << QStringList{"mnuEdicion"} << "final122" << QStringList{"mnuCerrar"};
}

void MenuBarTest::topicCommandLeavesTheWindowAlone()
{
    QFETCH(QStringList, before);
    QFETCH(QString, clicked);
    QFETCH(QStringList, after);

    MainWindowFixture f;
    for (const QString& command : before)
        f.choose(qPrintable(command));
    if (!clicked.isEmpty())
        clickNode(f, clicked);
    for (const QString& command : after)
        f.choose(qPrintable(command));
    const WindowState state = stateOf(f);
    f.platform.spreadsheets.log.clear();

    f.choose("mnuCESFlVi");
    QCOMPARE(openedPaths(f.platform.spreadsheets.log), QStringList{workbookIn(f, "4150FLVS.xls")});
    QVERIFY(stateOf(f) == state);
}

// While the application's window shows, the second choice goes to the
// application the first one made.
void MenuBarTest::topicCommandTwiceGoesToTheSameApplication()
{
    MainWindowFixture f;
    FakeSpreadsheetLink& link = f.platform.spreadsheets;
    link.log.clear();
    f.choose("mnuUnidades");
    link.visibleAnswer = true;
    f.choose("mnuUnidades");
    QCOMPARE(link.log, inFolder({"visible?#2", "create#3", "release#2", "visible=true#3", "caption=TARBO#3",
                                 "open=<folder>/Excel/1000UNID.xls#3", "visible?#3", "visible=true#3",
                                 "caption=TARBO#3", "open=<folder>/Excel/1000UNID.xls#3"},
                                f.installation.folder()));
}

QTEST_MAIN(MenuBarTest)
#include "test_menu_bar.moc"
