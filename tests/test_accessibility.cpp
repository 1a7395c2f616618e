#include "accessibility/contrast.h"
#include "app/accessible_texts.h"
#include "handbook/descriptions.h"
#include "widgets/topic_tree.h"

#include "support/contrast.h"
#include "support/window_scenes.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAccessible>
#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenuBar>
#include <QStackedWidget>
#include <QTabBar>
#include <QTabWidget>
#include <QTextBlock>
#include <QTextEdit>
#include <QTextFrame>
#include <QTextTable>
#include <QTreeWidget>
#include <QtGui/private/qguiapplication_p.h>
#include <QtTest>
#include <qpa/qplatformaccessibility.h>
#include <qpa/qplatformintegration.h>

#include <algorithm>
#include <cmath>
#include <map>

using namespace tarbo;
using namespace tarbo::test;

namespace {

QString nameOf(QWidget* widget)
{
    return QAccessible::queryAccessibleInterface(widget)->text(QAccessible::Name);
}

QString descriptionOf(QWidget* widget)
{
    return QAccessible::queryAccessibleInterface(widget)->text(QAccessible::Description);
}

// A part of another control: a list's scroll bars and viewport, the menu
// bar's overflow button, a tab bar's scroll buttons.
bool partOfAControl(const QWidget* widget, const QWidget* window)
{
    for (const QWidget* above = widget->parentWidget(); above && above != window; above = above->parentWidget()) {
        if (qobject_cast<const QAbstractScrollArea*>(above) || qobject_cast<const QMenuBar*>(above)
            || qobject_cast<const QTabBar*>(above))
            return true;
    }
    return false;
}

// The page of a tab, which a screen reader names as it enters it.
bool tabPage(const QWidget* widget)
{
    const QWidget* stack = widget->parentWidget();
    return qobject_cast<const QStackedWidget*>(stack) && qobject_cast<const QTabWidget*>(stack->parentWidget());
}

// The controls and pictures that the user meets in a window: shown, of this
// window and not of one it opened, and not a part of another control.
QList<QWidget*> controlsOf(QWidget* window)
{
    QList<QWidget*> controls;
    for (QWidget* widget : window->findChildren<QWidget*>()) {
        if (widget->window() != window || !widget->isVisibleTo(window) || partOfAControl(widget, window))
            continue;
        if (qobject_cast<QLabel*>(widget) || qobject_cast<QAbstractButton*>(widget)
            || qobject_cast<QAbstractItemView*>(widget) || qobject_cast<QLineEdit*>(widget)
            || qobject_cast<QTextEdit*>(widget) || qobject_cast<QTabBar*>(widget) || tabPage(widget))
            controls.append(widget);
    }
    return controls;
}

// A tab's page shows the texts of its controls, not its own.
bool showsText(QWidget* control)
{
    if (auto* label = qobject_cast<QLabel*>(control))
        return !label->text().isEmpty();
    if (auto* view = qobject_cast<QAbstractItemView*>(control))
        return view->model()->rowCount() > 0;
    if (auto* page = qobject_cast<QTextEdit*>(control))
        return !page->document()->isEmpty();
    return !tabPage(control);
}

// A label without a background of its own shows whatever lies under it.
bool transparent(QWidget* control)
{
    return qobject_cast<QLabel*>(control) && !control->autoFillBackground();
}

// A control that another covers shows nothing (the footer's right-hand
// labels lie under the description panel in the index view).
bool covered(QWidget* control, QWidget* window)
{
    QWidget* top = window->childAt(control->mapTo(window, control->rect().center()));
    return top != control && !control->isAncestorOf(top);
}

// Where a control draws its text: an item view in its viewport.
QWidget* textArea(QWidget* control)
{
    auto* view = qobject_cast<QAbstractItemView*>(control);
    return view ? view->viewport() : control;
}

// What a page's text is drawn on: its own background, its paragraph's, its
// table cell's, its table's or the page's own, or else the view's.
QColor groundOf(const QTextBlock& block, const QTextFragment& text, const QWidget* viewport)
{
    QList<QBrush> grounds{text.charFormat().background(), block.blockFormat().background()};
    const QTextCursor at(block);
    if (QTextTable* table = at.currentTable())
        grounds.append(table->cellAt(at).format().background());
    for (QTextFrame* frame = at.currentFrame(); frame; frame = frame->parentFrame())
        grounds.append(frame->frameFormat().background());
    for (const QBrush& ground : std::as_const(grounds)) {
        if (ground.style() != Qt::NoBrush)
            return ground.color();
    }
    return viewport->palette().color(QPalette::Base);
}

// A text shown more than once is known by its worst contrast.
void keepWorst(std::map<QString, double>& ratios, const QString& text, double ratio)
{
    const auto [at, added] = ratios.try_emplace(text, ratio);
    if (!added)
        at->second = std::min(at->second, ratio);
}

// The colour of a page's text: its own, or the view's for text or links.
QColor inkOf(const QTextCharFormat& format, const QWidget* viewport)
{
    if (format.foreground().style() != Qt::NoBrush)
        return format.foreground().color();
    return viewport->palette().color(format.isAnchor() ? QPalette::Link : QPalette::Text);
}

// The contrast of each piece of text of the page shown, by the text ("«text»"),
// and of the texts that the window marks in it, against their mark
// ("«text», marked").
std::map<QString, double> contrastsOfPage(const QTextEdit* page)
{
    std::map<QString, double> ratios;
    const QWidget* viewport = page->viewport();
    for (QTextBlock block = page->document()->begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QString text = it.fragment().text().trimmed();
            if (!text.isEmpty())
                keepWorst(ratios, QStringLiteral("«%1»").arg(text),
                          contrastRatio(inkOf(it.fragment().charFormat(), viewport),
                                        groundOf(block, it.fragment(), viewport)));
        }
    }
    for (const QTextEdit::ExtraSelection& mark : page->extraSelections()) {
        QTextCursor first(page->document());
        first.setPosition(mark.cursor.selectionStart() + 1); // the format of the character before
        const QColor ink = mark.format.hasProperty(QTextFormat::ForegroundBrush) ? mark.format.foreground().color()
                                                                                 : inkOf(first.charFormat(), viewport);
        keepWorst(ratios, QStringLiteral("«%1», marked").arg(mark.cursor.selectedText()),
                  contrastRatio(ink, mark.format.background().color()));
    }
    return ratios;
}

