#include "handbook/menu_table.h"

#include <array>

namespace tarbo {

namespace {

// depth, name, caption[, command[, shortcut]]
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
    {1, "mnuCalculadora", "&Calculadora", MenuCommand::StartCalculator},
    {0, "mnuAyuda", "A&yuda"},
    {1, "mnuAyudaAcerca", "Acerca &de...", MenuCommand::ShowAbout},
    {1, "mnuAyudaQueEs", "&Ayuda", MenuCommand::ShowHelp},
}};

} // namespace

std::span<const MenuRow> menuTable()
{
    return kMenuTable;
}

bool opensMenu(std::size_t index)
{
    return index + 1 < kMenuTable.size() && kMenuTable[index + 1].depth > kMenuTable[index].depth;
}

} // namespace tarbo
