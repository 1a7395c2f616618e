#include "handbook/catalogue.h"

#include <array>

namespace tarbo {

namespace {

// key, parent, image, caption, workbook, menu command
constexpr std::array<CatalogueEntry, 85> kCatalogue{{
    {"tema1", "", 1, "1-Fundamentos", "", ""},
    {"capitulo11", "tema1", 1, "10-Unidades", "", ""},
    {"final111", "capitulo11", 3, "1000-Unidades", "1000UNID.xls", "mnuUnidades"},
    {"capitulo12", "tema1", 1, "11-Fundamentos Matemáticos", "", ""},
    {"final121", "capitulo12", 3, "1100-Aritmética y Álgebra", "1100ARIT.xls", "mnuGAritAlg"},
    {"final122", "capitulo12", 3, "1110-Estadística", "1110ESTA.xls", "mnuGEst"},
    {"capitulo13", "tema1", 1, "12-Propiedades Geométricas", "", ""},
    {"final131", "capitulo13", 3, "1200-Propiedades de Áreas Planas", "1200PRAP.xls", "mnuPropAreas"},
    {"final132", "capitulo13", 3, "1210-Propiedades de Sólidos", "1210PRSL.xls", "mnuPropSólidos"},
    {"final133", "capitulo13", 3, "1220-Resolución de Triángulos", "1220RETR.xls", "mnuResTriang"},
    {"tema2", "", 1, "2-Materiales", "", ""},
    {"capitulo21", "tema2", 1, "20-General", "", ""},
    {"final211", "capitulo21", 3, "2000-Propiedades Físicas y Químicas", "2000PFIS.xls", "mnuMatPropFis"},
    {"final212", "capitulo21", 3, "2010-Propiedades Mecánicas", "2010PMEC.xls", "mnuMatPropMec"},
    {"capitulo22", "tema2", 1, "21-Materiales Férreos", "", ""},
    {"final221", "capitulo22", 3, "2100-General", "2100MFGE.xls", "mnuMatFerrGen"},
    {"final222", "capitulo22", 3, "2110-Fundición de Grafito Esferoidal", "2110FUGE.xls", "mnuMatFGE"},
    {"final223", "capitulo22", 3, "2120-Aceros UNE", "2120AUNE.xls", "mnuMatAceroUNE"},
    {"final224", "capitulo22", 3, "2121-Aceros para Construcción", "2121ACON.xls", "mnuMatAceroConst"},
    {"final225", "capitulo22", 3, "2130-Perfiles Laminados", "2130PLAM.xls", "mnuPerLaminados"},
    {"final226", "capitulo22", 3, "2131-Perfiles Tubulares", "2131PTUB.xls", "mnuPerTubulares"},
    {"capitulo23", "tema2", 1, "22-Aleaciones Ligeras", "", ""},
    {"final231", "capitulo23", 3, "2200-Aluminio y sus aleaciones", "2200ALUM.xls", "mnuMatAlu"},
    {"final232", "capitulo23", 3, "2210-Titanio y sus aleaciones", "2210TITA.xls", "mnuMatTit"},
    {"final233", "capitulo23", 3, "2220-Magnesio y sus aleaciones", "2220MAGN.xls", "mnuMatMag"},
    {"capitulo24", "tema2", 1, "24-Maderas", "", ""},
    {"final241", "capitulo24", 3, "2410-Clases Resistentes", "2410MACR.xls", "mnuMatMadCR"},
    {"capitulo25", "tema2", 1, "27-Materiales Compuestos", "", ""},
    {"final251", "capitulo25", 3, "2700-General", "2700MCGE.xls", "mnuMCGen"},
    {"final252", "capitulo25", 3, "2701-Fundamentos de Diseño", "2701MCDI.xls", "mnuMCDiseño"},
    {"final253", "capitulo25", 3, "2710-Micromecánica", "2710MCMC.xls", "mnuMCMicrom"},
    {"final254", "capitulo25", 3, "2720-Cálculo de Laminados", "2720CLAM.xls", "mnuCLam"},
    {"tema3", "", 1, "3-Cálculo General", "", ""},
    {"capitulo31", "tema3", 1, "31-Cálculo Estático", "", ""},
    {"final311", "capitulo31", 3, "3100-Esfuerzos Combinados", "3100ESCO.xls", "mnuCEGEsco"},
    {"final318", "capitulo31", 3, "3101-Esfuerzos de Contacto", "3101ECON.xls", "mnuCEGEcon"},
    {"final312", "capitulo31", 3, "3120-Concentración de Esfuerzos", "3120CESF.xls", "mnuCEGCESF"},
    {"final313", "capitulo31", 3, "3130-Torsión", "3130TORS.xls", "mnuCEGTors"},
    {"final314", "capitulo31", 3, "3140-Flexión Pura", "3140FLPU.xls", "mnuCEGFlexPur"},
    {"final315", "capitulo31", 3, "3150-Flexión de Vigas", "3150FLVI.xls", "mnuCEGFlexVig"},
    {"final316", "capitulo31", 3, "3160-Flexión de Placas", "3160FLPL.xls", "mnuCEGFlexPl"},
    {"final317", "capitulo31", 3, "3170-Cáscaras de Revolución", "3170CASR.xls", "mnuCEGCasRev"},
    {"capitulo32", "tema3", 1, "32-Cálculo Dinámico", "", ""},
    {"final321", "capitulo32", 3, "3200-Vibración de Vigas", "3200VIVI.xls", "mnuCDGViVi"},
    {"final322", "capitulo32", 3, "3210-Vibración de Placas", "3210VIPL.xls", "mnuCDGVIPL"},
    {"capitulo33", "tema3", 1, "33-Estabilidad", "", ""},
    {"final331", "capitulo33", 3, "3310-Estabilidad de Columnas", "3310ESCO.xls", "mnuEGEsCol"},
    {"final332", "capitulo33", 3, "3330-Estabilidad de Placas", "3330ESPL.xls", "mnuEGEstPl"},
    {"tema4", "", 1, "4-Paneles Sandwich", "", ""},
    {"capitulo41", "tema4", 1, "41-Cálculo Estático", "", ""},
    {"final411", "capitulo41", 3, "4150-Flexión de Vigas", "4150FLVS.xls", "mnuCESFlVi"},
    {"final412", "capitulo41", 3, "4160-Flexión de Paneles", "4160FLPS.xls", "mnuCESFlps"},
    {"capitulo42", "tema4", 1, "42-Cálculo Dinámico", "", ""},
    {"final421", "capitulo42", 3, "4200-Vibración de Vigas", "4200VIVS.xls", "mnuCDSVIVS"},
    {"final422", "capitulo42", 3, "4210-Vibración de Paneles", "4210VIPS.xls", "mnuCDSViPl"},
    {"capitulo43", "tema4", 1, "43-Estabilidad", "", ""},
    {"final431", "capitulo43", 3, "4300-Pandeo Local", "4300PANS.xls", "mnuESPanLoc"},
    {"final432", "capitulo43", 3, "4310-Estabilidad de Columnas", "4310ESCS.xls", "mnuESEsCol"},
    {"final433", "capitulo43", 3, "4330-Estabilidad de Paneles", "4330ESPS.xls", "mnuESEsPan"},
    {"tema5", "", 1, "5-Diseño Mecánico", "", ""},
    {"capitulo50", "tema5", 1, "50-General", "", ""},
    {"final501", "capitulo50", 3, "5010-Formatos y Escalas", "5010FORM.xls", "mnuFormEsc"},
    {"capitulo51", "tema5", 1, "51-Medidas y Tolerancia", "", ""},
    {"final511", "capitulo51", 3, "5100-Tolerancias y Ajustes ISO", "5100TISO.xls", "mnuTiso"},
    {"final512", "capitulo51", 3, "5110-Medidas sin Tolerancia", "5110SINT.xls", "mnuSINT"},
    {"final513", "capitulo51", 3, "5120-Medidas Normales", "5120MNOR.xls", "mnuMnormales"},
    {"capitulo52", "tema5", 1, "52-Elementos de Máquinas", "", ""},
    {"final521", "capitulo52", 3, "5201-Tornillos de Transmisión", "5201TTRA.xls", "mnuTornillosTrans"},
    {"final522", "capitulo52", 3, "5231-Engranajes Cilíndricos", "5231ENCI.xls", "mnuEngrCil"},
    {"final523", "capitulo52", 3, "5251-Cables", "5251CABL.xls", "mnuCables"},
    {"final524", "capitulo52", 3, "5260-Cilindros", "5260CILI.xls", "mnuCilindros"},
    {"final525", "capitulo52", 3, "5270-Resortes", "5270RESO.xls", "mnuResortes"},
    {"tema6", "", 1, "6-Uniones", "", ""},
    {"capitulo60", "tema6", 1, "60-General", "", ""},
    {"final601", "capitulo60", 3, "6000-Características Generales", "6000UNGE.xls", "mnuUNGenCaract"},
    {"final602", "capitulo60", 3, "6001-Corrosión Galvánica", "6001CGAL.xls", "mnuCorrGalv"},
    {"capitulo61", "tema6", 1, "61-Uniones Mecánicas", "", ""},
    {"final611", "capitulo61", 3, "6100-Fundamentos", "6100UMFD.xls", "mnuUNMecFund"},
    {"final612", "capitulo61", 3, "6101-Agujeros Pasantes", "6101APAS.xls", "mnuAPasantes"},
    {"final613", "capitulo61", 3, "6130-Rosca Métrica ISO", "6130RISO.xls", "mnuUNMecRISO"},
    {"capitulo62", "tema6", 1, "62-Uniones Adhesivas", "", ""},
    {"final621", "capitulo62", 3, "6200-Fundamentos", "6200UAFD.xls", "mnuUNAdhFund"},
    {"capitulo63", "tema6", 1, "63-Uniones Soldadas", "", ""},
    {"final631", "capitulo63", 3, "6300-Fundamentos", "6300USFU.xls", "mnuUSoldFund"},
    {"final632", "capitulo63", 3, "6310-Cálculo de Soldaduras Planas", "6310USPL.xls", "mnuUSoldCalcPlanas"},
}};

std::optional<QString> workbookOf(const CatalogueEntry* entry)
{
    if (!entry || !entry->isTopic())
        return std::nullopt;
    return workbookPath(QString::fromUtf8(entry->workbook));
}

} // namespace

std::span<const CatalogueEntry> catalogue()
{
    return kCatalogue;
}

const CatalogueEntry* findEntry(const QString& key)
{
    for (const CatalogueEntry& entry : kCatalogue) {
        if (key == QLatin1String(entry.key))
            return &entry;
    }
    return nullptr;
}

std::optional<QString> workbookOfKey(const QString& key)
{
    return workbookOf(findEntry(key));
}

const CatalogueEntry* topicOfMenuCommand(const QString& commandName)
{
    for (const CatalogueEntry& entry : kCatalogue) {
        if (entry.isTopic() && commandName == QString::fromUtf8(entry.menuCommand))
            return &entry;
    }
    return nullptr;
}

std::optional<QString> workbookOfMenuCommand(const QString& commandName)
{
    return workbookOf(topicOfMenuCommand(commandName));
}

QString workbookPath(const QString& fileName)
{
    return QStringLiteral("/Excel/") + fileName;
}

} // namespace tarbo