// The contrast of every text of a window that the user can act on or read,
// by the text's name: a control's text against the ground it paints itself
// (an item view's selected row apart), a transparent label's against the
// worst pixel of what lies under its box, drawn with the window's texts
// taken away, a page's texts against their own grounds and marks. A
// disabled control needs none.
std::map<QString, double> contrastsOf(QWidget* window)
{
    // As the user sees it: laid out anew after the texts last shown.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    QList<QWidget*> texts;
    for (QWidget* control : controlsOf(window)) {
        if (control->isEnabled() && showsText(control) && !covered(control, window))
            texts.append(control);
    }
    // A label hidden keeps its room in its layout: what lies under it stays.
    const auto showLabels = [&texts](bool shown) {
        for (QWidget* text : std::as_const(texts)) {
            if (!transparent(text))
                continue;
            QSizePolicy room = text->sizePolicy();
            room.setRetainSizeWhenHidden(!shown);
            text->setSizePolicy(room);
            text->setVisible(shown);
        }
    };
    showLabels(false);
    const QImage under = window->grab().toImage();
    showLabels(true);

    std::map<QString, double> ratios;
    for (QWidget* text : std::as_const(texts)) {
        // A label without a name of its own is known by its text.
        const QString name = text->objectName().isEmpty() ? nameOf(text) : text->objectName();
        if (auto* page = qobject_cast<QTextEdit*>(text)) {
            for (const auto& [shown, ratio] : contrastsOfPage(page))
                ratios[name + QLatin1Char(' ') + shown] = ratio;
            continue;
        }
        const QWidget* area = textArea(text);
        const QPalette& palette = area->palette();
        const QColor ink = palette.color(area->foregroundRole());
        if (!transparent(text)) {
            ratios[name] = contrastRatio(ink, palette.color(area->backgroundRole()));
        } else {
            const QRect box = QRect(text->mapTo(window, QPoint(0, 0)), text->size()) & under.rect();
            double worst = 21;
            for (int y = box.top(); y <= box.bottom(); ++y) {
                for (int x = box.left(); x <= box.right(); ++x)
                    worst = std::min(worst, contrastRatio(ink, under.pixelColor(x, y)));
            }
            ratios[name] = worst;
        }
        auto* view = qobject_cast<QAbstractItemView*>(text);
        if (view && view->selectionModel()->hasSelection())
            ratios[name + QStringLiteral(", selected row")] =
                contrastRatio(palette.color(QPalette::HighlightedText), palette.color(QPalette::Highlight));
    }
    return ratios;
}

