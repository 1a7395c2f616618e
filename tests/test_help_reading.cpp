/*
 * Tests reading compiled help files at two levels: functions that turn raw text into entries,
 * encodings and strings, and HelpFile on whole files. Three of the tests are table-driven, with Qt
 * Test running the body once for each row that the matching _data slot adds. Parsed sitemaps are
 * flattened into one line of text, so that their nesting can be compared as a string. The last two
 * tests share one crafted file: chmlib opens it in a forked child, which must die by a signal, and
 * then HelpFile opens it in the test process and must merely report damage.
 */
#include "help_file_fixtures.h"
#include "support/test_installation.h"

#include "help_file/code_pages.h"
#include "help_file/help_file.h"
#include "help_file/sitemap.h"

#include <QRegularExpression>
#include <QtTest>

#include <chm_lib.h>
#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

using namespace tarbo;
using namespace tarbo::test;

namespace {

// Entries as text: "name(page,page)[child|child]|name".
QString dumpEntries(const std::vector<SitemapEntry>& entries)
{
    // Children go through this same function, so brackets nest as deep as the entries do. An entry
    // without pages or children is its bare name, and an empty list gives an empty string.
    QStringList shown;
    for (const SitemapEntry& entry : entries) {
        QString text = entry.name;
        if (!entry.pages.isEmpty())
            text += QLatin1Char('(') + entry.pages.join(QLatin1Char(',')) + QLatin1Char(')');
        if (!entry.children.empty())
            text += QLatin1Char('[') + dumpEntries(entry.children) + QLatin1Char(']');
        shown.append(text);
    }
    return shown.join(QLatin1Char('|'));
}

// A help file that once made chmlib divide by zero: its compression control data asks for a window of
// 2^32 bytes, which chmlib's check turns into 0 before it divides by half of it.
const QString kChmlibDividesByZero = QStringLiteral("chmlib_divides_by_zero.chm");

QString sampleHelp()
{
    return sampleInstallation() + QStringLiteral("/TARBO.chm");
}

} // namespace

// How help files are read: their sitemaps, their code pages, the sample installation's own help, and a
// file crafted against chmlib.
class HelpReadingTest : public QObject {
    Q_OBJECT
private slots:
    // Qt Test pairs a test with its table by name: the rows of x() come from x_data(). Renaming
    // one of the two alone leaves the test without its rows.
    void sitemapsAreReadAsHelpCompilersWriteThem_data();
    void sitemapsAreReadAsHelpCompilersWriteThem();
    void languagesGiveTheirWindowsCodePage_data();
    void languagesGiveTheirWindowsCodePage();
    void textsAreReadInTheCharsetTheyDeclare_data();
    void textsAreReadInTheCharsetTheyDeclare();

    void sampleHelpLinksLeadToWhatTheFileHolds();

    void chmlibItselfDiesOnTheCraftedFile();
    void craftedFileIsReadAsDamaged();
};

