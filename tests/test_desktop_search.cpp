#include "support/desktop_search_bus.h"
#include "support/test_installation.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QUrl>
#include <QtTest>

#include <csignal>
#include <memory>

using namespace tarbo::test;
using Tarbo = DesktopSearchBus::Tarbo;

namespace {

const QString kIcon = QStringLiteral("example.tarbo.Tarbo");
// The search leaves after 10 s without a call; a busy machine may take longer.
constexpr int kLeavingMs = 25'000;
constexpr int kTarboMs = 15'000;

QString installedWorkbookUrl(const QString& fileName)
{
    const QString folder = QFileInfo(sampleInstallation()).canonicalFilePath();
    return QUrl::fromLocalFile(folder + QStringLiteral("/Excel/") + fileName).toString(QUrl::FullyEncoded);
}

} // namespace

// The desktop's search of the handbook through GLib's own client, as GNOME
// Shell calls it (KRunner's calls are the same on the bus), on a private
// session bus that starts the build's search from its service file. A
// stand-in for TARBO records what the search asks of it.
class DesktopSearchTest : public QObject {
    Q_OBJECT
private slots:
    void cleanup() { desktop_.reset(); }

    void findsTopicsByEveryTerm_data();
    void findsTopicsByEveryTerm();
    void narrowsEarlierResultsOnly();
    void describesEachResultAsked();
    void runnerMatchesInTheSearchOrder();
    void choosingAResultAsksTarbo_data();
    void choosingAResultAsksTarbo();
    void idsOfNoTopicAskNothing();
    void tarboThatDoesNotAnswerHoldsNothingUp_data();
    void tarboThatDoesNotAnswerHoldsNothingUp();
    void busStartsTheSearchFromItsServiceFile();
    void leavesWhenIdle();
    void secondSearchProcessLeavesTheFirstAlone();

private:
    DesktopSearchBus& start(Tarbo tarbo = Tarbo::Installed)
    {
        desktop_ = std::make_unique<DesktopSearchBus>(tarbo);
        return *desktop_;
    }

    std::unique_ptr<DesktopSearchBus> desktop_;
};

// GNOME Shell passes the words typed as terms; a topic holds every one,
// in its headings or its description, in part, without regard to accents
// or capitals.
void DesktopSearchTest::findsTopicsByEveryTerm_data()
{
    QTest::addColumn<QString>("terms");
    QTest::addColumn<QStringList>("ids");
    QTest::newRow("accents left out") << R"(["flexion", "pura"])" << QStringList{"final314"};
    QTest::newRow("capitals and accents typed") << R"(["FLEXIÓN", "Pura"])" << QStringList{"final314"};
    QTest::newRow("headings first, then descriptions")
        << R"(["flexion", "vigas"])" << QStringList{"final315", "final411", "final321", "final421"};
    QTest::newRow("terms in another order")
        << R"(["vigas", "flexion"])" << QStringList{"final315", "final411", "final321", "final421"};
    QTest::newRow("a word begun") << R"(["estad"])" << QStringList{"final122", "final231", "final233", "final311"};
    QTest::newRow("only in descriptions")
        << R"(["momento", "inercia"])" << QStringList{"final132", "final225", "final226"};
    QTest::newRow("one term found nowhere") << R"(["flexion", "xyz"])" << QStringList{};
    QTest::newRow("no terms") << "@as []" << QStringList{};
    QTest::newRow("blank terms") << R"(["", "  "])" << QStringList{};
}

void DesktopSearchTest::findsTopicsByEveryTerm()
{
    QFETCH(QString, terms);
    QFETCH(QStringList, ids);
    QCOMPARE(start().answer(kShellSearch + "GetInitialResultSet", {terms}), QVariant(ids).toList());
}

