/*
 * Runs the help window on small help files and on the sample installation's help, then reads back
 * pages, marks, sizes, colours and remembered state. The helpers look up widgets by object name in
 * f_->window, so show() or showSample() comes first and searching, choosing entries or pressing
 * keys after it. Text and zoom are read from the page's document, while colours are measured on a
 * grab of the painted viewport. Calling f_->start() again on the same folder stands for a new run
 * of the program, which gives the tests of remembered state their second run. A new fixture serves
 * each test row, and cleanup() checks that no help window outlives it.
 */
#include "help_files.h"
#include "support/contrast.h"
#include "support/find_child.h"
#include "support/test_installation.h"

#include "help/chm_help_viewer.h"
#include "help/help_browser.h"
#include "help/page_colours.h"
#include "text/folding.h"

#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QSplitter>
#include <QTabWidget>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTreeWidget>
#include <QtTest>

using namespace tarbo;
using namespace tarbo::test;

// What the help window offers beyond reading a file: Buscar, find in page, zoom, printing, and what it
// remembers.
class HelpWindowTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void buscarListsThePagesHoldingTheWordsTyped();
    void chosenResultShowsItsPageWithTheHitsMarked_data();
    void chosenResultShowsItsPageWithTheHitsMarked();
    void noPageMatchingSaysSo();
    void sampleHelpFindsAPageByTwoWordsWithoutAccents();
    void findInPageMarksCountsAndGoesThroughItsHits();
    void zoomSizesTextAndPicturesAlike_data();
    void zoomSizesTextAndPicturesAlike();
    void printingPrintsThePageAtItsOwnSizes();
    void pageZoomSplitterAndPlaceSurviveARestart();
    void rememberedPageGoneFromTheFileGivesTheDefaultTopic();
    void windowFitsTheScreen_data();
    void windowFitsTheScreen();
    void pageKeepsItsOwnColoursWhateverTheTheme_data();
    void pageKeepsItsOwnColoursWhateverTheTheme();
    void colourAttributesOfAPageBodyAreTakenAsWritten_data();
    void colourAttributesOfAPageBodyAreTakenAsWritten();
    void marksStayReadableOverAnyPage_data();
    void marksStayReadableOverAnyPage();
    void searchResultsStandOutInEitherTheme_data();
    void searchResultsStandOutInEitherTheme();

private:
    // The bytes are the help file to show. After a restart in the same folder an empty array is
    // passed, and the file already there is the one read.
    QWidget* show(const QByteArray& file) { return f_->show(file); }
    // The sample installation's help, in a viewer on its folder.
    QWidget* showSample();
    QTextBrowser* page() const { return childNamed<QTextBrowser>(f_->window, QStringLiteral("txtTema")); }
    QTreeWidget* contents() const { return childNamed<QTreeWidget>(f_->window, QStringLiteral("treContenido")); }
    QListView* results() const { return childNamed<QListView>(f_->window, QStringLiteral("lstResultadosAyuda")); }
    // Types into Buscar, and the titles of the rows listed once the index has answered.
    QStringList search(const QString& typed);
    // The text under each mark of the page shown.
    QStringList marked() const;
    void chooseEntry(const QString& entry);
    // The size in points of the text of the page's first block (its heading): its own, or the page's font.
    qreal headingPoints() const;
    // The width of the page's first picture; 0 for a page without one.
    qreal pictureWidth() const;
    // The colours' file, on the page of a contents entry.
    bool showColours(const QString& entry);
    // The page's first link, selected.
    QTextCursor firstLink() const;
    // Where a stretch of the page's text on one line is drawn, in the page's view.
    QRect drawnAt(const QTextCursor& stretch) const;
    void activate();

    std::unique_ptr<HelpViewerFixture> f_;
};

void HelpWindowTest::init()
{
    // Only the fixture is made here; a test shows its file itself, as some need a setting or a
    // theme in place before the window exists.
    f_ = std::make_unique<HelpViewerFixture>();
}

void HelpWindowTest::cleanup()
{
    // Released first, so that the check below finds any help window left behind by the fixture.
    f_.reset();
    QVERIFY(helpWindows().isEmpty());
}

QWidget* HelpWindowTest::showSample()
{
    // Moves the fixture to the sample installation before showing; show() then takes no file, as
    // the installation brings its own help.
    f_->start(sampleInstallation());
    return f_->show();
}