void HelpReadingTest::sitemapsAreReadAsHelpCompilersWriteThem_data()
{
    QTest::addColumn<QString>("html");
    QTest::addColumn<QString>("entries");

    // The two-argument arg() fills %1 and %2 in one pass and returns a copy, so the template stays
    // reusable and a percent sign in a name is not expanded again.
    const QString entry = QStringLiteral(
        R"(<LI><OBJECT type="text/sitemap"><param name="Name" value="%1"><param name="Local" value="%2"></OBJECT>)");
    // B opens a list inside A, and C one inside B. The two closing tags lead back to the outer
    // list, which makes D a sibling of A.
    QTest::newRow("nested") << QStringLiteral("<UL>") + entry.arg("A", "a.htm") + QStringLiteral("<UL>")
                                   + entry.arg("B", "b.htm") + QStringLiteral("<UL>") + entry.arg("C", "c.htm#x")
                                   + QStringLiteral("</UL></UL>") + entry.arg("D", "d.htm") + QStringLiteral("</UL>")
                            << "A(a.htm)[B(b.htm)[C(c.htm#x)]]|D(d.htm)";
    // Tag and attribute names in either case, values in single quotes or in none, and line breaks
    // between tags must all be accepted. The second entry names no page, so its dump has no
    // parentheses.
    QTest::newRow("loose markup") << QStringLiteral(
        "<ul><li><object TYPE=text/sitemap><PARAM NAME=name VALUE='Uno dos'><param name=local "
        "value=uno.htm></object>\n<li> <object type=\"text/sitemap\">\n\t<param name=\"Name\" "
        "value=\"Tres\">\n</object></ul>")
                                  << "Uno dos(uno.htm)|Tres";
    // References come by name, in decimal and in hexadecimal. The &lt;1&gt; must be decoded after
    // the tags are told apart, or it would be taken for a tag itself.
    QTest::newRow("character references")
        << QStringLiteral("<UL>") + entry.arg("C&aacute;lculo &amp; dise&#241;o &#x2014; &lt;1&gt;", "a.htm")
               + QStringLiteral("</UL>")
        << "Cálculo & diseño — <1>(a.htm)";
    // An object of another type gives no entry although it has a Name. The comment opens a list
    // that it never closes, so its markup must not count towards the nesting either.
    QTest::newRow("comments and other objects")
        << QStringLiteral(
               "<OBJECT type=\"text/site properties\"><param name=\"Name\" value=\"Propiedades\"></OBJECT>"
               "<!-- <UL><LI><OBJECT type=\"text/sitemap\"><param name=\"Name\" value=\"Oculto\"></OBJECT> -->"
               "<UL>")
               + entry.arg("Visible", "v.htm") + QStringLiteral("</UL>")
        << "Visible(v.htm)";
    // The first Name is the keyword. The later ones title the single pages and are dropped, while
    // each Local adds a page to the same entry.
    QTest::newRow("keyword with several pages") << QStringLiteral(
        "<UL><LI><OBJECT type=\"text/sitemap\"><param name=\"Name\" value=\"Clave\">"
        "<param name=\"Name\" value=\"Tema uno\"><param name=\"Local\" value=\"uno.htm\">"
        "<param name=\"Name\" value=\"Tema dos\"><param name=\"Local\" value=\"dos.htm\"></OBJECT></UL>")
                                                << "Clave(uno.htm,dos.htm)";
    // Without a name the entry is called after its page, which is why the path shows twice.
    QTest::newRow("entry with a page only")
        << QStringLiteral("<UL>") + entry.arg("", "solo.htm") + QStringLiteral("</UL>") << "solo.htm(solo.htm)";
    // Closing tags with no list open are ignored, and the doubled opening tag still makes a single
    // level below A. One closing tag then leaves the other list open, so C joins B under A.
    QTest::newRow("unbalanced lists") << QStringLiteral("</UL></UL>") + entry.arg("A", "a.htm")
                                             + QStringLiteral("<UL><UL>") + entry.arg("B", "b.htm")
                                             + QStringLiteral("</UL>") + entry.arg("C", "c.htm")
                                      << "A(a.htm)[B(b.htm)|C(c.htm)]";
    // B's object is never closed, so B is dropped, while A, complete before it, is kept.
    QTest::newRow("unfinished entry") << QStringLiteral("<UL>") + entry.arg("A", "a.htm")
                                             + QStringLiteral(
                                                 "<LI><OBJECT type=\"text/sitemap\"><param name=\"Name\" value=\"B\">")
                                      << "A(a.htm)";
    QTest::newRow("not a sitemap") << QStringLiteral("\x01\x02<<<>>>< UL <param value=") << "";
}

void HelpReadingTest::sitemapsAreReadAsHelpCompilersWriteThem()
{
    QFETCH(QString, html);
    QFETCH(QString, entries);
    QCOMPARE(dumpEntries(parseSitemap(html)), entries);
}

