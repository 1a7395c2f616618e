/*
 * Lays out a window of fixed size from a table of labels and a few helper calls, at absolute
 * positions in twips. The constructor builds the controls, gives them their screen reader texts,
 * connects the button and Esc, and loads the icon, pointer and picture from the application folder
 * last. Hiding keeps the built window for the next showing, while closing it destroys it.
 */
#include "app/about_window.h"

#include "app/accessible_texts.h"
#include "app/texts.h"
#include "handbook/maker.h"
#include "widgets/twips.h"
#include "widgets/window_parts.h"

#include <QLabel>
#include <QPushButton>
#include <QShortcut>

#include <vector>

namespace tarbo {

namespace {

const QColor kNavy(0, 0, 128);
const QColor kDarkGrey(64, 64, 64);

struct LabelRow {
    const char* name;
    QRect place;
    QString text;
    LabelLook look;
};

// The window's labels, one row each; the firm name is made apart.
std::vector<LabelRow> labelRows()
{
    const LabelLook edition{.font = arial(9.75, font::Bold | font::Italic), .colour = kNavy, .wordWrap = true};
    // Both rows with this look start at 4680 and are 1335 wide, so their text ends at 6015, level
    // with the button's right edge (4920 + 1095).
    const LabelLook version{.font = arial(8.25, font::Bold), .colour = kDarkGrey, .alignment = Qt::AlignRight};
    const LabelLook notice{.font = arial(8.25), .wordWrap = true};
    // Look fields that a row leaves out keep the defaults of LabelLook.
    return {
        {"Label1(0)", twipsRect(240, 120, 3255, 255), texts::kAboutEdition, edition},
        {"Label1(1)",
         twipsRect(960, 0, 255, 255),
         texts::kRegisteredMark,
         {.font = arial(9.75, font::Bold), .colour = kNavy}},
        {"Label14(0)", twipsRect(4680, 120, 1335, 255), texts::kAboutVersion, version},
        {"Label14(2)", twipsRect(4680, 360, 1335, 255), texts::kAboutRevision, version},
        {"Label2",
         twipsRect(240, 360, 3735, 255),
         texts::kHandbookTitle,
         {.font = arial(8.25, font::Bold), .colour = kNavy}},
        {"Label10",
         twipsRect(3270, 1920, 2115, 225),
         maker::kWeb,
         {.font = arial(9, font::Italic), .alignment = Qt::AlignHCenter, .sizedToText = true}},
        {"Label11",
         twipsRect(2640, 2160, 3360, 255),
         maker::kEmail,
         {.font = arial(9, font::Italic), .alignment = Qt::AlignHCenter}},
        {"Label12", twipsRect(240, 2640, 5895, 855), texts::kAccuracyNotice, notice},
        {"Label7", twipsRect(240, 3600, 5895, 735), texts::kLiabilityNotice, notice},
        {"Label13", twipsRect(240, 4320, 5895, 495), maker::kCopyrightNotice, notice},
        {"Label4", twipsRect(240, 5040, 3975, 255), maker::kCopyright, {.font = arial(8.25)}},
    };
}

} // namespace

// Only a reference to the services is kept, so they must outlive the window.
AboutWindow::AboutWindow(const Services& services, QWidget* parent)
    : QWidget(parent, kFixedSingleBorder), services_(services)
{
    setObjectName(QStringLiteral("frmAcercaDeEsp"));
    // Acts on an accepted close, not on hide: a pointer kept elsewhere dangles after the close box
    // unless it is guarded.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(texts::kProductName);
    // No layout moves the controls, so this size has to hold them all: the widest notices end at
    // 240 + 5895 = 6135 of 6240.
    setFixedSize(twipsRect(0, 0, 6240, 5520).size());
    setFont(dialogFont());
    setBackground(this, QColor(192, 192, 192));

    buildLabels();
    buildPicturesAndButton();
    // Finds the controls by object name, so it comes after both build steps; a control built later
    // would stay without its texts.
    setAccessibleTexts(this, accessible::kAboutWindow);
    // The window stays, and comes back where it was; Esc does as Aceptar.
    connect(acceptButton_, &QPushButton::clicked, this, &AboutWindow::hide);
    // A plain QWidget, unlike a QDialog, does nothing of its own with Esc.
    connect(new QShortcut(QKeySequence::Cancel, this), &QShortcut::activated, this, &AboutWindow::hide);

    // Uses picture_ and acceptButton_, which are null until buildPicturesAndButton has run.
    load();
}

void AboutWindow::buildLabels()
{
    for (const LabelRow& row : labelRows())
        makeLabel(this, QString::fromUtf8(row.name), row.text, row.place, row.look);
    makeFirmName(this, {QStringLiteral("lblpro"), QStringLiteral("Label9"), QStringLiteral("Label8")}, 4320, 840);
}

void AboutWindow::buildPicturesAndButton()
{
    // Kept in a member because load() fills it later; the logo and the line are not needed again.
    picture_ = makeImage(this, QStringLiteral("Fondo"), twipsRect(240, 840, 2145, 1545), ImageBorder::FixedSingle);
    makeLogo(this, QStringLiteral("Image1"), twipsRect(3480, 840, 720, 720));
    makeLine(this, QStringLiteral("Line1"), twipsLine(2640, 1800, 6000, 1800), 2);
    acceptButton_ = makeButton(this, QStringLiteral("cmdAceptar"), texts::kAccept, twipsRect(4920, 4920, 1095, 375),
                               arial(9.75), texts::kAccept);
    // The only control, and the first focus: Return presses it as Space does.
    acceptButton_->setAutoDefault(true);
}

// A picture that is missing or unreadable is left out; the window goes on.
void AboutWindow::load()
{
    loadWindowIcon(this, services_.applicationFolder);
    loadPointingCursor(acceptButton_, services_.applicationFolder);
    loadStructurePicture(picture_, services_.applicationFolder);
    // Runs once, from the constructor, so a window that was moved and hidden is not centred again
    // when it next shows.
    centreIfNormal(this, services_.desktop.screenSize());
}

} // namespace tarbo