// Terms that refine earlier ones find only among the earlier results, in
// the search's order; an id of no topic among them is dropped.
void DesktopSearchTest::narrowsEarlierResultsOnly()
{
    const DesktopSearchBus& desktop = start();
    const QStringList earlier =
        QVariant(desktop.answer(kShellSearch + "GetInitialResultSet", {R"(["flexion"])"})).toStringList();
    QVERIFY(earlier.size() > 4);
    QCOMPARE(desktop.answer(kShellSearch + "GetSubsearchResultSet",
                            {"['" + earlier.join("', '") + "']", R"(["flexion", "vigas"])"}),
             QVariant(QStringList{"final315", "final411", "final321", "final421"}).toList());
    QCOMPARE(desktop.answer(kShellSearch + "GetSubsearchResultSet",
                            {R"(["final421", "nada", "final315"])", R"(["flexion", "vigas"])"}),
             QVariant(QStringList{"final315", "final421"}).toList());
}

// Each result as the overview shows it: the topic's caption as written,
// its chapter below it, TARBO's icon by its name in the icon theme.
void DesktopSearchTest::describesEachResultAsked()
{
    const DesktopSearchBus& desktop = start();
    const QVariantList expected{
        QVariantMap{
            {"id", "final314"}, {"name", "3140-Flexión Pura"}, {"description", "31-Cálculo Estático"}, {"icon", kIcon}},
        QVariantMap{{"id", "final122"},
                    {"name", "1110-Estadística"},
                    {"description", "11-Fundamentos Matemáticos"},
                    {"icon", kIcon}},
    };
    QCOMPARE(desktop.answer(kShellSearch + "GetResultMetas", {R"(["final314", "nada", "capitulo31", "final122"])"}),
             expected);
    QCOMPARE(desktop.answer(kShellSearch + "GetResultMetas", {"@as []"}), QVariantList());
}

// KRunner's matches are the same topics, in the same order: it sorts them
// by relevance, so relevance falls from each match to the next. A match
// has the caption as its text, the chapter below it, and offers no actions
// of its own.
void DesktopSearchTest::runnerMatchesInTheSearchOrder()
{
    const DesktopSearchBus& desktop = start();
    const QVariantList matches = desktop.answer(kRunner + "Match", {"'vigas FLEXION'"});
    QStringList ids;
    double lastRelevance = 1.0;
    for (const QVariant& match : matches) {
        const QVariantList fields = match.toList();
        QCOMPARE(fields.size(), 6);
        ids.append(fields[0].toString());
        QCOMPARE(fields[2].toString(), kIcon);
        const double relevance = fields[4].toDouble();
        QVERIFY2(relevance > 0 && relevance <= lastRelevance,
                 qPrintable(QStringLiteral("%1 after %2").arg(relevance).arg(lastRelevance)));
        lastRelevance = relevance;
    }
    QCOMPARE(ids, (QStringList{"final315", "final411", "final321", "final421"}));
    const QVariantList first = matches.first().toList();
    QCOMPARE(first[1].toString(), QStringLiteral("3150-Flexión de Vigas"));
    QCOMPARE(first[5].toMap(), (QVariantMap{{"subtext", "31-Cálculo Estático"}}));
    QVERIFY(first[4].toDouble() > matches.last().toList()[4].toDouble());

    QCOMPARE(desktop.answer(kRunner + "Match", {"'   '"}), QVariantList());
    QCOMPARE(desktop.answer(kRunner + "Match", {"''"}), QVariantList());
    QCOMPARE(desktop.answer(kRunner + "Actions"), QVariantList());
}

// Choosing a topic opens its installed workbook in TARBO; "search more"
// opens Buscar tema with the terms. TARBO may be running already, or be
// started by the bus for the request. GNOME Shell's time of the choice
// goes on as a startup id; KRunner gives none.
void DesktopSearchTest::choosingAResultAsksTarbo_data()
{
    QTest::addColumn<bool>("tarboRunning");
    QTest::addColumn<QString>("method");
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("tarboMethod");
    QTest::addColumn<QJsonArray>("tarboArguments");
    QTest::addColumn<uint>("time");
    for (const bool running : {true, false}) {
        const char* tarbo = running ? "TARBO running" : "TARBO started for it";
        QTest::addRow("result chosen in GNOME Shell, %s", tarbo)
            << running << kShellSearch + "ActivateResult" << QStringList{"'final111'", R"(["unid"])", "1234"} << "Open"
            << QJsonArray{QJsonArray{installedWorkbookUrl("1000UNID.xls")}} << 1234u;
        QTest::addRow("search more in GNOME Shell, %s", tarbo)
            << running << kShellSearch + "LaunchSearch" << QStringList{R"(["momento", "inercia"])", "99"}
            << "ActivateAction" << QJsonArray{"buscar-tema", QJsonArray{"momento inercia"}} << 99u;
        QTest::addRow("match run in KRunner, %s", tarbo)
            << running << kRunner + "Run" << QStringList{"'final632'", "''"} << "Open"
            << QJsonArray{QJsonArray{installedWorkbookUrl("6310USPL.xls")}} << 0u;
    }
    QTest::addRow("result chosen without a time")
        << true << kShellSearch + "ActivateResult" << QStringList{"'final111'", "@as []", "0"} << "Open"
        << QJsonArray{QJsonArray{installedWorkbookUrl("1000UNID.xls")}} << 0u;
}

