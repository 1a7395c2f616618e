#include "app/accessible_texts.h"
#include "app/texts.h"
#include "handbook/descriptions.h"
#include "handbook/topic_search.h"
#include "spreadsheet/spreadsheet_backend.h"

#include "screen_reader_session.h"
#include "support/case_failure.h"

#include <QtTest>

using namespace tarbo;
using namespace tarbo::test;

namespace {

const QString kHelpTitle = QStringLiteral("Ayuda de TARBO - Manual de Diseño y Cálculo Estructural");
const QStringList kEditions{QStringLiteral("TarboIngenieria.exe"), QStringLiteral("TarboNaval.exe")};
// Down, Down, Right, Down, Right, Down from the tree's first theme: 3100-Esfuerzos Combinados.
const QStringList kToEsfuerzosCombinados{"Down", "Down", "Right", "Down", "Right", "Down"};

// The first line of a text, as a reader says it.
QString firstLine(const QString& text)
{
    return text.section(QLatin1Char('\n'), 0, 0).trimmed();
}

QString topicText(const char* key)
{
    return descriptionForDisplay(*topicDescription(QString::fromLatin1(key)));
}

} // namespace

// The real program heard through Orca, as a blind user hears it: every window, the topic's description
// read as text, the menus with their shortcuts, and the accessible tree read whole while the windows
// change, without a crash and without a nameless object.
class ScreenReaderTest : public QObject {
    Q_OBJECT
private slots:
    void splashMessageAndMenusAreHeard();
    void descriptionIsReadAsText();
    void messageBoxesAndFarewellAreHeard();
    void findWindowEditionsAndAboutAreHeard();
    void helpWindowIsHeard();
    void everyWindowIsWalkedWhileItChanges();

private:
    // From the splash, through the message about corporate editions when none is installed, to the main
    // window with the keyboard.
    static bool reachMainWindow(ScreenReaderSession& s, bool editionMessage);
    // The walk of every window as it is now reaches the program and finds every shown object named; or
    // the case fails, saying where and what.
    [[nodiscard]] static bool everyObjectNamed(ScreenReaderSession& s, const char* where,
                                               const char* file = __builtin_FILE(), int line = __builtin_LINE());
};

bool ScreenReaderTest::reachMainWindow(ScreenReaderSession& s, bool editionMessage)
{
    if (!s.heard(0, {"Presentación de TARBO dialog", "Manual de Diseño y Cálculo Estructural", "Aceptar push button"}))
        return false;
    qsizetype from = s.mark();
    s.type({"Return"});
    if (editionMessage) {
        if (!s.heard(from, {"alert", texts::kNoCorporateEditionInstalled, "Aceptar push button"}))
            return false;
        from = s.mark();
        s.type({"Return"});
    }
    // As a window manager would, the main window takes the keyboard once the splash has gone.
    return s.focusWindow(texts::kMainWindowTitle) && s.heard(from, {texts::kMainWindowTitle + " frame"});
}

bool ScreenReaderTest::everyObjectNamed(ScreenReaderSession& s, const char* where, const char* file, int line)
{
    const QStringList walked = s.walk();
    const bool reached = !walked.filter(QRegularExpression(QStringLiteral("^walked: [1-9]"))).isEmpty();
    const QStringList nameless = walked.filter(QRegularExpression(QStringLiteral("^nameless: ")));
    if (reached && nameless.isEmpty())
        return true;
    failCase(QStringLiteral("%1: %2").arg(QLatin1String(where), (reached ? nameless : walked).join(QLatin1Char('\n'))),
             file, line);
    return false;
}

// The splash reads its texts and Aceptar, a message box its text as it appears, the main window its
// title; a menu command is read with its shortcut, and the popup menu opens from the keyboard.
void ScreenReaderTest::splashMessageAndMenusAreHeard()
{
    ScreenReaderSession s;
    if (!s.start())
        return;
    QVERIFY(
        s.heard(0, {"Presentación de TARBO dialog", "Este programa está optimizado para una resolución de 800x600."}));
    QVERIFY(reachMainWindow(s, true));

    qsizetype from = s.mark();
    s.type({"alt+i"});
    QVERIFY(s.heard(from, {"Edición Básica"}));
    from = s.mark();
    s.type({"Up"}); // round to the menu's last command
    QVERIFY(s.heard(from, {"Buscar tema... Control+F"}));
    from = s.mark();
    s.type({"Escape", "Escape", "shift+F10"});
    QVERIFY(s.heard(from, {"Calculadora"}));
}