// The events a reader would be told of while it lives: the names of the
// objects given the focus, the texts selected. Qt tells them only while the
// platform's accessibility is active, as a screen reader makes it.
class AccessibleEvents {
public:
    AccessibleEvents()
    {
        recording_ = this;
        QAccessible::installUpdateHandler(&record);
        platformAccessibility()->setActive(true);
    }
    ~AccessibleEvents()
    {
        platformAccessibility()->setActive(false);
        QAccessible::installUpdateHandler(nullptr);
        recording_ = nullptr;
    }
    const QStringList& focused() const { return focused_; }
    const QStringList& selected() const { return selected_; }

private:
    static QPlatformAccessibility* platformAccessibility()
    {
        return QGuiApplicationPrivate::platformIntegration()->accessibility();
    }

    static void record(QAccessibleEvent* event)
    {
        QAccessibleInterface* object = event->accessibleInterface();
        if (!recording_ || !object)
            return;
        if (event->type() == QAccessible::Focus) {
            recording_->focused_.append(object->text(QAccessible::Name));
        } else if (event->type() == QAccessible::TextSelectionChanged && object->textInterface()) {
            const auto* selection = static_cast<QAccessibleTextSelectionEvent*>(event);
            recording_->selected_.append(
                object->textInterface()->text(selection->selectionStart(), selection->selectionEnd()));
        }
    }

    static inline AccessibleEvents* recording_ = nullptr;
    QStringList focused_;
    QStringList selected_;
};

QString listed(const std::map<QString, double>& ratios)
{
    QStringList rows;
    for (const auto& [name, ratio] : ratios)
        rows.append(QStringLiteral("%1 %2").arg(name).arg(ratio, 0, 'f', 2));
    return rows.join(QStringLiteral(", "));
}

} // namespace

// What a screen reader learns of the windows through Qt's accessibility
// interface, and whether their texts stand out from what lies behind them.
class AccessibilityTest : public QObject {
    Q_OBJECT
private slots:
    void init();

    void everyControlAndPictureIsNamed_data();
    void everyControlAndPictureIsNamed();
    void controlsSayWhatTheyAre_data();
    void controlsSayWhatTheyAre();
    void windowsSayWhatKindTheyAre_data();
    void windowsSayWhatKindTheyAre();
    void descriptionPanelIsReadAsText();
    void menuCommandsGiveTheirShortcutAsAnAccelerator_data();
    void menuCommandsGiveTheirShortcutAsAnAccelerator();
    void listsSayTheirCurrentItemAsTheyTakeTheFocus_data();
    void listsSayTheirCurrentItemAsTheyTakeTheFocus();
    void tabToALinkOfThePageSaysItsText();
    void contrastIsMeasuredAsWcagDoes_data();
    void contrastIsMeasuredAsWcagDoes();
    void quietInkKeepsTheContrastOfBodyText_data();
    void quietInkKeepsTheContrastOfBodyText();
    void textsStandOutFromTheirGround_data();
    void textsStandOutFromTheirGround();
    void helpPagesStandOutFromTheirGround();
    void searchResultsReadTheirExcerpts();
    void findCountIsReadAfterItsName();
};

// A table row naming a control that is not there says so.
void AccessibilityTest::init()
{
    QTest::failOnWarning(QRegularExpression(QStringLiteral("to name for screen readers")));
}

