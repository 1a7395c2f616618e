/*
 * Checks how readCommandLine turns a list of arguments into a request to run, a text to print or a
 * refusal, against files and links that exist on disk. The cases name those files with
 * placeholders such as {app}, which fill() turns into paths both in the arguments and in the
 * messages expected back. One table holds lines that run the program, the other lines that end in
 * a text; each row builds its own Folders, so no row sees another's files. Two further tests cover
 * the start for a bus call and the usage text, which has to match the README.
 */
#include "requests/command_line.h"

#include "support/workbook_files.h"

#include <QtTest>

using namespace tarbo;
using namespace tarbo::test;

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
struct Folders : WorkbookFiles {
    Folders()
        : WorkbookFiles({"{app}/Excel/1000UNID.xls", "{app}/Excel/0000INDI.xls", "{app}/Excel/ajeno.xls",
                         "{user}/Excel/1100ARIT.xls", "{outside}/1000UNID.xls", "{outside}/secreto"})
    {
        // QFile::link takes the target first and the link's name second. The two links are
        // opposites: this one has a handbook's name and leads out, the next has a strange name and
        // leads in, so only a check that follows links gets both right.
        QFile::link(fill("{outside}/secreto"), fill("{app}/Excel/1200PRAP.xls"));
        QFile::link(fill("{app}/Excel/1000UNID.xls"), fill("{outside}/enlace.xls"));
    }

    // The arguments of a case, after the program's name.
    QStringList arguments(const QStringList& written) const
    {
        QStringList arguments{QStringLiteral("tarbo")};
        for (const QString& argument : written)
            arguments.append(fill(argument));
        return arguments;
    }
    // Only {app} and {user} are handed over as workbook folders. A file in {outside} can therefore
    // be accepted only if it leads back into one of them.
    CommandLine read(const QStringList& written) const
    {
        return readCommandLine(arguments(written), workbookFolders(app.path(), user.path()));
    }
};

} // namespace

// Qt Test runs the private slots in the order declared. A slot whose name ends in _data fills the
// table for the slot of the same name, which then runs once for each row.
class CommandLineTest : public QObject {
    Q_OBJECT
private slots:
    void argumentsAskFor_data();
    void argumentsAskFor();
    void aLineThatStartsNothingPrints_data();
    void aLineThatStartsNothingPrints();
    void theSessionBusStartsTheProgramForItsCall();
    void theReadmeShowsTheUsage();
};

void CommandLineTest::argumentsAskFor_data()
{
    // The column names and types have to match the QFETCH lines of the test, which look them up by
    // name at run time.
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<QString>("what"); // the workbook, or the words

    // A request names its workbook from /Excel/ on, without the folder it was found in. A key, a
    // bare name, a full path, a URL and a link all have to end in this same string.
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
    // 1100ARIT.xls exists only in the user's folder, so this row needs that folder to be accepted
    // besides the installation.
    QTest::newRow("the user's copy") << QStringList{"{user}/Excel/1100ARIT.xls"} << Kind::OpenWorkbook
                                     << QStringLiteral("/Excel/1100ARIT.xls");
    QTest::newRow("a file URL") << QStringList{"file://{app}/Excel/1000UNID.xls"} << Kind::OpenWorkbook << unidades;
    QTest::newRow("a link to the installed workbook")
        << QStringList{"{outside}/enlace.xls"} << Kind::OpenWorkbook << unidades;
    // -platform takes the next argument as its value and -reverse takes none. Were offscreen left
    // over as a word, final111 would no longer stand alone and the line would not open a workbook.
    QTest::newRow("the toolkit's options go by")
        << QStringList{"-platform", "offscreen", "-reverse", "final111"} << Kind::OpenWorkbook << unidades;

    QTest::newRow("words") << QStringList{"viga", "acero"} << Kind::FindTopics << QStringLiteral("viga acero");
    // Keys are matched by exact case, unlike workbook names: 1000unid.XLS above still opens its
    // workbook, while FINAL111 is only searched for.
    QTest::newRow("a key in another letter case is a word")
        << QStringList{"FINAL111"} << Kind::FindTopics << QStringLiteral("FINAL111");
    QTest::newRow("a chapter's key is a word")
        << QStringList{"capitulo11"} << Kind::FindTopics << QStringLiteral("capitulo11");
    // Without the -- before it, the same --norestore is refused as an unknown option in the other
    // table.
    QTest::newRow("after --, an option is a word")
        << QStringList{"--", "--norestore"} << Kind::FindTopics << QStringLiteral("--norestore");
    QTest::newRow("Buscar tema as it was") << QStringList{"--buscar"} << Kind::FindTopics << QString();
    QTest::newRow("Buscar tema takes a key as a word")
        << QStringList{"-b", "final111"} << Kind::FindTopics << QStringLiteral("final111");
    QTest::newRow("Buscar tema takes a file name as a word")
        << QStringList{"--buscar", "1000UNID.xls"} << Kind::FindTopics << QStringLiteral("1000UNID.xls");
    // --ayuda is a request that the running program carries out, whereas --help prints its text
    // and starts nothing.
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
    // Only a search carries words. For the other kinds the workbook is compared, so the rows for
    // the plain start and the help, with an empty value here, also require that no workbook was
    // set.
    QCOMPARE(kind == Kind::FindTopics ? commandLine.request.words : commandLine.request.workbook, what);
}

