/*
 * Makes the fixed parts that windows are put together from (labels, reading texts, lines,
 * rectangles, pictures, buttons, timers) and dresses existing widgets with colours, icons and
 * cursors. Each maker gives its object a parent and an objectName, so the raw pointer it returns
 * lives as long as that parent does. Places are plain pixel rectangles set with setGeometry; no
 * layout moves them later. The functions that read from the installation's Imagenes folder go
 * through the loaders of pictures.h, and leave the widget as it was when a file gives nothing.
 */
#include "widgets/window_parts.h"

#include "handbook/maker.h"
#include "spreadsheet/program_timers.h"
#include "widgets/pictures.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QTextEdit>
#include <QTimer>

namespace tarbo {

// `style` is a set of font:: bits joined with |, so 0 gives the plain face. The sans-serif hint
// steers the substitution where Arial isn't installed.
QFont arial(qreal pointSize, int style)
{
    QFont font(QStringLiteral("Arial"));
    font.setStyleHint(QFont::SansSerif);
    font.setPointSizeF(pointSize);
    font.setBold(style & font::Bold);
    font.setItalic(style & font::Italic);
    return font;
}

QFont dialogFont()
{
    QFont font(QStringLiteral("Sans Serif"));
    font.setStyleHint(QFont::SansSerif);
    font.setPointSize(8);
    return font;
}

QLabel* makeLabel(QWidget* parent, const QString& name, const QString& text, const QRect& place, const LabelLook& look)
{
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    // Plain text keeps characters such as < from being read as markup.
    label->setTextFormat(Qt::PlainText);
    label->setFont(look.font);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, look.colour);
    if (look.background)
        palette.setColor(QPalette::Window, *look.background);
    label->setPalette(palette);
    // A label paints its Window colour only when told to fill itself; without a background, what
    // lies behind it shows through.
    label->setAutoFillBackground(look.background.has_value());
    label->setAlignment(look.alignment | Qt::AlignTop);
    label->setWordWrap(look.wordWrap);
    label->setText(text);
    label->setGeometry(place);
    // Comes last because the size hint depends on the font, wrapping and text set above. Only the
    // size changes; the corner stays where `place` put it.
    if (look.sizedToText)
        label->resize(label->sizeHint());
    return label;
}

QTextEdit* makeReadingText(QWidget* parent, const QString& name, const QRect& place, const QFont& font,
                           const QColor& background)
{
    auto* text = new QTextEdit(parent);
    text->setObjectName(name);
    text->setReadOnly(true);
    // Must follow setReadOnly, which resets these flags itself. Keyboard selection is asked for
    // here as well as the mouse's.
    text->setTextInteractionFlags(Qt::TextSelectableByKeyboard | Qt::TextSelectableByMouse);
    // Tab goes on to the next widget instead of being kept by the text.
    text->setTabChangesFocus(true);
    text->setFrameShape(QFrame::NoFrame);
    text->document()->setDocumentMargin(0);
    text->setFont(font);
    QPalette palette = text->palette();
    palette.setColor(QPalette::Base, background);
    palette.setColor(QPalette::Text, Qt::black);
    text->setPalette(palette);
    text->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    text->setGeometry(place);
    return text;
}

namespace {

// The pixels a line of the given width covers; the extra width goes below
// and to the right of the line's own row or column.
QRect lineBounds(const QLine& line, int width)
{
    // An even width can't be centred, so the odd pixel goes after: width 2 gives 0 before and 1
    // after, width 3 gives 1 and 1. A line from (10, 20) to (50, 20) of width 2 covers columns 10
    // to 51 and rows 20 to 21, for the ends are widened too.
    const int before = (width - 1) / 2;
    const int after = width / 2;
    return QRect(line.p1(), line.p2()).normalized().adjusted(-before, -before, after, after);
}

} // namespace

LineShape::LineShape(QWidget* parent, const QLine& line, int width, const QColor& colour)
    : QWidget(parent), line_(line), width_(width), colour_(colour)
{
    // Clicks on the line reach whatever lies beneath it.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setGeometry(lineBounds(line, width));
}

// The windows' lines run straight across or down, so the line fills its box.
void LineShape::paintEvent(QPaintEvent*)
{
    QPainter(this).fillRect(rect(), colour_);
}

LineShape* makeLine(QWidget* parent, const QString& name, const QLine& line, int width, const QColor& colour)
{
    auto* shape = new LineShape(parent, line, width, colour);
    shape->setObjectName(name);
    return shape;
}

FilledRectangle::FilledRectangle(QWidget* parent, const QColor& fill, std::optional<QColor> outline)
    : QWidget(parent), fill_(fill), outline_(outline)
{
}

void FilledRectangle::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), fill_);
    if (outline_) {
        painter.setPen(*outline_);
        // A one-pixel pen draws the right and bottom edges one pixel beyond the rectangle's size,
        // where the widget would clip them. For a widget of 100 by 50, a rectangle of 99 by 49
        // puts them on column 99 and row 49.
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
    }
}

FilledRectangle* makeShape(QWidget* parent, const QString& name, const QRect& place, const QColor& fill,
                           std::optional<QColor> outline)
{
    auto* shape = new FilledRectangle(parent, fill, outline);
    shape->setObjectName(name);
    shape->setGeometry(place);
    return shape;
}