void AccessibilityTest::everyControlAndPictureIsNamed_data()
{
    QTest::addColumn<QString>("scene");
    QTest::addColumn<QString>("windowName");
    const QString main = QStringLiteral("TARBO - Manual de Diseño y Cálculo Estructural");
    QTest::newRow("splash") << "splash"
                            << "Presentación de TARBO";
    QTest::newRow("main window, home view") << "home" << main;
    QTest::newRow("main window, index view") << "topic" << main;
    QTest::newRow("main window, corporate editions") << "editions" << main;
    QTest::newRow("about") << "about"
                           << "Acerca de TARBO";
    QTest::newRow("find") << "find"
                          << "Buscar tema";
    QTest::newRow("farewell") << "farewell"
                              << "Despedida de TARBO";
    const QString help = QStringLiteral("Ayuda de TARBO - Manual de Diseño y Cálculo Estructural");
    QTest::newRow("help, Contenido") << "help" << help;
    QTest::newRow("help, Índice") << "help index" << help;
    QTest::newRow("help, Buscar") << "help search" << help;
    QTest::newRow("help, find in page") << "help find in page" << help;
}

void AccessibilityTest::everyControlAndPictureIsNamed()
{
    QFETCH(QString, scene);
    QFETCH(QString, windowName);
    WindowScene s(scene);
    QVERIFY(s.active);

    QCOMPARE(nameOf(s.window), windowName);
    const QList<QWidget*> controls = controlsOf(s.window);
    QVERIFY(controls.size() >= 2);
    QStringList unnamed;
    for (QWidget* control : controls) {
        if (nameOf(control).trimmed().isEmpty())
            unnamed.append(control->objectName());
    }
    QCOMPARE(unnamed, QStringList());
}

// The names a reader must not be left to guess: the index, the panel and the
// pictures; texts on screen stay as they were.
void AccessibilityTest::controlsSayWhatTheyAre_data()
{
    QTest::addColumn<QString>("scene");
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("name");
    const QString logo = QStringLiteral("Logotipo de Estudio Técnico Arbor");
    QTest::newRow("index") << "topic"
                           << "TreeView1"
                           << "Índice del manual";
    QTest::newRow("description") << "topic"
                                 << "lblinfo"
                                 << "Descripción del tema";
    QTest::newRow("Abrir") << "topic"
                           << "cmdaceptar"
                           << "Abrir";
    QTest::newRow("corporate editions") << "editions"
                                        << "File1"
                                        << "Ediciones corporativas instaladas";
    QTest::newRow("main window's logo") << "home"
                                        << "Image1" << logo;
    QTest::newRow("main window's picture") << "home"
                                           << "imgfondo"
                                           << "Imagen de una estructura";
    QTest::newRow("splash's logo") << "splash"
                                   << "Image1" << logo;
    QTest::newRow("splash's picture") << "splash"
                                      << "imgFondo"
                                      << "Imagen de una estructura";
    QTest::newRow("about's logo") << "about"
                                  << "Image1" << logo;
    QTest::newRow("find's field") << "find"
                                  << "txtBuscar"
                                  << "Palabras que buscar";
    QTest::newRow("help's contents") << "help"
                                     << "treContenido"
                                     << "Contenido de la ayuda";
    QTest::newRow("help's page") << "help"
                                 << "txtTema"
                                 << "Página de la ayuda";
    QTest::newRow("help's Atrás") << "help"
                                  << "cmdAtras"
                                  << "Atrás";
    QTest::newRow("help's index") << "help index"
                                  << "lstIndice"
                                  << "Palabras clave";
    QTest::newRow("help's Mostrar") << "help index"
                                    << "cmdMostrar"
                                    << "Mostrar";
    QTest::newRow("help's search field") << "help search"
                                         << "txtBuscarTexto"
                                         << "Palabras que buscar en las páginas";
    QTest::newRow("help's next hit") << "help find in page"
                                     << "cmdSiguiente"
                                     << "Coincidencia siguiente";
}

void AccessibilityTest::controlsSayWhatTheyAre()
{
    QFETCH(QString, scene);
    QFETCH(QString, control);
    QFETCH(QString, name);
    WindowScene s(scene);
    QCOMPARE(nameOf(childNamed<QWidget>(s.window, control)), name);
}

// A reader presents each window by its kind: a dialog's texts are read as it
// opens, a plain widget's are not.
void AccessibilityTest::windowsSayWhatKindTheyAre_data()
{
    QTest::addColumn<QString>("scene");
    QTest::addColumn<QAccessible::Role>("role");
    QTest::newRow("splash") << "splash" << QAccessible::Dialog;
    QTest::newRow("main window") << "home" << QAccessible::Window;
    QTest::newRow("about") << "about" << QAccessible::Dialog;
    QTest::newRow("find") << "find" << QAccessible::Dialog;
    QTest::newRow("farewell") << "farewell" << QAccessible::Dialog;
    QTest::newRow("help") << "help" << QAccessible::Window;
}

