/*
 * Drives the help window as a user would, with clicks and keys, on small help files put in place
 * by a fixture. Each test, and each row of a table, gets a fresh fixture from init(), and
 * cleanup() checks that no help window outlives it. Tests show a file first, since the accessors
 * look up the widgets by object name in the fixture's current window. Results are read back from
 * the widgets: the path and text of the topic, the current entry of the contents, and the
 * addresses handed to a recording desktop. The later tests cover unusable and damaged files, the
 * process that reads them, and showing help again.
 */
#include "help_files.h"
#include "support/find_child.h"
#include "support/test_installation.h"

#include "help/chm_help_viewer.h"
#include "help/help_window.h"
#include "help_file/help_file.h"

#include <QImage>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRandomGenerator>
#include <QScrollBar>
#include <QSet>
#include <QTabWidget>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTreeWidget>
#include <QtTest>

#include <poll.h>
#include <unistd.h>

using namespace tarbo;
using namespace tarbo::test;

namespace {

// Works down the tree by recursion, reading column 0; an item without children is its bare text.
QString dumpItem(const QTreeWidgetItem* item)
{
    QStringList children;
    for (int i = 0; i < item->childCount(); ++i)
        children.append(dumpItem(item->child(i)));
    return children.isEmpty() ? item->text(0)
                              : item->text(0) + QLatin1Char('[') + children.join(QLatin1Char('|')) + QLatin1Char(']');
}

// The tree as text: "book[page|page]|page".
QString dumpTree(const QTreeWidget* tree)
{
    QStringList entries;
    for (int i = 0; i < tree->topLevelItemCount(); ++i)
        entries.append(dumpItem(tree->topLevelItem(i)));
    return entries.join(QLatin1Char('|'));
}

} // namespace

// The help window on small help files made for it.
class HelpViewerTest : public QObject {
    Q_OBJECT
private slots:
    // Qt Test calls init() and cleanup() around each test function and around each row of its
    // table.
    void init();
    void cleanup();

    void showsTheDefaultTopic_data();
    void showsTheDefaultTopic();
    void contentsAreNestedAsTheFileSays_data();
    void contentsAreNestedAsTheFileSays();
    void choosingAnEntryShowsItsPage_data();
    void choosingAnEntryShowsItsPage();
    void linksAreFollowedAndBackAndForwardReturn();
    void picturesAndStyleSheetsComeFromTheFile();
    void nothingIsReadFromTheDisk();
    void theIndexFindsKeywordsAsTheyAreTyped();
    void fileWithoutIndexHasNoIndexTab();
    void pageMissingFromTheFileIsSaidSo();
    void everyEntryOfAFileInFoldersOpens();
    void linksAreFollowedAsHelpFilesWriteThem_data();
    void linksAreFollowedAsHelpFilesWriteThem();
    void fileWithoutContentsOpensOnItsIndex();
    void sampleHelpOpensWithEveryPageInItsContents();

    void unusableFileIsNamedInTheMessage_data();
    void unusableFileIsNamedInTheMessage();
    void fuzzedCopiesOfTheSampleNeverCrashTheProgram();

    void aFileShownAfterAMessageIsShownInFull();
    void theReaderKeepsNoneOfTheProgramsFiles();
    void showingAgainKeepsOneWindowAndGoesBackToTheDefaultTopic();
    void theFileIsReadFromTheApplicationFolderOnly();

private:
    // The result has to be checked by the caller, as the accessors below need a window to search.
    QWidget* show(const QByteArray& file) { return f_->show(file); }
    // Looked up anew at each call, so the accessors follow along when a test points the fixture at
    // another window.
    QTextBrowser* topic() const { return childNamed<QTextBrowser>(f_->window, QStringLiteral("txtTema")); }
    QTreeWidget* contents() const { return childNamed<QTreeWidget>(f_->window, QStringLiteral("treContenido")); }
    // The path leaves out the fragment: two anchors of one page give the same path.
    QString shownPath() const { return topic()->source().path(); }
    void choose(const QString& entry);
    void clickLink(const QString& text);
    int redPixelsShown() const;

    std::unique_ptr<HelpViewerFixture> f_;
};

void HelpViewerTest::init()
{
    f_ = std::make_unique<HelpViewerFixture>();
}

void HelpViewerTest::cleanup()
{
    // The fixture goes first, with the window it holds, so a window still found afterwards is a
    // leftover that would disturb the next test.
    f_.reset();
    QVERIFY(helpWindows().isEmpty());
}