void CommandLineTest::aLineThatStartsNothingPrints_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<Outcome>("outcome");
    QTest::addColumn<QString>("message"); // the first line, folders as written in the case

    const QString usage = QStringLiteral("Modo de empleo: tarbo [OPCIÓN]... [TEMA]...");
    const QString version = QStringLiteral("tarbo " TARBO_VERSION);
    QTest::newRow("--help") << QStringList{"--help"} << Outcome::Print << usage;
    QTest::newRow("-h") << QStringList{"-h"} << Outcome::Print << usage;
    // final111 alone would open a workbook; --help wins even when it comes after it.
    QTest::newRow("--help before anything else") << QStringList{"final111", "--help"} << Outcome::Print << usage;
    QTest::newRow("--version") << QStringList{"--version"} << Outcome::Print << version;
    QTest::newRow("-v") << QStringList{"-v"} << Outcome::Print << version;

    QTest::newRow("an unknown option") << QStringList{"--norestore"} << Outcome::Refuse
                                       << QStringLiteral("tarbo: opción desconocida «--norestore»");
    QTest::newRow("an unknown short option")
        << QStringList{"-x", "viga"} << Outcome::Refuse << QStringLiteral("tarbo: opción desconocida «-x»");
    // The name is cut at the equals sign: --infilter=x is reported as --infilter. The next row has
    // a known name before the sign and so gets a different message.
    QTest::newRow("an unknown option with a value")
        << QStringList{"--infilter=x"} << Outcome::Refuse << QStringLiteral("tarbo: opción desconocida «--infilter»");
    QTest::newRow("an option of the program's given a value")
        << QStringList{"--buscar=viga"} << Outcome::Refuse
        << QStringLiteral("tarbo: la opción «--buscar» no lleva valor");
    QTest::newRow("a toolkit's option without its value")
        << QStringList{"final111", "-platform"} << Outcome::Refuse
        << QStringLiteral("tarbo: falta el valor de la opción «-platform»");
    // Refusals quote the argument as it was written, not the path it resolves to.
    QTest::newRow("a path out of the installation")
        << QStringList{"../../etc/passwd"} << Outcome::Refuse
        << QStringLiteral("tarbo: «../../etc/passwd» no es un libro del manual TARBO");
    QTest::newRow("a file URL out of the installation")
        << QStringList{"file:///etc/passwd"} << Outcome::Refuse
        << QStringLiteral("tarbo: «file:///etc/passwd» no es un libro del manual TARBO");
    // Here the name is right and the folder wrong; in the next row the folder is right and the
    // name wrong. Neither is enough by itself.
    QTest::newRow("a handbook's name out of place")
        << QStringList{"{outside}/1000UNID.xls"} << Outcome::Refuse
        << QStringLiteral("tarbo: «{outside}/1000UNID.xls» no es un libro del manual TARBO");
    QTest::newRow("a workbook in the folder that is not the handbook's")
        << QStringList{"{app}/Excel/ajeno.xls"} << Outcome::Refuse
        << QStringLiteral("tarbo: «{app}/Excel/ajeno.xls» no es un libro del manual TARBO");
    QTest::newRow("a handbook's name that links out")
        << QStringList{"{app}/Excel/1200PRAP.xls"} << Outcome::Refuse
        << QStringLiteral("tarbo: «{app}/Excel/1200PRAP.xls» no es un libro del manual TARBO");
    QTest::newRow("a handbook's workbook that is not there")
        << QStringList{"{app}/Excel/1110ESTA.xls"} << Outcome::Refuse
        << QStringLiteral("tarbo: «{app}/Excel/1110ESTA.xls» no es un libro del manual TARBO");
    QTest::newRow("the folder itself") << QStringList{"{app}/Excel"} << Outcome::Refuse
                                       << QStringLiteral("tarbo: «{app}/Excel» no es un libro del manual TARBO");
    // A bare name ending in .xls is taken for a workbook and refused, not searched for as a word
    // like viga.
    QTest::newRow("a workbook name of no topic")
        << QStringList{"informe.xls"} << Outcome::Refuse
        << QStringLiteral("tarbo: «informe.xls» no es un libro del manual TARBO");
    QTest::newRow("a workbook and more") << QStringList{"1000UNID.xls", "viga"} << Outcome::Refuse
                                         << QStringLiteral(
                                                "tarbo: un libro va solo, sin más argumentos: «1000UNID.xls»");
    // The message names the workbook file, although the key final121 comes first on the line.
    QTest::newRow("two workbooks") << QStringList{"final121", "1000UNID.xls"} << Outcome::Refuse
                                   << QStringLiteral("tarbo: un libro va solo, sin más argumentos: «1000UNID.xls»");
    QTest::newRow("the help with a topic")
        << QStringList{"--ayuda", "final111"} << Outcome::Refuse << QStringLiteral("tarbo: «--ayuda» no lleva TEMA");
    // The message gives the long names even though the short ones were typed.
    QTest::newRow("the help and Buscar tema")
        << QStringList{"-b", "-a"} << Outcome::Refuse << QStringLiteral("tarbo: «--buscar» y «--ayuda» no van juntas");
    QTest::newRow("the bus's start with more") << QStringList{"--servicio-dbus", "final111"} << Outcome::Refuse
                                               << QStringLiteral("tarbo: «--servicio-dbus» va sola");
}