QStringList HelpWindowTest::search(const QString& typed)
{
    // Brings the Buscar tab forward and leaves it there with the text in its field, so a caller
    // can go on with Enter or a click on a row.
    childNamed<QTabWidget>(f_->window, QStringLiteral("tabNavegacion"))
        ->setCurrentWidget(childNamed<QWidget>(f_->window, QStringLiteral("fraBuscar")));
    auto* field = childNamed<QLineEdit>(f_->window, QStringLiteral("txtBuscarTexto"));
    // Emptied first so that a second search in one test does not add to the words of the first.
    // The letters then travel as event text with Key_unknown, so that no key code is needed for
    // one such as "Ó".
    field->clear();
    // As typed on a Spanish keyboard, accents included.
    for (const QChar c : typed)
        QTest::sendKeyEvent(QTest::Click, field, Qt::Key_unknown, QString(c), {});
    // The first answer may come before the index is built: wait for the index's own.
    const auto answered = [this] {
        // A search without matches is answered too, with a row that says so; an empty list or the
        // row about preparing therefore means waiting on.
        const QAbstractItemModel* rows = results()->model();
        return rows->rowCount() > 0 && rows->index(0, 0).data().toString() != QStringLiteral("Preparando la búsqueda…");
    };
    // Ten seconds leave time for building the index. The text returned after that is no page
    // title, so the caller's comparison fails and shows the reason.
    if (!QTest::qWaitFor(answered, 10000))
        return {QStringLiteral("(no answer)")};
    QStringList titles;
    for (int row = 0; row < results()->model()->rowCount(); ++row)
        titles.append(results()->model()->index(row, 0).data().toString());
    return titles;
}

qreal HelpWindowTest::headingPoints() const
{
    // Takes the first fragment of the first block, so the page has to begin with text. A size
    // missing from its format means the text follows the widget's font, and zoom then shows there
    // instead.
    const QTextCharFormat heading = page()->document()->firstBlock().begin().fragment().charFormat();
    return heading.hasProperty(QTextFormat::FontPointSize) ? heading.fontPointSize() : page()->font().pointSizeF();
}

qreal HelpWindowTest::pictureWidth() const
{
    // A picture is a fragment with an image format within a block, so blocks and fragments are
    // walked in page order and the first one found decides. The width is the one in the document
    // now, zoom included.
    for (QTextBlock block = page()->document()->begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            if (it.fragment().charFormat().isImageFormat())
                return it.fragment().charFormat().toImageFormat().width();
        }
    }
    return 0;
}

bool HelpWindowTest::showColours(const QString& entry)
{
    // The window has to be on screen before a caller grabs it. The order matters: f_->window is
    // waited for only once show() has succeeded.
    if (!show(helpFixture(QStringLiteral("colores.chm"))) || !QTest::qWaitForWindowExposed(f_->window))
        return false;
    chooseEntry(entry);
    // An entry that does not exist leaves no current item, hence the null check; callers get false
    // and not a measurement of the wrong page.
    return contents()->currentItem() && contents()->currentItem()->text(0) == entry;
}

QTextCursor HelpWindowTest::firstLink() const
{
    for (QTextBlock block = page()->document()->begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            // Only text inside a link has an address in its format, so the first such fragment is
            // the link.
            if (!it.fragment().charFormat().anchorHref().isEmpty()) {
                QTextCursor link(page()->document());
                // The first call sets the anchor and the second moves the position away from it,
                // which selects the fragment. In "Texto enlace" the link starts at 6 and is 6
                // long, so the selection runs from 6 to 12.
                link.setPosition(it.fragment().position());
                link.setPosition(it.fragment().position() + it.fragment().length(), QTextCursor::KeepAnchor);
                return link;
            }
        }
    }
    // A null cursor, without a document: the page has no link.
    return {};
}

QRect HelpWindowTest::drawnAt(const QTextCursor& stretch) const
{
    // Both copies keep the document of the stretch; setting a position without an anchor drops the
    // selection, leaving a plain cursor at each end.
    QTextCursor start(stretch);
    start.setPosition(stretch.selectionStart());
    QTextCursor end(stretch);
    end.setPosition(stretch.selectionEnd());
    const QRect first = page()->cursorRect(start);
    // Spans from the left of the first cursor to the left of the second, at the height of the
    // first, which is why the stretch must stay on one line. A pixel comes off each side to keep
    // neighbouring ground out of the measurement: 50 to 90 becomes 51 to 89.
    return QRect(first.topLeft(), QPoint(page()->cursorRect(end).left(), first.bottom())).adjusted(1, 0, -1, 0);
}

void HelpWindowTest::activate()
{
    // Tests that use shortcuts or focus call this after showing the window, as both depend on the
    // window being active. A failed wait ends only this helper, though the test is recorded as
    // failed.
    f_->window->activateWindow(); // where no window manager does it
    QVERIFY(QTest::qWaitForWindowActive(f_->window));
}

void HelpWindowTest::chooseEntry(const QString& entry)
{
    // Looks at all depths of the tree for the exact caption and takes the first match. Without a
    // match value(0) is null, which leaves no item current.
    contents()->setCurrentItem(contents()->findItems(entry, Qt::MatchExactly | Qt::MatchRecursive).value(0));
}

