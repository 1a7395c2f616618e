/*
 * Compares the handbook's topic descriptions with expectations kept here: complete texts for a few
 * topics, and a row of counts for every topic. The description table must follow the catalogue's
 * topics and kShapes in the same order, so adding, removing or moving a topic means changing all
 * three. The shape test takes each composed text apart at its line breaks and counts the pieces,
 * which relies on the break and prefix constants matching what topicDescription writes. The
 * remaining tests cover keys that have no description and the conversion of breaks for display.
 */
#include "handbook/catalogue.h"
#include "handbook/descriptions.h"

#include <QtTest>

using namespace tarbo;

namespace {

// The shape of each topic's description as the handbook lays it out, in
// catalogue order: list lines are counted by their prefix.
struct ExpectedShape {
    const char* key;
    const char* title;
    // Counts the blocks between the title and the list; the title itself is not included, so
    // final122 with three blocks of prose has 3.
    int paragraphs;
    int items; // "     · "
    int subItems; // fifteen spaces
    int dotItems; // "      . "
};

// The order is the catalogue's and not numeric: final318 stands between final311 and final312.
// Sorting the rows by key would make the comparison with the table's keys fail.
constexpr ExpectedShape kShapes[] = {
    {"final111", "UNIDADES Y CONVERSIONES", 2, 0, 0, 0},
    {"final121", "ARITMÉTICA Y ÁLGEBRA", 1, 7, 0, 0},
    {"final122", "ESTADÍSTICA", 3, 0, 0, 0},
    {"final131", "PROPIEDADES DE AREAS PLANAS", 1, 0, 0, 0},
    {"final132", "PROPIEDADES DE SÓLIDOS", 1, 0, 0, 0},
    {"final133", "RESOLUCIÓN DE TRIÁNGULOS", 1, 0, 0, 0},
    {"final211", "PROPIEDADES FÍSICAS Y QUÍMICAS", 1, 0, 0, 0},
    {"final212", "PROPIEDADES MECÁNICAS", 1, 4, 0, 0},
    {"final221", "MATERIALES FÉRREOS - GENERAL", 1, 6, 0, 0},
    {"final222", "FUNDICION DE GRAFITO ESFEROIDAL", 1, 0, 0, 0},
    {"final223", "ACEROS UNE", 1, 3, 11, 0},
    {"final224", "ACEROS PARA CONSTRUCCIÓN", 1, 2, 0, 0},
    {"final225", "PERFILES LAMINADOS", 1, 6, 0, 0},
    {"final226", "PERFILES TUBULARES", 1, 3, 0, 0},
    {"final231", "ALUMINIO Y SUS ALEACIONES", 1, 6, 0, 0},
    {"final232", "TITANIO Y SUS ALEACIONES", 1, 4, 0, 0},
    {"final233", "MAGNESIO Y SUS ALEACIONES", 1, 4, 0, 0},
    {"final241", "MADERAS - CLASES RESISTENTES", 1, 4, 0, 0},
    {"final251", "MATERIALES COMPUESTOS - GENERAL", 1, 5, 0, 0},
    {"final252", "MATERIALES COMPUESTOS - FUNDAMENTOS DE DISEÑO", 1, 3, 0, 0},
    {"final253", "MATERIALES COMPUESTOS - MICROMECÁNICA", 2, 0, 0, 0},
    {"final254", "MATERIALES COMPUESTOS - CALCULO DE LAMINADOS", 1, 3, 0, 0},
    {"final311", "ESFUERZOS COMBINADOS", 1, 3, 0, 0},
    {"final318", "ESFUERZOS DE CONTACTO", 1, 4, 0, 0},
    {"final312", "CONCENTRACIÓN DE ESFUERZOS", 1, 2, 0, 0},
    {"final313", "TORSIÓN", 1, 4, 0, 0},
    {"final314", "FLEXIÓN PURA", 1, 2, 0, 0},
    {"final315", "FLEXIÓN DE VIGAS", 1, 0, 0, 0},
    {"final316", "FLEXIÓN DE PLACAS", 1, 0, 0, 0},
    {"final317", "CÁSCARAS DE REVOLUCIÓN", 1, 2, 0, 0},
    {"final321", "VIBRACIÓN DE VIGAS", 1, 0, 0, 0},
    {"final322", "VIBRACIÓN DE PLACAS", 1, 0, 0, 2},
    {"final331", "ESTABILIDAD DE COLUMNAS", 1, 0, 0, 0},
    {"final332", "ESTABILIDAD DE PLACAS", 1, 6, 0, 0},
    {"final411", "FLEXIÓN DE VIGAS SANDWICH", 1, 0, 0, 0},
    {"final412", "FLEXIÓN DE PANELES SANDWICH", 1, 0, 0, 0},
    {"final421", "VIBRACIÓN DE VIGAS SANDWICH", 1, 0, 0, 0},
    {"final422", "VIBRACIÓN DE PANELES SANDWICH", 1, 0, 0, 0},
    {"final431", "PANDEO LOCAL DE PANELES SANDWICH", 1, 2, 0, 0},
    {"final432", "ESTABILIDAD DE COLUMNAS SANDWICH", 1, 0, 0, 0},
    {"final433", "ESTABILIDAD DE PANELES SANDWICH", 1, 4, 0, 0},
    {"final501", "FORMATOS Y ESCALAS", 2, 0, 0, 0},
    {"final511", "TOLERANCIAS Y AJUSTES ISO", 2, 0, 0, 0},
    {"final512", "MEDIDAS SIN TOLERANCIA", 2, 0, 0, 0},
    {"final513", "MEDIDAS NORMALES", 1, 0, 0, 0},
    {"final521", "TORNILLOS DE TRANSMISIÓN", 1, 0, 0, 0},
    {"final522", "ENGRANAJES CILÍNDRICOS", 1, 0, 0, 0},
    {"final523", "CABLES", 2, 0, 0, 0},
    {"final524", "CILINDROS", 1, 0, 0, 0},
    {"final525", "RESORTES", 2, 0, 0, 0},
    {"final601", "UNIONES - CARACTERÍSTICAS GENERALES", 2, 0, 0, 0},
    {"final602", "CORROSIÓN GALVÁNICA", 2, 0, 0, 0},
    {"final611", "UNIONES MECÁNICAS - FUNDAMENTOS", 1, 0, 0, 0},
    {"final612", "AGUJEROS PASANTES", 1, 0, 0, 0},
    {"final613", "ROSCA METRICA ISO", 1, 0, 0, 0},
    {"final621", "UNIONES ADHESIVAS - FUNDAMENTOS", 1, 0, 0, 0},
    {"final631", "UNIONES SOLDADAS - FUNDAMENTOS", 1, 0, 0, 0},
    {"final632", "CÁLCULO DE SOLDADURAS PLANAS", 1, 0, 0, 3},
};

// The shortest and the longest description, breaks included.
constexpr qsizetype kShortestLength = 112;
// Both bounds count title, breaks, indentation and text in QChar units. final223 reaches 760 with
// 10 for the title, 125 for the paragraph, 34 for its 17 breaks and 591 for the fourteen list
// lines, prefixes included.
constexpr qsizetype kLongestLength = 760;

// Line feed first, then carriage return, the reverse of the usual CR LF pair. Splitting, removing
// and counting below all search for this exact order, so the two characters cannot be swapped here
// alone.
const QString B = QStringLiteral("\n\r");
// Built from B at start-up, which works because objects in one source file are initialised in the
// order they are defined; BB must stay below B.
const QString BB = B + B;

// No line can start with two of these prefixes: the sixth character is a middle dot in an item but
// a space in the other two, and the seventh is a space in a sub-item but a full stop in a dot
// item.
const QString kItemPrefix = QStringLiteral("     · ");
const QString kSubItemPrefix = QString(15, u' ');
const QString kDotItemPrefix = QStringLiteral("      . ");

} // namespace

