/*
 * Tests the full-text search over help files, from building an index to the order of results and
 * the excerpts shown for them. Most tests build the index of a fixture and compare the paths of
 * the pages that a typed query finds, order included. The last two look at which pages get into
 * the index: pages missing from chmlib's listing must be reached another way, and damaged copies
 * of the sample must yield no more pages than the sound file.
 */
#include "help_file_fixtures.h"
#include "support/marked_text.h"
#include "support/test_installation.h"

#include "help_file/help_file.h"
#include "help_search/search_index_builder.h"

#include <QtTest>

using namespace tarbo;
using namespace tarbo::test;

namespace {

// The search index of a fixture, built as the window has it built.
HelpSearchIndex indexOf(const QString& fixture)
{
    // The folder and the file are gone when this returns, so the index has to carry the titles and
    // texts that title() and excerpt() give later. The stop flag is never set, which lets the
    // build run to its end.
    const HelpFolder folder(helpFixture(fixture));
    const HelpFile file(folder.helpPath());
    const std::atomic<bool> stop = false;
    return buildSearchIndex(searchSourcesOf(file), stop);
}

// Keeps the order in which find() ranks the pages, so comparing the list checks the ranking too.
QStringList pagesFound(const HelpSearchIndex& index, const QString& typed)
{
    QStringList pages;
    for (const HelpSearchResult& result : index.find(HelpQuery(typed)))
        pages.append(index.path(result.page));
    return pages;
}

} // namespace

// Buscar's index of the words of a help file's pages, and its queries.
class HelpSearchTest : public QObject {
    Q_OBJECT
private slots:
    void queriesFindThePagesHoldingEveryTerm_data();
    void queriesFindThePagesHoldingEveryTerm();
    void titleHitsComeFirstThenMoreHits();
    void excerptShowsTheFirstHitWithTheOthers();
    void pagesThatChmlibDoesNotListAreFound();
    void damagedPagesAreLeftOut();
};

void HelpSearchTest::queriesFindThePagesHoldingEveryTerm_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QStringList>("pages");

    const QStringList song{"/cancion.htm"};
    // Case and accents are ignored on both sides: these three spellings must reach the same page.
    QTest::newRow("without accents") << "cancion" << song;
    QTest::newRow("capitals and accents") << "CANCIÓN" << song;
    QTest::newRow("as written") << "canción" << song;
    // If the accented letter ended a word, "canci" would be a word of its own and would be found.
    QTest::newRow("as the file's own index splits it") << "canci" << QStringList{};
    // Both words must be on the page; the next row has one that is missing and finds nothing.
    QTest::newRow("every word") << "flexion inercia" << QStringList{"/flexion.htm"};
    QTest::newRow("one word missing") << "flexion pandeo" << QStringList{};
    QTest::newRow("phrase") << "\"momento de inercia\"" << QStringList{"/flexion.htm", "/tablas.htm"};
    QTest::newRow("phrase in another order") << "\"inercia de momento\"" << QStringList{};
    // A phrase without its closing quote runs to the end of the input, and the star still works on
    // its last word: "momen*" matches "momento".
    QTest::newRow("phrase left open") << "\"inercia de un momen*" << QStringList{"/tablas.htm"};
    QTest::newRow("prefix") << "pande*" << QStringList{"/pandeo.htm"};
    QTest::newRow("part of a word without the star") << "pande" << QStringList{};
    QTest::newRow("character references") << "diseño union" << QStringList{"/entidades.htm"};
    // A non-breaking space parts words as a plain one does, so the phrase matches across it.
    QTest::newRow("phrase across a non-breaking space") << "\"calculo soldado\"" << QStringList{"/entidades.htm"};
    QTest::newRow("scripts, style sheets and comments are not text") << "escondida" << QStringList{};
    QTest::newRow("page in UTF-8 among pages in windows-1252") << "traccion" << QStringList{"/utf8.htm"};
    QTest::newRow("no page") << "xyz" << QStringList{};
    // Input that leaves no term finds no page, rather than every page.
    QTest::newRow("nothing but signs") << " * \"\" " << QStringList{};
}

void HelpSearchTest::queriesFindThePagesHoldingEveryTerm()
{
    QFETCH(QString, typed);
    QFETCH(QStringList, pages);
    QCOMPARE(pagesFound(indexOf(QStringLiteral("busqueda.chm")), typed), pages);
}

// "vigas" is once in the title of one page, four times in the text of another, once in a third.
void HelpSearchTest::titleHitsComeFirstThenMoreHits()
{
    const HelpSearchIndex index = indexOf(QStringLiteral("busqueda.chm"));
    // One hit in a title outranks four in a text; the hits decide between the other two. The inner
    // parentheses keep the macro from splitting the list at its commas. This check also ensures
    // that found[0] and found[1] below exist.
    QCOMPARE(pagesFound(index, QStringLiteral("vigas")), (QStringList{"/flexion.htm", "/tablas.htm", "/pandeo.htm"}));
    const std::vector<HelpSearchResult> found = index.find(HelpQuery(QStringLiteral("vigas")));
    QCOMPARE(found[0].termsInTitle, 1);
    QCOMPARE(found[1].hits, 4);
    QCOMPARE(index.title(found[0].page), QStringLiteral("Flexión de vigas"));
}

