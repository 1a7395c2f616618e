#include "app/main_window.h"

#include "accessibility/focus_return.h"
#include "app/about_window.h"
#include "app/accessible_texts.h"
#include "app/find_window.h"
#include "app/texts.h"
#include "desktop/file_search.h"
#include "handbook/catalogue.h"
#include "handbook/descriptions.h"
#include "handbook/menu_table.h"
#include "launchers/calculator.h"
#include "launchers/corporate_editions.h"
#include "widgets/file_list.h"
#include "widgets/menu_bar.h"
#include "widgets/topic_tree.h"
#include "widgets/window_parts.h"
#include "workbooks/workbook_texts.h"

#include <QCursor>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTextEdit>

namespace tarbo {

namespace {

// What the catalogue says a node of the index is: a topic's shows its
// description, collapsing a theme's or a chapter's blanks the panel.
std::optional<EntryKind> kindOf(const QTreeWidgetItem* node)
{
    const CatalogueEntry* entry = findEntry(KeyedTree::key(node));
    return entry ? std::optional(entry->kind) : std::nullopt;
}

// The spreadsheet application started early, which makes the first opening
// quick: an application object made hidden and titled, then a second one in
// its place. Without an application the program goes on: the open procedure
// makes its own. One that could not start at all is told of by the first
// command, in its own words, and not started again before.
std::unique_ptr<SpreadsheetApplication> preStartSpreadsheet(SpreadsheetLink& link)
{
    std::unique_ptr<SpreadsheetApplication> application;
    try {
        application = link.create();
        application->setVisible(false);
        application->setCaption(texts::kSpreadsheetCaption);
    } catch (const SpreadsheetError& error) {
        if (error.cannotStart())
            throw;
    }
    // If the second cannot be made, the first stays.
    try {
        application = link.create();
    } catch (const SpreadsheetError&) {
    }
    return application;
}

} // namespace

MainWindow::MainWindow(const Services& services, Start start, QWidget* parent)
    : QMainWindow(parent), services_(services)
{
    setObjectName(QStringLiteral("frmInicioEsp"));
    setWindowTitle(texts::kMainWindowTitle);
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    buildClientArea();
    buildMenus();
    setFixedSize(sizeHint());
    setAccessibleTexts(this, accessible::kMainWindow);

    const bool editionFound = probeEditions();
    if (!editionFound && start == Start::Plain) {
        services_.messages.show(nullptr, {texts::kNoCorporateEditionInstalled, texts::kNoCorporateEditionInstalledTitle,
                                          MessageIcon::Information, MessageButtons::Ok});
    }
    prepare();
    applyProbe(editionFound);
}

MainWindow::~MainWindow() = default;

bool MainWindow::probeEditions() const
{
    return anyFileMatches(services_.dataPath(kCorporateFolder + QLatin1Char('/') + kCorporatePattern));
}

// Before the window first shows: the home view, the pictures, the top left
// corner of the screen, the spreadsheet application started early, the index.
// The window does not wait for the application, which may take a while to
// start: the first command that needs it does.
void MainWindow::prepare()
{
    showView(View::Home);
    loadWindowIcon(this, services_.applicationFolder);
    loadStructurePicture(picture_, services_.applicationFolder);
    loadPointingCursor(openButton_, services_.applicationFolder);
    move(0, 0);

    spreadsheet_ = services_.spreadsheets.makeInBackground(preStartSpreadsheet);
    buildTopicTree(*topicTree_, *nodeImages_);
}

void MainWindow::applyProbe(bool editionFound)
{
    showEditionsAction_->setEnabled(editionFound);
    editionFoundAtStart_ = editionFound;
    if (editionFound)
        pointEditionListAtEditions();
}

void MainWindow::pointEditionListAtEditions()
{
    editionList_->setPattern(kCorporatePattern);
    editionList_->setPath(services_.dataPath(kCorporateFolder));
}

// What each view shows and which Indice commands it leaves to the user. The
// header and footer always show. Back home, the edition list and Abrir keep
// whether they were enabled, and Ediciones Corporativas is decided by
// whoever goes home.
void MainWindow::showView(View view)
{
    const bool index = view == View::Index;
    const bool editions = view == View::CorporateEditions;
    for (QWidget* always : {productName_, registeredMark_, editionName_, webAddress_, firmName_, background_})
        always->show();
    picture_->setVisible(!index);
    topicTree_->setVisible(index);
    topicTree_->setEnabled(index);
    for (QWidget* panel : std::initializer_list<QWidget*>{panelBox_, description_, openButton_, panel_})
        panel->setVisible(index);
    editionList_->setVisible(editions);
    if (view != View::Home)
        editionList_->setEnabled(editions);
    showIndexAction_->setEnabled(!editions);
    if (index)
        showEditionsAction_->setEnabled(false);
    showHomeAction_->setEnabled(view != View::Home);
    view_ = view;
    if (view != View::Home)
        lastListView_ = view;
}

void MainWindow::showIndex()
{
    showView(View::Index);
    topicTree_->setFocus();
}

void MainWindow::showCorporateEditions()
{
    if (editionList_->listCount() == 0) {
        services_.messages.show(this, {texts::kCorporateListEmpty, texts::kCorporateListEmptyTitle,
                                       MessageIcon::Information, MessageButtons::Ok});
        return;
    }
    showView(View::CorporateEditions);
    editionList_->setFocus();
}

void MainWindow::showHome()
{
    const View from = view_;
    if (from == View::Home)
        return;
    showView(View::Home);
    if (from == View::Index && probeEditions()) {
        // An edition installed since start: list what is there now.
        pointEditionListAtEditions();
        showEditionsAction_->setEnabled(true);
    }
    if (from == View::CorporateEditions && editionList_->listCount() > 0)
        showEditionsAction_->setEnabled(true);
}

void MainWindow::showFindWindow()
{
    if (!findWindow_) {
        findWindow_ = new FindWindow(services_, this);
        connect(findWindow_, &FindWindow::topicChosen, this, &MainWindow::goToTopic);
        returnFocusOnHide(findWindow_);
    }
    findWindow_->bringForward();
}

void MainWindow::showFindWindowWith(const QString& words)
{
    showFindWindow();
    if (!words.isEmpty())
        findWindow_->showWords(words);
}

void MainWindow::carryOut(const Request& request)
{
    setWindowState(windowState() & ~Qt::WindowMinimized);
    bringForward(this);
    switch (request.kind) {
    case Request::Kind::Start:
        break;
    case Request::Kind::OpenWorkbook:
        openFromMenu(request.workbook);
        break;
    case Request::Kind::FindTopics:
        showFindWindowWith(request.words);
        break;
    case Request::Kind::ShowHelp:
        showHelp();
        break;
    }
}

void MainWindow::goToTopic(const QString& key, bool openWorkbook)
{
    QTreeWidgetItem* node = topicTree_->node(key);
    if (!node)
        return;
    showIndex();
    for (QTreeWidgetItem* parent = node->parent(); parent; parent = parent->parent())
        parent->setExpanded(true);
    topicTree_->setCurrentItem(node);
    topicTree_->scrollToItem(node);
    chooseNode(node);
    if (openWorkbook)
        openSelectedTopic();
}

void MainWindow::chooseNode(QTreeWidgetItem* node)
{
    topicTree_->setExpandedImage(node, OpenFolderImage);
    if (kindOf(node) != EntryKind::Topic)
        return;
    selectedTopicKey_ = KeyedTree::key(node);
    if (const std::optional<QString> text = topicDescription(selectedTopicKey_)) {
        showDescription(descriptionForDisplay(*text));
        openButton_->setEnabled(true);
    }
    prepareSelectedTopic();
}

void MainWindow::blankPanelOnCollapse(QTreeWidgetItem* node)
{
    const std::optional<EntryKind> kind = kindOf(node);
    if (kind != EntryKind::Theme && kind != EntryKind::Chapter)
        return;
    openButton_->setEnabled(false);
    showDescription(QString());
}

// A screen reader reads the text after the panel's name, from the caret,
// which starts at the text's beginning; a blank panel says how to fill it.
void MainWindow::showDescription(const QString& text)
{
    description_->setPlainText(text);
    description_->setAccessibleDescription(text.isEmpty() ? accessible::kNoTopicChosen : accessible::kReadingTheTopic);
}

OpenProcedure MainWindow::openProcedure()
{
    return OpenProcedure({services_.spreadsheets, services_.pointer,
                          UserWorkbooks(services_.applicationFolder, services_.userDataFolder, services_.isWritable),
                          services_.workbookPasswords},
                         spreadsheet_);
}

// Once the workbook is open, or its message answered, the user goes on in
// the index.
void MainWindow::openSelectedTopic()
{
    if (const std::optional<QString> workbook = workbookOfKey(selectedTopicKey_)) {
        try {
            openProcedure().open(*workbook);
        } catch (const SpreadsheetError& error) {
            showOpenFailure(error);
        }
    }
    topicTree_->setFocus();
}

// The topic chosen in the index is the workbook the user is likely to open
// next: it is made ready when chosen, and again whenever the user comes back
// to the index (having closed the workbook's window, say).
void MainWindow::prepareSelectedTopic()
{
    if (const std::optional<QString> workbook = workbookOfKey(selectedTopicKey_))
        openProcedure().prepare(*workbook);
}

void MainWindow::changeEvent(QEvent* event)
{
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && view_ == View::Index && !leavingThroughSalir_)
        prepareSelectedTopic();
}