class TestDescriptions : public QObject {
    Q_OBJECT

private slots:
    void composesTheHandbooksOwnText_data();
    void composesTheHandbooksOwnText();
    void tableHoldsOneRowPerTopicInCatalogueOrder();
    void rowHasItsShape_data();
    void rowHasItsShape();
    void keyWithoutRowHasNoDescription_data();
    void keyWithoutRowHasNoDescription();
    void displayTextHasPlainLineFeeds_data();
    void displayTextHasPlainLineFeeds();
    void everyDescriptionDisplaysWithoutCarriageReturns();
};

void TestDescriptions::composesTheHandbooksOwnText_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("expected");

    // The shortest text: 27 characters of title, two breaks of two characters each and 81 of
    // paragraph give the 112 of kShortestLength.
    QTest::newRow("final131")
        << "final131"
        << QStringLiteral("PROPIEDADES DE AREAS PLANAS") + BB
               + QStringLiteral("Permite obtener las propiedades geométricas y de inercia de diferentes secciones.");
    // The space after the last full stop belongs to the expected text, so trimming the paragraph
    // on one side alone fails this row. The shape test would not notice, as it looks only at the
    // first character of a paragraph.
    QTest::newRow("final111 ends in a space")
        << "final111"
        << QStringLiteral("UNIDADES Y CONVERSIONES") + BB
               + QStringLiteral("Presenta la unidades de medida del Sistema Internacional, incluyendo las unidades "
                                "básicas, complementarias y derivadas.")
               + BB
               + QStringLiteral("Permite realizar conversiones de unidades del Sistema Internacional al Sistema "
                                "Ingles y viceversa. ");
    QTest::newRow("final122 three paragraphs")
        << "final122"
        << QStringLiteral("ESTADÍSTICA") + BB
               + QStringLiteral("Permite obtener una serie de variables estadísticas de una muestra de hasta 120 "
                                "elementos de una población.")
               + BB + QStringLiteral("Permite obtener una serie de distribuciones de probabilidad.") + BB
               + QStringLiteral(
                   "Permite realizar regresiones lineales y logarítmicas de una muestra de hasta 24 datos.");
    QTest::newRow("final212 items")
        << "final212"
        << QStringLiteral("PROPIEDADES MECÁNICAS") + BB
               + QStringLiteral("Presenta las propiedades mecánicas características de diferentes tipos de materiales:")
               + BB + QStringLiteral("     · Metálicos") + B + QStringLiteral("     · Cerámicos") + B
               + QStringLiteral("     · Polímeros y cauchos") + B + QStringLiteral("     · Compuestos");
    // A sub-item follows its item after a single break and is marked by fifteen spaces without a
    // dot. The three items have 5, 4 and 2 sub-items, which add up to the 11 in kShapes.
    QTest::newRow("final223 items and sub-items")
        << "final223"
        << QStringLiteral("ACEROS UNE") + BB
               + QStringLiteral("Presenta las propiedades de los diferentes aceros según norma UNE, permitiendo su "
                                "selección y obtención de una ficha técnica:")
               + BB + QStringLiteral("     · Aceros para usos generales") + B
               + QStringLiteral("               Aceros finos al carbono") + B
               + QStringLiteral("               Aceros aleados de gran resistencia") + B
               + QStringLiteral("               Aceros aleados de gran elasticidad") + B
               + QStringLiteral("               Aceros de cementación") + B
               + QStringLiteral("               Aceros de nitruración") + B
               + QStringLiteral("     · Aceros para usos especiales") + B
               + QStringLiteral("               Aceros de fácil mecanización") + B
               + QStringLiteral("               Aceros de fácil soldadura") + B
               + QStringLiteral("               Aceros de dilatación térmica específica") + B
               + QStringLiteral("               Aceros resistentes a la fluencia") + B
               + QStringLiteral("     · Aceros resistentes a la corrosión y a la oxidación") + B
               + QStringLiteral("               Aceros inoxidables") + B
               + QStringLiteral("               Aceros resistentes al calor");
    QTest::newRow("final322 dot items")
        << "final322"
        << QStringLiteral("VIBRACIÓN DE PLACAS") + BB
               + QStringLiteral("Permite obtener las frecuencias propias de vibración de placas en diferentes "
                                "condiciones de apoyo, sometidas a una carga uniformemente distribuida.")
               + BB + QStringLiteral("      . Placas Rectangulares") + B + QStringLiteral("      . Placas Circulares");
    QTest::newRow("final632 dot items")
        << "final632"
        << QStringLiteral("CÁLCULO DE SOLDADURAS PLANAS") + BB
               + QStringLiteral("En esta Sección se resuelven algunos de los casos más usuales de uniones soldadas "
                                "planas constituidas por soldaduras de ángulo. Se siguen los criterios y "
                                "procedimientosde la Norma UNE 14035 y de la NBE EA-95.")
               + BB + QStringLiteral("      . Soldaduras a tracción") + B
               + QStringLiteral("      . Soldaduras a flexión simple") + B
               + QStringLiteral("      . Soldaduras a torsión y esfuerzo cortante");
}

