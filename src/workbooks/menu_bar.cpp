/*
 * Turns a flat table of rows into a nested menu bar. The table is read once from top to bottom,
 * and the depth of the following row decides whether a row becomes a menu or a command. Menus are
 * remembered by depth while reading, so each row is attached to the latest menu one level above
 * it. A chosen command is reported through the caller's function with its table row. One menu is
 * built like the others and then hidden from the bar, to be used as a popup.
 */
#include "workbooks/menu_bar.h"

#include <QMenu>
#include <QMenuBar>

#include <array>

namespace tarbo {

namespace {

// depth, name, caption[, shortcut]
constexpr std::array<MenuRow, 99> kMenuTable{{
    {0, "mnuArchivo", "&Archivo"},
    {1, "mnuArchivoSalir", "&Salir"},
    {0, "mnuIndice", "&Indice"},
    {1, "mnuEdicion", "Edición &Básica"},
    {1, "mnuCorporativas", "Ediciones Cor&porativas"},
    {1, "mnuIndiceVersiones", "Indice de &Versiones"},
    {1, "spc", "-"},
    {1, "mnuCerrar", "&Cerrar"},
    {1, "spcBuscar", "-"},
    {1, "mnuBuscar", "Buscar &tema...", "Ctrl+F"},
    {0, "mnuFund", "&Fundamentos"},
    {1, "mnuUnidades", "&Unidades"},
    {1, "mnuGMatem", "&Fundamentos Matemáticos"},
    {2, "mnuGAritAlg", "&Aritmética y Algebra"},
    {2, "mnuGEst", "&Estadística"},
    {1, "mnuGGeom", "&Propiedades Geométricas"},
    {2, "mnuPropAreas", "Propiedades de &Areas Planas"},
    {2, "mnuPropSólidos", "Propiedades de &Sólidos"},
    {2, "mnuResTriang", "&Resolución de Triángulos"},
    {0, "mnuMat", "&Materiales"},
    {1, "mnuMatGen", "&General"},
    {2, "mnuMatPropFis", "Propiedades &Físicas y Químicas"},
    {2, "mnuMatPropMec", "Propiedades &Mecánicas"},
    {1, "mnuMatFerr", "Materiales &Férreos"},
    {2, "mnuMatFerrGen", "&General"},
    {2, "mnuMatFGE", "Fundición de Grafito &Esferoidal"},
    {2, "mnuMatAceroUNE", "Aceros &UNE"},
    {2, "mnuMatAceroConst", "Aceros para &Construcción"},
    {2, "mnuPerLaminados", "Perfiles &Laminados"},
    {2, "mnuPerTubulares", "Perfiles &Tubulares"},
    {1, "mnuMatAlLigeras", "Aleaciones &Ligeras"},
    {2, "mnuMatAlu", "&Aluminio y sus aleaciones"},
    {2, "mnuMatTit", "&Titanio y sus aleaciones"},
    {2, "mnuMatMag", "&Magnesio y sus aleaciones"},
    {1, "mnuMatMade", "&Maderas"},
    {2, "mnuMatMadCR", "Clases &Resistentes"},
    {1, "mnuComposites", "&Materiales Compuestos"},
    {2, "mnuMCGen", "&General"},
    {2, "mnuMCDiseño", "&Fundamentos de Diseño"},
    {2, "mnuMCMicrom", "&Micromecánica"},
    {2, "mnuCLam", "&Cálculo de Laminados"},
    {0, "mnuCalculoGeneral", "&Cálculo General"},
    {1, "mnuCEGeneral", "Cálculo &Estático"},
    {2, "mnuCEGEsco", "&Esfuerzos Combinados"},
    {2, "mnuCEGEcon", "Esfuerzos de Con&tacto"},
    {2, "mnuCEGCESF", "&Concentración de Esfuerzos"},
    {2, "mnuCEGTors", "&Torsión"},
    {2, "mnuCEGFlexPur", "Flexión &Pura"},
    {2, "mnuCEGFlexVig", "Flexión de &Vigas"},
    {2, "mnuCEGFlexPl", "Flexión de P&lacas"},
    {2, "mnuCEGCasRev", "Cáscaras de &Revolución"},
    {1, "mnuCDGeneral", "Cálculo &Dinámico"},
    {2, "mnuCDGViVi", "Vibración de &Vigas"},
    {2, "mnuCDGVIPL", "Vibración de &Placas"},
    {1, "mnuEstabGeneral", "Es&tabilidad"},
    {2, "mnuEGEsCol", "Estabilidad de &Columnas"},
    {2, "mnuEGEstPl", "Estabilidad de &Placas"},
    {0, "mnuSandwich", "&Paneles Sandwich"},
    {1, "mnuCESandwich", "Cálculo &Estático"},
    {2, "mnuCESFlVi", "Flexión de &Vigas"},
    {2, "mnuCESFlps", "Flexión de &Paneles"},
    {1, "mnuCDS", "Cálculo &Dinámico"},
    {2, "mnuCDSVIVS", "Vibración de &Vigas"},
    {2, "mnuCDSViPl", "Vibración de &Paneles"},
    {1, "mnuEstabSandwich", "Es&tabilidad"},
    {2, "mnuESPanLoc", "Pandeo &Local"},
    {2, "mnuESEsCol", "Estabilidad de &Columnas"},
    {2, "mnuESEsPan", "Estabilidad de &Paneles"},
    {0, "mnuDisMecánico", "&Diseño Mecánico"},
    {1, "mnuDisMecGen", "&General"},
    {2, "mnuFormEsc", "Formatos y Escalas"},
    {1, "mnuMedTol", "&Medidas y Tolerancias"},
    {2, "mnuTiso", "&Tolerancias y Ajustes ISO"},
    {2, "mnuSINT", "&Medidas sin Tolerancia"},
    {2, "mnuMnormales", "Medidas &Normales"},
    {1, "mnuElemMaq", "&Elementos de Máquinas"},
    {2, "mnuTornillosTrans", "&Tornillos de Transmisión"},
    {2, "mnuEngrCil", "&Engranajes Cilíndricos"},
    {2, "mnuCables", "Ca&bles"},
    {2, "mnuCilindros", "Ci&lindros"},
    {2, "mnuResortes", "&Resortes"},
    {0, "mnuUniones", "&Uniones"},
    {1, "mnuUNGeneral", "&General"},
    {2, "mnuUNGenCaract", "&Características Generales"},
    {2, "mnuCorrGalv", "Corrosión &Galvánica"},
    {1, "mnuUNMec", "Uniones &Mecánicas"},
    {2, "mnuUNMecFund", "&Fundamentos"},
    {2, "mnuAPasantes", "Agujeros &Pasantes"},
    {2, "mnuUNMecRISO", "Rosca &Métrica ISO"},
    {1, "mnuUNAdh", "Uniones &Adhesivas"},
    {2, "mnuUNAdhFund", "&Fundamentos"},
    {1, "mnuUSoldadas", "Uniones &Soldadas"},
    {2, "mnuUSoldFund", "&Fundamentos"},
    {2, "mnuUSoldCalcPlanas", "&Cálculo de Soldaduras Planas"},
    {0, "mnuEmergente", "Menú Emergente"},
    {1, "mnuCalculadora", "&Calculadora"},
    {0, "mnuAyuda", "A&yuda"},
    {1, "mnuAyudaAcerca", "Acerca &de..."},
    {1, "mnuAyudaQueEs", "&Ayuda"},
}};

// A row is a menu when the next row is deeper. mnuGMatem (1) is followed by mnuGAritAlg (2) and
// opens one; mnuUnidades (1) is followed by another row of depth 1 and is a command. The last row
// has nothing after it and is always a command.
bool opensMenu(std::size_t row)
{
    return row + 1 < kMenuTable.size() && kMenuTable[row + 1].depth > kMenuTable[row].depth;
}

} // namespace

// The table must keep some rules for this to work. Depths run from 0 to 2, the size of the array
// below, and grow by one at a time, so that the menu above is already open. Each row of depth 0
// needs a deeper row after it: as a command it would look for a menu at depth -1.
void buildMenuBar(QMenuBar& bar, const std::function<void(const MenuRow&)>& chosen)
{
    // The menus open at each depth so far: the bar's menus at depth 0.
    std::array<QMenu*, 3> open{};
    for (std::size_t i = 0; i < kMenuTable.size(); ++i) {
        const MenuRow& row = kMenuTable[i];
        // Captions hold accented letters, as in "Edición &Básica", so the source must stay in
        // UTF-8. An "&" marks the letter that chooses the item from the keyboard.
        const QString caption = QString::fromUtf8(row.caption);
        if (opensMenu(i)) {
            // For example, mnuGMatem is added to open[0], which is mnuFund, and becomes open[1];
            // mnuGAritAlg and mnuGEst then go into it. The next row of depth 1, mnuGGeom, takes
            // its place in open[1] and receives the rows after it.
            QMenu* menu = row.depth == 0 ? bar.addMenu(caption) : open[row.depth - 1]->addMenu(caption);
            menu->setObjectName(row.objectName());
            // A menu appears in its parent as an action, a separate object, so both carry the name
            // and a search for either type finds it.
            menu->menuAction()->setObjectName(row.objectName());
            open[row.depth] = menu;
            continue;
        }
        // A command or separator is never stored in open, so the rows after it still go into the
        // same menu.
        QAction* action = caption == QLatin1String("-") ? open[row.depth - 1]->addSeparator()
                                                        : open[row.depth - 1]->addAction(caption);
        action->setObjectName(row.objectName());
        // Most rows leave the shortcut null. PortableText reads "Ctrl+F" the same way whatever the
        // user's language.
        if (row.shortcut)
            action->setShortcut(QKeySequence(QString::fromUtf8(row.shortcut), QKeySequence::PortableText));
        // The handler outlives this call: it holds its own copy of chosen and refers to a row of
        // the constant table, which lasts as long as the program. The action is also the
        // connection's context, so the connection ends with it.
        if (!action->isSeparator())
            QObject::connect(action, &QAction::triggered, action, [&row, chosen] { chosen(row); });
    }
    // Hiding the menu's action takes it off the bar, while the menu itself stays a child of the
    // bar with its commands connected, ready to be popped up elsewhere. It is found by name, so
    // kPopupMenuName must match its row in the table; otherwise nothing is found and the menu
    // stays visible.
    if (auto* popup = bar.findChild<QMenu*>(kPopupMenuName))
        popup->menuAction()->setVisible(false);
}

} // namespace tarbo
