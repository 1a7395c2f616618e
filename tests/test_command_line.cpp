#include "requests/command_line.h"

#include <QtTest>

using namespace tarbo;

namespace {

using Kind = Request::Kind;
using Outcome = CommandLine::Outcome;

// An installation and a user's data folder with a few workbooks, and files
// around them that an argument might try to reach the office with:
//   {app}/Excel/    1000UNID.xls, 0000INDI.xls, ajeno.xls (no workbook of
//                   the handbook), 1200PRAP.xls (a link to {outside}/secreto)
//   {user}/Excel/   1100ARIT.xls, the user's copy
//   {outside}/      1000UNID.xls (of the handbook's name, out of place),
//                   secreto, enlace.xls (a link to the installed 1000UNID.xls)
struct Folders {
    Folders()
    {
        for (const QString& file :
             {app.path() + QStringLiteral("/Excel/1000UNID.xls"), app.path() + QStringLiteral("/Excel/0000INDI.xls"),
              app.path() + QStringLiteral("/Excel/ajeno.xls"), user.path() + QStringLiteral("/Excel/1100ARIT.xls"),
              outside.path() + QStringLiteral("/1000UNID.xls"), outside.path() + QStringLiteral("/secreto")}) {
            QDir().mkpath(QFileInfo(file).path());
            QFile(file).open(QIODevice::WriteOnly);
        }
        QFile::link(outside.path() + QStringLiteral("/secreto"), app.path() + QStringLiteral("/Excel/1200PRAP.xls"));
        QFile::link(app.path() + QStringLiteral("/Excel/1000UNID.xls"), outside.path() + QStringLiteral("/enlace.xls"));
    }

    // The arguments of a case, with its folders in place of {app}, {user}
    // and {outside}, after the program's name.
    QStringList arguments(const QStringList& written) const
    {
        QStringList arguments{QStringLiteral("tarbo")};
        for (QString argument : written) {
            argument.replace(QStringLiteral("{app}"), app.path());
            argument.replace(QStringLiteral("{user}"), user.path());
            argument.replace(QStringLiteral("{outside}"), outside.path());
            arguments.append(argument);
        }
        return arguments;
    }
    CommandLine read(const QStringList& written) const
    {
        return readCommandLine(arguments(written), workbookFolders(app.path(), user.path()));
    }

    QTemporaryDir app;
    QTemporaryDir user;
    QTemporaryDir outside;
};

} // namespace

class CommandLineTest : public QObject {
    Q_OBJECT
private slots:
    void argumentsAskFor_data();
    void argumentsAskFor();
    void refusedArgumentsSayWhy_data();
    void refusedArgumentsSayWhy();
    void helpAndVersionOnlyPrint_data();
    void helpAndVersionOnlyPrint();
    void theSessionBusStartsTheProgramForItsCall();
    void theReadmeShowsTheUsage();
};

void CommandLineTest::argumentsAskFor_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<QString>("what"); // the workbook, or the words

    const QString unidades = QStringLiteral("/Excel/1000UNID.xls");
    QTest::newRow("nothing: the plain start") << QStringList{} << Kind::Start << QString();
    QTest::newRow("a topic's key") << QStringList{"final111"} << Kind::OpenWorkbook << unidades;
    QTest::newRow("its workbook's name") << QStringList{"1000UNID.xls"} << Kind::OpenWorkbook << unidades;
    QTest::newRow("in any letter case") << QStringList{"1000unid.XLS"} << Kind::OpenWorkbook << unidades;
    QTest::newRow("the index of versions")
        << QStringList{"0000indi.xls"} << Kind::OpenWorkbook << QStringLiteral("/Excel/0000INDI.xls");
    QTest::newRow("the installed workbook's path")
        << QStringList{"{app}/Excel/1000UNID.xls"} << Kind::OpenWorkbook << unidades;
    QTest::newRow("a path that goes round")
        << QStringList{"{app}/Excel/../Excel/./1000UNID.xls"} << Kind::OpenWorkbook << unidades;
    QTest::newRow("the user's copy") << QStringList{"{user}/Excel/1100ARIT.xls"} << Kind::OpenWorkbook
                                     << QStringLiteral("/Excel/1100ARIT.xls");
    QTest::newRow("a file URL") << QStringList{"file://{app}/Excel/1000UNID.xls"} << Kind::OpenWorkbook << unidades;
    QTest::newRow("a link to the installed workbook")
        << QStringList{"{outside}/enlace.xls"} << Kind::OpenWorkbook << unidades;
    QTest::newRow("the toolkit's options go by")
        << QStringList{"-platform", "offscreen", "-reverse", "final111"} << Kind::OpenWorkbook << unidades;

    QTest::newRow("words") << QStringList{"viga", "acero"} << Kind::FindTopics << QStringLiteral("viga acero");
    QTest::newRow("a key in another letter case is a word")
        << QStringList{"FINAL111"} << Kind::FindTopics << QStringLiteral("FINAL111");
    QTest::newRow("a chapter's key is a word")
        << QStringList{"capitulo11"} << Kind::FindTopics << QStringLiteral("capitulo11");
    QTest::newRow("after --, an option is a word")
        << QStringList{"--", "--norestore"} << Kind::FindTopics << QStringLiteral("--norestore");
    QTest::newRow("Buscar tema as it was") << QStringList{"--buscar"} << Kind::FindTopics << QString();
    QTest::newRow("Buscar tema takes a key as a word")
        << QStringList{"-b", "final111"} << Kind::FindTopics << QStringLiteral("final111");
    QTest::newRow("Buscar tema takes a file name as a word")
        << QStringList{"--buscar", "1000UNID.xls"} << Kind::FindTopics << QStringLiteral("1000UNID.xls");
    QTest::newRow("the help") << QStringList{"--ayuda"} << Kind::ShowHelp << QString();
    QTest::newRow("the help, short") << QStringList{"-a"} << Kind::ShowHelp << QString();
}

