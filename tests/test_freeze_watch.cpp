// When a call that waits for the spreadsheet application gives up on it as
// frozen, told from the times of the questions asked beside it: no threads,
// no clock, only time points.

#include "spreadsheet/freeze_watch.h"

#include <QtTest>

#include <optional>

using namespace tarbo;
using namespace std::chrono_literals;
using Clock = FreezeWatch::Clock;

namespace {

const ApplicationLimits kLimits{
    .firstCheck = 1000ms, .checkInterval = 2000ms, .unanswered = 10000ms, .starting = 30000ms};
// Any moment will do as now; the others are given before it.
const Clock::time_point kNow = Clock::time_point{} + 1h;

std::chrono::milliseconds ms(int value)
{
    return std::chrono::milliseconds(value);
}

} // namespace

Q_DECLARE_METATYPE(std::optional<int>)

class FreezeWatchTest : public QObject {
    Q_OBJECT
private slots:
    void verdictAtOneLook_data();
    void verdictAtOneLook();
    void aQuestionHeldUpByTheStartGetsTheUsualTimeFromItsEnd();
};

void FreezeWatchTest::verdictAtOneLook_data()
{
    // How long ago the call was posted and the last question asked, how long
    // ago that question was over (none: still out), whether the application
    // is starting; then whether to ask again and the bound passed, if any.
    QTest::addColumn<int>("callAgo");
    QTest::addColumn<std::optional<int>>("askedAgo");
    QTest::addColumn<std::optional<int>>("overAgo");
    QTest::addColumn<bool>("starting");
    QTest::addColumn<bool>("ask");
    QTest::addColumn<std::optional<int>>("frozenFor");

    const std::optional<int> none;
    QTest::newRow("a quick call asks nothing") << 999 << none << none << false << false << none;
    QTest::newRow("a slow call asks at once") << 1000 << none << none << false << true << none;
    QTest::newRow("answered a moment ago")
        << 5000 << std::optional(3000) << std::optional(1999) << false << false << none;
    QTest::newRow("answered a while ago: ask again")
        << 5000 << std::optional(3000) << std::optional(2000) << false << true << none;
    QTest::newRow("out, within the bound") << 12000 << std::optional(9999) << none << false << false << none;
    QTest::newRow("out for the bound: frozen")
        << 12000 << std::optional(10000) << none << false << false << std::optional(10000);
    QTest::newRow("starting, out longer than the usual bound")
        << 25000 << std::optional(20000) << none << true << false << none;
    QTest::newRow("starting, out for the start's bound: frozen")
        << 35000 << std::optional(30000) << none << true << false << std::optional(30000);
    QTest::newRow("a question from before the call counts")
        << 1500 << std::optional(10000) << none << false << false << std::optional(10000);
}

void FreezeWatchTest::verdictAtOneLook()
{
    QFETCH(int, callAgo);
    QFETCH(std::optional<int>, askedAgo);
    QFETCH(std::optional<int>, overAgo);
    QFETCH(bool, starting);
    QFETCH(bool, ask);
    QFETCH(std::optional<int>, frozenFor);

    std::optional<FreezeWatch::Question> last;
    if (askedAgo)
        last = FreezeWatch::Question{kNow - ms(*askedAgo), overAgo ? std::optional(kNow - ms(*overAgo)) : std::nullopt};
    FreezeWatch watch(kLimits);
    const FreezeWatch::Verdict verdict = watch.look(kNow, kNow - ms(callAgo), last, starting);

    QCOMPARE(verdict.ask, ask);
    QCOMPARE(verdict.frozenFor, frozenFor ? std::optional(ms(*frozenFor)) : std::nullopt);
}

// A question that went out while the application was starting, and is
// still out when the start is over, is not charged for the start: it gets
// the usual bound from the last look that found the application starting.
void FreezeWatchTest::aQuestionHeldUpByTheStartGetsTheUsualTimeFromItsEnd()
{
    FreezeWatch watch(kLimits);
    const Clock::time_point posted = kNow - 40s;
    const FreezeWatch::Question out{kNow - 25s, std::nullopt};

    QVERIFY(!watch.look(kNow, posted, out, true).frozenFor);
    QVERIFY(!watch.look(kNow + 9999ms, posted, out, false).frozenFor);
    QCOMPARE(watch.look(kNow + 10s, posted, out, false).frozenFor, std::optional(ms(10000)));
}

QTEST_GUILESS_MAIN(FreezeWatchTest)
#include "test_freeze_watch.moc"