// Clicks the entry with exactly this text, at whatever depth. The text must be unique in the tree.
// A failed check here leaves only this helper, and the calling test goes on with the failure
// recorded.
void HelpViewerTest::choose(const QString& entry)
{
    const QList<QTreeWidgetItem*> found = contents()->findItems(entry, Qt::MatchExactly | Qt::MatchRecursive);
    QCOMPARE(found.size(), 1);
    // Scrolling comes before measuring: it opens collapsed parents and brings the entry into view,
    // without which its rectangle would not be a place to click.
    contents()->scrollToItem(found.first());
    QTest::mouseClick(contents()->viewport(), Qt::LeftButton, {}, contents()->visualItemRect(found.first()).center());
}

void HelpViewerTest::clickLink(const QString& text)
{
    // Takes the first occurrence of the text in the page and does not scroll, so the link has to
    // be within view already.
    QTextCursor link = topic()->document()->find(text);
    QVERIFY2(!link.isNull(), qPrintable(text));
    // Moves to the middle of the match and drops the selection: a match from 10 to 24 gives
    // position 17. The cursor's rectangle there lies inside the link, in the viewport's
    // coordinates.
    link.setPosition((link.selectionStart() + link.selectionEnd()) / 2);
    QTest::mouseClick(topic()->viewport(), Qt::LeftButton, {}, topic()->cursorRect(link).center());
}

int HelpViewerTest::redPixelsShown() const
{
    // Rendering the viewport counts what is painted, not merely what was loaded. Only pure red
    // counts; blended pixels at an edge do not.
    const QImage shown = topic()->viewport()->grab().toImage();
    int red = 0;
    for (int y = 0; y < shown.height(); ++y) {
        for (int x = 0; x < shown.width(); ++x)
            red += shown.pixelColor(x, y) == QColor(255, 0, 0);
    }
    return red;
}

void HelpViewerTest::showsTheDefaultTopic_data()
{
    QTest::addColumn<QString>("fixture");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("page");
    QTest::addColumn<QString>("text");

    // The declared topic, though the contents begin with another page; texts in windows-1252.
    QTest::newRow("declared") << "acentos.chm"
                              << "Ayuda de TARBO - Prueba de acentos: Cálculo"
                              << "/inicio.htm"
                              << "Página de inicio con acentos: áéíóú ñ ü ¿? ¡! — “comillas” €.";
    // None declared: the first page of the contents, a page in UTF-8 that says so, in a file in windows-1251.
    QTest::newRow("first of the contents") << "sin_inicio.chm"
                                           << "Ayuda de TARBO - Справка"
                                           << "/primera.htm"
                                           << "Primera página, en UTF-8: Cálculo estructural, Справка.";
}

void HelpViewerTest::showsTheDefaultTopic()
{
    QFETCH(QString, fixture);
    QFETCH(QString, title);
    QFETCH(QString, page);
    QFETCH(QString, text);

    QVERIFY(show(helpFixture(fixture)));
    QVERIFY(f_->window->isVisible());
    QCOMPARE(f_->window->windowTitle(), title);
    QCOMPARE(shownPath(), page);
    // The page's whole text is the failure message, which shows a wrong decoding at a glance.
    QVERIFY2(topic()->toPlainText().contains(text), qPrintable(topic()->toPlainText()));
}

void HelpViewerTest::contentsAreNestedAsTheFileSays_data()
{
    QTest::addColumn<QString>("fixture");
    QTest::addColumn<QString>("tree");

    // Each bracket is one level: the detail lies under the second page, which lies under the first
    // part. The ampersand must arrive decoded from its reference.
    QTest::newRow("windows-1252, three levels") << "acentos.chm"
                                                << "Primera parte[Segunda página[Detalle & más]]|Inicio del cálculo";
    QTest::newRow("windows-1251") << "sin_inicio.chm"
                                  << "Раздел[Первая|Другая]";
}

void HelpViewerTest::contentsAreNestedAsTheFileSays()
{
    QFETCH(QString, fixture);
    QFETCH(QString, tree);

    QVERIFY(show(helpFixture(fixture)));
    QCOMPARE(dumpTree(contents()), tree);
}