void HelpReadingTest::languagesGiveTheirWindowsCodePage_data()
{
    QTest::addColumn<quint32>("lcid");
    QTest::addColumn<QByteArray>("encoding");

    // The column types must match exactly: the u suffix makes the number a quint32, and a bare
    // string literal would be stored as a QString, not as the QByteArray that the column declares.
    QTest::newRow("Spanish, international sort") << 0x0c0au << QByteArray("windows-1252");
    QTest::newRow("Spanish, traditional sort") << 0x040au << QByteArray("windows-1252");
    QTest::newRow("English") << 0x0409u << QByteArray("windows-1252");
    QTest::newRow("Russian") << 0x0419u << QByteArray("windows-1251");
    QTest::newRow("Czech") << 0x0405u << QByteArray("windows-1250");
    QTest::newRow("Greek") << 0x0408u << QByteArray("windows-1253");
    QTest::newRow("Japanese") << 0x0411u << QByteArray("Shift_JIS");
    // The low ten bits of a language identifier hold the language: 0x0804 and 0x0404 both give
    // 0x04. Chinese and Serbian therefore need the higher bits as well to find their encoding.
    QTest::newRow("Chinese, PRC") << 0x0804u << QByteArray("GBK");
    QTest::newRow("Chinese, Taiwan") << 0x0404u << QByteArray("Big5");
    QTest::newRow("Serbian, Latin") << 0x081au << QByteArray("windows-1250");
    QTest::newRow("Serbian, Cyrillic") << 0x0c1au << QByteArray("windows-1251");
    QTest::newRow("none declared") << 0u << QByteArray("windows-1252");
}

void HelpReadingTest::languagesGiveTheirWindowsCodePage()
{
    QFETCH(quint32, lcid);
    QFETCH(QByteArray, encoding);
    QCOMPARE(encodingForLanguage(lcid), encoding);
}

void HelpReadingTest::textsAreReadInTheCharsetTheyDeclare_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QByteArray>("fileEncoding");
    QTest::addColumn<QString>("expected");

    // Byte 0x80 is the euro sign in windows-1252 but a control character in strict ISO-8859-1, so
    // it tells the two apart in the row on iso-8859-1 below.
    const QByteArray diseno1252("Dise\xf1o \x80");
    const QByteArray disenoUtf8("Dise\xc3\xb1o \xe2\x82\xac");
    QTest::newRow("no declaration: the file's code page") << diseno1252 << QByteArray("windows-1252") << "Diseño €";
    QTest::newRow("no declaration, Cyrillic file")
        << QByteArray("\xd1\xef\xf0\xe0\xe2\xea\xe0") << QByteArray("windows-1251") << "Справка";
    // The file's encoding is a different one here, so the text comes out right only if the page's
    // own declaration wins over it. The declaring tag stays in the decoded text.
    QTest::newRow("http-equiv") << QByteArray(R"(<META HTTP-EQUIV="Content-Type" CONTENT="text/html; charset=UTF-8">)")
                                       + disenoUtf8
                                << QByteArray("windows-1251")
                                << R"(<META HTTP-EQUIV="Content-Type" CONTENT="text/html; charset=UTF-8">Diseño €)";
    QTest::newRow("meta charset") << QByteArray("<meta charset='utf-8'>") + disenoUtf8 << QByteArray("windows-1252")
                                  << "<meta charset='utf-8'>Diseño €";
    // The mark decides the encoding and is removed from the result.
    QTest::newRow("byte-order mark") << QByteArray("\xef\xbb\xbf") + disenoUtf8 << QByteArray("windows-1252")
                                     << "Diseño €";
    QTest::newRow("iso-8859-1 means the Western Windows code page")
        << QByteArray("<meta charset=iso-8859-1>") + diseno1252 << QByteArray("windows-1251")
        << "<meta charset=iso-8859-1>Diseño €";
    QTest::newRow("style sheet") << QByteArray("@charset \"utf-8\";\n/* ") + disenoUtf8 + " */"
                                 << QByteArray("windows-1252") << "@charset \"utf-8\";\n/* Diseño € */";
    QTest::newRow("unknown charset: the file's code page")
        << QByteArray("<meta charset=\"x-no-existe\">") + diseno1252 << QByteArray("windows-1252")
        << "<meta charset=\"x-no-existe\">Diseño €";
}

