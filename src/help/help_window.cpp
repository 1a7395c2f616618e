/*
 * Ties the three navigation panes to one page view. A choice in a pane asks the view for a page,
 * and the view's sourceChanged leads to followShownPage, which updates the tree, the remembered
 * page and the history buttons. showFile is the way in: it calls open() when the file has to be
 * read, which fills the panes or leaves a message, and then shows a page. The window owns the
 * HelpFile that the view and the search pane borrow, so both must let go of it before it is
 * replaced.
 */
#include "help/help_window.h"

#include "desktop/window_fit.h"
#include "help/contents_tree.h"
#include "help/find_bar.h"
#include "help/help_accessible_texts.h"
#include "help/help_browser.h"
#include "help/help_desktop.h"
#include "help/help_texts.h"
#include "help/keyword_pane.h"
#include "help/search_pane.h"
#include "help_file/links.h"

#include <QAction>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>
#include <QSplitter>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace tarbo {

namespace {

// Used only while no geometry is remembered.
constexpr QSize kWishedSize(760, 540);

} // namespace

HelpWindow::HelpWindow(HelpDesktop& desktop, QWidget* parent) : QWidget(parent, Qt::Window), desktop_(desktop)
{
    setObjectName(QStringLiteral("frmAyuda"));
    // An open help window does not keep the program running once its own windows are gone.
    setAttribute(Qt::WA_QuitOnClose, false);

    // The order matters: buildPageArea connects the signals of the panes made here, and
    // updateHistoryButtons needs both the buttons and the page view.
    buildNavigation();
    QWidget* pageArea = buildPageArea();
    splitter_ = new QSplitter(this);
    splitter_->addWidget(navigationTabs_);
    splitter_->addWidget(pageArea);
    // The page has the only stretch factor above zero, so it takes the width gained when the
    // window grows.
    splitter_->setStretchFactor(1, 1);
    splitter_->setSizes({240, 520});
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(backButton_);
    buttons->addWidget(forwardButton_);
    buttons->addWidget(homeButton_);
    buttons->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(buttons);
    layout->addWidget(splitter_, 1);
    addCommands(pageArea);
    updateHistoryButtons();
    // The table names controls by their object names, so this comes after they have all been made.
    setAccessibleTexts(this, accessible::kHelpWindow);

    // Without a saved state this fails and the sizes set above stay.
    splitter_->restoreState(settings_.splitter());
    // Set before changed is connected, so restoring the zoom does not write it back to the
    // settings.
    pageView_->zoom().setPercent(settings_.zoom(PageZoom::kNormal));
    connect(&pageView_->zoom(), &PageZoom::changed, this, [this](int percent) { settings_.setZoom(percent); });
    if (settings_.maximized())
        setWindowState(windowState() | Qt::WindowMaximized);
}

HelpWindow::~HelpWindow()
{
    // The base destructor hides a visible window, but by then this class's hideEvent can no longer
    // be called, so the place is saved here.
    if (isVisible())
        rememberPlace();
}

void HelpWindow::buildNavigation()
{
    auto makeButton = [this](const char* name, const QString& caption, QStyle::StandardPixmap icon,
                             void (HelpWindow::*act)()) {
        auto* button = new QPushButton(style()->standardIcon(icon), caption, this);
        button->setObjectName(QLatin1String(name));
        button->setAutoDefault(true); // Return presses it, as Space does
        connect(button, &QPushButton::clicked, this, act);
        return button;
    };
    backButton_ = makeButton("cmdAtras", help_texts::kBack, QStyle::SP_ArrowBack, &HelpWindow::goBack);
    forwardButton_ = makeButton("cmdAdelante", help_texts::kForward, QStyle::SP_ArrowForward, &HelpWindow::goForward);
    homeButton_ = makeButton("cmdInicio", help_texts::kHome, QStyle::SP_DirHomeIcon, &HelpWindow::goHome);

    // Made before its panes, the tab bar comes before them in the Tab order.
    navigationTabs_ = new QTabWidget(this);
    navigationTabs_->setObjectName(QStringLiteral("tabNavegacion"));
    navigationTabs_->tabBar()->setObjectName(QStringLiteral("tabPestanas"));
    contentsTree_ = new ContentsTree(this);
    keywordPane_ = new KeywordPane(this);
    searchPane_ = new HelpSearchPane(this);
    navigationTabs_->addTab(contentsTree_, help_texts::kContents);
    navigationTabs_->addTab(keywordPane_, help_texts::kIndex);
    navigationTabs_->addTab(searchPane_, help_texts::kSearch);
    // Connected after the tabs are added, since adding the first one already changes the current
    // tab.
    connect(navigationTabs_, &QTabWidget::currentChanged, this, &HelpWindow::showTab);
}

