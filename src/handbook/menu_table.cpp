/*
 * Describes the whole menu bar as one flat constant table, in which nesting is told only by each
 * row's depth and its place. A row belongs to the nearest row above it that is one level
 * shallower, so moving a row can move it into another menu. The fourth value of a row picks the
 * constructor: a text is a topic's key, a MenuCommand is an action of the main window, and no row
 * can have both. Whoever builds the menus walks menuTable by index and asks opensMenu about the
 * same index, while commandOpeningTopic goes the other way, from a topic to its row.
 */
#include "handbook/menu_table.h"

#include <array>

namespace tarbo {

namespace {

// depth, name, caption[, topic] or depth, name, caption, command[, shortcut]
constexpr std::array<MenuRow, 99> kMenuTable{{
    {0, "mnuArchivo", "&Archivo"},
    {1, "mnuArchivoSalir", "&Salir", MenuCommand::Leave},
    {0, "mnuIndice", "&Indice"},
    {1, "mnuEdicion", "Edición &Básica", MenuCommand::ShowIndex},
    {1, "mnuCorporativas", "Ediciones Cor&porativas", MenuCommand::ShowCorporateEditions},
    {1, "mnuIndiceVersiones", "Indice de &Versiones", MenuCommand::OpenVersionsIndex},
    {1, "spc", "-"},
    {1, "mnuCerrar", "&Cerrar", MenuCommand::ShowHome},
    {1, "spcBuscar", "-"},
    {1, "mnuBuscar", "Buscar &tema...", MenuCommand::FindTopic, "Ctrl+F"},
    {0, "mnuFund", "&Fundamentos"},
    {1, "mnuUnidades", "&Unidades", "final111"},
    {1, "mnuGMatem", "&Fundamentos Matemáticos"},
    {2, "mnuGAritAlg", "&Aritmética y Algebra", "final121"},
    {2, "mnuGEst", "&Estadística", "final122"},
    {1, "mnuGGeom", "&Propiedades Geométricas"},
    {2, "mnuPropAreas", "Propiedades de &Areas Planas", "final131"},
    {2, "mnuPropSólidos", "Propiedades de &Sólidos", "final132"},
    {2, "mnuResTriang", "&Resolución de Triángulos", "final133"},
    {0, "mnuMat", "&Materiales"},
    {1, "mnuMatGen", "&General"},
    {2, "mnuMatPropFis", "Propiedades &Físicas y Químicas", "final211"},
    {2, "mnuMatPropMec", "Propiedades &Mecánicas", "final212"},
    {1, "mnuMatFerr", "Materiales &Férreos"},
    {2, "mnuMatFerrGen", "&General", "final221"},
    {2, "mnuMatFGE", "Fundición de Grafito &Esferoidal", "final222"},
    {2, "mnuMatAceroUNE", "Aceros &UNE", "final223"},
    {2, "mnuMatAceroConst", "Aceros para &Construcción", "final224"},
    {2, "mnuPerLaminados", "Perfiles &Laminados", "final225"},
    {2, "mnuPerTubulares", "Perfiles &Tubulares", "final226"},
    {1, "mnuMatAlLigeras", "Aleaciones &Ligeras"},
    {2, "mnuMatAlu", "&Aluminio y sus aleaciones", "final231"},
    {2, "mnuMatTit", "&Titanio y sus aleaciones", "final232"},
    {2, "mnuMatMag", "&Magnesio y sus aleaciones", "final233"},
    {1, "mnuMatMade", "&Maderas"},
    {2, "mnuMatMadCR", "Clases &Resistentes", "final241"},
    {1, "mnuComposites", "&Materiales Compuestos"},
    {2, "mnuMCGen", "&General", "final251"},
    {2, "mnuMCDiseño", "&Fundamentos de Diseño", "final252"},
    {2, "mnuMCMicrom", "&Micromecánica", "final253"},
    {2, "mnuCLam", "&Cálculo de Laminados", "final254"},
    {0, "mnuCalculoGeneral", "&Cálculo General"},
    {1, "mnuCEGeneral", "Cálculo &Estático"},
    {2, "mnuCEGEsco", "&Esfuerzos Combinados", "final311"},
    {2, "mnuCEGEcon", "Esfuerzos de Con&tacto", "final318"},
    {2, "mnuCEGCESF", "&Concentración de Esfuerzos", "final312"},
    {2, "mnuCEGTors", "&Torsión", "final313"},
    {2, "mnuCEGFlexPur", "Flexión &Pura", "final314"},
    {2, "mnuCEGFlexVig", "Flexión de &Vigas", "final315"},
    {2, "mnuCEGFlexPl", "Flexión de P&lacas", "final316"},
    {2, "mnuCEGCasRev", "Cáscaras de &Revolución", "final317"},
    {1, "mnuCDGeneral", "Cálculo &Dinámico"},
    {2, "mnuCDGViVi", "Vibración de &Vigas", "final321"},
    {2, "mnuCDGVIPL", "Vibración de &Placas", "final322"},
    {1, "mnuEstabGeneral", "Es&tabilidad"},
    {2, "mnuEGEsCol", "Estabilidad de &Columnas", "final331"},
    {2, "mnuEGEstPl", "Estabilidad de &Placas", "final332"},
    {0, "mnuSandwich", "&Paneles Sandwich"},
    {1, "mnuCESandwich", "Cálculo &Estático"},
    {2, "mnuCESFlVi", "Flexión de &Vigas", "final411"},
    {2, "mnuCESFlps", "Flexión de &Paneles", "final412"},
    {1, "mnuCDS", "Cálculo &Dinámico"},
    {2, "mnuCDSVIVS", "Vibración de &Vigas", "final421"},
    {2, "mnuCDSViPl", "Vibración de &Paneles", "final422"},
    {1, "mnuEstabSandwich", "Es&tabilidad"},
    {2, "mnuESPanLoc", "Pandeo &Local", "final431"},
    {2, "mnuESEsCol", "Estabilidad de &Columnas", "final432"},
    {2, "mnuESEsPan", "Estabilidad de &Paneles", "final433"},
    {0, "mnuDisMecánico", "&Diseño Mecánico"},
    {1, "mnuDisMecGen", "&General"},
    {2, "mnuFormEsc", "Formatos y Escalas", "final501"},
    {1, "mnuMedTol", "&Medidas y Tolerancias"},
    {2, "mnuTiso", "&Tolerancias y Ajustes ISO", "final511"},
    {2, "mnuSINT", "&Medidas sin Tolerancia", "final512"},
    {2, "mnuMnormales", "Medidas &Normales", "final513"},
    {1, "mnuElemMaq", "&Elementos de Máquinas"},
    {2, "mnuTornillosTrans", "&Tornillos de Transmisión", "final521"},
    {2, "mnuEngrCil", "&Engranajes Cilíndricos", "final522"},
    {2, "mnuCables", "Ca&bles", "final523"},
    {2, "mnuCilindros", "Ci&lindros", "final524"},
    {2, "mnuResortes", "&Resortes", "final525"},
    {0, "mnuUniones", "&Uniones"},
    {1, "mnuUNGeneral", "&General"},
    {2, "mnuUNGenCaract", "&Características Generales", "final601"},
    {2, "mnuCorrGalv", "Corrosión &Galvánica", "final602"},
    {1, "mnuUNMec", "Uniones &Mecánicas"},
    {2, "mnuUNMecFund", "&Fundamentos", "final611"},
    {2, "mnuAPasantes", "Agujeros &Pasantes", "final612"},
    {2, "mnuUNMecRISO", "Rosca &Métrica ISO", "final613"},
    {1, "mnuUNAdh", "Uniones &Adhesivas"},
    {2, "mnuUNAdhFund", "&Fundamentos", "final621"},
    {1, "mnuUSoldadas", "Uniones &Soldadas"},
    {2, "mnuUSoldFund", "&Fundamentos", "final631"},
    {2, "mnuUSoldCalcPlanas", "&Cálculo de Soldaduras Planas", "final632"},
    {0, "mnuEmergente", "Menú Emergente"},
    {1, "mnuCalculadora", "&Calculadora", MenuCommand::StartCalculator},
    {0, "mnuAyuda", "A&yuda"},
    {1, "mnuAyudaAcerca", "Acerca &de...", MenuCommand::ShowAbout},
    {1, "mnuAyudaQueEs", "&Ayuda", MenuCommand::ShowHelp},
}};

} // namespace

std::span<const MenuRow> menuTable()
{
    // The popup menu's row and its calculator command are part of the span like the others;
    // kPopupMenuName is what tells that menu apart. A MenuRow cannot be made without values, so
    // the array's written size must equal the number of rows exactly or the table does not
    // compile.
    return kMenuTable;
}

// Looks only at the following row, which is enough because a menu's first item stands directly
// below it. Row 11, mnuUnidades, has depth 1 and so has row 12, so it is a plain command; row 12,
// mnuGMatem, is followed by mnuGAritAlg at depth 2, so it opens a menu. A menu left without items
// would therefore count as a command.
bool opensMenu(std::size_t index)
{
    // The size test comes first because the last row has no follower to read; it answers false for
    // that row.
    return index + 1 < kMenuTable.size() && kMenuTable[index + 1].depth > kMenuTable[index].depth;
}

// Scans from the top and gives the first row with that topic: "final121" gives "mnuGAritAlg". In
// the table each topic has one row, so the answer does not depend on the order.
QString commandOpeningTopic(const QString& topicKey)
{
    for (const MenuRow& row : kMenuTable) {
        // Rows without a topic hold a null pointer, which QLatin1String turns into an empty text.
        // Without the first test an empty key would match the very first row and return
        // "mnuArchivo".
        if (row.opensTopic() && topicKey == QLatin1String(row.topic))
            return row.objectName();
    }
    // Chapter and theme keys end here as well: their submenus have rows, but those rows carry no
    // topic key.
    return QString();
}

} // namespace tarbo
