// When the program ends the office, when it starts one that ended at its
// start once more, and which stage of the office's life follows which, from
// tables of what is known of it and of what happens to it.

#include "office/public/office_rules.h"

#include <QtTest>

using namespace tarbo::office;

using Occasion = OfficeFacts::Occasion;
using Starter = OfficeFacts::Starter;

// Checks three pure decisions of the office rules by table: officeVerdict with isThisRunsToEnd,
// afterEndedStart and afterEvent. No office is started; facts and events are built by hand, so a
// row can state a case that would be hard to bring about for real. The last two tests replay a
// list of events through afterEvent, carrying the returned state into the next call, so the order
// within a row matters. Qt Test carries the row values as QVariant, which is why the types used as
// columns are declared as metatypes here.
Q_DECLARE_METATYPE(OfficeFacts)
Q_DECLARE_METATYPE(OfficeFate)
Q_DECLARE_METATYPE(EndedStart)
Q_DECLARE_METATYPE(AfterEndedStart)
Q_DECLARE_METATYPE(QList<LifeEvent>)

namespace {

// The office's answer, whether it holds the user's work.
constexpr std::optional<bool> kHoldsWork = true;
// An answer of "nothing" is not the same as no answer: the first lets the office be told to end,
// the second leaves the verdict to what this run saw.
constexpr std::optional<bool> kHoldsNothing = false;
constexpr std::optional<bool> kNoAnswer = std::nullopt;

using Kind = LifeEvent::Kind;

// What happens to an office until it is at work: started, answering, its
// first load done.
const QList<LifeEvent> kAtWork{{Kind::Started}, {Kind::Answered}, {Kind::Loaded}};
// Runs parallel to kAtWork, one stage for each event. Rows append to both lists, so an event added
// to one needs its stage in the other.
const QStringList kAtWorkStages{"starting", "answering", "at work"};

// The fate to fall back on if the leaving bound passes before a decision. By itself it leaves the
// stage at "leaving"; a later decided() outweighs it.
LifeEvent unanswered(OfficeFate fate)
{
    return {Kind::Unanswered, fate};
}

// The verdict reached while leaving. Keep leads to "kept" and Kill to "killed, ended" at once,
// while End leads only to "ending", where the office still has to go by itself or be killed at the
// bound.
LifeEvent decided(OfficeFate fate)
{
    return {Kind::Decided, fate};
}

} // namespace

// Qt Test pairs a slot with its table by name: the rows for a test come from the slot of the same
// name with _data added, so the two have to be renamed together.
class OfficeRulesTest : public QObject {
    Q_OBJECT
private slots:
    void theUsersWorkIsNeverLost_data();
    void theUsersWorkIsNeverLost();
    void anOfficeThatEndedUnseenAtItsStartIsStartedOnceMore_data();
    void anOfficeThatEndedUnseenAtItsStartIsStartedOnceMore();
    void theOfficeMovesOnlyToTheStagesThatMayFollow_data();
    void theOfficeMovesOnlyToTheStagesThatMayFollow();
    void anOfficeThatAnsweredOnceEndsAsNoFailedStart_data();
    void anOfficeThatAnsweredOnceEndsAsNoFailedStart();
};