void AccessibilityTest::windowsSayWhatKindTheyAre()
{
    QFETCH(QString, scene);
    QFETCH(QAccessible::Role, role);
    WindowScene s(scene);
    QVERIFY(s.active);
    QCOMPARE(QAccessible::queryAccessibleInterface(s.window)->role(), role);
}

// The panel is read as a text, by a caret that starts at the beginning of
// each topic's text: its name, then the line at the caret, the topic's
// title. Its description tells how to read it, or, blank, how to fill it.
void AccessibilityTest::descriptionPanelIsReadAsText()
{
    WindowScene s("index");
    auto* panel = s.f.widget<QTextEdit>("lblinfo");
    QAccessibleInterface* reader = QAccessible::queryAccessibleInterface(panel);
    QAccessibleTextInterface* text = reader->textInterface();
    QVERIFY(text);
    QCOMPARE(reader->role(), QAccessible::EditableText);
    QVERIFY(reader->state().readOnly);
    QCOMPARE(nameOf(panel), QStringLiteral("Descripción del tema"));
    QCOMPARE(text->characterCount(), 0);
    QCOMPARE(descriptionOf(panel), accessible::kNoTopicChosen);

    for (const char* key : {"final315", "final311"}) {
        panel->moveCursor(QTextCursor::End); // where the last one was read to
        s.f.window->goToTopic(QString::fromLatin1(key), false);
        const QString shown = descriptionForDisplay(*topicDescription(QString::fromLatin1(key)));
        QCOMPARE(text->text(0, text->characterCount()), shown);
        QCOMPARE(text->cursorPosition(), 0);
        int start = -1, end = -1;
        QCOMPARE(text->textAtOffset(0, QAccessible::LineBoundary, &start, &end).trimmed(),
                 shown.section(QLatin1Char('\n'), 0, 0));
        QCOMPARE(descriptionOf(panel), accessible::kReadingTheTopic);
    }

    s.f.widget<KeyedTree>("TreeView1")->node(QStringLiteral("capitulo31"))->setExpanded(false);
    QCOMPARE(text->characterCount(), 0);
    QCOMPARE(descriptionOf(panel), accessible::kNoTopicChosen);
}

// Readers over AT-SPI look for a command's shortcut in the third field of its
// key binding ("mnemonic;path;accelerator"); the access key comes first.
void AccessibilityTest::menuCommandsGiveTheirShortcutAsAnAccelerator_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QStringList>("keyBinding");
    QTest::addColumn<int>("submenus");
    QTest::newRow("a command with a shortcut") << "mnuBuscar"
                                               << "Buscar tema..." << QStringList{"T", "", "Ctrl+F"} << 0;
    QTest::newRow("a topic's command") << "mnuCEGEsco"
                                       << "Esfuerzos Combinados" << QStringList{"E", "", ""} << 0;
    QTest::newRow("a menu of the bar") << "mnuIndice"
                                       << "Indice" << QStringList{"I", "", ""} << 1;
}

void AccessibilityTest::menuCommandsGiveTheirShortcutAsAnAccelerator()
{
    QFETCH(QString, command);
    QFETCH(QString, name);
    QFETCH(QStringList, keyBinding);
    QFETCH(int, submenus);
    WindowScene s("home");
    auto* action = s.window->findChild<QAction*>(command);
    QVERIFY(action);
    QAccessibleInterface* item = QAccessible::queryAccessibleInterface(action);
    QVERIFY(item && item->actionInterface());
    QCOMPARE(item->role(), QAccessible::MenuItem);
    QCOMPARE(item->text(QAccessible::Name), name);
    const QString press = item->actionInterface()->actionNames().value(0);
    QCOMPARE(item->actionInterface()->keyBindingsForAction(press), keyBinding);
    QCOMPARE(item->childCount(), submenus);
    QVERIFY(item->parent());
    QVERIFY(item->parent()->indexOfChild(item) >= 0);
}

