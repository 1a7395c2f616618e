/*
 * Gives fixed queries to TopicSearch and compares what comes back with literal expectations, over
 * the real index and descriptions, so editing those texts can change the results expected here. A
 * query goes through find, which returns TopicMatch entries in order; keysOf reduces them to topic
 * keys, and markedParts reduces a heading or an excerpt to the stretches marked in it. One test
 * goes below that to FoldedText, which folds case and accents and gives matches as ranges of the
 * original text. The tests share no state and can run in any order.
 */
#include "handbook/descriptions.h"
#include "handbook/topic_search.h"
#include "support/marked_text.h"

#include <QtTest>

using namespace tarbo;
using namespace tarbo::test;

// Finding topics by words typed, over the handbook's own index and
// descriptions.
class TopicSearchTest : public QObject {
    Q_OBJECT
private slots:
    // Not run as a test itself: Qt Test calls it first to fill the table, then runs
    // findsTheTopicsInOrder once for each row.
    void findsTheTopicsInOrder_data();
    void findsTheTopicsInOrder();
    void groupsTopicsByWhereEveryWordLies();
    void marksTheMatchesInTheHeadings();
    void excerptStartsAFewWordsBeforeTheFirstMatch();
    void excerptOfAShortDescriptionIsWhole();
    void excerptMarksEveryMatchInside();
    void marksCoverAccentsTypedAsSeparateMarks();
};

// Headings first (caption, chapter or theme hold every word), then the
// topics where the description was needed, each group in index order.
void TopicSearchTest::findsTheTopicsInOrder_data()
{
    // The column names and types must agree with the QFETCH calls in findsTheTopicsInOrder, which
    // look them up by name.
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QStringList>("keys");
    QTest::newRow("accents left out") << "estadistica" << QStringList{"final122"};
    QTest::newRow("capitals and accents") << "ESTADÍSTICA" << QStringList{"final122"};
    QTest::newRow("accent on the caption, plural in the title")
        << "area" << QStringList{"final131", "final132", "final133", "final225", "final226", "final318"};
    // A match may begin in the middle of a word: final133 is about "triángulos", which folds to
    // "triangulos" and so holds "angulo".
    QTest::newRow("capitals, inside a longer word")
        << "ANGULO" << QStringList{"final133", "final313", "final522", "final631", "final632"};
    QTest::newRow("a word begun") << "torn" << QStringList{"final521", "final611", "final612", "final613"};
    QTest::newRow("ñ typed as n, a whole theme")
        << "diseno" << QStringList{"final252", "final501", "final511", "final512", "final513",
                                   "final521", "final522", "final523", "final524", "final525"};
    // The typed ñ folds to n as the stored one does, so this gives the list of "diseno" less
    // final252, which does not hold "mec" as well.
    QTest::newRow("ñ typed as ñ") << "DISEÑO mec"
                                  << QStringList{"final501", "final511", "final512", "final513", "final521",
                                                 "final522", "final523", "final524", "final525"};
    QTest::newRow("two words, only in descriptions")
        << "momento inercia" << QStringList{"final132", "final225", "final226"};
    QTest::newRow("the same words the other way round")
        << "inercia momento" << QStringList{"final132", "final225", "final226"};
    QTest::newRow("two words begun") << "calc lamin" << QStringList{"final254"};
    // final431 leads because a heading holds the word; the other five follow in index order, from
    // final331 to final525.
    QTest::newRow("caption before descriptions")
        << "pandeo" << QStringList{"final431", "final331", "final332", "final432", "final433", "final525"};
    // The words may lie in different texts of one topic. Of the six topics that "pandeo" finds
    // alone, just the three that also hold "sandwich" remain.
    QTest::newRow("one word in the theme, one in the description")
        << "sandwich pandeo" << QStringList{"final431", "final432", "final433"};
    QTest::newRow("a name only in a description") << "hertz" << QStringList{"final318"};
    QTest::newRow("spaces around and between") << "  soldad   angulo " << QStringList{"final631", "final632"};
    QTest::newRow("no topic holds it") << "xyz" << QStringList{};
    // A topic must hold both words, so one word found nowhere empties the list.
    QTest::newRow("one word found, the other nowhere") << "pandeo xyz" << QStringList{};
    // With no words to look for, the result is no topics and not the whole index.
    QTest::newRow("nothing typed") << "" << QStringList{};
    QTest::newRow("only spaces") << "   " << QStringList{};
}

void TopicSearchTest::findsTheTopicsInOrder()
{
    QFETCH(QString, typed);
    QFETCH(QStringList, keys);
    const TopicSearch search;
    QCOMPARE(keysOf(search.find(typed)), keys);
}

// "ISO" is in two captions and in four descriptions: the captions lead
// although one of them comes late in the index.
void TopicSearchTest::groupsTopicsByWhereEveryWordLies()
{
    const QList<TopicMatch> matches = TopicSearch().find(QStringLiteral("iso"));
    QCOMPARE(keysOf(matches), (QStringList{"final511", "final613", "final512", "final513", "final522", "final612"}));
    QList<bool> inHeading;
    for (const TopicMatch& match : matches)
        inHeading.append(match.inHeading);
    // The flags go by position with the keys above: final613 is second as a heading match, ahead
    // of final512, which stands earlier in the index.
    QCOMPARE(inHeading, (QList<bool>{true, true, false, false, false, false}));
}