QStringList HelpWindowTest::marked() const
{
    QStringList texts;
    // Keeps the order in which the browser holds its marks; tests rely on it to tell search hits
    // from those of the find bar.
    for (const QTextEdit::ExtraSelection& mark : page()->extraSelections())
        texts.append(mark.cursor.selectedText());
    return texts;
}

void HelpWindowTest::buscarListsThePagesHoldingTheWordsTyped()
{
    QVERIFY(show(helpFixture(QStringLiteral("busqueda.chm"))));
    auto* tabs = childNamed<QTabWidget>(f_->window, QStringLiteral("tabNavegacion"));
    QCOMPARE(tabs->tabText(tabs->indexOf(childNamed<QWidget>(f_->window, QStringLiteral("fraBuscar")))),
             QStringLiteral("Buscar"));
    // The order of the rows is part of the expectation, and here the page with the word in its
    // title comes first.
    QCOMPARE(search(QStringLiteral("vigas")), (QStringList{"Flexión de vigas", "Tablas de perfiles", "Pandeo"}));
    // Neither capitals nor the accent matter for finding the page, and its title is listed as the
    // page writes it.
    QCOMPARE(search(QStringLiteral("CANCIÓN")), QStringList{"Canción de cuna"});
    // A loose word together with a quoted pair, the pair typed without its accent.
    QCOMPARE(search(QStringLiteral("diseño \"calculo soldado\"")), QStringList{"Diseño con entidades"});
}

void HelpWindowTest::chosenResultShowsItsPageWithTheHitsMarked_data()
{
    // The two ways of choosing a result must end alike, so they share one test body.
    QTest::addColumn<bool>("byDoubleClick");
    QTest::newRow("Enter in the field") << false;
    QTest::newRow("double click on the row") << true;
}

void HelpWindowTest::chosenResultShowsItsPageWithTheHitsMarked()
{
    QFETCH(bool, byDoubleClick);

    QVERIFY(show(helpFixture(QStringLiteral("busqueda.chm"))));
    // This file opens on /cancion.htm, the very page the search leads to. Moving to another page
    // first makes the change visible.
    QTreeWidgetItem* tables = contents()->findItems(QStringLiteral("Tablas"), Qt::MatchExactly).first();
    contents()->setCurrentItem(tables);
    QCOMPARE(page()->source().path(), QStringLiteral("/tablas.htm"));

    QCOMPARE(search(QStringLiteral("cancion")), QStringList{"Canción de cuna"});
    if (byDoubleClick) {
        const QPoint row = results()->visualRect(results()->model()->index(0, 0)).center();
        // A window system sends a click before the double click, so the test does the same.
        QTest::mouseClick(results()->viewport(), Qt::LeftButton, {}, row);
        QTest::mouseDClick(results()->viewport(), Qt::LeftButton, {}, row);
    } else {
        QTest::keyClick(childNamed<QLineEdit>(f_->window, QStringLiteral("txtBuscarTexto")), Qt::Key_Return);
    }
    // The page may follow the key or click a little later, so this waits. The marks give the
    // page's own spelling, three forms all found by "cancion", and the contents tree has moved
    // along to the page.
    QTRY_COMPARE(page()->source().path(), QStringLiteral("/cancion.htm"));
    QCOMPARE(marked(), (QStringList{"Canción", "canción", "CANCIÓN"}));
    QCOMPARE(contents()->currentItem()->text(0), QStringLiteral("Canción"));

    // The marks belong to the page they were found on.
    contents()->setCurrentItem(tables);
    QCOMPARE(page()->source().path(), QStringLiteral("/tablas.htm"));
    QCOMPARE(marked(), QStringList{});
}

void HelpWindowTest::noPageMatchingSaysSo()
{
    QVERIFY(show(helpFixture(QStringLiteral("busqueda.chm"))));
    // "flexion" alone finds a page, as the last line shows, so the message comes from "xyz": a
    // page has to hold both words.
    QCOMPARE(search(QStringLiteral("flexion xyz")), QStringList{"Ningún tema coincide"});
    // Enter on the message row has nothing to go to and must leave the opening page in place.
    QTest::keyClick(childNamed<QLineEdit>(f_->window, QStringLiteral("txtBuscarTexto")), Qt::Key_Return);
    QCOMPARE(page()->source().path(), QStringLiteral("/cancion.htm"));
    QCOMPARE(search(QStringLiteral("flexion")), QStringList{"Flexión de vigas"});
}

