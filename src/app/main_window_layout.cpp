// The main window's controls, placed as the handbook's window lays them out
// for an 800 x 600 screen, each named with its objectName.

#include "app/main_window.h"

#include "accessibility/accessible_interfaces.h"
#include "app/texts.h"
#include "app/window_places.h"
#include "handbook/catalogue.h"
#include "handbook/maker.h"
#include "widgets/file_list.h"
#include "widgets/menu_bar.h"
#include "widgets/topic_tree.h"
#include "widgets/twips.h"
#include "widgets/window_parts.h"

#include <QDir>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QShortcut>
#include <QTextEdit>

namespace tarbo {

namespace {

const QColor kFormGrey(192, 192, 192);
const QColor kPanelLilac(192, 192, 255);

} // namespace

// Parts are built bottom to top, because Qt stacks a child made later above its earlier siblings:
// the pictures, then the labels, then the tree, the list and the panel. Reordering the three calls
// at the end would let the full-size background cover the controls.
void MainWindow::buildClientArea()
{
    auto* client = new QWidget(this);
    client->setObjectName(QStringLiteral("client"));
    // The constructor later fixes the whole window at its sizeHint(), so this fixed size, together
    // with the menu bar, decides how large the window is.
    client->setFixedSize(places::kMainClientSize);
    setBackground(client, kFormGrey);
    // Set on the container so that children given no font of their own inherit it.
    client->setFont(arial(8.25));
    setCentralWidget(client);
    buildBackground(client);
    buildHeaderAndFooter(client);
    buildIndexAndPanel(client);
}

// The pictures lie under the labels, which are drawn over them; the tree,
// the list and the panel cover both.
void MainWindow::buildBackground(QWidget* client)
{
    // Takes the clicks on the bare background.
    background_ = makeImage(client, QStringLiteral("Image2"), twipsRect(0, 0, 12120, 8415));
    picture_ =
        makeImage(client, QStringLiteral("imgfondo"), twipsRect(3840, 1920, 7813, 5895), ImageBorder::FixedSingle);
    // Both pictures report whichever button was pressed; showPopupOnRightButton drops all but the
    // right one.
    for (QWidget* clickable : {background_, picture_})
        onMouseDown(clickable, [this](Qt::MouseButton button) { showPopupOnRightButton(button); });
}

void MainWindow::buildHeaderAndFooter(QWidget* client)
{
    const int boldItalic = font::Bold | font::Italic;
    // Labels that showView shows again are kept in members. The slogan, the lines and the other
    // labels are never touched after this, so their pointers are not stored and the client widget
    // owns them.
    productName_ = makeLabel(client, QStringLiteral("lblTarbo"), texts::kProductName, twipsRect(405, 240, 2775, 900),
                             {.font = arial(39.75, boldItalic), .alignment = Qt::AlignHCenter, .sizedToText = true});
    registeredMark_ = makeLabel(client, QStringLiteral("lblr"), texts::kRegisteredMark, twipsRect(3240, 240, 375, 495),
                                {.font = arial(20.25, boldItalic)});
    editionName_ = makeLabel(client, QStringLiteral("lbledicion"), texts::kMainEdition, twipsRect(675, 1080, 2190, 345),
                             {.font = arial(14.25, boldItalic), .alignment = Qt::AlignHCenter, .sizedToText = true});
    // The three slogan lines differ in left edge and width but share a right edge, which the right
    // alignment relies on: 6960 + 4695 and 4920 + 6735 both give 11655 twips.
    const LabelLook slogan{.font = arial(12, boldItalic), .alignment = Qt::AlignRight};
    makeLabel(client, QStringLiteral("lbltexto(0)"), texts::kSlogan[0], twipsRect(6960, 480, 4695, 255), slogan);
    makeLabel(client, QStringLiteral("lbltexto(1)"), texts::kSlogan[1], twipsRect(6960, 840, 4695, 375), slogan);
    makeLabel(client, QStringLiteral("lbltexto(2)"), texts::kSlogan[2], twipsRect(4920, 1200, 6735, 255), slogan);
    makeLine(client, QStringLiteral("Line1"), twipsLine(120, 1680, 11640, 1680), 2);

    makeLogo(client, QStringLiteral("Image1"), twipsRect(960, 6240, 720, 720));
    // Three labels are named here, but only the first one returned is kept, so it is the only one
    // showView handles.
    firmName_ = makeFirmName(client, {QStringLiteral("lblpro"), QStringLiteral("Label2"), QStringLiteral("Label3")},
                             1800, 6240)[0];
    makeLine(client, QStringLiteral("Line3"), twipsLine(480, 7200, 3240, 7200), 2);
    const LabelLook address{.font = arial(9, font::Italic), .alignment = Qt::AlignHCenter};
    webAddress_ = makeLabel(client, QStringLiteral("lblwww"), maker::kWeb, twipsRect(600, 7320, 2535, 255), address);
    makeLabel(client, QStringLiteral("Label1"), maker::kEmail, twipsRect(600, 7560, 2535, 255), address);
    makeLabel(client, QStringLiteral("lbloptimizado"), texts::kMainScreenNote, twipsRect(7920, 7200, 3495, 240),
              {.font = arial(9.75, boldItalic), .colour = Qt::white, .alignment = Qt::AlignRight, .sizedToText = true});
    makeLabel(client, QStringLiteral("lblcopy"), maker::kCopyright, twipsRect(7290, 7440, 4215, 240),
              {.font = arial(9.75, boldItalic),
               .colour = palette().color(QPalette::HighlightedText),
               .alignment = Qt::AlignRight,
               .sizedToText = true});
    makeLine(client, QStringLiteral("Line2"), twipsLine(120, 7920, 11640, 7920), 2);
}

// The tree and the edition list occupy nearly the same rectangle, and showView shows at most one
// of them. Both end at 120 + 3495 = 3615 twips, short of the picture's left edge at 3840, so the
// list can appear beside the picture. The tree is still empty here: prepare() fills it later,
// using nodeImages_.
void MainWindow::buildIndexAndPanel(QWidget* client)
{
    nodeImages_ = new NodeImages(this);
    topicTree_ = new KeyedTree(client);
    topicTree_->setObjectName(QStringLiteral("TreeView1"));
    topicTree_->setGeometry(twipsRect(120, 1920, 3495, 4095));
    connect(topicTree_, &KeyedTree::nodeChosen, this, &MainWindow::chooseNode);
    // Collapsing a theme or chapter disables Abrir and blanks the text, but selectedTopicKey_
    // keeps the last topic.
    connect(topicTree_, &KeyedTree::nodeCollapsed, this, &MainWindow::blankPanelOnCollapse);

    editionList_ = new FileList(client);
    editionList_->setObjectName(QStringLiteral("File1"));
    editionList_->setGeometry(twipsRect(120, 1920, 3495, 4080));
    // This pattern and folder are only a starting state: pointEditionListAtEditions replaces both
    // once a probe finds an edition.
    editionList_->setPattern(QStringLiteral("*.exe"));
    editionList_->setPath(QDir::currentPath());
    // Showing the corporate editions view enables the list and the index view disables it again;
    // going home leaves it as it was.
    editionList_->setEnabled(false);
    connect(editionList_, &FileList::entryChosen, this, &MainWindow::startSelectedEdition);

    // Plain containers, without a frame to draw: a screen reader passes
    // through them to the description and Abrir.
    panelBox_ = new QWidget(client);
    panelBox_->setObjectName(QStringLiteral("picinfo"));
    panelBox_->setGeometry(places::kTopicPanelBox);
    // The description and the button are children of this inner panel, so their rectangles count
    // from its corner and not from the client area's. Qt clips whatever reaches beyond panelBox_.
    panel_ = new QWidget(panelBox_);
    panel_->setObjectName(QStringLiteral("frainfo"));
    panel_->setGeometry(twipsRect(0, 0, 7935, 6015));
    panel_->setFont(arial(15.75, font::Bold));
    setBackground(panel_, kPanelLilac);

    // Read-only, and reached, read and copied from the keyboard as with the
    // mouse.
    description_ =
        makeReadingText(panel_, QStringLiteral("lblinfo"), twipsRect(240, 360, 7335, 4935), arial(9.75), kPanelLilac);
    description_->setToolTip(texts::kDescriptionToolTip);
    // Called even though the text is already empty, because it also sets the accessible
    // description for a blank panel. It needs description_ to exist.
    showDescription(QString());

    openButton_ = makeButton(panel_, QStringLiteral("cmdaceptar"), texts::kOpen, places::kOpenButton, arial(9.75),
                             texts::kOpenToolTip);
    setBackground(openButton_, QColor(128, 128, 128));
    openButton_->setAutoDefault(true); // Return presses it, as Space does
    openButton_->setEnabled(false); // until a topic is chosen
    connect(openButton_, &QPushButton::clicked, this, &MainWindow::openSelectedTopic);

    // Qt's default order is that of creation, which would put the edition list between the tree
    // and the description. The two calls form one chain: tree, description, Abrir.
    setTabOrder(topicTree_, description_);
    setTabOrder(description_, openButton_);
}

// Each of the window's own commands goes to its slot; each topic's command
// opens the workbook that the catalogue gives it. A screen reader says a
// command's shortcut with it.
void MainWindow::buildMenus()
{
    presentMenuShortcuts();
    const MenuBarActions actions = buildMenuBar(*menuBar());
    // Captures by reference are enough, since the helper is used only while this function runs. It
    // accepts only slots without parameters, so the checked flag of triggered is dropped.
    const auto on = [&](MenuCommand command, void (MainWindow::*slot)()) {
        connect(actions.command(command), &QAction::triggered, this, slot);
    };
    on(MenuCommand::Leave, &MainWindow::leave);
    on(MenuCommand::ShowIndex, &MainWindow::showIndex);
    on(MenuCommand::ShowCorporateEditions, &MainWindow::showCorporateEditions);
    on(MenuCommand::ShowHome, &MainWindow::showHome);
    on(MenuCommand::FindTopic, &MainWindow::showFindWindow);
    on(MenuCommand::StartCalculator, &MainWindow::startCalculator);
    on(MenuCommand::ShowAbout, &MainWindow::showAbout);
    on(MenuCommand::ShowHelp, &MainWindow::showHelp);
    connect(actions.command(MenuCommand::OpenVersionsIndex), &QAction::triggered, this,
            [this] { openFromMenu(workbookPath(kVersionsWorkbook)); });
    for (const TopicCommand& command : actions.topicCommands) {
        // A topic for which the catalogue gives no workbook gets no connection here. The path is
        // copied into the lambda because workbook ends with each pass of the loop, long before the
        // command is used.
        if (const std::optional<QString> workbook = workbookOfKey(command.topic))
            connect(command.action, &QAction::triggered, this, [this, path = *workbook] { openFromMenu(path); });
    }
    // showView and applyProbe enable and disable these actions, so the menus must be built before
    // the constructor calls prepare().
    showIndexAction_ = actions.command(MenuCommand::ShowIndex);
    showEditionsAction_ = actions.command(MenuCommand::ShowCorporateEditions);
    showHomeAction_ = actions.command(MenuCommand::ShowHome);
    popupMenu_ = actions.popup;

    // The keys that open a context menu open the popup, wherever the focus is.
    auto* popupKeys = new QShortcut(this);
    popupKeys->setKeys({QKeySequence(Qt::SHIFT | Qt::Key_F10), QKeySequence(Qt::Key_Menu)});
    connect(popupKeys, &QShortcut::activated, this, &MainWindow::showPopupFromKeyboard);
}

} // namespace tarbo