// A list or a tree that takes the keyboard tells a reader the item it stands
// on, not only itself.
void AccessibilityTest::listsSayTheirCurrentItemAsTheyTakeTheFocus_data()
{
    QTest::addColumn<QString>("scene");
    QTest::addColumn<QString>("view");
    QTest::addColumn<QString>("item");
    QTest::newRow("the index") << "index"
                               << "TreeView1"
                               << "1-Fundamentos";
    QTest::newRow("corporate editions") << "editions"
                                        << "File1"
                                        << "TarboEmpresa.exe";
    QTest::newRow("help's contents") << "help"
                                     << "treContenido"
                                     << "Bienvenido a TARBO";
}

void AccessibilityTest::listsSayTheirCurrentItemAsTheyTakeTheFocus()
{
    QFETCH(QString, scene);
    QFETCH(QString, view);
    QFETCH(QString, item);
    WindowScene s(scene);
    QVERIFY(s.active);
    auto* list = s.window->findChild<QAbstractItemView*>(view);
    QVERIFY(list);
    list->clearFocus();
    AccessibleEvents events;
    list->setFocus();
    QTRY_VERIFY2(events.focused().contains(item), qPrintable(events.focused().join(QStringLiteral(", "))));
}

// Tab selects the page's next link: a reader hears of the selection, and
// reads the link's text.
void AccessibilityTest::tabToALinkOfThePageSaysItsText()
{
    WindowScene s("help");
    QVERIFY(s.active);
    auto* page = childNamed<QTextEdit>(s.window, QStringLiteral("txtTema"));
    page->setFocus();
    QTRY_VERIFY(page->hasFocus());
    AccessibleEvents events;
    QTest::keyClick(page, Qt::Key_Tab);
    QVERIFY(page->hasFocus());
    QVERIFY(page->textCursor().hasSelection());
    QCOMPARE(events.selected(), QStringList{page->textCursor().selectedText()});
}

// Figures that WCAG's own examples give.
void AccessibilityTest::contrastIsMeasuredAsWcagDoes_data()
{
    QTest::addColumn<QColor>("ink");
    QTest::addColumn<QColor>("ground");
    QTest::addColumn<double>("ratio");
    QTest::newRow("black on white") << QColor(Qt::black) << QColor(Qt::white) << 21.0;
    QTest::newRow("white on black, the same") << QColor(Qt::white) << QColor(Qt::black) << 21.0;
    QTest::newRow("a colour on itself") << QColor(0x30, 0x8c, 0xc6) << QColor(0x30, 0x8c, 0xc6) << 1.0;
    QTest::newRow("the lightest grey for body text on white") << QColor(0x76, 0x76, 0x76) << QColor(Qt::white) << 4.54;
    QTest::newRow("a grey just too light") << QColor(0x77, 0x77, 0x77) << QColor(Qt::white) << 4.48;
    QTest::newRow("blue on white") << QColor(Qt::blue) << QColor(Qt::white) << 8.59;
    QTest::newRow("red on white") << QColor(Qt::red) << QColor(Qt::white) << 4.0;
}

void AccessibilityTest::contrastIsMeasuredAsWcagDoes()
{
    QFETCH(QColor, ink);
    QFETCH(QColor, ground);
    QFETCH(double, ratio);
    QCOMPARE(std::round(contrastRatio(ink, ground) * 100) / 100, ratio);
}

void AccessibilityTest::quietInkKeepsTheContrastOfBodyText_data()
{
    QTest::addColumn<QColor>("ink");
    QTest::addColumn<QColor>("ground");
    QTest::addColumn<double>("share");
    QTest::addColumn<QColor>("quiet"); // none: as near the ground as the body text's contrast lets it go
    QTest::newRow("black on white, as far as asked")
        << QColor(Qt::black) << QColor(Qt::white) << 96.0 / 255 << QColor(96, 96, 96);
    QTest::newRow("light on dark, as far as asked")
        << QColor(0xf0, 0xf0, 0xf0) << QColor(0x24, 0x24, 0x24) << 96.0 / 255 << QColor(0xa3, 0xa3, 0xa3);
    QTest::newRow("black on white, too far") << QColor(Qt::black) << QColor(Qt::white) << 0.9 << QColor();
    QTest::newRow("light on dark, too far") << QColor(0xf0, 0xf0, 0xf0) << QColor(0x24, 0x24, 0x24) << 0.8 << QColor();
    QTest::newRow("a red ink on a green ground, too far")
        << QColor(0xff, 0xc0, 0xc0) << QColor(0, 0x40, 0) << 0.7 << QColor();
    QTest::newRow("an ink already short of it, kept")
        << QColor(0x99, 0x99, 0x99) << QColor(Qt::white) << 0.3 << QColor(0x99, 0x99, 0x99);
}