void TestDescriptions::composesTheHandbooksOwnText()
{
    QFETCH(QString, key);
    QFETCH(QString, expected);

    const std::optional<QString> text = topicDescription(key);
    QVERIFY(text.has_value());
    // An exact comparison, breaks and spelling included, so a change of wording in the table has
    // to be made in the expected text as well.
    QCOMPARE(*text, expected);
}

void TestDescriptions::tableHoldsOneRowPerTopicInCatalogueOrder()
{
    QStringList catalogueTopics;
    for (const CatalogueEntry& entry : catalogue()) {
        if (entry.isTopic())
            catalogueTopics << QString::fromUtf8(entry.key);
    }
    QStringList tableKeys;
    for (const TopicDescription& row : descriptionTable())
        tableKeys << QString::fromUtf8(row.key);
    QStringList expectedKeys;
    for (const ExpectedShape& shape : kShapes)
        expectedKeys << QString::fromUtf8(shape.key);

    // A missing or doubled row fails on the count first. The two list comparisons then check
    // content and order, and since both use tableKeys, the catalogue and kShapes have to agree
    // with each other as well.
    QCOMPARE(tableKeys.size(), 58);
    QCOMPARE(tableKeys, catalogueTopics);
    QCOMPARE(tableKeys, expectedKeys);
}