void HelpViewerTest::choosingAnEntryShowsItsPage_data()
{
    QTest::addColumn<QString>("fixture");
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("page");
    QTest::addColumn<QString>("text");

    // The text looked for is far down the page; toPlainText() covers the whole document, not just
    // the part in view.
    QTest::newRow("page") << "acentos.chm"
                          << "Segunda página"
                          << "/segunda.htm"
                          << "Párrafo de relleno número 80";
    // With no charset in the page, its bytes must be read in the code page of the help file.
    QTest::newRow("page without charset, windows-1251") << "sin_inicio.chm"
                                                        << "Другая"
                                                        << "/otra.htm"
                                                        << "Страница без объявления кодировки.";
}

void HelpViewerTest::choosingAnEntryShowsItsPage()
{
    QFETCH(QString, fixture);
    QFETCH(QString, entry);
    QFETCH(QString, page);
    QFETCH(QString, text);

    QVERIFY(show(helpFixture(fixture)));
    choose(entry);
    QCOMPARE(shownPath(), page);
    // Showing a page also moves the current entry, so this guards against the contents jumping to
    // another entry of the same page.
    QCOMPARE(contents()->currentItem()->text(0), entry);
    QVERIFY2(topic()->toPlainText().contains(text), qPrintable(topic()->toPlainText()));
}

void HelpViewerTest::linksAreFollowedAndBackAndForwardReturn()
{
    QVERIFY(show(helpFixture(QStringLiteral("acentos.chm"))));
    auto* back = childNamed<QPushButton>(f_->window, QStringLiteral("cmdAtras"));
    auto* forward = childNamed<QPushButton>(f_->window, QStringLiteral("cmdAdelante"));
    QCOMPARE(back->text(), QStringLiteral("Atrás"));
    QCOMPARE(forward->text(), QStringLiteral("Adelante"));
    // The default topic is the first place in the history, so there is nothing to go back to.
    QVERIFY(!back->isEnabled());

    clickLink(QStringLiteral("Ir al detalle"));
    // A link need not have been followed yet when the click returns, so the check is repeated
    // while events are processed. The buttons act at once and are checked directly.
    QTRY_COMPARE(shownPath(), QStringLiteral("/segunda.htm"));
    QCOMPARE(topic()->source().fragment(), QStringLiteral("detalle"));
    QVERIFY2(topic()->verticalScrollBar()->value() > 0, "the page is not scrolled to its anchor");
    // Two entries name this page; the one with the anchor must win over the one for the page as a
    // whole.
    QCOMPARE(contents()->currentItem()->text(0), QStringLiteral("Detalle & más"));

    QVERIFY(back->isEnabled());
    QTest::mouseClick(back, Qt::LeftButton);
    QCOMPARE(shownPath(), QStringLiteral("/inicio.htm"));
    QCOMPARE(contents()->currentItem()->text(0), QStringLiteral("Inicio del cálculo"));
    QVERIFY(forward->isEnabled());
    QTest::mouseClick(forward, Qt::LeftButton);
    QCOMPARE(shownPath(), QStringLiteral("/segunda.htm"));

    // This link leads where Back would, but as a new visit: Forward stays disabled, whereas after
    // Back it would be enabled.
    clickLink(QStringLiteral("Volver al inicio"));
    QTRY_COMPARE(shownPath(), QStringLiteral("/inicio.htm"));
    QVERIFY(!forward->isEnabled());
}

void HelpViewerTest::picturesAndStyleSheetsComeFromTheFile()
{
    QVERIFY(show(helpFixture(QStringLiteral("acentos.chm"))));
    QTRY_VERIFY(topic()->isVisible());

    // The heading takes its colour from the file's style sheet.
    const QTextBlock heading = topic()->document()->findBlock(0);
    // The heading is the block at position 0, the very start of the document.
    QCOMPARE(heading.text(), QStringLiteral("Diseño y cálculo"));
    QCOMPARE(heading.charFormat().foreground().color(), QColor(0, 0, 255));

    // The file's picture, a red square, is on screen.
    QVERIFY2(redPixelsShown() >= 24 * 24 / 2, qPrintable(QString::number(redPixelsShown())));
}