void AccessibilityTest::quietInkKeepsTheContrastOfBodyText()
{
    QFETCH(QColor, ink);
    QFETCH(QColor, ground);
    QFETCH(double, share);
    QFETCH(QColor, quiet);
    const QColor given = quietInk(ink, ground, share);
    if (quiet.isValid()) {
        QCOMPARE(given, quiet);
        return;
    }
    const double ratio = contrastRatio(given, ground);
    QVERIFY2(ratio >= kBodyTextContrast && ratio < kBodyTextContrast + 0.1, qPrintable(QString::number(ratio)));
    QVERIFY(contrastRatio(ink, ground) > ratio + 1);
}

// The colours the handbook fixes stay as they are; the texts that fall short
// of 4.5:1 against their ground are known and listed here, the texts the
// user reads and acts on are not among them.
void AccessibilityTest::textsStandOutFromTheirGround_data()
{
    QTest::addColumn<QString>("scene");
    QTest::addColumn<QString>("typed"); // into the field that has the focus, for rows in its list
    QTest::addColumn<QStringList>("shortOf");
    QTest::addColumn<bool>("dark"); // on a desktop in a dark theme
    // A selected row takes the desktop's selection colours, not the
    // handbook's: Qt's own white on blue gives 3.7:1.
    QTest::newRow("splash") << "splash"
                            << "" << QStringList{} << false;
    QTest::newRow("main window, home view") << "home"
                                            << "" << QStringList{} << false;
    QTest::newRow("main window, index view") << "topic"
                                             << "" << QStringList{"TreeView1, selected row"} << false;
    QTest::newRow("main window, corporate editions") << "editions"
                                                     << "" << QStringList{} << false;
    QTest::newRow("about") << "about"
                           << "" << QStringList{} << false;
    QTest::newRow("find") << "find"
                          << "torn" << QStringList{"lstResultados, selected row"} << false;
    QTest::newRow("farewell") << "farewell"
                              << "" << QStringList{} << false;
    QTest::newRow("help, Contenido") << "help"
                                     << "" << QStringList{"treContenido, selected row"} << false;
    QTest::newRow("help, Índice") << "help index"
                                  << "abrir" << QStringList{"lstIndice, selected row"} << false;
    QTest::newRow("help, Buscar") << "help search"
                                  << "calculadora" << QStringList{"lstResultadosAyuda, selected row"} << false;
    // The help window's marks of what is found in the page are inked over
    // whatever the page gives: its footer's grey, its links' blue.
    QTest::newRow("help, find in page") << "help find in page"
                                        << "tarbo" << QStringList{"treContenido, selected row"} << false;
    QTest::newRow("help, find in page, a link found")
        << "help find in page"
        << "calculadora" << QStringList{"treContenido, selected row"} << false;
    // On a dark desktop the help's page stays on its white paper and the
    // rest takes the theme's colours.
    // The handbook's own windows keep their colours on a dark desktop, their
    // buttons' texts with them.
    QTest::newRow("splash, dark theme") << "splash"
                                        << "" << QStringList{} << true;
    QTest::newRow("main window, home view, dark theme") << "home"
                                                        << "" << QStringList{} << true;
    QTest::newRow("main window, index view, dark theme") << "topic"
                                                         << "" << QStringList{"TreeView1, selected row"} << true;
    QTest::newRow("main window, corporate editions, dark theme") << "editions"
                                                                 << "" << QStringList{} << true;
    QTest::newRow("about, dark theme") << "about"
                                       << "" << QStringList{} << true;
    QTest::newRow("farewell, dark theme") << "farewell"
                                          << "" << QStringList{} << true;
    QTest::newRow("find, dark theme") << "find"
                                      << "torn" << QStringList{"lstResultados, selected row"} << true;
    QTest::newRow("help, Contenido, dark theme") << "help"
                                                 << "" << QStringList{"treContenido, selected row"} << true;
    QTest::newRow("help, Buscar, dark theme")
        << "help search"
        << "calculadora" << QStringList{"lstResultadosAyuda, selected row"} << true;
    QTest::newRow("help, find in page, dark theme")
        << "help find in page"
        << "calculadora" << QStringList{"treContenido, selected row"} << true;
}