void HelpReadingTest::textsAreReadInTheCharsetTheyDeclare()
{
    QFETCH(QByteArray, text);
    QFETCH(QByteArray, fileEncoding);
    QFETCH(QString, expected);
    QCOMPARE(decodeHelpText(text, fileEncoding), expected);
}

void HelpReadingTest::sampleHelpLinksLeadToWhatTheFileHolds()
{
    HelpFile file(sampleHelp());
    QCOMPARE(file.status(), ChmArchive::Status::Open);
    // Only lower-case attributes with values in double quotes are matched. Whatever is captured
    // gets looked up in the file, so a web address in a sample page would be too.
    static const QRegularExpression reference(QStringLiteral(R"re((?:href|src)="([^"]+)")re"));
    int checked = 0;
    for (const QString& page : file.archive().files()) {
        if (!page.endsWith(QLatin1String(".htm")))
            continue;
        // A page that cannot be read counts as a page without links.
        const QString html = file.readText(page).value_or(QString());
        for (const QRegularExpressionMatch& found : reference.globalMatch(html)) {
            // Links are relative to the page that holds them: "../b.htm#x" in /a/c.htm becomes
            // path /b.htm with fragment x, and "#x" alone stays on the same page.
            const QUrl target = QUrl(QStringLiteral("chm:") + page).resolved(QUrl(found.captured(1)));
            QVERIFY2(file.read(target.path()).has_value(),
                     qPrintable(page + QStringLiteral(" → ") + found.captured(1)));
            if (target.hasFragment()) {
                const QString anchor = QStringLiteral("name=\"%1\"").arg(target.fragment());
                QVERIFY2(file.readText(target.path())->contains(anchor), qPrintable(found.captured(1)));
            }
            ++checked;
        }
    }
    // Without a minimum the test would pass when no link was found at all.
    QVERIFY(checked > 20);
}

void HelpReadingTest::chmlibItselfDiesOnTheCraftedFile()
{
    // Why chmlib runs in a reader process of its own: opening the file kills the process that opens it.
    const HelpFolder folder(helpFixture(kChmlibDividesByZero));
    const QByteArray path = QFile::encodeName(folder.helpPath());
    const pid_t child = fork();
    if (child == 0) {
        // With the default action restored, the signal ends the child, and waitpid() can report it
        // as the cause of death.
        signal(SIGFPE, SIG_DFL); // the test's own crash report is not wanted here
        chmFile* file = chm_open(path.constData());
        // Reached only if chm_open() returns. _exit() skips destructors and exit handlers, which
        // belong to the parent's copy of the test; either exit code fails the WIFSIGNALED check.
        _exit(file ? 0 : 1);
    }
    QVERIFY(child > 0);
    int status = 0;
    QCOMPARE(waitpid(child, &status, 0), child);
    QVERIFY(WIFSIGNALED(status));
    QCOMPARE(WTERMSIG(status), SIGFPE);
}

void HelpReadingTest::craftedFileIsReadAsDamaged()
{
    const HelpFolder folder(helpFixture(kChmlibDividesByZero));
    HelpFile file(folder.helpPath());
    QCOMPARE(file.status(), ChmArchive::Status::Damaged);
    // After damage is reported the object can still be asked: a page gives no value and the
    // contents are empty.
    QVERIFY(!file.read(QStringLiteral("/inicio.htm")));
    QVERIFY(file.contents().empty());
}

// Nothing here shows a widget, so an application object without a GUI is enough. The moc output is
// included below because the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(HelpReadingTest)
#include "test_help_reading.moc"