QLabel* makeImage(QWidget* parent, const QString& name, const QRect& place, ImageBorder border)
{
    auto* image = new QLabel(parent);
    image->setObjectName(name);
    image->setScaledContents(true);
    if (border == ImageBorder::FixedSingle) {
        image->setFrameStyle(QFrame::Box | QFrame::Plain);
        image->setLineWidth(1);
        // A plain frame is drawn in the WindowText colour, so this fixes the border as black
        // whatever the desktop's theme.
        QPalette palette = image->palette();
        palette.setColor(QPalette::WindowText, Qt::black);
        image->setPalette(palette);
    }
    image->setGeometry(place);
    return image;
}

// With no picture, the label keeps what it already shows.
void setPicture(QLabel* image, const std::optional<QPixmap>& picture)
{
    if (picture)
        image->setPixmap(*picture);
}

QLabel* makeLogo(QWidget* parent, const QString& name, const QRect& place)
{
    QLabel* logo = makeImage(parent, name, place);
    logo->setPixmap(QPixmap(QStringLiteral(":/tarbo/logo.png")));
    return logo;
}

// The words stand one below the other, 240 twips (16 pixels) apart. Each label is 65 by 25 pixels,
// so neighbours overlap by 9 rows.
std::array<QLabel*, 3> makeFirmName(QWidget* parent, const std::array<QString, 3>& names, int leftTwips, int topTwips)
{
    const LabelLook look{.font = arial(12, font::Bold | font::Italic), .colour = QColor(0, 0, 192)};
    std::array<QLabel*, 3> words{};
    for (std::size_t i = 0; i < words.size(); ++i)
        words[i] = makeLabel(parent, names[i], maker::kFirmWords[int(i)],
                             twipsRect(leftTwips, topTwips + 240 * int(i), 975, 375), look);
    return words;
}

QPushButton* makeButton(QWidget* parent, const QString& name, const QString& text, const QRect& place,
                        const QFont& font, const QString& toolTip)
{
    auto* button = new QPushButton(text, parent);
    button->setObjectName(name);
    button->setFont(font);
    button->setToolTip(toolTip);
    button->setGeometry(place);
    return button;
}

namespace {

// Reports mouse presses on a widget without subclassing it. As the widget's child, it is destroyed
// along with it.
class MouseDownWatcher : public QObject {
public:
    MouseDownWatcher(QWidget* widget, std::function<void(Qt::MouseButton)> handler)
        : QObject(widget), handler_(std::move(handler))
    {
        widget->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        // Qt delivers the second press of a quick pair as a double click, so both types are needed
        // for two fast clicks to count as two.
        if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick)
            handler_(static_cast<QMouseEvent*>(event)->button());
        // The event is passed on, so the widget still reacts to the press, after the handler has
        // run.
        return false;
    }

private:
    std::function<void(Qt::MouseButton)> handler_;
};

} // namespace

// Calling this again for the same widget adds another handler beside the first.
void onMouseDown(QWidget* widget, std::function<void(Qt::MouseButton)> handler)
{
    new MouseDownWatcher(widget, std::move(handler));
}

void loadWindowIcon(QWidget* window, const QString& applicationFolder)
{
    if (const auto icon = loadIcon(applicationFolder + QStringLiteral("/Imagenes/Tarbo32.ico")))
        window->setWindowIcon(*icon);
}

// Child widgets without colours of their own inherit these through the palette.
void setBackground(QWidget* widget, const QColor& colour)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, colour);
    palette.setColor(QPalette::Button, colour);
    // Its buttons' texts go with the colour fixed here, not with the desktop's theme: a dark theme's light
    // button text would all but vanish on the handbook's greys.
    palette.setColor(QPalette::ButtonText, Qt::black);
    widget->setPalette(palette);
    widget->setAutoFillBackground(true);
}

// The timer is already running when returned, but its timeouts come through the event loop, so a
// caller that connects straight away misses none. It is marked before it starts.
QTimer* makeTimer(QObject* parent, const QString& name, int intervalMs)
{
    auto* timer = new QTimer(parent);
    timer->setObjectName(name);
    markAsProgramTimer(timer);
    timer->setInterval(intervalMs);
    timer->start();
    return timer;
}

void loadPointingCursor(QWidget* button, const QString& applicationFolder)
{
    if (const auto cursor = loadCursor(applicationFolder + QStringLiteral("/Imagenes/H_point.cur")))
        button->setCursor(*cursor);
}

void loadStructurePicture(QLabel* image, const QString& applicationFolder)
{
    setPicture(image, loadPicture(applicationFolder + QStringLiteral("/Imagenes/EstructuraA.jpg")));
}

// A maximised, minimised or full-screen window is left alone. The window needs its final size by
// now: 801 by 600 on a screen of 1920 by 1080 goes to (559, 240), the half pixel dropped.
void centreIfNormal(QWidget* window, QSize screen)
{
    if (window->windowState() == Qt::WindowNoState)
        window->move(centredPosition(screen, window->size()));
}

} // namespace tarbo