void HelpViewerTest::nothingIsReadFromTheDisk()
{
    QVERIFY(show(helpFixture(QStringLiteral("acentos.chm"))));
    // A decoy with the name of a page that the help file holds, in the same folder as the help
    // file.
    QFile beside(f_->folder.folder() + QStringLiteral("/segunda.htm"));
    QVERIFY(beside.open(QIODevice::WriteOnly));
    beside.write("<p>del disco</p>");
    // Closing writes the text out, so the decoy is complete on disk before anything is asked for.
    beside.close();

    // Addresses outside the help file must give a null resource, whether or not the target exists.
    for (const QUrl& url : {QUrl::fromLocalFile(beside.fileName()), QUrl(QStringLiteral("http://tarbo.example/"))})
        QVERIFY(topic()->loadResource(QTextDocument::HtmlResource, url).isNull());
    // A relative name may be answered from the help file, but never with the decoy's text.
    QVERIFY(!topic()
                 ->loadResource(QTextDocument::HtmlResource, QUrl(QStringLiteral("segunda.htm")))
                 .toString()
                 .contains(QStringLiteral("del disco")));
}

void HelpViewerTest::theIndexFindsKeywordsAsTheyAreTyped()
{
    QVERIFY(show(helpFixture(QStringLiteral("acentos.chm"))));
    auto* tabs = childNamed<QTabWidget>(f_->window, QStringLiteral("tabNavegacion"));
    QCOMPARE(tabs->tabText(0), QStringLiteral("Contenido"));
    QCOMPARE(tabs->tabText(1), QStringLiteral("Índice"));
    QVERIFY(tabs->isTabVisible(1));
    tabs->setCurrentIndex(1);

    auto* keywords = childNamed<QListWidget>(f_->window, QStringLiteral("lstIndice"));
    auto* typed = childNamed<QLineEdit>(f_->window, QStringLiteral("txtBuscarIndice"));
    QCOMPARE(keywords->count(), 4);
    QCOMPARE(keywords->item(2)->text(), QStringLiteral("Diseño"));

    // The typed letters are compared with the start of each keyword, ignoring case and accents:
    // "calc" reaches "Cálculo".
    QTest::keyClicks(typed, QStringLiteral("calc"));
    QCOMPARE(keywords->currentItem()->text(), QStringLiteral("Cálculo"));
    typed->clear();
    QTest::keyClicks(typed, QStringLiteral("d"));
    QCOMPARE(keywords->currentItem()->text(), QStringLiteral("Detalle"));
    // The keys add to the "d" already there, so the search is for "dis" and moves on from
    // "Detalle" to "Diseño".
    QTest::keyClicks(typed, QStringLiteral("is"));
    QCOMPARE(keywords->currentItem()->text(), QStringLiteral("Diseño"));
    QTest::keyClick(typed, Qt::Key_Return);
    QCOMPARE(shownPath(), QStringLiteral("/inicio.htm"));

    typed->clear();
    QTest::keyClicks(typed, QStringLiteral("SEG"));
    QCOMPARE(keywords->currentItem()->text(), QStringLiteral("Segunda"));
    // The button shows the page of the current keyword, as the Return key does above.
    QTest::mouseClick(childNamed<QPushButton>(f_->window, QStringLiteral("cmdMostrar")), Qt::LeftButton);
    QCOMPARE(shownPath(), QStringLiteral("/segunda.htm"));
}

void HelpViewerTest::fileWithoutIndexHasNoIndexTab()
{
    QVERIFY(show(helpFixture(QStringLiteral("sin_inicio.chm"))));
    auto* tabs = childNamed<QTabWidget>(f_->window, QStringLiteral("tabNavegacion"));
    // The tab is hidden, not removed, so the index tab keeps position 1 and can still be asked
    // about.
    QVERIFY(!tabs->isTabVisible(1));
    QCOMPARE(childNamed<QListWidget>(f_->window, QStringLiteral("lstIndice"))->count(), 0);
}

void HelpViewerTest::pageMissingFromTheFileIsSaidSo()
{
    QVERIFY(show(helpFixture(QStringLiteral("acentos.chm"))));
    // Goes to the page directly, without a link. The message names it without its leading slash
    // and the help file by its bare name.
    topic()->setSource(QUrl(QStringLiteral("chm:/capitulo/nada.htm")), QTextDocument::HtmlResource);
    QCOMPARE(topic()->toPlainText(),
             QStringLiteral("La página «capitulo/nada.htm» no se encuentra en el archivo de ayuda «TARBO.chm»."));
}

