#include "app/splash_window.h"

#include "app/accessible_texts.h"
#include "app/texts.h"
#include "app/window_places.h"
#include "handbook/maker.h"
#include "widgets/twips.h"
#include "widgets/window_parts.h"

#include <QCloseEvent>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

namespace tarbo {

namespace {

const QColor kWhite(255, 255, 255);

} // namespace

SplashWindow::SplashWindow(const Services& services, std::function<void()> showMainWindow, QWidget* parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint),
      services_(services),
      showMainWindow_(std::move(showMainWindow))
{
    setObjectName(QStringLiteral("frmEntrada"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Form1"));
    setFixedSize(twipsRect(0, 0, 6615, 4455).size());
    setFont(dialogFont());
    setBackground(this, QColor(192, 192, 192));

    buildHeader();
    buildBody();
    buildFooter();
    setAccessibleTexts(this, accessible::kSplashWindow);

    handOverTimer_ = makeTimer(this, QStringLiteral("Timer1"), 15000);

    connect(acceptButton_, &QPushButton::clicked, this, &SplashWindow::handOver);
    connect(handOverTimer_, &QTimer::timeout, this, &SplashWindow::handOverOnTimer);

    load();
}

// The dark band across the top with the product's name, edition and version.
void SplashWindow::buildHeader()
{
    makeShape(this, QStringLiteral("Shape1"), twipsRect(0, 0, 6615, 975), QColor(0, 0, 64));
    makeLabel(this, QStringLiteral("Label5"), texts::kProductName, twipsRect(240, 120, 1335, 375),
              {.font = arial(18, font::Bold | font::Italic), .colour = kWhite});
    makeLabel(this, QStringLiteral("Label1(1)"), texts::kRegisteredMark, twipsRect(1560, 120, 255, 255),
              {.font = arial(12, font::Bold | font::Italic), .colour = kWhite});
    makeLabel(this, QStringLiteral("Label1(0)"), texts::kSplashEdition, twipsRect(1800, 240, 1935, 255),
              {.font = arial(9.75, font::Bold | font::Italic), .colour = kWhite, .wordWrap = true});
    makeLabel(this, QStringLiteral("Label2"), texts::kHandbookTitle, twipsRect(240, 600, 3375, 255),
              {.font = arial(8.25, font::Bold), .colour = kWhite});
    makeLabel(this, QStringLiteral("Label14(1)"), texts::kSplashVersion, twipsRect(4440, 600, 1935, 255),
              {.font = arial(8.25, font::Bold), .colour = kWhite, .alignment = Qt::AlignRight});
}

// The picture, the maker's logo, name and addresses, and Aceptar.
void SplashWindow::buildBody()
{
    picture_ = makeImage(this, QStringLiteral("imgFondo"), twipsRect(240, 1200, 3345, 2415), ImageBorder::FixedSingle);
    makeLogo(this, QStringLiteral("Image1"), twipsRect(4200, 1200, 720, 720));
    makeFirmName(this, {QStringLiteral("lblpro"), QStringLiteral("Label7"), QStringLiteral("Label3")}, 5040, 1200);
    makeLine(this, QStringLiteral("Line5"), twipsLine(3840, 2160, 6360, 2160), 2);
    makeLabel(this, QStringLiteral("Label10"), maker::kWeb, twipsRect(4035, 2280, 2100, 225),
              {.font = arial(9, font::Italic), .alignment = Qt::AlignHCenter, .sizedToText = true});
    makeLabel(this, QStringLiteral("Label11"), maker::kEmail, twipsRect(3840, 2520, 2505, 255),
              {.font = arial(9, font::Italic), .alignment = Qt::AlignHCenter});
    acceptButton_ = makeButton(this, QStringLiteral("cmdindice"), texts::kAccept, places::kSplashAccept, arial(9.75),
                               texts::kAccept);
    // The only button: Return presses it as well as Space.
    acceptButton_->setAutoDefault(true);
    acceptButton_->setDefault(true);
}

// The notes at the bottom and the thin frame along the borderless edges.
void SplashWindow::buildFooter()
{
    makeLabel(this, QStringLiteral("Label8"), texts::kSplashScreenNote, twipsRect(240, 3840, 6135, 255),
              {.font = font(), .alignment = Qt::AlignRight});
    makeLabel(this, QStringLiteral("Label4"), maker::kCopyright, twipsRect(240, 4080, 6135, 255),
              {.font = font(), .alignment = Qt::AlignRight});
    makeLine(this, QStringLiteral("Line1"), twipsLine(0, 0, 0, 4440));
    makeLine(this, QStringLiteral("Line2"), twipsLine(6600, 0, 6600, 4440));
    makeLine(this, QStringLiteral("Line3"), twipsLine(0, 4440, 6600, 4440));
    makeLine(this, QStringLiteral("Line4"), twipsLine(0, 0, 6600, 0));
}

// A picture that is missing or unreadable is left out; the window goes on.
void SplashWindow::load()
{
    loadWindowIcon(this, services_.applicationFolder);
    loadPointingCursor(acceptButton_, services_.applicationFolder);
    loadStructurePicture(picture_, services_.applicationFolder);
    centreIfNormal(this, services_.desktop.screenSize());
}

// A splash is not activated by the desktop by itself: it takes the keyboard,
// so that Aceptar answers Return and Space without a click first.
void SplashWindow::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    activateWindow();
    acceptButton_->setFocus(Qt::ActiveWindowFocusReason);
}

// Before the hand-over nothing else of the program is on screen: a request
// to close the splash (Alt+F4, the desktop session ending) ends the program.
// While the main window is being made the splash stays; it closes by itself
// once that window shows.
void SplashWindow::closeEvent(QCloseEvent* event)
{
    if (handedOver_) {
        event->accept();
    } else if (handingOver_) {
        event->ignore();
    } else {
        event->accept();
        services_.desktop.endProgram();
    }
}

void SplashWindow::handOverOnTimer()
{
    handOver();
    handOverTimer_->stop();
}

// Creating the main window may show a modal message, whose event loop can
// deliver a click on Aceptar or the timer: the hand-over still happens once.
void SplashWindow::handOver()
{
    if (handingOver_)
        return;
    handingOver_ = true;
    showMainWindow_();
    handedOver_ = true;
    close();
}

} // namespace tarbo