void DesktopSearchTest::choosingAResultAsksTarbo()
{
    QFETCH(bool, tarboRunning);
    QFETCH(QString, method);
    QFETCH(QStringList, arguments);
    QFETCH(QString, tarboMethod);
    QFETCH(QJsonArray, tarboArguments);
    QFETCH(uint, time);
    DesktopSearchBus& desktop = start();
    if (tarboRunning)
        QVERIFY(desktop.startTarbo());
    else
        QVERIFY(!desktop.bus().ownerOf(kTarboName));

    const GdbusReply reply = desktop.search(method, arguments);
    QVERIFY2(reply.ok, qPrintable(reply.printed));
    QTRY_COMPARE_WITH_TIMEOUT(desktop.tarboRequests().size(), 1, kTarboMs);
    const QJsonObject request = desktop.tarboRequests().first();
    QCOMPARE(request["method"].toString(), tarboMethod);
    QJsonArray received = request["arguments"].toArray();
    const QJsonObject platformData = received.takeAt(received.size() - 1).toObject();
    QCOMPARE(received, tarboArguments);
    if (time == 0) {
        QCOMPARE(platformData, QJsonObject());
    } else {
        QCOMPARE(platformData.keys(), QStringList{"desktop-startup-id"});
        const QString startupId = platformData["desktop-startup-id"].toString();
        QVERIFY2(startupId.endsWith(QStringLiteral("_TIME%1").arg(time)), qPrintable(startupId));
    }
    if (tarboMethod == "Open")
        QVERIFY(QFile::exists(QUrl(received[0].toArray()[0].toString()).toLocalFile()));
}

// Ids that are no topic's (unknown, a chapter's, a path) open nothing:
// TARBO gets only the request that follows them.
void DesktopSearchTest::idsOfNoTopicAskNothing()
{
    DesktopSearchBus& desktop = start();
    QVERIFY(desktop.startTarbo());
    for (const QStringList& call :
         {QStringList{kShellSearch + "ActivateResult", "'nada'", "@as []", "5"},
          QStringList{kShellSearch + "ActivateResult", "'capitulo31'", "@as []", "5"},
          QStringList{kRunner + "Run", "'../../etc/passwd'", "''"}, QStringList{kRunner + "Run", "''", "''"}}) {
        const GdbusReply reply = desktop.search(call.first(), call.mid(1));
        QVERIFY2(reply.ok, qPrintable(reply.printed));
    }
    QVERIFY(desktop.search(kRunner + "Run", {"'final111'", "''"}).ok);
    QTRY_COMPARE_WITH_TIMEOUT(desktop.tarboRequests().size(), 1, kTarboMs);
    QCOMPARE(desktop.tarboRequests().first()["arguments"].toArray().first(),
             QJsonArray{installedWorkbookUrl("1000UNID.xls")});
}

// A TARBO that never answers (stopped), or none the bus can start: the
// choice returns at once and the search goes on answering, in the same
// process. The stopped TARBO gets the request when it runs again.
void DesktopSearchTest::tarboThatDoesNotAnswerHoldsNothingUp_data()
{
    QTest::addColumn<Tarbo>("tarbo");
    QTest::newRow("TARBO stopped") << Tarbo::Installed;
    QTest::newRow("TARBO not installed") << Tarbo::NotInstalled;
}