void HelpWindowTest::sampleHelpFindsAPageByTwoWordsWithoutAccents()
{
    QVERIFY(showSample());
    // Only the first row is checked, since other pages of the sample may match as well.
    QCOMPARE(search(QStringLiteral("raton calculadora")).value(0), QStringLiteral("La calculadora"));
    QTest::keyClick(childNamed<QLineEdit>(f_->window, QStringLiteral("txtBuscarTexto")), Qt::Key_Return);
    QTRY_COMPARE(page()->source().path(), QStringLiteral("/calculadora.htm"));
    // The marks are reduced to their folded spelling, and removing duplicates keeps the first of
    // each. The list below therefore also says which word comes first among the marks.
    QStringList words;
    for (const QString& text : marked())
        words.append(folded(text));
    words.removeDuplicates();
    QCOMPARE(words, (QStringList{"calculadora", "raton"}));
    QCOMPARE(contents()->currentItem()->text(0), QStringLiteral("La calculadora"));
}

// The second page of the accents' file has eighty paragraphs, each beginning "Párrafo".
void HelpWindowTest::findInPageMarksCountsAndGoesThroughItsHits()
{
    QVERIFY(show(helpFixture(QStringLiteral("acentos.chm"))));
    // Ctrl+F and F3 below are sent to the window and need it active.
    activate();
    chooseEntry(QStringLiteral("Segunda página"));
    auto* field = childNamed<QLineEdit>(f_->window, QStringLiteral("txtBuscarEnPagina"));
    auto* count = childNamed<QLabel>(f_->window, QStringLiteral("lblCoincidencias"));
    // The find bar stays out of the way until it is asked for.
    QVERIFY(!field->isVisible());

    QTest::keyClick(f_->window, Qt::Key_F, Qt::ControlModifier);
    QVERIFY(field->isVisible());
    QTRY_VERIFY(field->hasFocus());
    QTest::keyClicks(field, QStringLiteral("PARRAFO"));
    // Typing alone marks the hits and makes the first one current. Capitals without the accent
    // find "Párrafo" in all eighty paragraphs.
    QCOMPARE(count->text(), QStringLiteral("1 de 80"));
    QCOMPARE(marked().size(), 80);
    for (const QString& text : marked())
        QCOMPARE(folded(text), QStringLiteral("parrafo"));

    struct Step {
        QWidget* to;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        const char* count;
    };
    // The current hit goes 1, 2, 1, 80, 1, 80, wrapping at both ends. Keys in the field and F3 in
    // the window move the same position, so each step depends on the one before and the order must
    // stay.
    const Step steps[] = {
        {field, Qt::Key_Return, {}, "2 de 80"},
        {field, Qt::Key_Return, Qt::ShiftModifier, "1 de 80"},
        {field, Qt::Key_Return, Qt::ShiftModifier, "80 de 80"},
        {f_->window, Qt::Key_F3, {}, "1 de 80"},
        {f_->window, Qt::Key_F3, Qt::ShiftModifier, "80 de 80"},
    };
    for (const Step& step : steps) {
        QTest::keyClick(step.to, step.key, step.modifiers);
        QCOMPARE(count->text(), QString::fromUtf8(step.count));
    }
    // The last one is in view, far down the page.
    QVERIFY(page()->verticalScrollBar()->value() > 0);
    // The marks are in page order, so the last one is hit 80, the current one after the steps
    // above.
    QVERIFY(page()->viewport()->rect().contains(page()->cursorRect(page()->extraSelections().last().cursor)));

    // Another page is searched for the same text as it is shown.
    QTest::mouseClick(childNamed<QPushButton>(f_->window, QStringLiteral("cmdInicio")), Qt::LeftButton);
    // The opening page does not hold the text, yet the bar keeps it: going back finds the eighty
    // hits again, counted from the first and not from the 80th, where the steps ended.
    QCOMPARE(count->text(), QStringLiteral("Sin coincidencias"));
    QTest::mouseClick(childNamed<QPushButton>(f_->window, QStringLiteral("cmdAtras")), Qt::LeftButton);
    QCOMPARE(count->text(), QStringLiteral("1 de 80"));
    QCOMPARE(marked().size(), 80);

    field->setFocus(); // the buttons took it
    QTRY_VERIFY(field->hasFocus());
    // Sent to the field, which is why focus is waited for first. Closing the bar also takes its
    // marks off the page.
    QTest::keyClick(field, Qt::Key_Escape);
    QVERIFY(!field->isVisible());
    QCOMPARE(marked(), QStringList{});

    QTest::keyClick(f_->window, Qt::Key_F, Qt::ControlModifier);
    QTest::keyClicks(field, QStringLiteral("xyz"));
    // Text that is not on the page is reported in words, not as a count of zero.
    QCOMPARE(count->text(), QStringLiteral("Sin coincidencias"));
    QCOMPARE(marked(), QStringList{});
}

void HelpWindowTest::zoomSizesTextAndPicturesAlike_data()
{
    QTest::addColumn<bool>("sample"); // the sample help: sizes in points from its style sheet, a picture
    QTest::addColumn<qreal>("heading"); // the heading's size in points, 0 where the window's font gives it
    QTest::addColumn<qreal>("picture"); // the picture's width as the page gives it, 0 for none
    // The two rows cover the two sources of a text size: a size in the page's formats, and the
    // font of the widget when the page gives none.
    QTest::newRow("sizes of the page's own") << true << 15.0 << 260.0;
    QTest::newRow("sizes of the window's font") << false << 0.0 << 0.0;
}