// A text asked for goes to the standard output with exit status 0; a line
// refused says why on the standard error, with exit status 2. Nothing runs.
void CommandLineTest::aLineThatStartsNothingPrints()
{
    QFETCH(QStringList, arguments);
    QFETCH(Outcome, outcome);
    QFETCH(QString, message);
    const Folders folders;

    const CommandLine commandLine = folders.read(arguments);

    QCOMPARE(commandLine.outcome, outcome);
    QCOMPARE(commandLine.exitStatus(), outcome == Outcome::Refuse ? 2 : 0);
    const QStringList lines = commandLine.text.split(QLatin1Char('\n'));
    QCOMPARE(lines.first(), folders.fill(message));
    QVERIFY(commandLine.text.endsWith(QLatin1Char('\n')));
    // The text splits at its line ends into the message, this hint and an empty string after the
    // last one, so a refusal is exactly two lines.
    if (outcome == Outcome::Refuse)
        QCOMPARE(lines.mid(1), (QStringList{QStringLiteral("Pruebe «tarbo --help» para ver el uso."), QString()}));
}

void CommandLineTest::theSessionBusStartsTheProgramForItsCall()
{
    // The temporary Folders lives until the end of this statement, long enough for the reading to
    // finish.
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
    // The line end in front ties the match to the start of a line, so the same words inside a
    // sentence or a deeper heading are not taken for the section.
    const qsizetype section = text.indexOf(QStringLiteral("\n## From the desktop\n"));
    QVERIFY(section >= 0);

    QStringList block = commandLineUsage().split(QLatin1Char('\n'));
    block.removeLast(); // after the last line's end
    // Blank lines stay empty instead of becoming four spaces. A usage of "a", a blank line and "b"
    // is looked for as "    a", an empty line and "    b".
    for (QString& line : block)
        line = line.isEmpty() ? QString() : QStringLiteral("    ") + line;
    const QString indented = block.join(QLatin1Char('\n'));
    // The search begins at the heading, so a usage shown earlier in the README does not count.
    // When nothing is found indexOf gives -1, which fails the comparison too.
    QVERIFY2(text.indexOf(indented, section) > section, "README's usage differs from tarbo --help");
}

// This main creates no application object, so readCommandLine has to work from the list of
// arguments alone.
QTEST_APPLESS_MAIN(CommandLineTest)
#include "test_command_line.moc"