void DesktopSearchTest::tarboThatDoesNotAnswerHoldsNothingUp()
{
    QFETCH(Tarbo, tarbo);
    DesktopSearchBus& desktop = start(tarbo);
    if (tarbo == Tarbo::Installed) {
        QVERIFY(desktop.startTarbo());
        ::kill(pid_t(desktop.tarboProcess()), SIGSTOP);
    }
    QVERIFY(desktop.search(kShellSearch + "GetInitialResultSet", {R"(["unidades"])"}).ok);
    const std::optional<qint64> searchProcess = desktop.bus().ownerOf(kSearchName);
    QVERIFY(searchProcess);

    const GdbusReply chosen = desktop.search(kShellSearch + "ActivateResult", {"'final111'", "@as []", "7"});
    QVERIFY2(chosen.ok, qPrintable(chosen.printed));
    QCOMPARE(desktop.answer(kShellSearch + "GetInitialResultSet", {R"(["unidades"])"}), QVariantList{"final111"});
    QCOMPARE(desktop.bus().ownerOf(kSearchName), searchProcess);

    if (tarbo == Tarbo::Installed) {
        ::kill(pid_t(desktop.tarboProcess()), SIGCONT);
        QTRY_COMPARE_WITH_TIMEOUT(desktop.tarboRequests().size(), 1, kTarboMs);
        QCOMPARE(desktop.tarboRequests().first()["method"].toString(), QStringLiteral("Open"));
    } else {
        QVERIFY(!desktop.bus().ownerOf(kTarboName));
    }
}

// Nothing runs until the desktop asks: the bus starts the build's search
// program, as the desktop's bus starts the installed one.
void DesktopSearchTest::busStartsTheSearchFromItsServiceFile()
{
    DesktopSearchBus& desktop = start();
    QVERIFY(!desktop.bus().ownerOf(kSearchName));
    QCOMPARE(desktop.answer(kRunner + "Match", {"'unidades'"}).size(), 1);
    const std::optional<qint64> owner = desktop.bus().ownerOf(kSearchName);
    QVERIFY(owner);
    QCOMPARE(executableOf(*owner),
             QFileInfo(sampleInstallation() + QStringLiteral("/tarbo-search-provider")).canonicalFilePath());
}

// A while after the last call the search gives its name back and ends; the
// next call starts it again.
void DesktopSearchTest::leavesWhenIdle()
{
    DesktopSearchBus& desktop = start();
    QVERIFY(desktop.search(kShellSearch + "GetInitialResultSet", {R"(["unidades"])"}).ok);
    const std::optional<qint64> first = desktop.bus().ownerOf(kSearchName);
    QVERIFY(first);
    QTRY_VERIFY_WITH_TIMEOUT(!desktop.bus().ownerOf(kSearchName) && !isRunning(*first), kLeavingMs);
    QCOMPARE(desktop.answer(kShellSearch + "GetInitialResultSet", {R"(["unidades"])"}), QVariantList{"final111"});
    const std::optional<qint64> second = desktop.bus().ownerOf(kSearchName);
    QVERIFY(second && *second != *first);
}

// A second search process started while one serves says why on stderr
// and ends; the first keeps the name and answers.
void DesktopSearchTest::secondSearchProcessLeavesTheFirstAlone()
{
    DesktopSearchBus& desktop = start();
    QVERIFY(desktop.search(kShellSearch + "GetInitialResultSet", {R"(["unidades"])"}).ok);
    const std::optional<qint64> first = desktop.bus().ownerOf(kSearchName);
    QVERIFY(first);
    QProcess second;
    second.setProcessEnvironment(desktop.bus().clientEnvironment());
    second.start(sampleInstallation() + QStringLiteral("/tarbo-search-provider"));
    QVERIFY(second.waitForFinished(kTarboMs));
    QCOMPARE(second.exitCode(), 1);
    QVERIFY2(second.readAllStandardError().contains(kSearchName.toUtf8()), "the message names the name taken");
    QCOMPARE(desktop.bus().ownerOf(kSearchName), first);
    QCOMPARE(desktop.answer(kShellSearch + "GetInitialResultSet", {R"(["unidades"])"}), QVariantList{"final111"});
}

QTEST_GUILESS_MAIN(DesktopSearchTest)
#include "test_desktop_search.moc"
