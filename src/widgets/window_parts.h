#pragma once

#include "widgets/twips.h"

#include <QColor>
#include <QFont>
#include <QLine>
#include <QRect>
#include <QString>
#include <QWidget>

#include <array>
#include <functional>
#include <optional>

class QLabel;
class QPushButton;
class QTextEdit;
class QTimer;

namespace tarbo {

// The controls that the handbook's windows are made of, each placed at a
// fixed pixel rectangle (see twips.h) and named with its objectName.

// A small window with a fixed single border: a title bar and a close box,
// and no minimise or maximise button.
inline constexpr Qt::WindowFlags kFixedSingleBorder =
    Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;

// Arial at a point size; Liberation Sans stands in for it where Arial is
// not installed, with the same metrics.
namespace font {
enum Style { Regular = 0, Bold = 1, Italic = 2 };
}
QFont arial(qreal pointSize, int style = font::Regular);

// The toolkit's ordinary 8-point sans-serif dialog font, for windows whose
// controls keep the window's own font.
QFont dialogFont();

// A line given in twips, as the pixel line that draws it.
constexpr QLine twipsLine(int x1, int y1, int x2, int y2)
{
    return QLine(px(x1), px(y1), px(x2), px(y2));
}

struct LabelLook {
    QFont font;
    QColor colour = Qt::black;
    Qt::Alignment alignment = Qt::AlignLeft; // across; text always starts at the top
    bool wordWrap = false;
    bool sizedToText = false; // the box follows the text, keeping its top left corner
    std::optional<QColor> background = {}; // nothing: transparent
};

QLabel* makeLabel(QWidget* parent, const QString& name, const QString& text, const QRect& place, const LabelLook& look);

// A text to read, drawn as a label with a ground of its own (no frame, no
// margin, lines wrapped at words), that the keyboard reaches and reads by a
// caret: Tab stops on it, the arrows move through it, Shift selects and
// Ctrl+C copies. Screen readers read it as text, line by line; a scroll bar
// shows only where the text does not fit.
QTextEdit* makeReadingText(QWidget* parent, const QString& name, const QRect& place, const QFont& font,
                           const QColor& background);

// A straight line drawn by a widget of its own. It lets mouse clicks through.
class LineShape : public QWidget {
    Q_OBJECT
public:
    LineShape(QWidget* parent, const QLine& line, int width, const QColor& colour);

    QLine line() const { return line_; } // in the parent's pixels
    int lineWidth() const { return width_; }
    QColor colour() const { return colour_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QLine line_;
    int width_;
    QColor colour_;
};

LineShape* makeLine(QWidget* parent, const QString& name, const QLine& line, int width = 1,
                    const QColor& colour = Qt::black);

// A filled rectangle, with an outline of one pixel when one is given.
class FilledRectangle : public QWidget {
    Q_OBJECT
public:
    FilledRectangle(QWidget* parent, const QColor& fill, std::optional<QColor> outline);

    QColor fill() const { return fill_; }
    std::optional<QColor> outline() const { return outline_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor fill_;
    std::optional<QColor> outline_;
};

FilledRectangle* makeShape(QWidget* parent, const QString& name, const QRect& place, const QColor& fill,
                           std::optional<QColor> outline = std::nullopt);

// An image box that stretches its picture to fill it; a picture that could
// not be read leaves it empty.
enum class ImageBorder { None, FixedSingle };
QLabel* makeImage(QWidget* parent, const QString& name, const QRect& place, ImageBorder border = ImageBorder::None);
void setPicture(QLabel* image, const std::optional<QPixmap>& picture);

// The maker's logo, kept with the program rather than in the installation.
QLabel* makeLogo(QWidget* parent, const QString& name, const QRect& place);

// The maker's firm name as three stacked words, starting at a place in twips.
std::array<QLabel*, 3> makeFirmName(QWidget* parent, const std::array<QString, 3>& names, int leftTwips, int topTwips);

QPushButton* makeButton(QWidget* parent, const QString& name, const QString& text, const QRect& place,
                        const QFont& font, const QString& toolTip);

// Calls `handler` with the button each time a mouse button goes down on the
// widget (the second press of a double click included).
void onMouseDown(QWidget* widget, std::function<void(Qt::MouseButton)> handler);

// What every window does first at its load: takes the handbook's icon from
// the installation (a missing file leaves the toolkit's own).
void loadWindowIcon(QWidget* window, const QString& applicationFolder);

// Fills a widget's background with a colour (buttons take it too, with black texts).
void setBackground(QWidget* widget, const QColor& colour);

// A timer that is enabled in the window's definition: it starts counting
// when the window is built. Its ticks wait while the program waits for the
// spreadsheet application.
QTimer* makeTimer(QObject* parent, const QString& name, int intervalMs);

// Gives a button the installation's pointing-hand cursor.
void loadPointingCursor(QWidget* button, const QString& applicationFolder);

// Shows the installation's picture of a structure in an image box.
void loadStructurePicture(QLabel* image, const QString& applicationFolder);

// Moves a window to the middle of a screen of the given size; a minimised or
// maximised window is left where it is.
void centreIfNormal(QWidget* window, QSize screen);

} // namespace tarbo