void MainWindow::openFromMenu(const QString& relativePath)
{
    try {
        openProcedure().openTolerating(relativePath);
    } catch (const SpreadsheetError& error) {
        showOpenFailure(error);
    }
}

void MainWindow::showOpenFailure(const SpreadsheetError& error)
{
    services_.messages.show(this,
                            {error.message(), texts::kOpenFailedTitle, MessageIcon::Information, MessageButtons::Ok});
}

// The shell's answer is not read: an edition that cannot be started leaves
// everything as it was.
void MainWindow::startSelectedEdition()
{
    if (const std::optional<QString> entry = editionList_->selectedEntry())
        startCorporateEdition(services_.shell, services_.applicationFolder, *entry);
}

void MainWindow::showPopupOnRightButton(Qt::MouseButton button)
{
    if (button == Qt::RightButton)
        popupMenu_->popup(QCursor::pos());
}

// From the keyboard the popup opens where the toolkit opens context menus:
// over the control that has the focus (a tree's current node), or over the
// picture when no control has. Its item is ready for Enter.
void MainWindow::showPopupFromKeyboard()
{
    QWidget* focused = focusWidget();
    QWidget* anchor = focused && focused->isVisible() ? focused : picture_;
    const QPoint centre = anchor->inputMethodQuery(Qt::ImCursorRectangle).toRect().center();
    popupMenu_->popup(anchor->mapToGlobal(centre));
    popupMenu_->setActiveAction(popupMenu_->actions().value(0));
}

void MainWindow::startCalculator()
{
    if (!tarbo::startCalculator(services_.shell, services_.applicationFolder))
        services_.messages.show(
            this, {texts::kNoCalculator, texts::kNoCalculatorTitle, MessageIcon::Information, MessageButtons::Ok});
}

// The help file is named without a folder: the help viewer looks for it
// beside the program.
void MainWindow::showHelp()
{
    services_.help.showHelp(this, QStringLiteral("TARBO.chm"));
}

void MainWindow::showAbout()
{
    if (!aboutWindow_) {
        aboutWindow_ = new AboutWindow(services_, this);
        returnFocusOnHide(aboutWindow_);
    }
    bringForward(aboutWindow_);
}

} // namespace tarbo