void TestDescriptions::rowHasItsShape_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("title");
    QTest::addColumn<int>("paragraphs");
    QTest::addColumn<int>("items");
    QTest::addColumn<int>("subItems");
    QTest::addColumn<int>("dotItems");

    for (const ExpectedShape& shape : kShapes) {
        QTest::newRow(shape.key) << QString::fromUtf8(shape.key) << QString::fromUtf8(shape.title) << shape.paragraphs
                                 << shape.items << shape.subItems << shape.dotItems;
    }
}

// Takes the composed text apart again: the title, the paragraphs, each after
// two breaks, and the list lines, two breaks before the first and one before
// each further line.
void TestDescriptions::rowHasItsShape()
{
    QFETCH(QString, key);
    QFETCH(QString, title);
    QFETCH(int, paragraphs);
    QFETCH(int, items);
    QFETCH(int, subItems);
    QFETCH(int, dotItems);

    const std::optional<QString> text = topicDescription(key);
    QVERIFY(text.has_value());

    // The two extremes are matched exactly and the other topics must lie strictly between them, so
    // a new text of 112 characters or fewer, or of 760 or more, fails until the constants and the
    // keys named here are changed.
    if (key == u"final131")
        QCOMPARE(text->size(), kShortestLength);
    else if (key == u"final223")
        QCOMPARE(text->size(), kLongestLength);
    else
        QVERIFY2(text->size() > kShortestLength && text->size() < kLongestLength,
                 qPrintable(QString::number(text->size())));

    // Everything has to fit in Latin-1. Accented letters and the middle dot (U+00B7) do, while a
    // typographic dash such as U+2013 would fail and be reported by its code.
    for (QChar c : *text)
        QVERIFY2(c.unicode() <= 0xFF, qPrintable(QStringLiteral("U+%1").arg(c.unicode(), 4, 16, QLatin1Char('0'))));
    // With the proper pairs taken out, a line feed or carriage return still left was single or in
    // the wrong order: A, CR, LF, B has no LF CR pair and so keeps both.
    QString withoutBreaks = *text;
    withoutBreaks.remove(B);
    QVERIFY2(!withoutBreaks.contains(u'\n') && !withoutBreaks.contains(u'\r'), "a LF or CR outside an LF CR pair");
    for (QChar c : withoutBreaks)
        QVERIFY(c.unicode() >= 0x20);
    QVERIFY(!text->endsWith(B));

    // Three breaks in a row would leave the next block starting with a line feed, and four would
    // give an empty block; the checks below catch both.
    QStringList blocks = text->split(BB);
    QCOMPARE(blocks.takeFirst(), title);
    QStringList listLines;
    // Only the last block can be the list, known by its leading space. An indented block further
    // up stays among the paragraphs and makes the checks below fail, so a blank line inside a list
    // is not accepted.
    if (!blocks.isEmpty() && blocks.last().startsWith(u' '))
        listLines = blocks.takeLast().split(B);

    QCOMPARE(blocks.size(), paragraphs);
    for (const QString& paragraph : blocks) {
        QVERIFY2(!paragraph.isEmpty() && !paragraph.front().isSpace(), qPrintable(paragraph));
        QVERIFY2(!paragraph.contains(u'\n'), qPrintable(paragraph));
    }

    int itemCount = 0, subItemCount = 0, dotItemCount = 0;
    for (const QString& line : listLines) {
        qsizetype prefixLength = 0;
        if (line.startsWith(kItemPrefix)) {
            ++itemCount;
            prefixLength = kItemPrefix.size();
        } else if (line.startsWith(kSubItemPrefix)) {
            QVERIFY2(itemCount > 0, "a sub-item before any item");
            ++subItemCount;
            prefixLength = kSubItemPrefix.size();
        } else if (line.startsWith(kDotItemPrefix)) {
            ++dotItemCount;
            prefixLength = kDotItemPrefix.size();
        } else {
            QFAIL(qPrintable(QStringLiteral("list line without a known prefix: \"%1\"").arg(line)));
        }
        // What follows the prefix must start at once. A line indented by sixteen spaces still
        // passes as a sub-item above, and the space left at the front of its entry fails here.
        const QString entry = line.mid(prefixLength);
        QVERIFY2(!entry.isEmpty() && !entry.front().isSpace(), qPrintable(line));
    }
    QCOMPARE(itemCount, items);
    QCOMPARE(subItemCount, subItems);
    QCOMPARE(dotItemCount, dotItems);
}

