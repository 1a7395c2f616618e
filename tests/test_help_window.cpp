#include "help_files.h"
#include "support/find_child.h"
#include "support/test_installation.h"

#include "help/chm_help_viewer.h"
#include "text/folding.h"

#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QListView>
#include <QPushButton>
#include <QTabWidget>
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

private:
    // Shows a help file in the viewer, and the window it opened.
    QWidget* show(const QByteArray& file, const QString& folder = {});
    QTextBrowser* page() const { return childNamed<QTextBrowser>(window_, QStringLiteral("txtTema")); }
    QTreeWidget* contents() const { return childNamed<QTreeWidget>(window_, QStringLiteral("treContenido")); }
    QListView* results() const { return childNamed<QListView>(window_, QStringLiteral("lstResultadosAyuda")); }
    // Types into Buscar, and the titles of the rows listed once the index has answered.
    QStringList search(const QString& typed);
    // The text under each mark of the page shown.
    QStringList marked() const;

    std::unique_ptr<HelpFolder> folder_;
    RecordingHelpDesktop desktop_;
    std::unique_ptr<ChmHelpViewer> viewer_;
    QWidget* window_ = nullptr;
};

void HelpWindowTest::init()
{
    folder_ = std::make_unique<HelpFolder>();
    desktop_ = {};
}

void HelpWindowTest::cleanup()
{
    viewer_.reset();
    folder_.reset();
    window_ = nullptr;
    QVERIFY(helpWindows().isEmpty());
}

QWidget* HelpWindowTest::show(const QByteArray& file, const QString& folder)
{
    if (!file.isNull())
        folder_->put(file);
    viewer_ = std::make_unique<ChmHelpViewer>(folder.isEmpty() ? folder_->folder() : folder, desktop_);
    viewer_->showHelp(nullptr, QStringLiteral("TARBO.chm"));
    const QList<QWidget*> windows = helpWindows();
    window_ = windows.size() == 1 ? windows.first() : nullptr;
    return window_;
}

QStringList HelpWindowTest::search(const QString& typed)
{
    childNamed<QTabWidget>(window_, QStringLiteral("tabNavegacion"))
        ->setCurrentWidget(childNamed<QWidget>(window_, QStringLiteral("fraBuscar")));
    auto* field = childNamed<QLineEdit>(window_, QStringLiteral("txtBuscarTexto"));
    field->clear();
    // As typed on a Spanish keyboard, accents included.
    for (const QChar c : typed)
        QTest::sendKeyEvent(QTest::Click, field, Qt::Key_unknown, QString(c), {});
    // The first answer may come before the index is built: wait for the index's own.
    const auto answered = [this] {
        const QAbstractItemModel* rows = results()->model();
        return rows->rowCount() > 0 && rows->index(0, 0).data().toString() != QStringLiteral("Preparando la búsqueda…");
    };
    if (!QTest::qWaitFor(answered, 10000))
        return {QStringLiteral("(no answer)")};
    QStringList titles;
    for (int row = 0; row < results()->model()->rowCount(); ++row)
        titles.append(results()->model()->index(row, 0).data().toString());
    return titles;
}

QStringList HelpWindowTest::marked() const
{
    QStringList texts;
    for (const QTextEdit::ExtraSelection& mark : page()->extraSelections())
        texts.append(mark.cursor.selectedText());
    return texts;
}

void HelpWindowTest::buscarListsThePagesHoldingTheWordsTyped()
{
    QVERIFY(show(helpFixture(QStringLiteral("busqueda.chm"))));
    auto* tabs = childNamed<QTabWidget>(window_, QStringLiteral("tabNavegacion"));
    QCOMPARE(tabs->tabText(tabs->indexOf(childNamed<QWidget>(window_, QStringLiteral("fraBuscar")))),
             QStringLiteral("Buscar"));
    QCOMPARE(search(QStringLiteral("vigas")), (QStringList{"Flexión de vigas", "Tablas de perfiles", "Pandeo"}));
    QCOMPARE(search(QStringLiteral("CANCIÓN")), QStringList{"Canción de cuna"});
    QCOMPARE(search(QStringLiteral("diseño \"calculo soldado\"")), QStringList{"Diseño con entidades"});
}

void HelpWindowTest::chosenResultShowsItsPageWithTheHitsMarked_data()
{
    QTest::addColumn<bool>("byDoubleClick");
    QTest::newRow("Enter in the field") << false;
    QTest::newRow("double click on the row") << true;
}