// Tab reaches the description: its name, then the topic's first line; the arrows read it line by line
// and say-all reads it to its end. With no topic chosen it says how to choose one.
void ScreenReaderTest::descriptionIsReadAsText()
{
    ScreenReaderSession s;
    if (!s.start())
        return;
    QVERIFY(reachMainWindow(s, true));

    qsizetype from = s.mark();
    s.type({"alt+i", "b"});
    QVERIFY(s.heard(from, {"Índice del manual tree"}));
    from = s.mark();
    s.type({"Tab"});
    QVERIFY(s.heard(from, {"Descripción del tema", accessible::kNoTopicChosen}));

    from = s.mark();
    s.type(QStringList{"shift+Tab"} + kToEsfuerzosCombinados);
    QVERIFY(s.heard(from, {"3100-Esfuerzos Combinados"}));
    const QStringList lines = topicText("final311").split(QLatin1Char('\n'));
    from = s.mark();
    s.type({"Tab"});
    QVERIFY(s.heard(from, {"Descripción del tema", firstLine(lines.at(0))}));
    from = s.mark();
    s.type({"Down", "Down"});
    QVERIFY(s.heard(from, {lines.at(2).left(40)}));
    from = s.mark();
    s.type({"KP_Add"});
    QVERIFY(s.heard(from, {lines.last().trimmed().mid(2)}));
}

// Abrir without Calc tells so in a message box, heard as it appears; Salir asks first, and the farewell
// window is heard before the program ends.
void ScreenReaderTest::messageBoxesAndFarewellAreHeard()
{
    ScreenReaderSession s;
    if (!s.start())
        return;
    QVERIFY(reachMainWindow(s, true));

    qsizetype from = s.mark();
    s.type(QStringList{"alt+i", "b"} + kToEsfuerzosCombinados + QStringList{"Tab", "Tab"});
    QVERIFY(s.heard(from, {"Abrir push button"}));
    from = s.mark();
    s.type({"Return"});
    QVERIFY(s.heard(from, {"alert", firstLine(spreadsheetNotInstalled())}));

    from = s.mark();
    s.type({"Return"});
    QVERIFY(s.focusWindow(texts::kMainWindowTitle));
    s.type({"alt+a", "s"});
    QVERIFY(s.heard(from, {texts::kConfirmExit}));
    from = s.mark();
    s.type({"Return"});
    QVERIFY(s.heard(from, {"Despedida de TARBO dialog", "Gracias por utilizar TARBO"}));
    QTRY_VERIFY_WITH_TIMEOUT(!s.program().running(), 30000);
}

// The list of corporate editions reads its entries; Buscar tema its field, the number of topics found
// and each as the arrows reach it, and that none matches; the about window its texts and Aceptar.
void ScreenReaderTest::findWindowEditionsAndAboutAreHeard()
{
    ScreenReaderSession s;
    if (!s.start(kEditions))
        return;
    QVERIFY(reachMainWindow(s, false));

    qsizetype from = s.mark();
    s.type({"alt+i", "p"});
    QVERIFY(s.heard(from, {"Ediciones corporativas instaladas", kEditions.at(0)}));
    from = s.mark();
    s.type({"Down"});
    QVERIFY(s.heard(from, {kEditions.at(1)}));

    const QList<TopicMatch> found = TopicSearch().find(QStringLiteral("torsion"));
    QVERIFY(found.size() >= 2);
    from = s.mark();
    s.type({"ctrl+f"});
    QVERIFY(s.heard(from, {"Buscar tema dialog", "Palabras que buscar"}));
    from = s.mark();
    s.type({"t", "o", "r", "s", "i", "o", "n"});
    QVERIFY(
        s.heard(from, {"Temas encontrados", QStringLiteral("%1 items").arg(found.size()), found.at(0).caption.text}));
    from = s.mark();
    s.type({"Down"});
    QVERIFY(s.heard(from, {found.at(1).caption.text}));
    from = s.mark();
    s.type({"x", "y", "z"});
    QVERIFY(s.heard(from, {"Ningún tema coincide"}));

    from = s.mark();
    s.type({"Escape", "alt+y", "d"});
    QVERIFY(s.heard(from, {"Acerca de TARBO dialog", "Se ha tenido especial cuidado", "Aceptar push button"}));
}

// The help window: its tabs, a contents entry, a keyword of the index, a Buscar result with its
// excerpt, and the page read by its caret, a link reached by Tab included.
void ScreenReaderTest::helpWindowIsHeard()
{
    ScreenReaderSession s;
    if (!s.start())
        return;
    QVERIFY(reachMainWindow(s, true));

    qsizetype from = s.mark();
    s.type({"alt+y", "a"});
    QVERIFY(s.heard(from, {kHelpTitle + " frame", "Contenido de la ayuda"}));

    // The page first, while it is the one shown at opening: a page shown meanwhile is still being told
    // to the reader as the keyboard reaches it.
    from = s.mark();
    s.type({"Tab"});
    QVERIFY(s.heard(from, {"Página de la ayuda"}));
    // Under the page's title, its first paragraph.
    from = s.mark();
    s.type({"Down"});
    QVERIFY(s.heard(from, {"TARBO es un manual de diseño"}));
    from = s.mark();
    s.type({"Down"});
    QVERIFY(s.heard(from, {"cálculo estructural para ingenieros"}));
    from = s.mark();
    s.type({"Up"});
    QVERIFY(s.heard(from, {"TARBO es un manual de diseño"}));
    from = s.mark();
    s.type({"Tab"});
    QVERIFY(s.heard(from, {"el índice del manual", "selected"}));

    from = s.mark();
    s.type({"shift+Tab"});
    QVERIFY(s.heard(from, {"Bienvenido a TARBO"}));
    from = s.mark();
    s.type({"Down"});
    QVERIFY(s.heard(from, {"Uso del programa"}));

    from = s.mark();
    s.type({"shift+Tab", "Right"});
    QVERIFY(s.heard(from, {"Índice page tab"}));
    from = s.mark();
    s.type({"Tab", "a", "b"});
    QVERIFY(s.heard(from, {"Palabras clave", "Abrir"}));

    from = s.mark();
    s.type({"shift+Tab", "Right"});
    QVERIFY(s.heard(from, {"Buscar page tab"}));
    from = s.mark();
    s.type({"Tab", "r", "a", "t", "o", "n"});
    QVERIFY(s.heard(from, {"Páginas encontradas", "Abrir el libro de un tema", "puntero del ratón"}));
}