void AccessibilityTest::textsStandOutFromTheirGround()
{
    QFETCH(QString, scene);
    QFETCH(QString, typed);
    QFETCH(QStringList, shortOf);
    QFETCH(bool, dark);
    const DesktopTheme theme(dark);
    WindowScene s(scene);
    QVERIFY(s.active);
    if (!typed.isEmpty()) {
        QTRY_VERIFY(qobject_cast<QLineEdit*>(QApplication::focusWidget()));
        QTest::keyClicks(QApplication::focusWidget(), typed);
        // Buscar answers once the help's index of words is built.
        if (auto* results = s.window->findChild<QAbstractItemView*>(QStringLiteral("lstResultadosAyuda")))
            QTRY_VERIFY(results->model()->index(0, 0).data() != QStringLiteral("Preparando la búsqueda…"));
    }

    const std::map<QString, double> ratios = contrastsOf(s.window);
    QStringList fallShort;
    for (const auto& [name, ratio] : ratios) {
        if (ratio < 4.5)
            fallShort.append(name);
    }
    QVERIFY2(fallShort == shortOf, qPrintable(listed(ratios)));
}

// The sample help's pages, each as the contents show it: the colours its
// style gives stand out from the page.
void AccessibilityTest::helpPagesStandOutFromTheirGround()
{
    WindowScene s("help");
    QVERIFY(s.active);
    auto* contents = childNamed<QTreeWidget>(s.window, QStringLiteral("treContenido"));
    auto* page = childNamed<QTextEdit>(s.window, QStringLiteral("txtTema"));
    QStringList fallShort;
    int pages = 0;
    for (QTreeWidgetItemIterator it(contents); *it; ++it, ++pages) {
        contents->setCurrentItem(*it);
        for (const auto& [text, ratio] : contrastsOfPage(page)) {
            if (ratio < 4.5)
                fallShort.append(QStringLiteral("%1: «%2» %3").arg((*it)->text(0), text).arg(ratio, 0, 'f', 2));
        }
    }
    QVERIFY(pages >= 5);
    QCOMPARE(fallShort, QStringList());
}

// A result row is read by its page's title, and the words around the hit
// as its description.
void AccessibilityTest::searchResultsReadTheirExcerpts()
{
    WindowScene s("help search");
    QVERIFY(s.active);
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("raton calculadora"));
    auto* results = childNamed<QListView>(s.window, QStringLiteral("lstResultadosAyuda"));
    QTRY_COMPARE(results->model()->index(0, 0).data().toString(), QStringLiteral("La calculadora"));

    QAccessibleInterface* row = QAccessible::queryAccessibleInterface(results)->child(0);
    QVERIFY(row);
    QCOMPARE(row->text(QAccessible::Name), QStringLiteral("La calculadora"));
    const QString excerpt = row->text(QAccessible::Description);
    QVERIFY2(excerpt.contains(QStringLiteral("ratón"), Qt::CaseInsensitive), qPrintable(excerpt));
}

// The count beside the find bar's field is named, and read as it changes.
void AccessibilityTest::findCountIsReadAfterItsName()
{
    WindowScene s("help find in page");
    QVERIFY(s.active);
    auto* count = childNamed<QLabel>(s.window, QStringLiteral("lblCoincidencias"));
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("tarbo"));
    QVERIFY(count->text().startsWith(QStringLiteral("1 de ")));
    QCOMPARE(descriptionOf(count), count->text());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QVERIFY(count->text().startsWith(QStringLiteral("2 de ")));
    QCOMPARE(descriptionOf(count), count->text());
    QCOMPARE(nameOf(count), QStringLiteral("Coincidencias en la página"));

    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("xyz"));
    QCOMPARE(descriptionOf(count), QStringLiteral("Sin coincidencias"));
}

QTEST_MAIN(AccessibilityTest)
#include "test_accessibility.moc"