void TestDescriptions::keyWithoutRowHasNoDescription_data()
{
    QTest::addColumn<QString>("key");

    QTest::newRow("theme") << "tema1";
    QTest::newRow("chapter") << "capitulo11";
    QTest::newRow("empty") << "";
    // These three differ from the existing key final111 only in case or by one space, so the
    // lookup has to be exact, without folding case or trimming.
    QTest::newRow("upper case") << "FINAL111";
    QTest::newRow("capitalised") << "Final111";
    QTest::newRow("trailing space") << "final111 ";
    QTest::newRow("not in catalogue") << "final319";
}

void TestDescriptions::keyWithoutRowHasNoDescription()
{
    QFETCH(QString, key);
    QVERIFY(!topicDescription(key).has_value());
}

void TestDescriptions::displayTextHasPlainLineFeeds_data()
{
    QTest::addColumn<QString>("description");
    QTest::addColumn<QString>("expected");

    QTest::newRow("no break") << "TORSIÓN"
                              << "TORSIÓN";
    QTest::newRow("one break") << "A" + B + "B"
                               << "A\nB";
    // Each pair turns into its own line feed, so the blank line between blocks is kept.
    QTest::newRow("two breaks") << "A" + BB + "B"
                                << "A\n\nB";
    QTest::newRow("final322") << *topicDescription(QStringLiteral("final322"))
                              << QStringLiteral(
                                     "VIBRACIÓN DE PLACAS\n\n"
                                     "Permite obtener las frecuencias propias de vibración de placas en diferentes "
                                     "condiciones de apoyo, sometidas a una carga uniformemente distribuida.\n\n"
                                     "      . Placas Rectangulares\n"
                                     "      . Placas Circulares");
}

void TestDescriptions::displayTextHasPlainLineFeeds()
{
    QFETCH(QString, description);
    QFETCH(QString, expected);
    QCOMPARE(descriptionForDisplay(description), expected);
}

void TestDescriptions::everyDescriptionDisplaysWithoutCarriageReturns()
{
    for (const TopicDescription& row : descriptionTable()) {
        const QString text = *topicDescription(QString::fromUtf8(row.key));
        const QString shown = descriptionForDisplay(text);
        QVERIFY2(!shown.contains(u'\r'), row.key);
        // Together with the check above, this shows that each break became one line feed, none
        // dropped or doubled. final322 has five: two after the title, two after the paragraph and
        // one between its dot items.
        QCOMPARE(shown.count(u'\n'), text.count(B));
    }
}

// Creates only a QCoreApplication, so these tests run without a display; a test that built a
// widget here would need QTEST_MAIN instead.
QTEST_GUILESS_MAIN(TestDescriptions)
#include "test_descriptions.moc"