// Every window's whole tree, read again and again while the windows change under it: a tree with no
// current item, a list emptied as it is read, windows closing as they are read. The program lives
// through it, and in each window every shown object has a name or is a container a reader passes.
void ScreenReaderTest::everyWindowIsWalkedWhileItChanges()
{
    ScreenReaderSession s;
    if (!s.start(kEditions))
        return;
    QVERIFY(s.heard(0, {"Presentación de TARBO dialog"}));
    QVERIFY(everyObjectNamed(s, "splash"));
    QVERIFY(reachMainWindow(s, false));
    QVERIFY(everyObjectNamed(s, "home view, the index never shown"));

    // Each step waits for what the reader says of it, so that the walks meet every state.
    s.startWalking(60);
    const auto step = [&s](const QStringList& keys, const QStringList& heard) {
        const qsizetype from = s.mark();
        s.type(keys);
        return heard.isEmpty() || s.heard(from, heard);
    };
    QVERIFY(step({"alt+i", "b"}, {"Índice del manual tree"}));
    QVERIFY(step({"ctrl+f"}, {"Buscar tema dialog"}));
    QVERIFY(step({"t", "o", "r"}, {"Temas encontrados"}));
    QVERIFY(step({"BackSpace", "BackSpace", "BackSpace"}, {}));
    QVERIFY(step({"x", "y"}, {"Ningún tema coincide"}));
    QVERIFY(step({"Escape"}, {"Índice del manual"}));
    QVERIFY(step({"alt+y", "d"}, {"Acerca de TARBO dialog"}));
    QVERIFY(step({"Escape", "alt+i", "c", "alt+i", "p"}, {"Ediciones corporativas instaladas"}));
    QVERIFY(step({"alt+y", "a"}, {kHelpTitle + " frame"}));
    const std::optional<XWindow> help = s.program().window(kHelpTitle);
    QVERIFY(help && requestClose(*help));
    QTRY_VERIFY_WITH_TIMEOUT(!s.program().window(kHelpTitle), 30000);
    const QStringList walking = s.walkingEnded();
    QVERIFY2(!walking.filter(QRegularExpression(QStringLiteral("^walks: [1-9]"))).isEmpty(),
             qPrintable(walking.join(QLatin1Char('\n'))));
    QVERIFY(s.program().running());

    QVERIFY(s.focusWindow(texts::kMainWindowTitle));
    QVERIFY(everyObjectNamed(s, "corporate editions"));
    qsizetype from = s.mark();
    s.type({"ctrl+f", "t", "o", "r", "Return"});
    QVERIFY(s.heard(from, {TopicSearch().find(QStringLiteral("tor")).value(0).caption.text}));
    QVERIFY(everyObjectNamed(s, "index view, a topic on show"));
    from = s.mark();
    s.type({"Tab", "Tab", "Return"});
    QVERIFY(s.heard(from, {"alert"}));
    QVERIFY(everyObjectNamed(s, "message box"));
    s.type({"Return"});
    QVERIFY(s.focusWindow(texts::kMainWindowTitle));
    s.type({"ctrl+f", "t", "o", "r"});
    QVERIFY(everyObjectNamed(s, "Buscar tema"));
    s.type({"Escape", "alt+y", "d"});
    QVERIFY(s.focusWindow(QStringLiteral("TARBO")));
    QVERIFY(everyObjectNamed(s, "about"));
    s.type({"Escape", "alt+y", "a"});
    QVERIFY(s.focusWindow(kHelpTitle));
    s.type({"shift+Tab", "Right", "Tab", "a", "b"});
    QVERIFY(everyObjectNamed(s, "help, Índice"));
    s.type({"shift+Tab", "Right", "Tab", "r", "a", "t", "o", "n", "ctrl+f"});
    QVERIFY(everyObjectNamed(s, "help, Buscar and find in page"));
    QVERIFY(s.program().running());
}

QTEST_GUILESS_MAIN(ScreenReaderTest)
#include "test_screen_reader.moc"