// Needs the panes of buildNavigation. The widget returned holds the page and its find bar, and is
// also the area in which Esc closes the bar.
QWidget* HelpWindow::buildPageArea()
{
    pageView_ = new HelpBrowser(this);
    pageView_->setObjectName(QStringLiteral("txtTema"));
    findBar_ = new FindBar(pageView_, this);
    auto* pageArea = new QWidget(this);
    auto* layout = new QVBoxLayout(pageArea);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(pageView_, 1);
    layout->addWidget(findBar_);

    connect(contentsTree_, &ContentsTree::pageChosen, pageView_, &HelpBrowser::showPage);
    connect(keywordPane_, &KeywordPane::pageChosen, pageView_, &HelpBrowser::showPage);
    // This signal brings the words typed along with the page, so that the view can mark them.
    connect(searchPane_, &HelpSearchPane::pageChosen, pageView_, &HelpBrowser::showPageWithHits);
    // The view connected its own markPage to this signal in its constructor, so the page is
    // already marked when followShownPage runs.
    connect(pageView_, &QTextBrowser::sourceChanged, this, &HelpWindow::followShownPage);
    connect(pageView_, &QTextBrowser::historyChanged, this, &HelpWindow::updateHistoryButtons);
    connect(pageView_, &HelpBrowser::externalLinkChosen, this,
            [this](const QUrl& link) { desktop_.openExternalLink(link); });
    return pageArea;
}

void HelpWindow::addCommands(QWidget* pageArea)
{
    addCommand(this, {QKeySequence::Find}, &HelpWindow::findInPage);
    addCommand(this, {Qt::Key_F3}, &HelpWindow::findNextInPage);
    addCommand(this, {Qt::SHIFT | Qt::Key_F3}, &HelpWindow::findPreviousInPage);
    // Ctrl+= is added because on many keyboards "+" needs Shift, and the plain key sends "=".
    addCommand(this, {QKeySequence::ZoomIn, Qt::CTRL | Qt::Key_Equal}, &HelpWindow::zoomIn);
    addCommand(this, {QKeySequence::ZoomOut}, &HelpWindow::zoomOut);
    addCommand(this, {Qt::CTRL | Qt::Key_0}, &HelpWindow::zoomToNormal);
    addCommand(this, {QKeySequence::Print}, &HelpWindow::printPage);
    addCommand(this, {QKeySequence::Back}, &HelpWindow::goBack);
    addCommand(this, {QKeySequence::Forward}, &HelpWindow::goForward);
    addCommand(this, {Qt::ALT | Qt::Key_Home}, &HelpWindow::goHome);
    // Esc closes the find bar from the bar or the page; elsewhere it is left to the other controls.
    addCommand(pageArea, {Qt::Key_Escape}, &HelpWindow::closeFindBar)
        ->setShortcutContext(Qt::WidgetWithChildrenShortcut);
}

// The action works only once it is added to a widget. By default its keys then serve the whole
// window; a caller can narrow this through the action returned, as is done for Esc.
QAction* HelpWindow::addCommand(QWidget* area, const QList<QKeySequence>& keys, void (HelpWindow::*run)())
{
    auto* action = new QAction(area);
    action->setShortcuts(keys);
    connect(action, &QAction::triggered, this, run);
    area->addAction(action);
    return action;
}

void HelpWindow::showFile(const QString& path)
{
    // A file already open is not read again. One that failed before is tried anew, so a file put
    // in place meanwhile is found without a new window.
    const bool opening = path != path_ || !file_ || file_->status() != ChmArchive::Status::Open;
    if (opening)
        open(path);
    // For a file just opened, open() has already put a message in place of the page.
    if (file_->status() != ChmArchive::Status::Open || file_->defaultTopic().isEmpty())
        return;
    // Only an opening returns to the page last read; asking again for the open file goes to its
    // default topic.
    const QString last = opening ? settings_.lastPage(path) : QString();
    // The remembered page may have gone from a newer copy of the file, so it must still be in the
    // archive; its anchor is not checked.
    const bool lastIsThere = last.startsWith(u'/') && file_->archive().contains(withoutAnchor(last));
    pageView_->showPage(lastIsThere ? last : file_->defaultTopic());
}