// Pages in folders, named with spaces; the contents in a folder of their own, naming the pages relative
// to it, with "%20", backslashes and in capitals.
void HelpViewerTest::everyEntryOfAFileInFoldersOpens()
{
    QVERIFY(show(helpFixture(QStringLiteral("documentos.chm"))));
    // QUrl::path() gives the decoded form, so the blank in the name is compared as a blank and not
    // as %20.
    QCOMPARE(shownPath(), QStringLiteral("/Paginas/Primera pagina.html"));
    // The limit is 288 pixels, half of the 576 in a square of 24 by 24, so blended edges do not
    // fail the check.
    QVERIFY2(redPixelsShown() >= 24 * 24 / 2, "the picture named with backslashes is not shown");
    QCOMPARE(dumpTree(contents()), QStringLiteral("Páginas[Primera|Segunda]|Tercera[Final de la tercera]"));

    // The order matters: the entry with an anchor comes last, and the checks after the loop look
    // at the place it leads to.
    const QList<std::pair<QString, QString>> entries{{"Primera", "Primera página"},
                                                     {"Segunda", "Segunda página"},
                                                     {"Tercera", "Tercera página"},
                                                     {"Final de la tercera", "Final de la tercera página."}};
    for (const auto& [entry, text] : entries) {
        choose(entry);
        QVERIFY2(topic()->toPlainText().contains(text), qPrintable(entry + ": " + topic()->toPlainText()));
        // The messages about a missing page or an unusable file contain these words, so their
        // absence shows that a real page came up.
        QVERIFY2(!topic()->toPlainText().contains(QStringLiteral("archivo de ayuda")), qPrintable(entry));
    }
    QCOMPARE(topic()->source().fragment(), QStringLiteral("final"));
    QVERIFY2(topic()->verticalScrollBar()->value() > 0, "the page is not scrolled to its anchor");
}

void HelpViewerTest::linksAreFollowedAsHelpFilesWriteThem_data()
{
    QTest::addColumn<QString>("link");
    QTest::addColumn<QString>("page"); // the page shown afterwards
    QTest::addColumn<QString>("entry"); // its entry in the contents
    QTest::addColumn<QString>("opened"); // what the desktop was asked to open

    // Links that leave the help file, or that are refused, must keep this page on show.
    const QString first = QStringLiteral("/Paginas/Primera pagina.html");
    QTest::newRow("same folder") << "Misma carpeta"
                                 << "/Paginas/segunda.htm"
                                 << "Segunda"
                                 << "";
    QTest::newRow("backslashes") << "Con barras inversas"
                                 << "/Otra carpeta/tercera.htm"
                                 << "Tercera"
                                 << "";
    // The page is found regardless of case, but the path shown keeps the link's spelling. The
    // contents must still recognise it, and choose the entry with the anchor.
    QTest::newRow("%20, capitals, anchor") << "Codificada y en mayúsculas"
                                           << "/Otra carpeta/TERCERA.HTM"
                                           << "Final de la tercera"
                                           << "";
    QTest::newRow("ms-its") << "Forma ms-its"
                            << "/Paginas/segunda.htm"
                            << "Segunda"
                            << "";
    QTest::newRow("mk:@MSITStore, the file named in small letters") << "Forma MSITStore"
                                                                    << "/Otra carpeta/tercera.htm"
                                                                    << "Tercera"
                                                                    << "";
    // Neither followed nor passed to the desktop; the same holds for the script and for the file
    // on the disk below.
    QTest::newRow("another help file") << "Otro archivo" << first << "Primera"
                                       << "";
    QTest::newRow("web") << "Web" << first << "Primera"
                         << "http://tarbo.example/ayuda";
    // QUrl turns the scheme into small letters when it parses an address, so the comparison holds
    // however the scheme is written.
    QTest::newRow("secure web, scheme in capitals") << "Web segura" << first << "Primera"
                                                    << "HTTPS://tarbo.example/";
    QTest::newRow("mail") << "Correo" << first << "Primera"
                          << "mailto:ayuda@tarbo.example";
    QTest::newRow("script") << "Guion" << first << "Primera"
                            << "";
    QTest::newRow("file on the disk") << "Archivo del disco" << first << "Primera"
                                      << "";
}