void HelpWindowTest::zoomSizesTextAndPicturesAlike()
{
    QFETCH(bool, sample);
    QFETCH(qreal, heading);
    QFETCH(qreal, picture);

    QVERIFY(sample ? showSample() : show(helpFixture(QStringLiteral("busqueda.chm"))));
    activate();
    page()->setFocus();
    // A heading of 0 stands for the widget's font, read before any zoom so that it can serve as
    // the base for the factors below.
    const qreal normal = heading > 0 ? heading : page()->font().pointSizeF();
    QCOMPARE(headingPoints(), normal);
    QCOMPARE(pictureWidth(), picture);

    // Each row: a key or the wheel with Ctrl, and the zoom it leaves.
    struct Step {
        Qt::Key key; // none: the wheel turned forward
        qreal zoom;
    };
    // Each factor is the total zoom after the step, not a multiplier: two steps up give 1.25, not
    // 1.21. For the sample a 15 point heading goes to 16.5 and then 18.75, and its picture of 260
    // to 286 and then 325. Ctrl+0 returns to 1.0 from any level.
    const Step steps[] = {{Qt::Key_Plus, 1.1},  {Qt::Key_Plus, 1.25}, {Qt::Key_Minus, 1.1},  {Qt::Key_Minus, 1.0},
                          {Qt::Key_Minus, 0.9}, {Qt::Key_0, 1.0},     {Qt::Key_unknown, 1.1}};
    for (const Step& step : steps) {
        if (step.key != Qt::Key_unknown) {
            QTest::keyClick(f_->window, step.key, Qt::ControlModifier);
        } else {
            // An angle of 120 is one notch of an ordinary wheel, turned forward. The event goes to
            // the viewport, where the wheel of a scrolling widget arrives.
            QWheelEvent wheel(QPointF(10, 10), page()->viewport()->mapToGlobal(QPointF(10, 10)), {}, QPoint(0, 120),
                              Qt::NoButton, Qt::ControlModifier, Qt::NoScrollPhase, false);
            QApplication::sendEvent(page()->viewport(), &wheel);
        }
        QCOMPARE(headingPoints(), normal * step.zoom);
        QCOMPARE(pictureWidth(), picture * step.zoom);
    }

    // Pages shown afterwards come at the same size: the first one, read again from the file.
    const QString first = page()->source().path();
    // Steps through the contents until the page itself changes; entries that lead to another place
    // on the same page are passed over. The check after the loop fails if the file had no second
    // page.
    for (QTreeWidgetItemIterator entry(contents()); *entry && page()->source().path() == first; ++entry)
        contents()->setCurrentItem(*entry);
    QVERIFY(page()->source().path() != first);
    QTest::mouseClick(childNamed<QPushButton>(f_->window, QStringLiteral("cmdAtras")), Qt::LeftButton);
    QCOMPARE(page()->source().path(), first);
    // The last step, the wheel, left 1.1, and a page loaded again must have it applied to its own
    // sizes once.
    QCOMPARE(headingPoints(), normal * 1.1);
    QCOMPARE(pictureWidth(), picture * 1.1);
}

void HelpWindowTest::printingPrintsThePageAtItsOwnSizes()
{
    QVERIFY(showSample());
    activate();
    // Zoomed before printing, so that a printout taken from the screen's sizes would show 16.5
    // points and not 15.
    QTest::keyClick(f_->window, Qt::Key_Plus, Qt::ControlModifier);
    QTest::keyClick(f_->window, Qt::Key_P, Qt::ControlModifier);
    QCOMPARE(f_->desktop.printed.size(), std::size_t(1));
    // What was printed is a document of its own, kept by the fixture's desktop: the same text as
    // on screen, while the page on screen stays zoomed.
    const QTextDocument& printed = *f_->desktop.printed.front();
    QCOMPARE(printed.toPlainText(), page()->toPlainText());
    QCOMPARE(printed.firstBlock().begin().fragment().charFormat().fontPointSize(), 15.0);
    QCOMPARE(headingPoints(), 15.0 * 1.1);
}