void CommandLineTest::argumentsAskFor()
{
    QFETCH(QStringList, arguments);
    QFETCH(Kind, kind);
    QFETCH(QString, what);
    const Folders folders;

    const CommandLine commandLine = folders.read(arguments);

    QCOMPARE(commandLine.outcome, Outcome::Run);
    QCOMPARE(commandLine.exitStatus(), 0);
    QVERIFY(!commandLine.forBusCall);
    QCOMPARE(commandLine.request.kind, kind);
    QCOMPARE(kind == Kind::FindTopics ? commandLine.request.words : commandLine.request.workbook, what);
}

void CommandLineTest::refusedArgumentsSayWhy_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("message"); // the first line, folders as written in the case

    QTest::newRow("an unknown option") << QStringList{"--norestore"}
                                       << QStringLiteral("tarbo: opción desconocida «--norestore»");
    QTest::newRow("an unknown short option")
        << QStringList{"-x", "viga"} << QStringLiteral("tarbo: opción desconocida «-x»");
    QTest::newRow("an unknown option with a value")
        << QStringList{"--infilter=x"} << QStringLiteral("tarbo: opción desconocida «--infilter»");
    QTest::newRow("an option of the program's given a value")
        << QStringList{"--buscar=viga"} << QStringLiteral("tarbo: la opción «--buscar» no lleva valor");
    QTest::newRow("a toolkit's option without its value")
        << QStringList{"final111", "-platform"} << QStringLiteral("tarbo: falta el valor de la opción «-platform»");
    QTest::newRow("a path out of the installation")
        << QStringList{"../../etc/passwd"}
        << QStringLiteral("tarbo: «../../etc/passwd» no es un libro del manual TARBO");
    QTest::newRow("a file URL out of the installation")
        << QStringList{"file:///etc/passwd"}
        << QStringLiteral("tarbo: «file:///etc/passwd» no es un libro del manual TARBO");
    QTest::newRow("a handbook's name out of place")
        << QStringList{"{outside}/1000UNID.xls"}
        << QStringLiteral("tarbo: «{outside}/1000UNID.xls» no es un libro del manual TARBO");
    QTest::newRow("a workbook in the folder that is not the handbook's")
        << QStringList{"{app}/Excel/ajeno.xls"}
        << QStringLiteral("tarbo: «{app}/Excel/ajeno.xls» no es un libro del manual TARBO");
    QTest::newRow("a handbook's name that links out")
        << QStringList{"{app}/Excel/1200PRAP.xls"}
        << QStringLiteral("tarbo: «{app}/Excel/1200PRAP.xls» no es un libro del manual TARBO");
    QTest::newRow("a handbook's workbook that is not there")
        << QStringList{"{app}/Excel/1110ESTA.xls"}
        << QStringLiteral("tarbo: «{app}/Excel/1110ESTA.xls» no es un libro del manual TARBO");
    QTest::newRow("the folder itself") << QStringList{"{app}/Excel"}
                                       << QStringLiteral("tarbo: «{app}/Excel» no es un libro del manual TARBO");
    QTest::newRow("a workbook name of no topic")
        << QStringList{"informe.xls"} << QStringLiteral("tarbo: «informe.xls» no es un libro del manual TARBO");
    QTest::newRow("a workbook and more") << QStringList{
        "1000UNID.xls", "viga"} << QStringLiteral("tarbo: un libro va solo, sin más argumentos: «1000UNID.xls»");
    QTest::newRow("two workbooks") << QStringList{"final121", "1000UNID.xls"}
                                   << QStringLiteral("tarbo: un libro va solo, sin más argumentos: «1000UNID.xls»");
    QTest::newRow("the help with a topic")
        << QStringList{"--ayuda", "final111"} << QStringLiteral("tarbo: «--ayuda» no lleva TEMA");
    QTest::newRow("the help and Buscar tema")
        << QStringList{"-b", "-a"} << QStringLiteral("tarbo: «--buscar» y «--ayuda» no van juntas");
    QTest::newRow("the bus's start with more")
        << QStringList{"--servicio-dbus", "final111"} << QStringLiteral("tarbo: «--servicio-dbus» va sola");
}