void OfficeRulesTest::theUsersWorkIsNeverLost_data()
{
    QTest::addColumn<OfficeFacts>("facts");
    QTest::addColumn<OfficeFate>("fate");
    // Separate from the fate: an office may be this run's to end and still be kept because of what
    // it holds.
    QTest::addColumn<bool>("thisRunsToEnd"); // whether what it holds is worth asking

    // Sets only what the rows vary; otherRunsUseIt and awaitsUser stay at their defaults, and the
    // rows about them change a copy afterwards.
    const auto leaving = [](Starter starter, std::optional<bool> holds, bool seen = false) {
        return OfficeFacts{
            .occasion = Occasion::Leaving, .startedBy = starter, .holdsUserWork = holds, .userWorkSeen = seen};
    };
    // Leaving, the last run: the office's own answer decides.
    QTest::newRow("own office, holding nothing") << leaving(Starter::ThisRun, kHoldsNothing) << OfficeFate::End << true;
    QTest::newRow("own office, holding the user's work")
        << leaving(Starter::ThisRun, kHoldsWork) << OfficeFate::Keep << true;
    // An answer outweighs what was seen: with userWorkSeen true but holdsUserWork false the fate
    // is End, not Keep.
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
    // Nothing seen is no evidence here, as another run may have shown something in its office. The
    // same facts with Starter::ThisRun give Kill.
    QTest::newRow("another run's office, no answer")
        << leaving(Starter::AnotherRun, kNoAnswer) << OfficeFate::Keep << true;

    // Not this run's to end, whatever it holds.
    OfficeFacts othersUseIt = leaving(Starter::ThisRun, kHoldsNothing);
    // The only change from facts that give End with true. It turns both results, so the office
    // need not even be asked what it holds.
    othersUseIt.otherRunsUseIt = true;
    QTest::newRow("own office that other runs use") << othersUseIt << OfficeFate::Keep << false;
    QTest::newRow("the user's office, which took the program's request")
        << leaving(Starter::NoRun, kHoldsNothing) << OfficeFate::Keep << false;

    // Its recovery at start, or another question of its own, is the user's.
    OfficeFacts awaiting = leaving(Starter::ThisRun, kHoldsNothing);
    // Also changes facts that would give End, but only the fate turns: isThisRunsToEnd stays true,
    // since waiting for the user does not make the office someone else's.
    awaiting.awaitsUser = true;
    QTest::newRow("own office asking its user, leaving") << awaiting << OfficeFate::Keep << true;

    // Frozen while a call waits: ended only where this run saw nothing of
    // the user's, nobody else uses it and it does not wait for its user.
    const auto frozen = [](Starter starter, bool seen) {
        // holdsUserWork is left out, as a frozen office cannot say. The verdict has to come from
        // who started it and what was seen.
        return OfficeFacts{.occasion = Occasion::Frozen, .startedBy = starter, .userWorkSeen = seen};
    };
    QTest::newRow("own office frozen, nothing seen") << frozen(Starter::ThisRun, false) << OfficeFate::Kill << true;
    QTest::newRow("own office frozen, a window shown") << frozen(Starter::ThisRun, true) << OfficeFate::Keep << true;
    // Kept though this run saw nothing, for the same reason as on leaving without an answer: only
    // the run that started the office can conclude anything from having seen nothing.
    QTest::newRow("another run's office frozen") << frozen(Starter::AnotherRun, false) << OfficeFate::Keep << true;
    OfficeFacts frozenShared = frozen(Starter::ThisRun, false);
    frozenShared.otherRunsUseIt = true;
    QTest::newRow("own office frozen, that other runs use") << frozenShared << OfficeFate::Keep << false;
    // Without awaitsUser these facts give Kill. An office with a question open to its user may
    // look frozen, and killing it would take the question away.
    OfficeFacts frozenAwaiting = frozen(Starter::ThisRun, false);
    frozenAwaiting.awaitsUser = true;
    QTest::newRow("own office asking its user, no answer") << frozenAwaiting << OfficeFate::Keep << true;
}

void OfficeRulesTest::theUsersWorkIsNeverLost()
{
    QFETCH(OfficeFacts, facts);
    QFETCH(OfficeFate, fate);
    QFETCH(bool, thisRunsToEnd);

    // Both functions get the same facts, so a row also fails if the verdict and the question of
    // whose office it is drift apart.
    QCOMPARE(officeVerdict(facts).fate, fate);
    QCOMPARE(isThisRunsToEnd(facts), thisRunsToEnd);
}