void HelpViewerTest::linksAreFollowedAsHelpFilesWriteThem()
{
    QFETCH(QString, link);
    QFETCH(QString, page);
    QFETCH(QString, entry);
    QFETCH(QString, opened);

    QVERIFY(show(helpFixture(QStringLiteral("documentos.chm"))));
    clickLink(link);
    QTRY_COMPARE(shownPath(), page);
    QVERIFY2(!topic()->toPlainText().contains(QStringLiteral("archivo de ayuda")), qPrintable(topic()->toPlainText()));
    QVERIFY(f_->window->isVisible());
    // The whole list is compared, so an address opened twice fails as well as one opened without
    // being expected.
    QCOMPARE(f_->desktop.opened, opened.isEmpty() ? QList<QUrl>{} : QList<QUrl>{QUrl(opened)});
    // The contents follow the page, its parents opened.
    QVERIFY(contents()->currentItem());
    QCOMPARE(contents()->currentItem()->text(0), entry);
    // Walks up to the top level: a single collapsed ancestor would hide the current entry.
    for (QTreeWidgetItem* parent = contents()->currentItem()->parent(); parent; parent = parent->parent())
        QVERIFY2(parent->isExpanded(), qPrintable(parent->text(0)));
}

// Chosen from the index alone, pages that chmlib does not list open as well.
void HelpViewerTest::fileWithoutContentsOpensOnItsIndex()
{
    QVERIFY(show(helpFixture(QStringLiteral("enumeracion.chm"))));
    auto* tabs = childNamed<QTabWidget>(f_->window, QStringLiteral("tabNavegacion"));
    // The tree is itself the page of its tab, so the tab can be looked up by the widget.
    QVERIFY(!tabs->isTabVisible(tabs->indexOf(contents())));
    QCOMPARE(tabs->currentWidget()->objectName(), QStringLiteral("fraIndice"));
    QCOMPARE(shownPath(), QStringLiteral("/inicio.htm"));

    auto* keywords = childNamed<QListWidget>(f_->window, QStringLiteral("lstIndice"));
    QCOMPARE(keywords->item(1)->text(), QStringLiteral("Nombrada"));
    // Selecting the row by code stands in for typing; the button then shows the page of that
    // keyword.
    keywords->setCurrentRow(1);
    QTest::mouseClick(childNamed<QPushButton>(f_->window, QStringLiteral("cmdMostrar")), Qt::LeftButton);
    QCOMPARE(shownPath(), QStringLiteral("/nombrada.htm"));
    QVERIFY2(topic()->toPlainText().contains(QStringLiteral("castañuela")), qPrintable(topic()->toPlainText()));
}

void HelpViewerTest::sampleHelpOpensWithEveryPageInItsContents()
{
    // This test makes its own viewer for the sample installation instead of using the fixture's.
    // The desktop is declared before the viewer, so it is destroyed after it.
    forgetHelpSettings();
    RecordingHelpDesktop desktop;
    ChmHelpViewer viewer(sampleInstallation(), desktop);
    viewer.showHelp(nullptr, QStringLiteral("TARBO.chm"));
    QCOMPARE(helpWindows().size(), 1);
    QWidget* window = helpWindows().first();
    QCOMPARE(window->windowTitle(), QStringLiteral("Ayuda de TARBO - Manual de Diseño y Cálculo Estructural"));
    auto* topic = childNamed<QTextBrowser>(window, QStringLiteral("txtTema"));
    QCOMPARE(topic->source().path(), QStringLiteral("/bienvenida.htm"));
    QVERIFY(topic->toPlainText().startsWith(QStringLiteral("Bienvenido a TARBO")));

    HelpFile file(sampleInstallation() + QStringLiteral("/TARBO.chm"));
    QSet<QString> stored;
    for (const QString& path : file.archive().files()) {
        if (path.endsWith(QLatin1String(".htm")))
            stored.insert(path);
    }
    QVERIFY(stored.size() >= 8);
    QSet<QString> listed;
    auto* contents = childNamed<QTreeWidget>(window, QStringLiteral("treContenido"));
    // The iterator visits nested entries too and yields null at the end. Making an entry current
    // is enough to show its page, without a click.
    for (QTreeWidgetItemIterator entry(contents); *entry; ++entry) {
        contents->setCurrentItem(*entry);
        listed.insert(topic->source().path());
        QVERIFY2(!topic->toPlainText().contains(QStringLiteral("archivo de ayuda")), qPrintable(topic->toPlainText()));
    }
    // Equal sets work both ways: no stored page is missing from the contents, and no entry leads
    // to a page outside the listing. Entries that differ only by anchor count once.
    QCOMPARE(listed, stored);
}

