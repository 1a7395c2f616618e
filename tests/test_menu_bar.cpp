#include "app/main_window.h"
#include "handbook/catalogue.h"
#include "widgets/menu_bar.h"

#include "support/main_window_fixture.h"
#include "support/workbook_opening.h"

#include <QMenu>
#include <QMenuBar>
#include <QtTest>

#include <map>
#include <span>

using namespace tarbo;
using namespace tarbo::test;

namespace {

// The menu bar as the handbook lists it, in order: parent (empty for the
// bar's own menus), name, caption, the topic a command opens and the
// workbook file named by that topic's index entry.
struct ListedItem {
    const char* parent;
    const char* name;
    const char* caption;
    const char* topic;
    const char* workbook;
};

constexpr ListedItem kListedBar[] = {
    {"", "mnuArchivo", "&Archivo", "", ""},
    {"mnuArchivo", "mnuArchivoSalir", "&Salir", "", ""},
    {"", "mnuIndice", "&Indice", "", ""},
    {"mnuIndice", "mnuEdicion", "Edición &Básica", "", ""},
    {"mnuIndice", "mnuCorporativas", "Ediciones Cor&porativas", "", ""},
    {"mnuIndice", "mnuIndiceVersiones", "Indice de &Versiones", "", "0000INDI.xls"},
    {"mnuIndice", "spc", "-", "", ""},
    {"mnuIndice", "mnuCerrar", "&Cerrar", "", ""},
    {"", "mnuFund", "&Fundamentos", "", ""},
    {"mnuFund", "mnuUnidades", "&Unidades", "final111", "1000UNID.xls"},
    {"mnuFund", "mnuGMatem", "&Fundamentos Matemáticos", "", ""},
    {"mnuGMatem", "mnuGAritAlg", "&Aritmética y Algebra", "final121", "1100ARIT.xls"},
    {"mnuGMatem", "mnuGEst", "&Estadística", "final122", "1110ESTA.xls"},
    {"mnuFund", "mnuGGeom", "&Propiedades Geométricas", "", ""},
    {"mnuGGeom", "mnuPropAreas", "Propiedades de &Areas Planas", "final131", "1200PRAP.xls"},
    {"mnuGGeom", "mnuPropSólidos", "Propiedades de &Sólidos", "final132", "1210PRSL.xls"},
    {"mnuGGeom", "mnuResTriang", "&Resolución de Triángulos", "final133", "1220RETR.xls"},
    {"", "mnuMat", "&Materiales", "", ""},
    {"mnuMat", "mnuMatGen", "&General", "", ""},
    {"mnuMatGen", "mnuMatPropFis", "Propiedades &Físicas y Químicas", "final211", "2000PFIS.xls"},
    {"mnuMatGen", "mnuMatPropMec", "Propiedades &Mecánicas", "final212", "2010PMEC.xls"},
    {"mnuMat", "mnuMatFerr", "Materiales &Férreos", "", ""},
    {"mnuMatFerr", "mnuMatFerrGen", "&General", "final221", "2100MFGE.xls"},
    {"mnuMatFerr", "mnuMatFGE", "Fundición de Grafito &Esferoidal", "final222", "2110FUGE.xls"},
    {"mnuMatFerr", "mnuMatAceroUNE", "Aceros &UNE", "final223", "2120AUNE.xls"},
    {"mnuMatFerr", "mnuMatAceroConst", "Aceros para &Construcción", "final224", "2121ACON.xls"},
    {"mnuMatFerr", "mnuPerLaminados", "Perfiles &Laminados", "final225", "2130PLAM.xls"},
    {"mnuMatFerr", "mnuPerTubulares", "Perfiles &Tubulares", "final226", "2131PTUB.xls"},
    {"mnuMat", "mnuMatAlLigeras", "Aleaciones &Ligeras", "", ""},
    {"mnuMatAlLigeras", "mnuMatAlu", "&Aluminio y sus aleaciones", "final231", "2200ALUM.xls"},
    {"mnuMatAlLigeras", "mnuMatTit", "&Titanio y sus aleaciones", "final232", "2210TITA.xls"},
    {"mnuMatAlLigeras", "mnuMatMag", "&Magnesio y sus aleaciones", "final233", "2220MAGN.xls"},
    {"mnuMat", "mnuMatMade", "&Maderas", "", ""},
    {"mnuMatMade", "mnuMatMadCR", "Clases &Resistentes", "final241", "2410MACR.xls"},
    {"mnuMat", "mnuComposites", "&Materiales Compuestos", "", ""},
    {"mnuComposites", "mnuMCGen", "&General", "final251", "2700MCGE.xls"},
    {"mnuComposites", "mnuMCDiseño", "&Fundamentos de Diseño", "final252", "2701MCDI.xls"},
    {"mnuComposites", "mnuMCMicrom", "&Micromecánica", "final253", "2710MCMC.xls"},
    {"mnuComposites", "mnuCLam", "&Cálculo de Laminados", "final254", "2720CLAM.xls"},
    {"", "mnuCalculoGeneral", "&Cálculo General", "", ""},
    {"mnuCalculoGeneral", "mnuCEGeneral", "Cálculo &Estático", "", ""},
    {"mnuCEGeneral", "mnuCEGEsco", "&Esfuerzos Combinados", "final311", "3100ESCO.xls"},
    {"mnuCEGeneral", "mnuCEGEcon", "Esfuerzos de Con&tacto", "final318", "3101ECON.xls"},
    {"mnuCEGeneral", "mnuCEGCESF", "&Concentración de Esfuerzos", "final312", "3120CESF.xls"},
    {"mnuCEGeneral", "mnuCEGTors", "&Torsión", "final313", "3130TORS.xls"},
    {"mnuCEGeneral", "mnuCEGFlexPur", "Flexión &Pura", "final314", "3140FLPU.xls"},
    {"mnuCEGeneral", "mnuCEGFlexVig", "Flexión de &Vigas", "final315", "3150FLVI.xls"},
    {"mnuCEGeneral", "mnuCEGFlexPl", "Flexión de P&lacas", "final316", "3160FLPL.xls"},
    {"mnuCEGeneral", "mnuCEGCasRev", "Cáscaras de &Revolución", "final317", "3170CASR.xls"},
    {"mnuCalculoGeneral", "mnuCDGeneral", "Cálculo &Dinámico", "", ""},
    {"mnuCDGeneral", "mnuCDGViVi", "Vibración de &Vigas", "final321", "3200VIVI.xls"},
    {"mnuCDGeneral", "mnuCDGVIPL", "Vibración de &Placas", "final322", "3210VIPL.xls"},
    {"mnuCalculoGeneral", "mnuEstabGeneral", "Es&tabilidad", "", ""},
    {"mnuEstabGeneral", "mnuEGEsCol", "Estabilidad de &Columnas", "final331", "3310ESCO.xls"},
    {"mnuEstabGeneral", "mnuEGEstPl", "Estabilidad de &Placas", "final332", "3330ESPL.xls"},
    {"", "mnuSandwich", "&Paneles Sandwich", "", ""},
    {"mnuSandwich", "mnuCESandwich", "Cálculo &Estático", "", ""},
    {"mnuCESandwich", "mnuCESFlVi", "Flexión de &Vigas", "final411", "4150FLVS.xls"},
    {"mnuCESandwich", "mnuCESFlps", "Flexión de &Paneles", "final412", "4160FLPS.xls"},
    {"mnuSandwich", "mnuCDS", "Cálculo &Dinámico", "", ""},
    {"mnuCDS", "mnuCDSVIVS", "Vibración de &Vigas", "final421", "4200VIVS.xls"},
    {"mnuCDS", "mnuCDSViPl", "Vibración de &Paneles", "final422", "4210VIPS.xls"},
    {"mnuSandwich", "mnuEstabSandwich", "Es&tabilidad", "", ""},
    {"mnuEstabSandwich", "mnuESPanLoc", "Pandeo &Local", "final431", "4300PANS.xls"},
    {"mnuEstabSandwich", "mnuESEsCol", "Estabilidad de &Columnas", "final432", "4310ESCS.xls"},
    {"mnuEstabSandwich", "mnuESEsPan", "Estabilidad de &Paneles", "final433", "4330ESPS.xls"},
    {"", "mnuDisMecánico", "&Diseño Mecánico", "", ""},
    {"mnuDisMecánico", "mnuDisMecGen", "&General", "", ""},
    {"mnuDisMecGen", "mnuFormEsc", "Formatos y Escalas", "final501", "5010FORM.xls"},
    {"mnuDisMecánico", "mnuMedTol", "&Medidas y Tolerancias", "", ""},
    {"mnuMedTol", "mnuTiso", "&Tolerancias y Ajustes ISO", "final511", "5100TISO.xls"},
    {"mnuMedTol", "mnuSINT", "&Medidas sin Tolerancia", "final512", "5110SINT.xls"},
    {"mnuMedTol", "mnuMnormales", "Medidas &Normales", "final513", "5120MNOR.xls"},
    {"mnuDisMecánico", "mnuElemMaq", "&Elementos de Máquinas", "", ""},
    {"mnuElemMaq", "mnuTornillosTrans", "&Tornillos de Transmisión", "final521", "5201TTRA.xls"},
    {"mnuElemMaq", "mnuEngrCil", "&Engranajes Cilíndricos", "final522", "5231ENCI.xls"},
    {"mnuElemMaq", "mnuCables", "Ca&bles", "final523", "5251CABL.xls"},
    {"mnuElemMaq", "mnuCilindros", "Ci&lindros", "final524", "5260CILI.xls"},
    {"mnuElemMaq", "mnuResortes", "&Resortes", "final525", "5270RESO.xls"},
    {"", "mnuUniones", "&Uniones", "", ""},
    {"mnuUniones", "mnuUNGeneral", "&General", "", ""},
    {"mnuUNGeneral", "mnuUNGenCaract", "&Características Generales", "final601", "6000UNGE.xls"},
    {"mnuUNGeneral", "mnuCorrGalv", "Corrosión &Galvánica", "final602", "6001CGAL.xls"},
    {"mnuUniones", "mnuUNMec", "Uniones &Mecánicas", "", ""},
    {"mnuUNMec", "mnuUNMecFund", "&Fundamentos", "final611", "6100UMFD.xls"},
    {"mnuUNMec", "mnuAPasantes", "Agujeros &Pasantes", "final612", "6101APAS.xls"},
    {"mnuUNMec", "mnuUNMecRISO", "Rosca &Métrica ISO", "final613", "6130RISO.xls"},
    {"mnuUniones", "mnuUNAdh", "Uniones &Adhesivas", "", ""},
    {"mnuUNAdh", "mnuUNAdhFund", "&Fundamentos", "final621", "6200UAFD.xls"},
    {"mnuUniones", "mnuUSoldadas", "Uniones &Soldadas", "", ""},
    {"mnuUSoldadas", "mnuUSoldFund", "&Fundamentos", "final631", "6300USFU.xls"},
    {"mnuUSoldadas", "mnuUSoldCalcPlanas", "&Cálculo de Soldaduras Planas", "final632", "6310USPL.xls"},
    {"", "mnuEmergente", "Menú Emergente", "", ""},
    {"mnuEmergente", "mnuCalculadora", "&Calculadora", "", ""},
    {"", "mnuAyuda", "A&yuda", "", ""},
    {"mnuAyuda", "mnuAyudaAcerca", "Acerca &de...", "", ""},
    {"mnuAyuda", "mnuAyudaQueEs", "&Ayuda", "", ""},
};

// Beyond the handbook's list, the bar ends its Indice menu with the command
// that finds a topic by words typed, after a separator of its own.
constexpr ListedItem kFindItems[] = {
    {"mnuIndice", "spcBuscar", "-", "", ""},
    {"mnuIndice", "mnuBuscar", "Buscar &tema...", "", ""},
};
const QKeySequence kFindShortcut(QStringLiteral("Ctrl+F"));

QString kindOf(const ListedItem& item)
{
    if (QLatin1String(item.caption) == QLatin1String("-"))
        return QStringLiteral("separator");
    for (const ListedItem& other : kListedBar) {
        if (qstrcmp(other.parent, item.name) == 0)
            return QStringLiteral("menu");
    }
    return QStringLiteral("command");
}

QString kindOf(const QAction* action)
{
    if (action->isSeparator())
        return QStringLiteral("separator");
    return action->menu() ? QStringLiteral("menu") : QStringLiteral("command");
}

QString describe(const QString& parent, const QString& name, const QString& caption, const QString& kind)
{
    return QStringLiteral("%1 > %2 \"%3\" %4").arg(parent, name, caption, kind);
}

QString describe(const ListedItem& item)
{
    return describe(QString::fromUtf8(item.parent), QString::fromUtf8(item.name), QString::fromUtf8(item.caption),
                    kindOf(item));
}

// The handbook's list with the find command after the last item of Indice.
QStringList expectedTree()
{
    QStringList lines;
    for (const ListedItem& item : kListedBar) {
        lines.append(describe(item));
        if (qstrcmp(item.name, "mnuCerrar") == 0) {
            for (const ListedItem& added : kFindItems)
                lines.append(describe(added));
        }
    }
    return lines;
}

const ListedItem& listed(const QString& name)
{
    for (const auto& table : {std::span<const ListedItem>(kListedBar), std::span<const ListedItem>(kFindItems)}) {
        for (const ListedItem& item : table) {
            if (name == QString::fromUtf8(item.name))
                return item;
        }
    }
    qFatal("%s is not listed", qPrintable(name));
}

// Every item of a built bar, menus before their contents, as the user meets
// them: each with the name of the menu that holds it.
struct BuiltItem {
    QString parent;
    QAction* action;
};

void collect(const QList<QAction*>& actions, const QString& parent, QList<BuiltItem>& items)
{
    for (QAction* action : actions) {
        items.append({parent, action});
        if (QMenu* menu = action->menu())
            collect(menu->actions(), action->objectName(), items);
    }
}

QList<BuiltItem> builtItems(const QMenuBar& bar)
{
    QList<BuiltItem> items;
    collect(bar.actions(), QString(), items);
    return items;
}

// A bar on its own.
struct BuiltBar {
    BuiltBar() : actions(buildMenuBar(bar)), items(builtItems(bar)) {}