// The window closed, the program ended and started again: the window comes back as it was left.
void HelpWindowTest::pageZoomSplitterAndPlaceSurviveARestart()
{
    QVERIFY(show(helpFixture(QStringLiteral("acentos.chm"))));
    activate();
    // This entry leads to a place inside /segunda.htm, so both the page and the fragment have to
    // be remembered for the tree to come back to it.
    chooseEntry(QStringLiteral("Detalle & más"));
    QTest::keyClick(f_->window, Qt::Key_Plus, Qt::ControlModifier);
    const qreal zoomed = headingPoints();
    // Counted from the corner of the available area, so that panels of the desktop do not push the
    // window elsewhere. The window system may apply the geometry late, hence the retrying
    // comparison.
    const QRect place(f_->window->screen()->availableGeometry().topLeft() + QPoint(60, 70), QSize(700, 500));
    f_->window->setGeometry(place);
    QTRY_COMPARE(f_->window->geometry(), place);
    auto* splitter = f_->window->findChild<QSplitter*>();
    splitter->setSizes({300, 400});
    // The splitter may adjust the sizes asked for to the room it has, so the sizes it settled on
    // are the ones to compare later.
    const QList<int> sizes = splitter->sizes();
    f_->window->close();
    // The same folder again, so the help file and what was remembered about it still belong
    // together.
    f_->start(f_->folder.folder());

    // No file is given: the one written before the restart is read again.
    QVERIFY(show({}));
    QCOMPARE(page()->source().path(), QStringLiteral("/segunda.htm"));
    QCOMPARE(page()->source().fragment(), QStringLiteral("detalle"));
    QCOMPARE(contents()->currentItem()->text(0), QStringLiteral("Detalle & más"));
    QCOMPARE(headingPoints(), zoomed);
    QTRY_COMPARE(f_->window->geometry(), place);
    QCOMPARE(f_->window->findChild<QSplitter*>()->sizes(), sizes);

    // Asked again while it is open, the window goes to the default topic, as it always has.
    f_->viewer->showHelp(nullptr, QStringLiteral("TARBO.chm"));
    QCOMPARE(page()->source().path(), QStringLiteral("/inicio.htm"));
}

void HelpWindowTest::rememberedPageGoneFromTheFileGivesTheDefaultTopic()
{
    QVERIFY(show(helpFixture(QStringLiteral("acentos.chm"))));
    // Leaves /segunda.htm as the page to remember. The second file has no such page, so the window
    // must open on that file's own default topic.
    chooseEntry(QStringLiteral("Segunda página"));
    f_->start(f_->folder.folder());
    // Another file in its place, without that page.
    QVERIFY(show(helpFixture(QStringLiteral("busqueda.chm"))));
    QCOMPARE(page()->source().path(), QStringLiteral("/cancion.htm"));
}

void HelpWindowTest::windowFitsTheScreen_data()
{
    // A name from the table in the test; the empty one leaves the setting unwritten.
    QTest::addColumn<QString>("remembered"); // where the window was left, against the screen's available area
    QTest::newRow("nothing remembered") << "";
    QTest::newRow("as it was left, within the screen") << "within";
    QTest::newRow("larger than the screen") << "larger";
    QTest::newRow("past the right and bottom edges") << "past";
    QTest::newRow("on a screen no longer there") << "gone";
}

// Run on screens of several sizes and scales (tests/CMakeLists.txt), each named in TARBO_TEST_SCREEN as
// its size in the window's units ("1024x768").
void HelpWindowTest::windowFitsTheScreen()
{
    QFETCH(QString, remembered);

    const QScreen* screen = QGuiApplication::primaryScreen();
    const QRect available = screen->availableGeometry();
    // Makes sure that the run really has the screen it was set up for; without the variable any
    // screen will do.
    if (const QByteArray size = qgetenv("TARBO_TEST_SCREEN"); !size.isEmpty())
        QCOMPARE(QStringLiteral("%1x%2").arg(screen->size().width()).arg(screen->size().height()),
                 QString::fromLatin1(size));
    const QRect within(available.topLeft() + QPoint(40, 50), QSize(600, 400));
    // With 1024x768 available from 0,0, "past" starts at 823,667 and would reach 1522,1166.
    // "larger" is twice the area each way, and "gone" lies far off to the left and above.
    const QHash<QString, QRect> places{
        {"within", within},
        {"larger", QRect(available.topLeft(), available.size() * 2)},
        {"past", QRect(available.bottomRight() - QPoint(200, 100), QSize(700, 500))},
        {"gone", QRect(-4000, -3000, 700, 500)},
    };
    // Written as an earlier run would have left it, so it has to happen before the window is made.
    // The temporary object stores its value as it goes, at the end of the statement.
    if (!remembered.isEmpty())
        QSettings(QSettings::UserScope, QStringLiteral("tarbo"), QStringLiteral("ayuda"))
            .setValue(QStringLiteral("window/geometry"), places[remembered]);

    QVERIFY(show(helpFixture(QStringLiteral("acentos.chm"))));
    QTRY_VERIFY(f_->window->isVisible());
    QVERIFY(QTest::qWaitForWindowExposed(f_->window));
    // The frame includes the title bar and borders, which the window system may add after the
    // window is shown, so the check is repeated until it holds.
    QTRY_VERIFY2(available.contains(f_->window->frameGeometry()),
                 qPrintable(QStringLiteral("frame %1,%2 %3x%4 on %5x%6")
                                .arg(f_->window->frameGeometry().x())
                                .arg(f_->window->frameGeometry().y())
                                .arg(f_->window->frameGeometry().width())
                                .arg(f_->window->frameGeometry().height())
                                .arg(available.width())
                                .arg(available.height())));
    // A place that fits is restored exactly. The others may be moved or shrunk, but not to a
    // sliver, which would fit the screen too: on 1024 available the width must be at least 512.
    if (remembered == QLatin1String("within"))
        QCOMPARE(f_->window->geometry(), within);
    else
        QVERIFY(f_->window->width() >= qMin(600, available.width() / 2));
}