void HelpViewerTest::unusableFileIsNamedInTheMessage_data()
{
    QTest::addColumn<QByteArray>("file"); // null: no file at all
    QTest::addColumn<bool>("folderInItsPlace");
    QTest::addColumn<QString>("message");

    const QString damaged = QStringLiteral("El archivo de ayuda «TARBO.chm» está dañado o no es un archivo de ayuda "
                                           "compilada.");
    // The folder is known only when the test runs, so %1 stays in the row and is filled in later.
    QTest::newRow("missing") << QByteArray() << false
                             << QStringLiteral("No se encuentra el archivo de ayuda «TARBO.chm» en la carpeta de la "
                                               "aplicación (%1).");
    // No file is written here, since a folder takes its name.
    QTest::newRow("a folder") << QByteArray() << true
                              << QStringLiteral("No se puede leer el archivo de ayuda «TARBO.chm». Compruebe que "
                                                "existe y que tiene permiso para leerlo.");
    // QByteArray("") is empty but not null, so this row has a file of zero bytes, unlike the row
    // for the missing one.
    QTest::newRow("empty") << QByteArray("") << false << damaged;
    QTest::newRow("not a help file") << QByteArray("<html><body>Esto no es ayuda compilada</body></html>") << false
                                     << damaged;
    QTest::newRow("cut short") << helpFixture(QStringLiteral("acentos.chm")).left(2000) << false << damaged;
    QTest::newRow("chmlib divides by zero")
        << helpFixture(QStringLiteral("chmlib_divides_by_zero.chm")) << false << damaged;
}

void HelpViewerTest::unusableFileIsNamedInTheMessage()
{
    QFETCH(QByteArray, file);
    QFETCH(bool, folderInItsPlace);
    QFETCH(QString, message);

    // The folder is created under the help file's own path, before the window tries to read it.
    if (folderInItsPlace)
        QVERIFY(QDir().mkpath(f_->folder.helpPath()));
    QVERIFY(show(file));
    // Only a message with a placeholder goes through arg(), which would otherwise print a warning
    // about the missing %1.
    const QString expected = message.contains(QLatin1String("%1")) ? message.arg(f_->folder.folder()) : message;
    QCOMPARE(topic()->toPlainText(), expected);
    // With no title to be read from the file, the window's title falls back to the file name.
    QCOMPARE(f_->window->windowTitle(), QStringLiteral("Ayuda de TARBO - TARBO.chm"));
    QCOMPARE(contents()->topLevelItemCount(), 0);
    QVERIFY(!childNamed<QTabWidget>(f_->window, QStringLiteral("tabNavegacion"))->isEnabled());
    QVERIFY(!childNamed<QPushButton>(f_->window, QStringLiteral("cmdAtras"))->isEnabled());
}

void HelpViewerTest::fuzzedCopiesOfTheSampleNeverCrashTheProgram()
{
    QFile sampleFile(sampleInstallation() + QStringLiteral("/TARBO.chm"));
    QVERIFY(sampleFile.open(QIODevice::ReadOnly));
    const QByteArray sample = sampleFile.readAll();
    // The seed is fixed, so each run goes through the same random numbers and a failure can be
    // repeated.
    QRandomGenerator random(20261213);
    int opened = 0, refused = 0;
    for (int round = 0; round < 100; ++round) {
        f_->start(f_->folder.folder());
        QVERIFY(show(fuzzed(sample, random)));
        // Disabled navigation is the mark of a refused file; the topic must then hold a message
        // naming it.
        if (!childNamed<QTabWidget>(f_->window, QStringLiteral("tabNavegacion"))->isEnabled()) {
            QVERIFY2(topic()->toPlainText().contains(QStringLiteral("«TARBO.chm»")),
                     qPrintable(topic()->toPlainText()));
            ++refused;
            continue;
        }
        // An opened copy may still have lost pages. What they show is not compared: the round
        // passes if the program survives walking through the contents.
        ++opened;
        // Every page the contents name, read through whatever the damage left of the file.
        for (QTreeWidgetItemIterator entry(contents()); *entry; ++entry)
            contents()->setCurrentItem(*entry);
    }
    // If all copies were refused, or all opened, one of the two paths would have gone untested.
    QVERIFY2(opened > 0 && refused > 0, qPrintable(QStringLiteral("%1 opened, %2 refused").arg(opened).arg(refused)));
}