// Refused: exit status 2, a message on the standard error, nothing to run.
void CommandLineTest::refusedArgumentsSayWhy()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, message);
    const Folders folders;

    const CommandLine commandLine = folders.read(arguments);

    QCOMPARE(commandLine.outcome, Outcome::Refuse);
    QCOMPARE(commandLine.exitStatus(), 2);
    const QStringList lines = commandLine.text.split(QLatin1Char('\n'));
    QCOMPARE(lines.value(0), folders.arguments({message}).value(1));
    QCOMPARE(lines.mid(1), (QStringList{QStringLiteral("Pruebe «tarbo --help» para ver el uso."), QString()}));
}

void CommandLineTest::helpAndVersionOnlyPrint_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("firstLine");

    const QString usage = QStringLiteral("Uso: tarbo [OPCIÓN]... [TEMA]...");
    const QString version = QStringLiteral("tarbo " TARBO_VERSION);
    QTest::newRow("--help") << QStringList{"--help"} << usage;
    QTest::newRow("-h") << QStringList{"-h"} << usage;
    QTest::newRow("--help before anything else") << QStringList{"final111", "--help"} << usage;
    QTest::newRow("--version") << QStringList{"--version"} << version;
    QTest::newRow("-v") << QStringList{"-v"} << version;
}

void CommandLineTest::helpAndVersionOnlyPrint()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, firstLine);
    const Folders folders;

    const CommandLine commandLine = folders.read(arguments);

    QCOMPARE(commandLine.outcome, Outcome::Print);
    QCOMPARE(commandLine.exitStatus(), 0);
    QCOMPARE(commandLine.text.section(QLatin1Char('\n'), 0, 0), firstLine);
    QVERIFY(commandLine.text.endsWith(QLatin1Char('\n')));
}

void CommandLineTest::theSessionBusStartsTheProgramForItsCall()
{
    const CommandLine commandLine = Folders().read({QStringLiteral("--servicio-dbus")});
    QCOMPARE(commandLine.outcome, Outcome::Run);
    QVERIFY(commandLine.forBusCall);
    QCOMPARE(commandLine.request, Request{});
}

// The README's section on the desktop shows the usage line for line, as an
// indented block.
void CommandLineTest::theReadmeShowsTheUsage()
{
    QFile readme(QStringLiteral(TARBO_SOURCE_DIR "/README.md"));
    QVERIFY(readme.open(QIODevice::ReadOnly | QIODevice::Text));
    const QString text = QString::fromUtf8(readme.readAll());
    const qsizetype section = text.indexOf(QStringLiteral("\n## From the desktop\n"));
    QVERIFY(section >= 0);

    QStringList block = commandLineUsage().split(QLatin1Char('\n'));
    block.removeLast(); // after the last line's end
    for (QString& line : block)
        line = line.isEmpty() ? QString() : QStringLiteral("    ") + line;
    const QString indented = block.join(QLatin1Char('\n'));
    QVERIFY2(text.indexOf(indented, section) > section, "README's usage differs from tarbo --help");
}

QTEST_APPLESS_MAIN(CommandLineTest)
#include "test_command_line.moc"