void HelpWindowTest::chosenResultShowsItsPageWithTheHitsMarked()
{
    QFETCH(bool, byDoubleClick);

    QVERIFY(show(helpFixture(QStringLiteral("busqueda.chm"))));
    QTreeWidgetItem* tables = contents()->findItems(QStringLiteral("Tablas"), Qt::MatchExactly).first();
    contents()->setCurrentItem(tables);
    QCOMPARE(page()->source().path(), QStringLiteral("/tablas.htm"));

    QCOMPARE(search(QStringLiteral("cancion")), QStringList{"Canción de cuna"});
    if (byDoubleClick) {
        const QPoint row = results()->visualRect(results()->model()->index(0, 0)).center();
        QTest::mouseClick(results()->viewport(), Qt::LeftButton, {}, row);
        QTest::mouseDClick(results()->viewport(), Qt::LeftButton, {}, row);
    } else {
        QTest::keyClick(childNamed<QLineEdit>(window_, QStringLiteral("txtBuscarTexto")), Qt::Key_Return);
    }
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
    QCOMPARE(search(QStringLiteral("flexion xyz")), QStringList{"Ningún tema coincide"});
    QTest::keyClick(childNamed<QLineEdit>(window_, QStringLiteral("txtBuscarTexto")), Qt::Key_Return);
    QCOMPARE(page()->source().path(), QStringLiteral("/cancion.htm"));
    QCOMPARE(search(QStringLiteral("flexion")), QStringList{"Flexión de vigas"});
}

void HelpWindowTest::sampleHelpFindsAPageByTwoWordsWithoutAccents()
{
    QVERIFY(show({}, sampleInstallation()));
    QCOMPARE(search(QStringLiteral("raton calculadora")).value(0), QStringLiteral("La calculadora"));
    QTest::keyClick(childNamed<QLineEdit>(window_, QStringLiteral("txtBuscarTexto")), Qt::Key_Return);
    QTRY_COMPARE(page()->source().path(), QStringLiteral("/calculadora.htm"));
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
    window_->activateWindow(); // where no window manager does it
    QVERIFY(QTest::qWaitForWindowActive(window_));
    contents()->setCurrentItem(
        contents()->findItems(QStringLiteral("Segunda página"), Qt::MatchExactly | Qt::MatchRecursive).first());
    auto* field = childNamed<QLineEdit>(window_, QStringLiteral("txtBuscarEnPagina"));
    auto* count = childNamed<QLabel>(window_, QStringLiteral("lblCoincidencias"));
    QVERIFY(!field->isVisible());

    QTest::keyClick(window_, Qt::Key_F, Qt::ControlModifier);
    QVERIFY(field->isVisible());
    QTRY_VERIFY(field->hasFocus());
    QTest::keyClicks(field, QStringLiteral("PARRAFO"));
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
    const Step steps[] = {
        {field, Qt::Key_Return, {}, "2 de 80"},
        {field, Qt::Key_Return, Qt::ShiftModifier, "1 de 80"},
        {field, Qt::Key_Return, Qt::ShiftModifier, "80 de 80"},
        {window_, Qt::Key_F3, {}, "1 de 80"},
        {window_, Qt::Key_F3, Qt::ShiftModifier, "80 de 80"},
    };
    for (const Step& step : steps) {
        QTest::keyClick(step.to, step.key, step.modifiers);
        QCOMPARE(count->text(), QString::fromUtf8(step.count));
    }
    // The last one is in view, far down the page.
    QVERIFY(page()->verticalScrollBar()->value() > 0);
    QVERIFY(page()->viewport()->rect().contains(page()->cursorRect(page()->extraSelections().last().cursor)));

    // Another page is searched for the same text as it is shown.
    QTest::mouseClick(childNamed<QPushButton>(window_, QStringLiteral("cmdInicio")), Qt::LeftButton);
    QCOMPARE(count->text(), QStringLiteral("Sin coincidencias"));
    QTest::mouseClick(childNamed<QPushButton>(window_, QStringLiteral("cmdAtras")), Qt::LeftButton);
    QCOMPARE(count->text(), QStringLiteral("1 de 80"));
    QCOMPARE(marked().size(), 80);

    field->setFocus(); // the buttons took it
    QTRY_VERIFY(field->hasFocus());
    QTest::keyClick(field, Qt::Key_Escape);
    QVERIFY(!field->isVisible());
    QCOMPARE(marked(), QStringList{});

    QTest::keyClick(window_, Qt::Key_F, Qt::ControlModifier);
    QTest::keyClicks(field, QStringLiteral("xyz"));
    QCOMPARE(count->text(), QStringLiteral("Sin coincidencias"));
    QCOMPARE(marked(), QStringList{});
}

QTEST_MAIN(HelpWindowTest)
#include "test_help_window.moc"