void HelpSearchTest::excerptShowsTheFirstHitWithTheOthers()
{
    const HelpSearchIndex index = indexOf(QStringLiteral("busqueda.chm"));
    const HelpQuery query(QStringLiteral("cancion"));
    const MarkedText excerpt = index.excerpt(index.find(query).front().page, query);
    // Matching ignores accents and case, but the excerpt keeps the page's own spelling. The text
    // begins at the start of the page, so no ellipsis comes before it.
    QCOMPARE(excerpt.text, QStringLiteral("Canción de cuna Una canción para dormir. La CANCIÓN se canta bajito."));
    QCOMPARE(markedParts(excerpt), (QStringList{"Canción", "canción", "CANCIÓN"}));

    const HelpQuery far(QStringLiteral("\"momento de inercia\""));
    // The last page found is /tablas.htm. Its phrase stands further into the text, so the excerpt
    // is cut at the front, and the phrase is marked as one part instead of three words.
    const MarkedText cut = index.excerpt(index.find(far).back().page, far);
    QVERIFY2(cut.text.startsWith(QStringLiteral("…")), qPrintable(cut.text));
    QCOMPARE(markedParts(cut), QStringList{"momento de inercia"});
}

// chmlib lists only the pages named last in the file; the others are found through the index of keywords
// and through links, one of them two links away from the default topic.
void HelpSearchTest::pagesThatChmlibDoesNotListAreFound()
{
    const HelpFolder folder(helpFixture(QStringLiteral("enumeracion.chm")));
    HelpFile file(folder.helpPath());
    const QStringList listed = file.archive().files();
    // Makes sure of the premise: if chmlib listed these pages, finding them below would prove
    // nothing.
    for (const char* missed : {"/inicio.htm", "/nombrada.htm", "/enlazada.htm", "/escondida/profunda.htm"})
        QVERIFY2(!listed.contains(QString::fromUtf8(missed)), missed);
    const qsizetype listedPages = listed.filter(QStringLiteral(".htm")).size();
    QVERIFY(listedPages < 200);

    const std::atomic<bool> stop = false;
    const HelpSearchIndex index = buildSearchIndex(searchSourcesOf(file), stop);
    // The exact sum also fails if a page reached both from the listing and by a link were counted
    // twice.
    QCOMPARE(index.pageCount(), listedPages + 4);
    QCOMPARE(pagesFound(index, QStringLiteral("castanuela")), QStringList{"/nombrada.htm"});
    QCOMPARE(pagesFound(index, QStringLiteral("zarzuela")), QStringList{"/enlazada.htm"});
    QCOMPARE(pagesFound(index, QStringLiteral("bandurria")), QStringList{"/escondida/profunda.htm"});
}

// Damaged copies of the sample help: the index holds the pages that can still be read, whatever the damage
// does to chmlib.
void HelpSearchTest::damagedPagesAreLeftOut()
{
    QFile sampleFile(sampleInstallation() + QStringLiteral("/TARBO.chm"));
    QVERIFY(sampleFile.open(QIODevice::ReadOnly));
    const QByteArray sample = sampleFile.readAll();
    const HelpFolder soundFolder(sample);
    const std::atomic<bool> stop = false;
    // The temporary HelpFile lives until the end of the full expression, so it is still there
    // while the index is built from its sources.
    const int soundPages = buildSearchIndex(searchSourcesOf(HelpFile(soundFolder.helpPath())), stop).pageCount();
    QVERIFY(soundPages >= 8);

    // A fixed seed gives the same sequence of random numbers on each run, so a failing round can
    // be repeated.
    QRandomGenerator random(20261214);
    int whole = 0, fewer = 0;
    for (int round = 0; round < 40; ++round) {
        const HelpFolder folder(fuzzed(sample, random));
        const HelpFile file(folder.helpPath());
        // Copies refused on opening have no pages to index and count on neither side.
        if (file.status() != ChmArchive::Status::Open)
            continue;
        const int pages = buildSearchIndex(searchSourcesOf(file), stop).pageCount();
        QVERIFY(pages <= soundPages);
        // The conditional picks the counter to increase: with 8 sound pages, a copy giving 8 adds
        // to whole and one giving 5 adds to fewer.
        ++(pages == soundPages ? whole : fewer);
    }
    // Both outcomes must occur, or the rounds would not show that damage costs pages without
    // costing the whole index.
    QVERIFY2(whole > 0 && fewer > 0, qPrintable(QStringLiteral("%1 whole, %2 with fewer pages").arg(whole).arg(fewer)));
}

QTEST_GUILESS_MAIN(HelpSearchTest)
#include "test_help_search.moc"