// Marks follow the order of the text and not of the query: "lamin CALC" comes out as "Cálc",
// "Lamin", with the caption's own accents and capitals.
void TopicSearchTest::marksTheMatchesInTheHeadings()
{
    const QList<TopicMatch> matches = TopicSearch().find(QStringLiteral("lamin CALC"));
    // A failed QCOMPARE returns from the test, so first() below is never called on an empty list.
    QCOMPARE(matches.size(), 1);
    const TopicMatch& match = matches.first();
    QCOMPARE(match.caption.text, QString("2720-Cálculo de Laminados"));
    QCOMPARE(markedParts(match.caption), (QStringList{"Cálc", "Lamin"}));
    QCOMPARE(match.chapter.text, QString("27-Materiales Compuestos"));
    QVERIFY(match.chapter.marks.isEmpty());
    QCOMPARE(match.theme.text, QString("2-Materiales"));

    // Here the two words lie in different headings, and each heading marks just the one it holds.
    const QList<TopicMatch> sandwich = TopicSearch().find(QStringLiteral("vigas sandwich"));
    QCOMPARE(keysOf(sandwich), (QStringList{"final411", "final421"}));
    QCOMPARE(markedParts(sandwich.first().caption), QStringList{"Vigas"});
    QCOMPARE(markedParts(sandwich.first().theme), QStringList{"Sandwich"});
}

void TopicSearchTest::excerptStartsAFewWordsBeforeTheFirstMatch()
{
    const QList<TopicMatch> matches = TopicSearch().find(QStringLiteral("hertz"));
    QCOMPARE(matches.size(), 1);
    const TopicMatch& match = matches.first();
    const QString& excerpt = match.excerpt.text;
    // The ellipsis tells that text was left out before; five words of context come ahead of the
    // match.
    QVERIFY2(excerpt.startsWith(QStringLiteral("…obtener, según la teoría de Hertz, las dimensiones")),
             qPrintable(excerpt));
    QVERIFY2(excerpt.endsWith(QStringLiteral("…")), qPrintable(excerpt));
    QCOMPARE(markedParts(match.excerpt), QStringList{"Hertz"});

    // The stretch shown is the description's own text, cut between words.
    const QString shown = excerpt.mid(1, excerpt.size() - 2);
    // The excerpt has single spaces where the description has line breaks, so the description is
    // simplified too; otherwise indexOf could miss the stretch.
    const QString description = descriptionForDisplay(*topicDescription("final318")).simplified();
    const qsizetype at = description.indexOf(shown);
    // Above 0 rules out a stretch not found (-1) and one at the very start, and makes at - 1 below
    // a valid index.
    QVERIFY(at > 0);
    QCOMPARE(description.at(at - 1), QChar(' '));
    QCOMPARE(description.at(at + shown.size()), QChar(' '));
    // The limit of 110 characters does not count the two ellipses, which mid has already taken
    // off.
    QVERIFY(shown.size() <= 110);
}

// A description shorter than an excerpt shows whole, title included, its
// breaks turned into single spaces; with nothing found in it, it still
// shows from its start.
void TopicSearchTest::excerptOfAShortDescriptionIsWhole()
{
    const QList<TopicMatch> matches = TopicSearch().find(QStringLiteral("areas planas"));
    QCOMPARE(matches.size(), 1);
    const TopicMatch& match = matches.first();
    QCOMPARE(match.excerpt.text, QString("PROPIEDADES DE AREAS PLANAS Permite obtener las propiedades geométricas y de "
                                         "inercia de diferentes secciones."));
    QCOMPARE(markedParts(match.excerpt), (QStringList{"AREAS", "PLANAS"}));

    // "1200" is found in the caption alone, so the same topic comes back with the same excerpt but
    // no marks in it.
    const QList<TopicMatch> unmarkedMatches = TopicSearch().find(QStringLiteral("1200"));
    QCOMPARE(unmarkedMatches.size(), 1);
    const TopicMatch& unmarked = unmarkedMatches.first();
    QCOMPARE(unmarked.excerpt.text, match.excerpt.text);
    QVERIFY(unmarked.excerpt.marks.isEmpty());
    QCOMPARE(markedParts(unmarked.caption), QStringList{"1200"});
}

void TopicSearchTest::excerptMarksEveryMatchInside()
{
    // Taken by value because the list is a temporary: a reference to its first element would
    // dangle after this statement.
    const TopicMatch match = TopicSearch().find(QStringLiteral("angulo")).first();
    QCOMPARE(QString::fromUtf8(match.topic->key), QString("final133"));
    QCOMPARE(markedParts(match.caption), QStringList{"ángulo"});
    QVERIFY(match.excerpt.text.startsWith(QStringLiteral("RESOLUCIÓN DE TRIÁNGULOS Permite resolver triángulos")));
    // Just the matching part of a longer word is marked: "TRIÁNGULOS" gives "ÁNGULO", without the
    // final S.
    QCOMPARE(markedParts(match.excerpt), (QStringList{"ÁNGULO", "ángulo", "ángulo", "ángulo"}));
}

// A name typed or stored with its accent as a mark of its own ("A" then a
// combining acute) matches, and the mark stays inside what is marked.
void TopicSearchTest::marksCoverAccentsTypedAsSeparateMarks()
{
    const QString decomposed = QStringLiteral("Propiedades de A\u0301reas");
    const FoldedText text(decomposed);
    QCOMPARE(text.folded, QString("propiedades de areas"));
    // Ranges count in the original text, not the folded one. "Propiedades de " takes 15
    // characters, so the match starts at 15; its length is 5 because A, the combining mark, r, e
    // and a are five characters, though the folded "area" has four.
    QCOMPARE(text.occurrences({"area"}), (QList<TextRange>{{15, 5}}));
    QCOMPARE(decomposed.mid(15, 5), QString("A\u0301rea"));

    QCOMPARE(keysOf(TopicSearch().find(QStringLiteral("a\u0301reas planas"))), QStringList{"final131"});
}

// No application object is created, so nothing tested here may depend on one.
QTEST_APPLESS_MAIN(TopicSearchTest)
#include "test_topic_search.moc"