void HelpWindow::open(const QString& path)
{
    path_ = path;
    // Both borrowers let go of the old file before the assignment below destroys it.
    pageView_->setHelpFile(nullptr);
    searchPane_->setHelpFile(nullptr);
    file_ = std::make_unique<HelpFile>(path);
    const QString fileName = QFileInfo(path).fileName();
    setWindowTitle(help_texts::kWindowTitle.arg(file_->title().isEmpty() ? fileName : file_->title()));

    // An archive can open and still hold no page to start from; it is then treated like a damaged
    // file.
    const bool usable = file_->status() == ChmArchive::Status::Open && !file_->defaultTopic().isEmpty();
    // Empty lists also clear out what the panes held of the file before.
    contentsTree_->setEntries(usable ? file_->contents() : std::vector<SitemapEntry>{});
    keywordPane_->setKeywords(usable ? file_->keywords() : std::vector<SitemapEntry>{});
    switch (file_->status()) {
    case ChmArchive::Status::Missing:
        return showProblem(help_texts::fileMissing(fileName, QFileInfo(path).absolutePath()));
    case ChmArchive::Status::Unreadable:
        return showProblem(help_texts::fileUnreadable(fileName));
    case ChmArchive::Status::Damaged:
        return showProblem(help_texts::fileDamaged(fileName));
    case ChmArchive::Status::Open:
        break;
    }
    if (!usable)
        return showProblem(help_texts::fileDamaged(fileName));
    // Comes before showNavigation, which may switch to the search tab and so run its prepare()
    // through showTab.
    searchPane_->setHelpFile(file_.get());
    showNavigation(true);
    pageView_->setHelpFile(file_.get());
}

void HelpWindow::showProblem(const QString& text)
{
    showNavigation(false);
    pageView_->setHelpFile(nullptr);
    pageView_->showMessage(text);
    updateHistoryButtons();
}

void HelpWindow::showNavigation(bool open)
{
    // A file opens on its contents, or on its index when it has none, or else on Buscar. The tab to show
    // is chosen before the others are hidden, so that no other one is shown meanwhile.
    const bool hasContents = contentsTree_->topLevelItemCount() > 0;
    const bool hasIndex = !keywordPane_->isEmpty();
    // With open false the contents tab is chosen even when empty: it stays as the only visible
    // tab, disabled, beside the message. A file with an index but no contents starts on the index.
    QWidget* first = hasContents || !open ? static_cast<QWidget*>(contentsTree_)
                     : hasIndex           ? static_cast<QWidget*>(keywordPane_)
                                          : static_cast<QWidget*>(searchPane_);
    navigationTabs_->setTabVisible(navigationTabs_->indexOf(first), true);
    navigationTabs_->setCurrentWidget(first);
    navigationTabs_->setTabVisible(navigationTabs_->indexOf(contentsTree_), hasContents || !open);
    navigationTabs_->setTabVisible(navigationTabs_->indexOf(keywordPane_), hasIndex && open);
    navigationTabs_->setTabVisible(navigationTabs_->indexOf(searchPane_), open);
    navigationTabs_->setEnabled(open);
}

void HelpWindow::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Opened, not restored by the desktop: the keyboard starts where a topic is chosen, or on the message
    // that stands for the page.
    if (!event->spontaneous())
        (navigationTabs_->isEnabled() ? navigationTabs_->currentWidget() : pageView_)->setFocus();
    placeOnScreen();
    // The window manager frames the window once it is shown: then the frame is known.
    QTimer::singleShot(0, this, &HelpWindow::keepWithinScreen);
}

void HelpWindow::hideEvent(QHideEvent* event)
{
    // Closing the window hides it, so its place is saved here and not in a handler for closing.
    rememberPlace();
    QWidget::hideEvent(event);
}