void OfficeRulesTest::anOfficeThatEndedUnseenAtItsStartIsStartedOnceMore_data()
{
    QTest::addColumn<EndedStart>("ended");
    QTest::addColumn<AfterEndedStart>("after");

    // Starts from a default EndedStart and lets the row change one field, so each Report below is
    // owed to that field alone.
    const auto endedWith = [](auto&& change) {
        EndedStart ended;
        change(ended);
        return ended;
    };
    // Rests on the defaults of EndedStart: no earlier end, not killed, not answered, nothing shown
    // or held. A changed default would alter the meaning of the other rows too.
    QTest::newRow("the first end, unseen") << EndedStart{} << AfterEndedStart::StartAgain;
    // One earlier end is enough to stop, which keeps an office that ends at each start from being
    // started without limit.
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

// Each row a story of the office's life: what happens to it, and after each
// event its stage ("killed," when the office is killed then; "refused" when
// the event changes nothing).
void OfficeRulesTest::theOfficeMovesOnlyToTheStagesThatMayFollow_data()
{
    QTest::addColumn<QList<LifeEvent>>("events");
    QTest::addColumn<QStringList>("stages");

    QTest::newRow("a start, the user's first workbook its first load") << kAtWork << kAtWorkStages;
    // WarmUpBegan does not move the stage while the office starts, but it is remembered: the first
    // load then leads to "warming up" instead of "at work", and only WarmUpOver completes it.
    QTest::newRow("a start that the program warms up")
        << QList<LifeEvent>{{Kind::Started}, {Kind::WarmUpBegan}, {Kind::Answered}, {Kind::Loaded}, {Kind::WarmUpOver}}
        << QStringList{"starting", "starting", "answering", "warming up", "at work"};
    QTest::newRow("a warm-up after the first load leaves it at work")
        << kAtWork + QList<LifeEvent>{{Kind::WarmUpBegan}, {Kind::Loaded}, {Kind::WarmUpOver}}
        << kAtWorkStages + QStringList{"at work", "at work", "at work"};
    QTest::newRow("no load before it answers")
        << QList<LifeEvent>{{Kind::Started}, {Kind::Loaded}} << QStringList{"starting", "refused"};
    QTest::newRow("ended before it answered, and started once more")
        << QList<LifeEvent>{{Kind::Started}, {Kind::Ended}, {Kind::Started}, {Kind::Answered}}
        << QStringList{"starting", "not running", "starting", "answering"};
    // Answered is accepted in "not running" with no new Started before it, because the process
    // that was started may end while another office takes its request.
    QTest::newRow("its start handed over to another run's office")
        << QList<LifeEvent>{{Kind::Started}, {Kind::Ended}, {Kind::Answered}, {Kind::Loaded}}
        << QStringList{"starting", "not running", "answering", "at work"};
    // The second FoundFrozen is refused because nothing runs any more, so two calls that find the
    // same office frozen lead to one kill.
    QTest::newRow("killed as frozen, and a fresh one at the next call")
        << kAtWork + QList<LifeEvent>{{Kind::FoundFrozen}, {Kind::FoundFrozen}, {Kind::Started}}
        << kAtWorkStages + QStringList{"killed, not running", "refused", "starting"};
    // StartedAgain goes from "at work" straight to "starting" with no Ended between, and the new
    // process has to answer and load anew.
    QTest::newRow("started again by its launcher after a crash")
        << kAtWork + QList<LifeEvent>{{Kind::StartedAgain}, {Kind::Answered}, {Kind::Loaded}}
        << kAtWorkStages + QStringList{"starting", "answering", "at work"};

    QTest::newRow("leaving: kept for the user's work")
        << kAtWork + QList<LifeEvent>{{Kind::Leaving}, unanswered(OfficeFate::Keep), decided(OfficeFate::Keep)}
        << kAtWorkStages + QStringList{"leaving", "leaving", "kept"};
    // The fallback was Kill, yet the decision to End wins and the office may go by itself. Once it
    // has ended, the late bound is refused, so no kill follows.
    QTest::newRow("leaving: told to end, it ends")
        << kAtWork
               + QList<LifeEvent>{{Kind::Leaving},
                                  unanswered(OfficeFate::Kill),
                                  decided(OfficeFate::End),
                                  {Kind::Ended},
                                  {Kind::LeavingBoundPassed}}
        << kAtWorkStages + QStringList{"leaving", "leaving", "ending", "ended", "refused"};
    // The Keep given as fallback no longer counts after the decision to End: the bound kills. The
    // kill already sets the stage to "ended", so the process's own Ended is then refused.
    QTest::newRow("leaving: told to end, still there after the leaving bound")
        << kAtWork
               + QList<LifeEvent>{{Kind::Leaving},
                                  unanswered(OfficeFate::Keep),
                                  decided(OfficeFate::End),
                                  {Kind::LeavingBoundPassed},
                                  {Kind::Ended}}
        << kAtWorkStages + QStringList{"leaving", "leaving", "ending", "killed, ended", "refused"};
    QTest::newRow("leaving: told to end, it refuses")
        << kAtWork + QList<LifeEvent>{{Kind::Leaving}, decided(OfficeFate::End), {Kind::RefusedToEnd}}
        << kAtWorkStages + QStringList{"leaving", "ending", "killed, ended"};
    QTest::newRow("leaving: killed at once")
        << kAtWork + QList<LifeEvent>{{Kind::Leaving}, decided(OfficeFate::Kill), {Kind::LeavingBoundPassed}}
        << kAtWorkStages + QStringList{"leaving", "killed, ended", "refused"};
    QTest::newRow("leaving: no answer by the bound, and it never showed anything")
        << QList<LifeEvent>{{Kind::Started}, {Kind::Leaving}, unanswered(OfficeFate::Kill), {Kind::LeavingBoundPassed}}
        << QStringList{"starting", "leaving", "leaving", "killed, ended"};
    QTest::newRow("leaving: no answer by the bound, and it may hold the user's work")
        << kAtWork + QList<LifeEvent>{{Kind::Leaving}, unanswered(OfficeFate::Keep), {Kind::LeavingBoundPassed}}
        << kAtWorkStages + QStringList{"leaving", "leaving", "kept"};
    // With neither a fallback nor a decision, the bound chooses Keep, the outcome that cannot lose
    // work.
    QTest::newRow("leaving: the bound before anything is known keeps it")
        << kAtWork + QList<LifeEvent>{{Kind::Leaving}, {Kind::LeavingBoundPassed}}
        << kAtWorkStages + QStringList{"leaving", "kept"};
    QTest::newRow("leaving: never judged frozen")
        << kAtWork
               + QList<LifeEvent>{{Kind::Leaving}, {Kind::FoundFrozen}, decided(OfficeFate::End), {Kind::FoundFrozen}}
        << kAtWorkStages + QStringList{"leaving", "refused", "ending", "refused"};
    // Started is refused once leaving, but Answered is accepted without moving the stage, so an
    // answer that arrives late does not bring the office back to work.
    QTest::newRow("leaving: no start any more, and it ends as the program leaves")
        << QList<LifeEvent>{{Kind::Started}, {Kind::Leaving}, {Kind::Started}, {Kind::Answered}, {Kind::Ended}}
        << QStringList{"starting", "leaving", "refused", "leaving", "ended"};
    // Begins from the default state, with no office started: Leaving is accepted there too.
    QTest::newRow("left: nothing changes after") << QList<LifeEvent>{{Kind::Leaving},
                                                                     decided(OfficeFate::Keep),
                                                                     {Kind::Started},
                                                                     {Kind::Leaving},
                                                                     {Kind::LeavingBoundPassed}}
                                                 << QStringList{"leaving", "kept", "refused", "refused", "refused"};
}

void OfficeRulesTest::theOfficeMovesOnlyToTheStagesThatMayFollow()
{
    QFETCH(QList<LifeEvent>, events);
    QFETCH(QStringList, stages);

    LifeState state;
    QStringList went;
    for (const LifeEvent& event : events) {
        const std::optional<LifeChange> change = afterEvent(state, event);
        // A refused event leaves the state as it was, and the next one is applied to that same
        // state. The entry keeps the list at one item for each event.
        if (!change) {
            went << QStringLiteral("refused");
            continue;
        }
        state = change->state;
        // The kill is a property of the change, not of the stage: "killed, not running" and "not
        // running" end in the same stage.
        went << (change->kill ? QStringLiteral("killed, ") : QString()) + QLatin1String(stageName(state.stage));
    }
    QCOMPARE(went, stages);
}

// Whether the office answered since its last start, after each story: an
// office killed as frozen, or ended, after it answered is to be replaced at
// the next call, not told as a start that failed.
void OfficeRulesTest::anOfficeThatAnsweredOnceEndsAsNoFailedStart_data()
{
    QTest::addColumn<QList<LifeEvent>>("events");
    QTest::addColumn<bool>("answered");

    QTest::newRow("nothing yet") << QList<LifeEvent>{} << false;
    QTest::newRow("starting") << QList<LifeEvent>{{Kind::Started}} << false;
    QTest::newRow("ended before it answered") << QList<LifeEvent>{{Kind::Started}, {Kind::Ended}} << false;
    QTest::newRow("at work") << kAtWork << true;
    // The kill keeps the answered mark; only a later Started or StartedAgain clears it, as the
    // rows below show.
    QTest::newRow("killed as frozen") << kAtWork + QList<LifeEvent>{{Kind::FoundFrozen}} << true;
    QTest::newRow("ended of itself after it answered") << kAtWork + QList<LifeEvent>{{Kind::Ended}} << true;
    QTest::newRow("started anew after it was killed")
        << kAtWork + QList<LifeEvent>{{Kind::FoundFrozen}, {Kind::Started}} << false;
    QTest::newRow("started again by its launcher") << kAtWork + QList<LifeEvent>{{Kind::StartedAgain}} << false;
    QTest::newRow("another run's office took the start over")
        << QList<LifeEvent>{{Kind::Started}, {Kind::Ended}, {Kind::Answered}} << true;
}

void OfficeRulesTest::anOfficeThatAnsweredOnceEndsAsNoFailedStart()
{
    QFETCH(QList<LifeEvent>, events);
    QFETCH(bool, answered);

    LifeState state;
    for (const LifeEvent& event : events) {
        const std::optional<LifeChange> change = afterEvent(state, event);
        // Unlike the stage test, these stories may hold no refused event. The check also has to
        // come before the value is read, and it leaves the test function when it fails.
        QVERIFY(change);
        state = change->state;
    }
    QCOMPARE(state.answered, answered);
}

// Runs on a QCoreApplication, so the tests need no display.
QTEST_GUILESS_MAIN(OfficeRulesTest)
#include "test_office_rules.moc"