// The colours' file has a page that gives no colours, one that gives them in its style sheet, and one that
// gives them in the attributes of its body; each holds two paragraphs and a link.
void HelpWindowTest::pageKeepsItsOwnColoursWhateverTheTheme_data()
{
    QTest::addColumn<bool>("dark");
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QColor>("ground");
    QTest::addColumn<QColor>("ink");
    QTest::addColumn<QColor>("link");
    // Three pages under two themes give six rows. The expected colours do not depend on the theme:
    // a page without colours is black on white with blue links in the dark one too.
    for (const bool dark : {false, true}) {
        const char* theme = dark ? "dark" : "light";
        QTest::addRow("%s theme, a page without colours", theme)
            << dark << "Sin colores" << QColor(Qt::white) << QColor(Qt::black) << QColor(Qt::blue);
        QTest::addRow("%s theme, colours of the page's style sheet", theme)
            << dark << "Colores propios" << QColor(0x10, 0x20, 0x40) << QColor(0xf0, 0xe6, 0x8c)
            << QColor(0xff, 0xa0, 0x7a);
        QTest::addRow("%s theme, colours of the page's body", theme)
            << dark << "Colores del cuerpo" << QColor(0x00, 0x00, 0x33) << QColor(0xff, 0xff, 0xcc)
            << QColor(0x99, 0xcc, 0xff);
    }
}

void HelpWindowTest::pageKeepsItsOwnColoursWhateverTheTheme()
{
    QFETCH(bool, dark);
    QFETCH(QString, entry);
    QFETCH(QColor, ground);
    QFETCH(QColor, ink);
    QFETCH(QColor, link);

    // Set before the window is made, and kept to the end of the test by the named local.
    const DesktopTheme theme(dark);
    QVERIFY(showColours(entry));
    const QImage shown = page()->viewport()->grab().toImage();
    const MeasuredContrast text = measuredContrast(shown);
    QCOMPARE(text.ground, ground);
    QCOMPARE(text.ink, ink);
    QVERIFY2(text.ratio >= kBodyTextContrast, qPrintable(described(text)));
    // The link is measured in its own rectangle, since the measurement of the whole page gives the
    // ink of the paragraphs.
    const MeasuredContrast linked = measuredContrast(shown, drawnAt(firstLink()));
    QCOMPARE(linked.ground, ground);
    QCOMPARE(linked.ink, link);

    // Around the page, the window is the desktop's.
    QCOMPARE(measuredContrast(contents()->viewport()->grab().toImage()).ground,
             QApplication::palette().color(QPalette::Base));
}

void HelpWindowTest::colourAttributesOfAPageBodyAreTakenAsWritten_data()
{
    // The body tag is put into a small page as it stands, so the quoting and letter case under
    // test reach the reader unchanged.
    QTest::addColumn<QString>("body");
    QTest::addColumn<QColor>("text"); // invalid: the page's paper ink
    QTest::addColumn<QColor>("link");
    // An invalid colour, which the test also uses for text whose format has no foreground.
    const QColor none;
    const QColor blue(Qt::blue);
    QTest::newRow("none") << "<body>" << none << blue;
    QTest::newRow("in double quotes") << R"(<body text="#400000" link="#006000">)" << QColor(0x40, 0, 0)
                                      << QColor(0, 0x60, 0);
    QTest::newRow("in single quotes, in capitals")
        << "<BODY TEXT='#400000' LINK='#006000'>" << QColor(0x40, 0, 0) << QColor(0, 0x60, 0);
    // The background given here is not compared. There is no link colour, so the default blue is
    // expected.
    QTest::newRow("unquoted, by name") << "<body bgcolor=white text=maroon>" << QColor(0x80, 0, 0) << blue;
    // Neither value names a colour, so the defaults stay.
    QTest::newRow("not a colour") << R"(<body text="#40" link="azul">)" << none << blue;
    // Copied into a style sheet as it stands, this value would close its rule and begin one for p;
    // the paragraph must stay without a colour and not turn #00ff00.
    QTest::newRow("a style sheet in place of a colour") << R"(<body text="red } p { color: #00ff00">)" << none << blue;
}