void HelpWindow::placeOnScreen()
{
    // The remembered place is applied once; on later shows the window stays where the user left
    // it, if that fits. A maximized window is not placed and placed_ stays false, so its first
    // show at normal size still places it.
    if (placed_ || isMaximized()) {
        keepWithinScreen();
        return;
    }
    placed_ = true;
    const std::optional<QRect> remembered = settings_.geometry();
    // No screen is found when the remembered centre lies outside them all, as after a monitor is
    // unplugged. The window's own screen then serves.
    QScreen* screen = remembered ? QGuiApplication::screenAt(remembered->center()) : nullptr;
    if (!screen)
        screen = this->screen();
    // Before the window is first shown its frame is not known: the style's title bar stands for it.
    const int border = style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, this);
    // The margins go left, top, right, bottom: a border of 4 and a title bar of 24 give 4, 28, 4,
    // 4.
    const QMargins frame(border, style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, this) + border, border,
                         border);
    const QRect available = screen->availableGeometry();
    setGeometry(remembered ? fittedGeometry(*remembered, frame, available)
                           : centredGeometry(kWishedSize, frame, available));
}

void HelpWindow::keepWithinScreen()
{
    if (!isVisible() || isMaximized() || isFullScreen())
        return;
    const QRect inside = geometry();
    // The real frame is the distance between the outer and inner rectangles: a frame starting at
    // (100, 100) around contents at (108, 130) has a left margin of 8 and a top margin of 30.
    const QMargins frame(inside.left() - frameGeometry().left(), inside.top() - frameGeometry().top(),
                         frameGeometry().right() - inside.right(), frameGeometry().bottom() - inside.bottom());
    QScreen* screen = QGuiApplication::screenAt(frameGeometry().center());
    const QRect fitted = fittedGeometry(inside, frame, (screen ? screen : this->screen())->availableGeometry());
    if (fitted != inside)
        setGeometry(fitted);
}

void HelpWindow::rememberPlace()
{
    // For a maximized window the normal geometry is saved beside the flag, so that it has a size
    // to return to when it is restored.
    settings_.setGeometry(isMaximized() ? normalGeometry() : geometry(), isMaximized());
    settings_.setSplitter(splitter_->saveState());
}

void HelpWindow::goBack()
{
    // The view emits sourceChanged as it goes back, so the tree and the buttons follow without a
    // call from here.
    pageView_->backward();
}

void HelpWindow::goForward()
{
    pageView_->forward();
}

void HelpWindow::goHome()
{
    // Home means the default topic of the file, not the page remembered from the last time.
    if (file_ && !file_->defaultTopic().isEmpty())
        pageView_->showPage(file_->defaultTopic());
}

void HelpWindow::showTab(int tab)
{
    // Buscar's index is built the first time the tab is shown, while the user reaches for the keyboard.
    if (navigationTabs_->widget(tab) == searchPane_)
        searchPane_->prepare();
}

void HelpWindow::zoomIn()
{
    pageView_->zoom().zoomIn();
}

void HelpWindow::zoomOut()
{
    pageView_->zoom().zoomOut();
}

void HelpWindow::zoomToNormal()
{
    pageView_->zoom().setPercent(PageZoom::kNormal);
}

void HelpWindow::printPage()
{
    // When the file is not open the view holds a message and nothing is printed. A copy at normal
    // size is used so that the zoom on the screen does not change the paper.
    if (file_ && file_->status() == ChmArchive::Status::Open)
        desktop_.printPage(*pageView_->zoom().copyAtNormalSize(), this);
}

void HelpWindow::findInPage()
{
    findBar_->open();
}

void HelpWindow::findNextInPage()
{
    // While the bar is hidden there is no text to go on with, so F3 opens it, as Shift+F3 does.
    findBar_->isVisible() ? findBar_->findNext() : findBar_->open();
}

void HelpWindow::findPreviousInPage()
{
    findBar_->isVisible() ? findBar_->findPrevious() : findBar_->open();
}

void HelpWindow::closeFindBar()
{
    findBar_->close();
}

void HelpWindow::followShownPage(const QUrl& url)
{
    // The contents follow the page shown, whichever way it was reached.
    contentsTree_->followPage(url);
    // An address that is no page of the file leaves the remembered page as it was. The anchor is
    // kept, so the next opening returns to the same part.
    if (const std::optional<QString> page = HelpBrowser::pageOf(url); page && file_)
        settings_.setLastPage(path_, *page);
    updateHistoryButtons();
}

void HelpWindow::updateHistoryButtons()
{
    backButton_->setEnabled(pageView_->isBackwardAvailable());
    forwardButton_->setEnabled(pageView_->isForwardAvailable());
    // The constructor calls this before any file is given, hence the test of file_.
    homeButton_->setEnabled(file_ && file_->status() == ChmArchive::Status::Open);
}

} // namespace tarbo
