#include "app/farewell_window.h"

#include "app/accessible_texts.h"
#include "app/texts.h"
#include "handbook/maker.h"
#include "widgets/twips.h"
#include "widgets/window_parts.h"

#include <QCloseEvent>
#include <QLabel>
#include <QTimer>

#include <array>

namespace tarbo {

namespace {

// The row of coloured bars under the greeting, from left to right.
const std::array<QColor, 5> kBarColours{QColor(0, 0, 128), QColor(0, 192, 192), QColor(255, 255, 128),
                                        QColor(0, 192, 0), QColor(0, 128, 0)};

} // namespace

FarewellWindow::FarewellWindow(const Services& services, QWidget* parent)
    : QWidget(parent, kFixedSingleBorder), services_(services)
{
    setObjectName(QStringLiteral("frmFinalEsp"));
    setWindowTitle(texts::kProductName);
    setFixedSize(twipsRect(0, 0, 3870, 1605).size());
    setFont(dialogFont());
    setBackground(this, QColor(192, 192, 192));

    buildObjects();
    setAccessibleTexts(this, accessible::kFarewellWindow);

    endTimer_ = makeTimer(this, QStringLiteral("Timer1"), 1600);
    connect(endTimer_, &QTimer::timeout, this, &FarewellWindow::endProgram);

    load();
}

// The greeting, the coloured bars, a rule and the maker's copyright.
void FarewellWindow::buildObjects()
{
    makeLabel(this, QStringLiteral("Label1"), texts::kFarewell, twipsRect(480, 120, 3015, 735),
              {.font = arial(15.75, font::Bold | font::Italic), .alignment = Qt::AlignHCenter, .wordWrap = true});
    for (int i = 0; i < int(kBarColours.size()); ++i)
        makeShape(this, QStringLiteral("Shape1(%1)").arg(i), twipsRect(720 + 480 * i, 960, 495, 135), kBarColours[i],
                  kBarColours[i]);
    makeLine(this, QStringLiteral("Line1"), twipsLine(120, 1200, 3720, 1200));
    QLabel* copyright = makeLabel(this, QStringLiteral("Label2"), maker::kCopyright, twipsRect(600, 1320, 2715, 210),
                                  {.font = arial(8.25), .alignment = Qt::AlignHCenter, .sizedToText = true});
    copyright->setCursor(Qt::WaitCursor);
}

void FarewellWindow::load()
{
    loadWindowIcon(this, services_.applicationFolder);
    centreIfNormal(this, services_.desktop.screenSize());
}

// Whatever the reason for the request, the window's close ends the program.
void FarewellWindow::closeEvent(QCloseEvent* event)
{
    endProgram();
    event->accept();
}

// The timer and a close request can both come before the event loop has
// returned from the first request: the end is asked for only once.
void FarewellWindow::endProgram()
{
    if (ending_)
        return;
    ending_ = true;
    endTimer_->stop();
    services_.desktop.endProgram();
}

} // namespace tarbo