void HelpWindowTest::colourAttributesOfAPageBodyAreTakenAsWritten()
{
    QFETCH(QString, body);
    QFETCH(QColor, text);
    QFETCH(QColor, link);

    const QString html = QStringLiteral("<html><head><title>t</title></head>%1<p>Texto <a href=\"x.htm\">enlace</a></p>"
                                        "</body></html>")
                             .arg(body);
    QTextDocument page;
    // Set before the HTML, as QTextDocument applies its default style sheet only to what is loaded
    // afterwards. No window is needed here: the style is worked out from the HTML text alone.
    page.setDefaultStyleSheet(pageBaseStyle(html));
    page.setHtml(html);
    const QTextBlock paragraph = page.findBlock(0);
    // The paragraph has two fragments, "Texto " and "enlace", split where the format changes. The
    // comparison of the text below makes sure that the second is the link.
    QTextBlock::iterator it = paragraph.begin();
    const QTextCharFormat plain = it.fragment().charFormat();
    const QTextCharFormat linked = (++it).fragment().charFormat();
    QCOMPARE(it.fragment().text(), QStringLiteral("enlace"));
    // A format without a foreground counts as an invalid colour, which tells "left to the default"
    // from "set to black".
    QCOMPARE(plain.hasProperty(QTextFormat::ForegroundBrush) ? plain.foreground().color() : QColor(), text);
    QCOMPARE(linked.foreground().color(), link);
}

void HelpWindowTest::marksStayReadableOverAnyPage_data()
{
    QTest::addColumn<bool>("dark");
    QTest::addColumn<QString>("entry");
    // Both kinds of page under both themes: marks bring their own ground, so they must not borrow
    // an ink that suits only one page.
    for (const bool dark : {false, true}) {
        const char* theme = dark ? "dark" : "light";
        QTest::addRow("%s theme, a page without colours", theme) << dark << "Sin colores";
        QTest::addRow("%s theme, a page in colours of its own", theme) << dark << "Colores propios";
    }
}

// The search's hits and the find bar's, its current one among them, drawn over the page.
void HelpWindowTest::marksStayReadableOverAnyPage()
{
    QFETCH(bool, dark);
    QFETCH(QString, entry);

    const DesktopTheme theme(dark);
    QVERIFY(showColours(entry));
    // page() gives the base type, while showing a page with its hits belongs to HelpBrowser.
    auto* browser = qobject_cast<HelpBrowser*>(page());
    QVERIFY(browser);
    browser->showPageWithHits(page()->source().path(), QStringLiteral("viga"));
    childNamed<QLineEdit>(f_->window, QStringLiteral("txtBuscarEnPagina"))->setText(QStringLiteral("carga"));
    // Both sets of marks are on the page together, the search's first and the find bar's after
    // them, so the loop below measures both kinds.
    QCOMPARE(marked(), (QStringList{"viga", "viga", "carga", "carga"}));

    const QImage shown = page()->viewport()->grab().toImage();
    for (const QTextEdit::ExtraSelection& mark : page()->extraSelections()) {
        const MeasuredContrast text = measuredContrast(shown, drawnAt(mark.cursor));
        // The ground is taken from the mark's own format, so marks of different colours, the
        // current hit among them, are measured by one rule.
        QCOMPARE(text.ground, mark.format.background().color());
        QVERIFY2(text.ratio >= kBodyTextContrast, qPrintable(described(text)));
    }
}

void HelpWindowTest::searchResultsStandOutInEitherTheme_data()
{
    themeTable();
}

// Each row a page's title over the words around its hit; the first row, selected, takes the desktop's own
// selection colours.
void HelpWindowTest::searchResultsStandOutInEitherTheme()
{
    QFETCH(bool, dark);

    const DesktopTheme theme(dark);
    QVERIFY(show(helpFixture(QStringLiteral("busqueda.chm"))));
    QVERIFY(QTest::qWaitForWindowExposed(f_->window));
    // The loop below reads rows 1 and 2, so the count is settled first.
    QCOMPARE(search(QStringLiteral("vigas")).size(), 3);
    const QImage shown = results()->viewport()->grab().toImage();
    for (int row = 1; row < 3; ++row) {
        const QRect place = results()->visualRect(results()->model()->index(row, 0));
        // The whole row includes the title, the lower half only the words around the hit, so a
        // pale second line cannot hide behind a strong title.
        for (const QRect& area : {place, lowerHalf(place)}) {
            const MeasuredContrast text = measuredContrast(shown, area);
            QCOMPARE(text.ground, results()->palette().color(QPalette::Base));
            QVERIFY2(text.ratio >= kBodyTextContrast, qPrintable(described(text)));
        }
    }
}

// Brings a QApplication, which widgets need. The include after it is for the class with Q_OBJECT
// defined in this source file.
QTEST_MAIN(HelpWindowTest)
#include "test_help_window.moc"
