#include "app/accessible_texts.h"
#include "handbook/descriptions.h"
#include "widgets/topic_tree.h"

#include "support/window_scenes.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAccessible>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QtTest>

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

// A part of another control: a list's scroll bars and viewport, a field's
// clear button, the menu bar's overflow button.
bool partOfAControl(const QWidget* widget, const QWidget* window)
{
    for (const QWidget* above = widget->parentWidget(); above && above != window; above = above->parentWidget()) {
        if (qobject_cast<const QAbstractScrollArea*>(above) || qobject_cast<const QLineEdit*>(above)
            || qobject_cast<const QMenuBar*>(above))
            return true;
    }
    return false;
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
            || qobject_cast<QAbstractItemView*>(widget) || qobject_cast<QLineEdit*>(widget))
            controls.append(widget);
    }
    return controls;
}

// WCAG 2's relative luminance and contrast ratio.
double luminance(const QColor& colour)
{
    const auto linear = [](double channel) {
        return channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(colour.redF()) + 0.7152 * linear(colour.greenF()) + 0.0722 * linear(colour.blueF());
}

double contrast(const QColor& one, const QColor& other)
{
    const double first = luminance(one), second = luminance(other);
    return (std::max(first, second) + 0.05) / (std::min(first, second) + 0.05);
}

bool showsText(QWidget* control)
{
    if (auto* label = qobject_cast<QLabel*>(control))
        return !label->text().isEmpty();
    if (auto* view = qobject_cast<QAbstractItemView*>(control))
        return view->model()->rowCount() > 0;
    return true;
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

// The contrast of every text of a window that the user can act on or read,
// by the text's name: a control's text against the ground it paints itself
// (an item view's selected row apart), a transparent label's against the
// worst pixel of what lies under its box, drawn with the window's texts
// taken away. A disabled control needs none.
std::map<QString, double> contrastsOf(QWidget* window)
{
    QList<QWidget*> texts;
    for (QWidget* control : controlsOf(window)) {
        if (control->isEnabled() && showsText(control) && !covered(control, window))
            texts.append(control);
    }
    for (QWidget* text : std::as_const(texts)) {
        if (transparent(text))
            text->hide();
    }
    const QImage under = window->grab().toImage();
    for (QWidget* text : std::as_const(texts)) {
        if (transparent(text))
            text->show();
    }

    std::map<QString, double> ratios;
    for (QWidget* text : std::as_const(texts)) {
        const QWidget* area = textArea(text);
        const QPalette& palette = area->palette();
        const QColor ink = palette.color(area->foregroundRole());
        if (!transparent(text)) {
            ratios[text->objectName()] = contrast(ink, palette.color(area->backgroundRole()));
        } else {
            const QRect box = QRect(text->mapTo(window, QPoint(0, 0)), text->size()) & under.rect();
            double worst = 21;
            for (int y = box.top(); y <= box.bottom(); ++y) {
                for (int x = box.left(); x <= box.right(); ++x)
                    worst = std::min(worst, contrast(ink, under.pixelColor(x, y)));
            }
            ratios[text->objectName()] = worst;
        }
        auto* view = qobject_cast<QAbstractItemView*>(text);
        if (view && view->selectionModel()->hasSelection())
            ratios[text->objectName() + QStringLiteral(", selected row")] =
                contrast(palette.color(QPalette::HighlightedText), palette.color(QPalette::Highlight));
    }
    return ratios;
}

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
    void descriptionPanelReadsTheTopicOnShow();
    void textsStandOutFromTheirGround_data();
    void textsStandOutFromTheirGround();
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
    QTest::newRow("splash") << "splash" << "Presentación de TARBO";
    QTest::newRow("main window, home view") << "home" << main;
    QTest::newRow("main window, index view") << "topic" << main;
    QTest::newRow("main window, corporate editions") << "editions" << main;
    QTest::newRow("about") << "about" << "Acerca de TARBO";
    QTest::newRow("find") << "find" << "Buscar tema";
    QTest::newRow("farewell") << "farewell" << "Despedida de TARBO";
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
    QTest::newRow("index") << "topic" << "TreeView1" << "Índice del manual";
    QTest::newRow("description") << "topic" << "lblinfo" << "Descripción del tema";
    QTest::newRow("Abrir") << "topic" << "cmdaceptar" << "Abrir";
    QTest::newRow("corporate editions") << "editions" << "File1" << "Ediciones corporativas instaladas";
    QTest::newRow("main window's logo") << "home" << "Image1" << logo;
    QTest::newRow("main window's picture") << "home" << "imgfondo" << "Imagen de una estructura";
    QTest::newRow("splash's logo") << "splash" << "Image1" << logo;
    QTest::newRow("splash's picture") << "splash" << "imgFondo" << "Imagen de una estructura";
    QTest::newRow("about's logo") << "about" << "Image1" << logo;
    QTest::newRow("find's field") << "find" << "txtBuscar" << "Palabras que buscar";
}

void AccessibilityTest::controlsSayWhatTheyAre()
{
    QFETCH(QString, scene);
    QFETCH(QString, control);
    QFETCH(QString, name);
    WindowScene s(scene);
    QCOMPARE(nameOf(childNamed<QWidget>(s.window, control)), name);
}

// The panel's name says what it is; what it shows is read as its
// description, and a blank panel says how to fill it.
void AccessibilityTest::descriptionPanelReadsTheTopicOnShow()
{
    WindowScene s("index");
    auto* panel = s.f.widget<QLabel>("lblinfo");
    QCOMPARE(descriptionOf(panel), accessible::kNoTopicChosen);

    s.f.window->goToTopic(QStringLiteral("final315"), false);
    const QString shown = descriptionForDisplay(*topicDescription(QStringLiteral("final315")));
    QCOMPARE(panel->text(), shown);
    QCOMPARE(descriptionOf(panel), shown);
    QCOMPARE(nameOf(panel), QStringLiteral("Descripción del tema"));

    s.f.widget<KeyedTree>("TreeView1")->node(QStringLiteral("capitulo31"))->setExpanded(false);
    QVERIFY(panel->text().isEmpty());
    QCOMPARE(descriptionOf(panel), accessible::kNoTopicChosen);
}

// The colours the handbook fixes stay as they are; the texts that fall short
// of 4.5:1 against their ground are known and listed here, the texts the
// user reads and acts on are not among them.
void AccessibilityTest::textsStandOutFromTheirGround_data()
{
    QTest::addColumn<QString>("scene");
    QTest::addColumn<QStringList>("shortOf");
    // A selected row takes the desktop's selection colours, not the
    // handbook's: Qt's own white on blue gives 3.7:1.
    QTest::newRow("splash") << "splash" << QStringList{};
    QTest::newRow("main window, home view") << "home" << QStringList{};
    QTest::newRow("main window, index view") << "topic" << QStringList{"TreeView1, selected row"};
    QTest::newRow("main window, corporate editions") << "editions" << QStringList{};
    QTest::newRow("about") << "about" << QStringList{};
    QTest::newRow("find") << "find" << QStringList{"lstResultados, selected row"};
    QTest::newRow("farewell") << "farewell" << QStringList{};
}

void AccessibilityTest::textsStandOutFromTheirGround()
{
    QFETCH(QString, scene);
    QFETCH(QStringList, shortOf);
    WindowScene s(scene);
    QVERIFY(s.active);
    if (auto* field = s.window->findChild<QLineEdit*>())
        QTest::keyClicks(field, QStringLiteral("torn")); // rows in the find window's list

    const std::map<QString, double> ratios = contrastsOf(s.window);
    QStringList fallShort;
    for (const auto& [name, ratio] : ratios) {
        if (ratio < 4.5)
            fallShort.append(name);
    }
    QVERIFY2(fallShort == shortOf, qPrintable(listed(ratios)));
}

QTEST_MAIN(AccessibilityTest)
#include "test_accessibility.moc"
