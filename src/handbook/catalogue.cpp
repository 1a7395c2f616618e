/*
 * Holds the handbook's index as one flat constant table and answers lookups by key. A row names
 * its parent by key, so the tree is climbed by giving a row's parent to findEntry again; a theme's
 * empty parent matches no row and ends the climb. workbookOfKey joins the two other helpers: it
 * finds the row, turns away whatever is not a topic and builds the path from the row's file name.
 * Nothing changes the table after compilation, so the functions can be called in any order.
 */
#include "handbook/catalogue.h"

#include <array>

namespace tarbo {

namespace {

using enum EntryKind;

// key, parent, kind, caption, workbook
constexpr std::array<CatalogueEntry, 85> kCatalogue{{
    {"tema1", "", Theme, "1-Fundamentos", ""},
    {"capitulo11", "tema1", Chapter, "10-Unidades", ""},
    {"final111", "capitulo11", Topic, "1000-Unidades", "1000UNID.xls"},
    {"capitulo12", "tema1", Chapter, "11-Fundamentos Matemáticos", ""},
    {"final121", "capitulo12", Topic, "1100-Aritmética y Álgebra", "1100ARIT.xls"},
    {"final122", "capitulo12", Topic, "1110-Estadística", "1110ESTA.xls"},
    {"capitulo13", "tema1", Chapter, "12-Propiedades Geométricas", ""},
    {"final131", "capitulo13", Topic, "1200-Propiedades de Áreas Planas", "1200PRAP.xls"},
    {"final132", "capitulo13", Topic, "1210-Propiedades de Sólidos", "1210PRSL.xls"},
    {"final133", "capitulo13", Topic, "1220-Resolución de Triángulos", "1220RETR.xls"},
    {"tema2", "", Theme, "2-Materiales", ""},
    {"capitulo21", "tema2", Chapter, "20-General", ""},
    {"final211", "capitulo21", Topic, "2000-Propiedades Físicas y Químicas", "2000PFIS.xls"},
    {"final212", "capitulo21", Topic, "2010-Propiedades Mecánicas", "2010PMEC.xls"},
    {"capitulo22", "tema2", Chapter, "21-Materiales Férreos", ""},
    {"final221", "capitulo22", Topic, "2100-General", "2100MFGE.xls"},
    {"final222", "capitulo22", Topic, "2110-Fundición de Grafito Esferoidal", "2110FUGE.xls"},
    {"final223", "capitulo22", Topic, "2120-Aceros UNE", "2120AUNE.xls"},
    {"final224", "capitulo22", Topic, "2121-Aceros para Construcción", "2121ACON.xls"},
    {"final225", "capitulo22", Topic, "2130-Perfiles Laminados", "2130PLAM.xls"},
    {"final226", "capitulo22", Topic, "2131-Perfiles Tubulares", "2131PTUB.xls"},
    {"capitulo23", "tema2", Chapter, "22-Aleaciones Ligeras", ""},
    {"final231", "capitulo23", Topic, "2200-Aluminio y sus aleaciones", "2200ALUM.xls"},
    {"final232", "capitulo23", Topic, "2210-Titanio y sus aleaciones", "2210TITA.xls"},
    {"final233", "capitulo23", Topic, "2220-Magnesio y sus aleaciones", "2220MAGN.xls"},
    {"capitulo24", "tema2", Chapter, "24-Maderas", ""},
    {"final241", "capitulo24", Topic, "2410-Clases Resistentes", "2410MACR.xls"},
    {"capitulo25", "tema2", Chapter, "27-Materiales Compuestos", ""},
    {"final251", "capitulo25", Topic, "2700-General", "2700MCGE.xls"},
    {"final252", "capitulo25", Topic, "2701-Fundamentos de Diseño", "2701MCDI.xls"},
    {"final253", "capitulo25", Topic, "2710-Micromecánica", "2710MCMC.xls"},
    {"final254", "capitulo25", Topic, "2720-Cálculo de Laminados", "2720CLAM.xls"},
    {"tema3", "", Theme, "3-Cálculo General", ""},
    {"capitulo31", "tema3", Chapter, "31-Cálculo Estático", ""},
    {"final311", "capitulo31", Topic, "3100-Esfuerzos Combinados", "3100ESCO.xls"},
    {"final318", "capitulo31", Topic, "3101-Esfuerzos de Contacto", "3101ECON.xls"},
    {"final312", "capitulo31", Topic, "3120-Concentración de Esfuerzos", "3120CESF.xls"},
    {"final313", "capitulo31", Topic, "3130-Torsión", "3130TORS.xls"},
    {"final314", "capitulo31", Topic, "3140-Flexión Pura", "3140FLPU.xls"},
    {"final315", "capitulo31", Topic, "3150-Flexión de Vigas", "3150FLVI.xls"},
    {"final316", "capitulo31", Topic, "3160-Flexión de Placas", "3160FLPL.xls"},
    {"final317", "capitulo31", Topic, "3170-Cáscaras de Revolución", "3170CASR.xls"},
    {"capitulo32", "tema3", Chapter, "32-Cálculo Dinámico", ""},
    {"final321", "capitulo32", Topic, "3200-Vibración de Vigas", "3200VIVI.xls"},
    {"final322", "capitulo32", Topic, "3210-Vibración de Placas", "3210VIPL.xls"},
    {"capitulo33", "tema3", Chapter, "33-Estabilidad", ""},
    {"final331", "capitulo33", Topic, "3310-Estabilidad de Columnas", "3310ESCO.xls"},
    {"final332", "capitulo33", Topic, "3330-Estabilidad de Placas", "3330ESPL.xls"},
    {"tema4", "", Theme, "4-Paneles Sandwich", ""},
    {"capitulo41", "tema4", Chapter, "41-Cálculo Estático", ""},
    {"final411", "capitulo41", Topic, "4150-Flexión de Vigas", "4150FLVS.xls"},
    {"final412", "capitulo41", Topic, "4160-Flexión de Paneles", "4160FLPS.xls"},
    {"capitulo42", "tema4", Chapter, "42-Cálculo Dinámico", ""},
    {"final421", "capitulo42", Topic, "4200-Vibración de Vigas", "4200VIVS.xls"},
    {"final422", "capitulo42", Topic, "4210-Vibración de Paneles", "4210VIPS.xls"},
    {"capitulo43", "tema4", Chapter, "43-Estabilidad", ""},
    {"final431", "capitulo43", Topic, "4300-Pandeo Local", "4300PANS.xls"},
    {"final432", "capitulo43", Topic, "4310-Estabilidad de Columnas", "4310ESCS.xls"},
    {"final433", "capitulo43", Topic, "4330-Estabilidad de Paneles", "4330ESPS.xls"},
    {"tema5", "", Theme, "5-Diseño Mecánico", ""},
    {"capitulo50", "tema5", Chapter, "50-General", ""},
    {"final501", "capitulo50", Topic, "5010-Formatos y Escalas", "5010FORM.xls"},
    {"capitulo51", "tema5", Chapter, "51-Medidas y Tolerancia", ""},
    {"final511", "capitulo51", Topic, "5100-Tolerancias y Ajustes ISO", "5100TISO.xls"},
    {"final512", "capitulo51", Topic, "5110-Medidas sin Tolerancia", "5110SINT.xls"},
    {"final513", "capitulo51", Topic, "5120-Medidas Normales", "5120MNOR.xls"},
    {"capitulo52", "tema5", Chapter, "52-Elementos de Máquinas", ""},
    {"final521", "capitulo52", Topic, "5201-Tornillos de Transmisión", "5201TTRA.xls"},
    {"final522", "capitulo52", Topic, "5231-Engranajes Cilíndricos", "5231ENCI.xls"},
    {"final523", "capitulo52", Topic, "5251-Cables", "5251CABL.xls"},
    {"final524", "capitulo52", Topic, "5260-Cilindros", "5260CILI.xls"},
    {"final525", "capitulo52", Topic, "5270-Resortes", "5270RESO.xls"},
    {"tema6", "", Theme, "6-Uniones", ""},
    {"capitulo60", "tema6", Chapter, "60-General", ""},
    {"final601", "capitulo60", Topic, "6000-Características Generales", "6000UNGE.xls"},
    {"final602", "capitulo60", Topic, "6001-Corrosión Galvánica", "6001CGAL.xls"},
    {"capitulo61", "tema6", Chapter, "61-Uniones Mecánicas", ""},
    {"final611", "capitulo61", Topic, "6100-Fundamentos", "6100UMFD.xls"},
    {"final612", "capitulo61", Topic, "6101-Agujeros Pasantes", "6101APAS.xls"},
    {"final613", "capitulo61", Topic, "6130-Rosca Métrica ISO", "6130RISO.xls"},
    {"capitulo62", "tema6", Chapter, "62-Uniones Adhesivas", ""},
    {"final621", "capitulo62", Topic, "6200-Fundamentos", "6200UAFD.xls"},
    {"capitulo63", "tema6", Chapter, "63-Uniones Soldadas", ""},
    {"final631", "capitulo63", Topic, "6300-Fundamentos", "6300USFU.xls"},
    {"final632", "capitulo63", Topic, "6310-Cálculo de Soldaduras Planas", "6310USPL.xls"},
}};

} // namespace

std::span<const CatalogueEntry> catalogue()
{
    // The span views the static table itself, so it and pointers to its entries stay valid for the
    // whole run and nobody frees them. The array's size is written by hand: a row too many does
    // not compile, but a row too few would leave an entry with null texts at the end, which the
    // callers' loops would meet like any other.
    return kCatalogue;
}

// Searches from the top and returns the first match, so a repeated key would hide the later row.
// The rows are not sorted by key (final318 stands between final311 and final312), which rules out
// a binary search unless the table is reordered, and its order is also the one that callers see.
const CatalogueEntry* findEntry(const QString& key)
{
    for (const CatalogueEntry& entry : kCatalogue) {
        // Reading the keys as Latin-1 compares them without building a QString for each row, and
        // is right only while they are plain ASCII. Captions hold accented letters in UTF-8 and
        // need fromUtf8 instead.
        if (key == QLatin1String(entry.key))
            return &entry;
    }
    // The empty key ends here too, since no row has one. Code that climbs from a theme to its
    // parent relies on this null.
    return nullptr;
}

std::optional<QString> workbookOfKey(const QString& key)
{
    const CatalogueEntry* entry = findEntry(key);
    // Themes and chapters are found but carry an empty file name; without the second test
    // "capitulo11" would give the bare folder "/Excel/" instead of nothing. The null test must
    // come first, as an unknown key has no entry to ask.
    if (!entry || !entry->isTopic())
        return std::nullopt;
    // For "final111" the row's "1000UNID.xls" becomes "/Excel/1000UNID.xls".
    return workbookPath(QString::fromUtf8(entry->workbook));
}

// The result starts with a slash although it is relative to the installation, so it has to be
// appended to that folder's path as text: QDir::filePath would take it for an absolute path and
// return it unchanged. The name is neither checked against the table nor looked up on disk, which
// lets it serve workbooks that belong to no topic.
QString workbookPath(const QString& fileName)
{
    return QStringLiteral("/Excel/") + fileName;
}

} // namespace tarbo