    QMenuBar bar;
    MenuBarActions actions;
    QList<BuiltItem> items;
};

QString workbookIn(const MainWindowFixture& f, const char* file)
{
    return f.installation.path(workbookPath(QString::fromUtf8(file)));
}

} // namespace

class MenuBarTest : public QObject {
    Q_OBJECT
private slots:
    void builtBarFollowsTheList();
    void builtBarHasItsCounts();
    void everyCommandIsTheWindowsOrATopics();
    void itemsStartVisibleEnabledAndPlain();
    void onlyTwoItemsHaveNoAccessKey();
    void findCommandTakesNoAccessKeyOfTheIndiceMenu();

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

void MenuBarTest::builtBarFollowsTheList()
{
    BuiltBar built;
    QStringList lines;
    for (const BuiltItem& item : built.items) {
        const QAction* action = item.action;
        const QString caption = action->isSeparator() ? QStringLiteral("-") : action->text();
        lines.append(describe(item.parent, action->objectName(), caption, kindOf(action)));
        if (const QMenu* menu = action->menu())
            QCOMPARE(menu->objectName(), action->objectName());
    }
    QCOMPARE(lines, expectedTree());
}

void MenuBarTest::builtBarHasItsCounts()
{
    BuiltBar built;
    const auto count = [&](const QString& kind) {
        return std::count_if(built.items.begin(), built.items.end(),
                             [&](const BuiltItem& item) { return kindOf(item.action) == kind; });
    };
    // The handbook's own items, then the find command and its separator.
    QCOMPARE(built.items.size(), 97 + 2);
    QCOMPARE(count("menu"), 30);
    QCOMPARE(built.bar.actions().size(), 10);
    QCOMPARE(count("separator"), 1 + 1);
    QCOMPARE(count("command"), 66 + 1);
}

// Each command is either one of the window's own, or a topic's, with the
// topic the list gives it; together the topic commands cover every topic of
// the index once.
void MenuBarTest::everyCommandIsTheWindowsOrATopics()
{
    BuiltBar built;
    QSet<QString> topics;
    for (const BuiltItem& item : built.items) {
        if (kindOf(item.action) != QLatin1String("command"))
            continue;
        const QString name = item.action->objectName();
        const bool windowsOwn = std::any_of(built.actions.commands.begin(), built.actions.commands.end(),
                                            [&](const auto& command) { return command.second == item.action; });
        QVERIFY2(windowsOwn != built.actions.topicCommands.contains(item.action), qPrintable(name));
        const CatalogueEntry* topicEntry = topicOfMenuCommand(name);
        const QString topic = topicEntry ? QString::fromUtf8(topicEntry->key) : QString();
        QCOMPARE(topic, QString::fromUtf8(listed(name).topic));
        QCOMPARE(!windowsOwn, topicEntry != nullptr);
        if (topicEntry) {
            QVERIFY2(workbookOfKey(topic), qPrintable(topic));
            topics.insert(topic);
        }
    }
    QCOMPARE(topics.size(), 58);
}

void MenuBarTest::itemsStartVisibleEnabledAndPlain()
{
    BuiltBar built;
    for (const BuiltItem& item : built.items) {
        const QAction* action = item.action;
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
    for (const BuiltItem& item : built.items) {
        if (!item.action->isSeparator() && QKeySequence::mnemonic(item.action->text()).isEmpty())
            withoutKey.append(item.action->objectName());
    }
    QCOMPARE(withoutKey, (QStringList{"mnuFormEsc", "mnuEmergente"}));
}

// Each topic's command and Abrir on its node open the same workbook, the one
// its index entry names.
void MenuBarTest::everyTopicCommandOpensWhatAbrirOpens_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("topic");
    QTest::addColumn<QString>("workbook");
    for (const ListedItem& item : kListedBar) {
        if (*item.topic)
            QTest::newRow(item.topic) << QString::fromUtf8(item.name) << item.topic << item.workbook;
    }
}

void MenuBarTest::everyTopicCommandOpensWhatAbrirOpens()
{
    QFETCH(QString, command);
    QFETCH(QString, topic);
    QFETCH(QString, workbook);

    MainWindowFixture f;
    f.choose("mnuEdicion");
    f.choose(qPrintable(command));
    clickNode(f, topic);
    pressAbrir(f);
    const QString path = f.installation.path(QStringLiteral("/Excel/") + workbook);
    QCOMPARE(openedPaths(f.platform.spreadsheets.log), (QStringList{path, path}));
}

void MenuBarTest::sharedCaptionsOpenDifferentWorkbooks()
{
    MainWindowFixture f;
    std::map<QString, QStringList> commandsByCaption;
    for (const BuiltItem& item : builtItems(*f.window->menuBar())) {
        if (kindOf(item.action) == QLatin1String("command") && *listed(item.action->objectName()).topic)
            commandsByCaption[item.action->text()].append(item.action->objectName());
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
    QCOMPARE(f.platform.spreadsheets.log,
             inFolder({"visible?#2", "create#3", "release#2", "visible=true#3", "caption=TARBO#3",
                       "open=<folder>/Excel/0000INDI.xls#3"},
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