void HelpViewerTest::aFileShownAfterAMessageIsShownInFull()
{
    HelpFolder sound(helpFixture(QStringLiteral("acentos.chm")));
    // The first 3000 bytes alone, so the file breaks off early.
    HelpFolder damaged(helpFixture(QStringLiteral("acentos.chm")).left(3000));
    HelpWindow window(f_->desktop);
    // The helpers search the fixture's window, so pointing it at this one lets topic() and
    // contents() work here.
    f_->window = &window;
    for (const HelpFolder* folder : {&sound, &damaged, &sound})
        window.showFile(folder->helpPath());
    // The last file must replace the message completely.
    QCOMPARE(shownPath(), QStringLiteral("/inicio.htm"));
    QVERIFY2(topic()->toPlainText().startsWith(QStringLiteral("Diseño y cálculo")), qPrintable(topic()->toPlainText()));
    // The file has two top-level entries, as its tree above shows: 4 would mean that a second
    // filling was added to the first, 0 that the message's empty tree stayed.
    QCOMPARE(contents()->topLevelItemCount(), 2);
}

void HelpViewerTest::theReaderKeepsNoneOfTheProgramsFiles()
{
    // A pipe of the program's own, open while the help file's reader starts.
    int pipeEnds[2];
    // The pipe has to exist before the help file is shown, as a new process can inherit only what
    // is already open.
    QCOMPARE(pipe(pipeEnds), 0);
    QVERIFY(show(helpFixture(QStringLiteral("acentos.chm"))));
    // Shows that the file was really read, so the check on the pipe is not made with no reader
    // started.
    QCOMPARE(shownPath(), QStringLiteral("/inicio.htm"));

    // Closing the writing end ends the pipe at once: no copy of it lives on in the reader.
    close(pipeEnds[1]);
    // With no writing end left, poll() returns 1 at once to report the end of the pipe. A copy
    // held elsewhere would keep it open, and poll() would return 0 after the 2000 ms.
    pollfd reading{pipeEnds[0], POLLIN, 0};
    const int ready = poll(&reading, 1, 2000);
    char byte = 0;
    // Reads only when poll() reported something, since reading from a pipe still held open would
    // block. A result of 0 bytes means its end; -1 stands for not having read.
    const ssize_t got = ready > 0 ? read(pipeEnds[0], &byte, 1) : -1;
    // Closed before the comparisons, because a failing one leaves the function at once.
    close(pipeEnds[0]);
    QCOMPARE(ready, 1);
    QCOMPARE(got, ssize_t(0));
}

void HelpViewerTest::showingAgainKeepsOneWindowAndGoesBackToTheDefaultTopic()
{
    QVERIFY(show(helpFixture(QStringLiteral("acentos.chm"))));
    QWidget* first = f_->window;
    choose(QStringLiteral("Segunda página"));
    QCOMPARE(shownPath(), QStringLiteral("/segunda.htm"));

    // No new file is given, so the one from the first call is shown again, from its default topic
    // and not from the page last chosen.
    QVERIFY(show({}));
    QCOMPARE(f_->window, first);
    QCOMPARE(shownPath(), QStringLiteral("/inicio.htm"));

    // Closing hides the window but keeps the object, so the next call must bring back the same
    // pointer.
    f_->window->close();
    QVERIFY(!f_->window->isVisible());
    QVERIFY(show({}));
    QCOMPARE(f_->window, first);
    QVERIFY(f_->window->isVisible());
    QCOMPARE(shownPath(), QStringLiteral("/inicio.htm"));
}

void HelpViewerTest::theFileIsReadFromTheApplicationFolderOnly()
{
    f_->folder.put(helpFixture(QStringLiteral("acentos.chm")));
    HelpFolder elsewhere(helpFixture(QStringLiteral("sin_inicio.chm")));
    // The full path of another folder's file is passed, yet the title below belongs to the file in
    // the application folder: the folder in the path does not count.
    f_->viewer->showHelp(nullptr, elsewhere.helpPath());
    QCOMPARE(helpWindows().size(), 1);
    QCOMPARE(helpWindows().first()->windowTitle(), QStringLiteral("Ayuda de TARBO - Prueba de acentos: Cálculo"));
}

// These tests create and paint widgets, so they need the full QApplication that this macro sets
// up.
QTEST_MAIN(HelpViewerTest)
#include "test_help_viewer.moc"
