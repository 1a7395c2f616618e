/*
 * Turns the argument list into one outcome: a request to run, a text to print or a refusal with
 * its message. readCommandLine() parses against the program's and the toolkit's options, then
 * checks in a fixed order: parse errors, usage and version, the start by the bus, the help, the
 * search, and last the bare words, which requestOfTopic() sorts into key, workbook or search
 * words. The order decides which meaning wins when several could apply. The same option table
 * feeds the parser and the usage, so the two agree.
 */
#include "requests/command_line.h"

#include "handbook/catalogue.h"
#include "handbook/maker.h"

#include <QCommandLineParser>
#include <QRegularExpression>
#include <QUrl>

#include <algorithm>

namespace tarbo {

namespace {

// The long name must be set, since it is used unchecked; the other two may be null and are tested
// before use.
struct OptionRow {
    const char* shortName; // none for some
    const char* longName;
    const char* description; // none for an option the usage leaves out
};

// The program's own options, in the usage's order.
constexpr OptionRow kOptions[] = {
    {"b", "buscar", "abre Buscar tema con las palabras de TEMA, sean las que sean"},
    {"a", "ayuda", "muestra la ayuda de TARBO"},
    {"h", "help", "muestra este uso y termina"},
    {"v", "version", "muestra la versión y termina"},
    // The session bus's service file starts the program so.
    {nullptr, "servicio-dbus", nullptr},
};

// The toolkit's own options, read from the same command line by the
// application object: the program lets them through, with their values.
struct ToolkitOption {
    const char* name;
    // Tells the parser to take the next argument as the value: in "-platform xcb" the word xcb
    // does not end up in TEMA. refusingParse() also uses it to tell whether "=" was allowed.
    bool takesValue;
};
constexpr ToolkitOption kToolkitOptions[] = {
    {"platform", true},        {"platformpluginpath", true}, {"platformtheme", true}, {"plugin", true},
    {"qwindowgeometry", true}, {"qwindowicon", true},        {"qwindowtitle", true},  {"session", true},
    {"display", true},         {"geometry", true},           {"style", true},         {"stylesheet", true},
    {"reverse", false},        {"widgetcount", false},       {"nograb", false},       {"dograb", false},
    {"sync", false},
};

// The option list replaces %1, the one place marker. Other text added here must not hold a percent
// sign followed by a digit, or arg() may take it for a marker.
const QString kUsage = QStringLiteral("Modo de empleo: tarbo [OPCIÓN]... [TEMA]...\n"
                                      "Muestra el Manual de Diseño y Cálculo Estructural TARBO y abre los libros\n"
                                      "de sus temas en LibreOffice Calc.\n"
                                      "\n"
                                      "Sin TEMA, TARBO empieza como desde el menú del escritorio. Con TEMA va\n"
                                      "directo a lo pedido, sin presentación, con la ventana principal detrás:\n"
                                      "  final111, 1000UNID.xls, ~/.local/share/tarbo/Excel/1000UNID.xls\n"
                                      "          la clave de un tema, el nombre de su libro (en mayúsculas o\n"
                                      "          minúsculas) o la ruta del libro, el de la instalación o su\n"
                                      "          copia: abre el libro, como la orden del tema en el menú\n"
                                      "  viga acero\n"
                                      "          otras palabras: abre Buscar tema con ellas\n"
                                      "\n"
                                      "Opciones:\n"
                                      "%1"
                                      "\n"
                                      "Si TARBO ya está abierto, lo pedido se muestra en su ventana.\n"
                                      "Estado de salida: 0 si todo va bien; 2 si la orden no vale (una opción\n"
                                      "desconocida, un archivo que no es un libro del manual), y no se abre nada.\n");

const QString kTryHelp = QStringLiteral("Pruebe «tarbo --help» para ver el uso.");

// Gives "-b, --buscar" for a row with both names and "--servicio-dbus" for one without a short
// name.
QString optionLabel(const OptionRow& row)
{
    const QString longName = QStringLiteral("--") + QLatin1String(row.longName);
    return row.shortName ? QStringLiteral("-%1, %2").arg(QLatin1String(row.shortName), longName) : longName;
}

// Both names of a row go into one option, so isSet("buscar") also answers for -b.
QList<QCommandLineOption> parserOptions()
{
    QList<QCommandLineOption> options;
    for (const OptionRow& row : kOptions) {
        QStringList names{QLatin1String(row.longName)};
        if (row.shortName)
            names.prepend(QLatin1String(row.shortName));
        options.append(QCommandLineOption(names));
    }
    for (const ToolkitOption& toolkit : kToolkitOptions) {
        QCommandLineOption option(QLatin1String(toolkit.name));
        // QCommandLineOption expects a value once it has a value name; the word itself is not
        // shown, as the usage is built from kOptions.
        if (toolkit.takesValue)
            option.setValueName(QStringLiteral("valor"));
        options.append(option);
    }
    return options;
}

CommandLine printing(const QString& text)
{
    return {.outcome = CommandLine::Outcome::Print, .text = text};
}

CommandLine refusing(const QString& reason)
{
    // Both texts go in through a single arg() call, so a "%2" that the user typed and the reason
    // repeats stays as it is.
    return {.outcome = CommandLine::Outcome::Refuse, .text = QStringLiteral("tarbo: %1\n%2\n").arg(reason, kTryHelp)};
}

CommandLine running(const Request& request)
{
    return {.outcome = CommandLine::Outcome::Run, .request = request};
}

// An option's name as the parser gives it, without dashes or value.
QString bareName(const QString& argument)
{
    QString name = argument.section(QLatin1Char('='), 0, 0);
    // Takes off one dash or two alike: "-style=x" and "--style=x" both give "style", the form in
    // which the parser reports names.
    while (name.startsWith(QLatin1Char('-')))
        name.remove(0, 1);
    return name;
}

bool takesValue(const QString& name)
{
    return std::any_of(std::begin(kToolkitOptions), std::end(kToolkitOptions), [&](const ToolkitOption& option) {
        return option.takesValue && name == QLatin1String(option.name);
    });
}

// Why the parser refused the line, in the user's words: an unknown option,
// one of the program's given a value, or one of the toolkit's left without
// its value (which can only be the last argument).
CommandLine refusingParse(const QCommandLineParser& parser, const QStringList& arguments)
{
    const QStringList options = arguments.mid(1).filter(QRegularExpression(QStringLiteral("^-")));
    const QStringList unknown = parser.unknownOptionNames();
    // An unknown option is blamed before a stray value. "--foo=1" is reported as unknown, shown as
    // "--foo"; "--ayuda=1" is known but takes no value, so the second test catches it. A final
    // "-platform" passes both tests and is named after the loop.
    for (const QString& option : options) {
        const QString name = bareName(option);
        if (!unknown.isEmpty() && name == unknown.first())
            return refusing(QStringLiteral("opción desconocida «%1»").arg(option.section(QLatin1Char('='), 0, 0)));
        if (unknown.isEmpty() && option.contains(QLatin1Char('=')) && !takesValue(name))
            return refusing(
                QStringLiteral("la opción «%1» no lleva valor").arg(option.section(QLatin1Char('='), 0, 0)));
    }
    return refusing(QStringLiteral("falta el valor de la opción «%1»").arg(arguments.last()));
}

// A slash anywhere is enough, so "acero/viga" is treated as a file and refused if it is no
// workbook; after --buscar the same text is searched for as words.
bool looksLikeFile(const QString& argument)
{
    return argument.contains(QLatin1Char('/')) || argument.endsWith(QLatin1String(".xls"), Qt::CaseInsensitive);
}

// The workbook that one argument names by its file name, its path or its
// file URL.
std::optional<QString> workbookNamedBy(const QString& argument, const WorkbookFolders& folders)
{
    const QUrl url(argument);
    if (url.isLocalFile())
        return handbookWorkbookAt(url.toLocalFile(), folders);
    // A bare name is matched against the handbook's names without looking at the disk, so it works
    // from whatever folder the user is in. With a slash, the file has to exist in one of the two
    // folders.
    if (!argument.contains(QLatin1Char('/')))
        return handbookWorkbookNamed(argument);
    return handbookWorkbookAt(argument, folders);
}

// TEMA: one topic's key or workbook, or words.
CommandLine requestOfTopic(const QStringList& topic, const WorkbookFolders& folders)
{
    if (topic.isEmpty())
        return running({});
    // A key counts only when it stands alone: "final111" opens its workbook, while "final111 viga"
    // is a search for both words. A single word that is no key goes on to the tests below.
    if (topic.size() == 1) {
        if (const std::optional<QString> workbook = workbookOfKey(topic.first()))
            return running({.kind = Request::Kind::OpenWorkbook, .workbook = *workbook});
    }
    const auto file = std::find_if(topic.begin(), topic.end(), looksLikeFile);
    if (file == topic.end())
        return running({.kind = Request::Kind::FindTopics, .words = topic.join(QLatin1Char(' '))});
    // Words beside a file are refused rather than searched for: "viga 1000UNID.xls" ends here,
    // with the file named in the message.
    if (topic.size() > 1)
        return refusing(QStringLiteral("un libro va solo, sin más argumentos: «%1»").arg(*file));
    if (const std::optional<QString> workbook = workbookNamedBy(*file, folders))
        return running({.kind = Request::Kind::OpenWorkbook, .workbook = *workbook});
    return refusing(QStringLiteral("«%1» no es un libro del manual TARBO").arg(*file));
}

} // namespace

CommandLine readCommandLine(const QStringList& arguments, const WorkbookFolders& folders)
{
    QCommandLineParser parser;
    // Single-dash words are the toolkit's long options ("-platform xcb").
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    parser.addOptions(parserOptions());
    // parse() reports failure and leaves the rest to this code, whereas process() would print the
    // toolkit's own message and end the program.
    if (!parser.parse(arguments))
        return refusingParse(parser, arguments);
    // Comes after the parse check and before the others: "--help --foo" is refused, but "--help
    // --ayuda" prints the usage.
    if (parser.isSet(QStringLiteral("help")))
        return printing(commandLineUsage());
    if (parser.isSet(QStringLiteral("version")))
        return printing(QStringLiteral("tarbo %1\n%2\n").arg(QStringLiteral(TARBO_VERSION), maker::kCopyright));

    const QStringList topic = parser.positionalArguments();
    const bool find = parser.isSet(QStringLiteral("buscar"));
    const bool help = parser.isSet(QStringLiteral("ayuda"));
    if (parser.isSet(QStringLiteral("servicio-dbus"))) {
        // Toolkit options are not counted here, so "--servicio-dbus -platform xcb" is accepted.
        if (find || help || !topic.isEmpty())
            return refusing(QStringLiteral("«--servicio-dbus» va sola"));
        CommandLine forCall = running({});
        forCall.forBusCall = true;
        return forCall;
    }
    if (find && help)
        return refusing(QStringLiteral("«--buscar» y «--ayuda» no van juntas"));
    if (help) {
        if (!topic.isEmpty())
            return refusing(QStringLiteral("«--ayuda» no lleva TEMA"));
        return running({.kind = Request::Kind::ShowHelp});
    }
    // To the parser --buscar is a plain switch and its words are positional, so "viga -b acero"
    // asks the same as "-b viga acero". With no words the request leaves the search field as it
    // was. A key or a workbook's name is also taken as words, since requestOfTopic() is not
    // reached.
    if (find)
        return running({.kind = Request::Kind::FindTopics, .words = topic.join(QLatin1Char(' '))});
    return requestOfTopic(topic, folders);
}

QString commandLineUsage()
{
    // Measured over the listed rows alone: "-v, --version" gives 13, and the longer
    // "--servicio-dbus" does not widen the column. With two spaces on each side, the descriptions
    // start after 17 characters.
    qsizetype width = 0;
    for (const OptionRow& row : kOptions) {
        if (row.description)
            width = std::max(width, optionLabel(row).size());
    }
    QString options;
    for (const OptionRow& row : kOptions) {
        if (row.description) {
            // The descriptions hold accented letters and are read as UTF-8; the option names are
            // plain ASCII, for which Latin-1 is enough.
            options += QStringLiteral("  %1  %2\n")
                           .arg(optionLabel(row).leftJustified(width), QString::fromUtf8(row.description));
        }
    }
    return kUsage.arg(options);
}

} // namespace tarbo
