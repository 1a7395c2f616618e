// When the program ends the office, and when it starts one that ended at
// its start once more, from tables of what is known of it.

#include "office/public/office_rules.h"

#include <QtTest>

using namespace tarbo::office;

using Occasion = OfficeFacts::Occasion;
using Starter = OfficeFacts::Starter;

Q_DECLARE_METATYPE(OfficeFacts)
Q_DECLARE_METATYPE(OfficeFate)
Q_DECLARE_METATYPE(EndedStart)
Q_DECLARE_METATYPE(AfterEndedStart)

namespace {

// The office's answer, whether it holds the user's work.
constexpr std::optional<bool> kHoldsWork = true;
constexpr std::optional<bool> kHoldsNothing = false;
constexpr std::optional<bool> kNoAnswer = std::nullopt;

} // namespace

class OfficeRulesTest : public QObject {
    Q_OBJECT
private slots:
    void theUsersWorkIsNeverLost_data();
    void theUsersWorkIsNeverLost();
    void anOfficeThatEndedUnseenAtItsStartIsStartedOnceMore_data();
    void anOfficeThatEndedUnseenAtItsStartIsStartedOnceMore();
};

void OfficeRulesTest::theUsersWorkIsNeverLost_data()
{
    QTest::addColumn<OfficeFacts>("facts");
    QTest::addColumn<OfficeFate>("fate");
    QTest::addColumn<bool>("thisRunsToEnd"); // whether what it holds is worth asking

    const auto leaving = [](Starter starter, std::optional<bool> holds, bool seen = false) {
        return OfficeFacts{
            .occasion = Occasion::Leaving, .startedBy = starter, .holdsUserWork = holds, .userWorkSeen = seen};
    };
    // Leaving, the last run: the office's own answer decides.
    QTest::newRow("own office, holding nothing") << leaving(Starter::ThisRun, kHoldsNothing) << OfficeFate::End << true;
    QTest::newRow("own office, holding the user's work")
        << leaving(Starter::ThisRun, kHoldsWork) << OfficeFate::Keep << true;
    QTest::newRow("own office, holding nothing though a window was shown")
        << leaving(Starter::ThisRun, kHoldsNothing, true) << OfficeFate::End << true;
    QTest::newRow("another run's office, holding nothing")
        << leaving(Starter::AnotherRun, kHoldsNothing) << OfficeFate::End << true;
    QTest::newRow("another run's office, holding the user's work")
        << leaving(Starter::AnotherRun, kHoldsWork) << OfficeFate::Keep << true;
    // Without an answer, only what this run saw: an office that never showed
    // anything holds nothing to lose.
    QTest::newRow("own office, no answer, nothing seen")
        << leaving(Starter::ThisRun, kNoAnswer) << OfficeFate::Kill << true;
    QTest::newRow("own office, no answer, a window shown")
        << leaving(Starter::ThisRun, kNoAnswer, true) << OfficeFate::Keep << true;
    QTest::newRow("another run's office, no answer")
        << leaving(Starter::AnotherRun, kNoAnswer) << OfficeFate::Keep << true;

    // Not this run's to end, whatever it holds.
    OfficeFacts othersUseIt = leaving(Starter::ThisRun, kHoldsNothing);
    othersUseIt.otherRunsUseIt = true;
    QTest::newRow("own office that other runs use") << othersUseIt << OfficeFate::Keep << false;
    QTest::newRow("the user's office, which took the program's request")
        << leaving(Starter::NoRun, kHoldsNothing) << OfficeFate::Keep << false;

    // Its recovery at start, or another question of its own, is the user's.
    OfficeFacts awaiting = leaving(Starter::ThisRun, kHoldsNothing);
    awaiting.awaitsUser = true;
    QTest::newRow("own office asking its user, leaving") << awaiting << OfficeFate::Keep << true;

    // Frozen while a call waits: ended only where this run saw nothing of
    // the user's, nobody else uses it and it does not wait for its user.
    const auto frozen = [](Starter starter, bool seen) {
        return OfficeFacts{.occasion = Occasion::Frozen, .startedBy = starter, .userWorkSeen = seen};
    };
    QTest::newRow("own office frozen, nothing seen") << frozen(Starter::ThisRun, false) << OfficeFate::Kill << true;
    QTest::newRow("own office frozen, a window shown") << frozen(Starter::ThisRun, true) << OfficeFate::Keep << true;
    QTest::newRow("another run's office frozen") << frozen(Starter::AnotherRun, false) << OfficeFate::Keep << true;
    OfficeFacts frozenShared = frozen(Starter::ThisRun, false);
    frozenShared.otherRunsUseIt = true;
    QTest::newRow("own office frozen, that other runs use") << frozenShared << OfficeFate::Keep << false;
    OfficeFacts frozenAwaiting = frozen(Starter::ThisRun, false);
    frozenAwaiting.awaitsUser = true;
    QTest::newRow("own office asking its user, no answer") << frozenAwaiting << OfficeFate::Keep << true;
}

void OfficeRulesTest::theUsersWorkIsNeverLost()
{
    QFETCH(OfficeFacts, facts);
    QFETCH(OfficeFate, fate);
    QFETCH(bool, thisRunsToEnd);

    QCOMPARE(officeFate(facts), fate);
    QCOMPARE(isThisRunsToEnd(facts), thisRunsToEnd);
}

void OfficeRulesTest::anOfficeThatEndedUnseenAtItsStartIsStartedOnceMore_data()
{
    QTest::addColumn<EndedStart>("ended");
    QTest::addColumn<AfterEndedStart>("after");

    const auto endedWith = [](auto&& change) {
        EndedStart ended;
        change(ended);
        return ended;
    };
    QTest::newRow("the first end, unseen") << EndedStart{} << AfterEndedStart::StartAgain;
    QTest::newRow("the second end") << endedWith([](EndedStart& e) { e.earlierEnds = 1; }) << AfterEndedStart::Report;
    QTest::newRow("killed by the program")
        << endedWith([](EndedStart& e) { e.killed = true; }) << AfterEndedStart::Report;
    QTest::newRow("after it answered once")
        << endedWith([](EndedStart& e) { e.answered = true; }) << AfterEndedStart::Report;
    QTest::newRow("after it showed its user a window of its own")
        << endedWith([](EndedStart& e) { e.showedItsUser = true; }) << AfterEndedStart::Report;
    QTest::newRow("after a document of the user's came up there")
        << endedWith([](EndedStart& e) { e.mayHoldUserWork = true; }) << AfterEndedStart::Report;
}

void OfficeRulesTest::anOfficeThatEndedUnseenAtItsStartIsStartedOnceMore()
{
    QFETCH(EndedStart, ended);
    QFETCH(AfterEndedStart, after);

    QCOMPARE(afterEndedStart(ended), after);
}

QTEST_GUILESS_MAIN(OfficeRulesTest)
#include "test_office_rules.moc"
