#include "help/help_window.h"

#include "help/help_browser.h"
#include "help/help_desktop.h"
#include "help/find_bar.h"
#include "help/help_texts.h"
#include "help/search_pane.h"
#include "text/folding.h"

#include <QAction>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSplitter>
#include <QStyle>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace tarbo {

namespace {

constexpr int kPagesRole = Qt::UserRole;
constexpr int kSearchRole = Qt::UserRole + 1;

QString pageKey(const QUrl& url, bool withAnchor)
{
    const QString path = url.path(QUrl::FullyDecoded).toLower();
    return withAnchor && url.hasFragment() ? path + QLatin1Char('#') + url.fragment(QUrl::FullyDecoded) : path;
}

// Keywords are found as a reader types them, without regard to case or accents: "indice" finds "Índice".
QString searchForm(const QString& text)
{
    return folded(text.trimmed());
}

} // namespace

HelpWindow::HelpWindow(HelpDesktop& desktop, QWidget* parent)
    : QWidget(parent, Qt::Window),
      desktop_(desktop)
{
    setObjectName(QStringLiteral("frmAyuda"));
    // An open help window does not keep the program running once its own windows are gone.
    setAttribute(Qt::WA_QuitOnClose, false);
    build();
    resize(760, 540);
}

HelpWindow::~HelpWindow() = default;

void HelpWindow::build()
{
    auto makeButton = [this](const char* name, const QString& caption, QStyle::StandardPixmap icon) {
        auto* button = new QPushButton(style()->standardIcon(icon), caption, this);
        button->setObjectName(QLatin1String(name));
        return button;
    };
    backButton_ = makeButton("cmdAtras", help_texts::kBack, QStyle::SP_ArrowBack);
    forwardButton_ = makeButton("cmdAdelante", help_texts::kForward, QStyle::SP_ArrowForward);
    homeButton_ = makeButton("cmdInicio", help_texts::kHome, QStyle::SP_DirHomeIcon);

    // Made once: the style draws its icons anew each time it is asked.
    bookIcon_ = style()->standardIcon(QStyle::SP_DirIcon);
    pageIcon_ = style()->standardIcon(QStyle::SP_FileIcon);
    contentsTree_ = new QTreeWidget(this);
    contentsTree_->setObjectName(QStringLiteral("treContenido"));
    contentsTree_->setHeaderHidden(true);
    contentsTree_->setUniformRowHeights(true);

    keywordPane_ = new QWidget(this);
    keywordPane_->setObjectName(QStringLiteral("fraIndice"));
    keywordField_ = new QLineEdit(keywordPane_);
    keywordField_->setObjectName(QStringLiteral("txtBuscarIndice"));
    keywordList_ = new QListWidget(keywordPane_);
    keywordList_->setObjectName(QStringLiteral("lstIndice"));
    keywordList_->setUniformItemSizes(true);
    showKeywordButton_ = new QPushButton(help_texts::kShowTopic, keywordPane_);
    showKeywordButton_->setObjectName(QStringLiteral("cmdMostrar"));
    auto* label = new QLabel(help_texts::kFindInIndex, keywordPane_);
    label->setWordWrap(true);
    label->setBuddy(keywordField_);
    auto* indexLayout = new QVBoxLayout(keywordPane_);
    indexLayout->addWidget(label);
    indexLayout->addWidget(keywordField_);
    indexLayout->addWidget(keywordList_, 1);
    indexLayout->addWidget(showKeywordButton_, 0, Qt::AlignRight);

    navigationTabs_ = new QTabWidget(this);
    navigationTabs_->setObjectName(QStringLiteral("tabNavegacion"));
    navigationTabs_->addTab(contentsTree_, help_texts::kContents);
    navigationTabs_->addTab(keywordPane_, help_texts::kIndex);
    searchPane_ = new HelpSearchPane(this);
    navigationTabs_->addTab(searchPane_, help_texts::kSearch);

    pageView_ = new HelpBrowser(this);
    pageView_->setObjectName(QStringLiteral("txtTema"));

    auto* splitter = new QSplitter(this);
    splitter->addWidget(navigationTabs_);
    findBar_ = new FindBar(pageView_, this);
    auto* pageArea = new QWidget(this);
    auto* pageLayout = new QVBoxLayout(pageArea);
    pageLayout->setContentsMargins(0, 0, 0, 0);
    pageLayout->addWidget(pageView_, 1);
    pageLayout->addWidget(findBar_);
    splitter->addWidget(pageArea);
    splitter->setStretchFactor(1, 1);
    splitter->setSizes({240, 520});

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(backButton_);
    buttons->addWidget(forwardButton_);
    buttons->addWidget(homeButton_);
    buttons->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(buttons);
    layout->addWidget(splitter, 1);

    connect(backButton_, &QPushButton::clicked, this, &HelpWindow::goBack);
    connect(forwardButton_, &QPushButton::clicked, this, &HelpWindow::goForward);
    connect(homeButton_, &QPushButton::clicked, this, &HelpWindow::goHome);
    connect(contentsTree_, &QTreeWidget::currentItemChanged, this, &HelpWindow::showContentsEntry);
    connect(keywordField_, &QLineEdit::textEdited, this, &HelpWindow::selectTypedKeyword);
    connect(keywordField_, &QLineEdit::returnPressed, this, &HelpWindow::showSelectedKeyword);
    connect(keywordList_, &QListWidget::itemActivated, this, &HelpWindow::showSelectedKeyword);
    connect(showKeywordButton_, &QPushButton::clicked, this, &HelpWindow::showSelectedKeyword);
    connect(navigationTabs_, &QTabWidget::currentChanged, this, &HelpWindow::showTab);
    connect(searchPane_, &HelpSearchPane::pageChosen, pageView_, &HelpBrowser::showPageWithHits);
    connect(pageView_, &QTextBrowser::sourceChanged, this, &HelpWindow::followShownPage);
    connect(pageView_, &QTextBrowser::historyChanged, this, &HelpWindow::updateHistoryButtons);
    connect(pageView_, &HelpBrowser::externalLinkChosen, this,
            [this](const QUrl& link) { desktop_.openExternalLink(link); });
    updateHistoryButtons();

    addCommand(this, {QKeySequence::Find}, &HelpWindow::findInPage);
    addCommand(this, {QKeySequence::ZoomIn, Qt::CTRL | Qt::Key_Equal}, &HelpWindow::zoomIn);
    addCommand(this, {QKeySequence::ZoomOut}, &HelpWindow::zoomOut);
    addCommand(this, {Qt::CTRL | Qt::Key_0}, &HelpWindow::zoomToNormal);
    addCommand(this, {QKeySequence::Print}, &HelpWindow::printPage);
    addCommand(this, {Qt::Key_F3}, &HelpWindow::findNextInPage);
    addCommand(this, {Qt::SHIFT | Qt::Key_F3}, &HelpWindow::findPreviousInPage);
    // Esc closes the find bar from the bar or the page; elsewhere it is left to the other controls.
    addCommand(pageArea, {Qt::Key_Escape}, &HelpWindow::closeFindBar)->setShortcutContext(Qt::WidgetWithChildrenShortcut);
}

QAction* HelpWindow::addCommand(QWidget* area, const QList<QKeySequence>& keys, void (HelpWindow::*run)())
{
    auto* action = new QAction(area);
    action->setShortcuts(keys);
    connect(action, &QAction::triggered, this, run);
    area->addAction(action);
    return action;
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
    if (file_ && file_->status() == ChmArchive::Status::Open)
        desktop_.printPage(*pageView_->zoom().copyAtNormalSize(), this);
}

void HelpWindow::findInPage()
{
    findBar_->open();
}

void HelpWindow::findNextInPage()
{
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

void HelpWindow::showFile(const QString& path)
{
    if (path != path_ || !file_ || file_->status() != ChmArchive::Status::Open)
        open(path);
    if (file_->status() == ChmArchive::Status::Open && !file_->defaultTopic().isEmpty())
        pageView_->showPage(file_->defaultTopic());
}

void HelpWindow::open(const QString& path)
{
    path_ = path;
    pageView_->setHelpFile(nullptr);
    searchPane_->setHelpFile(nullptr);
    file_ = std::make_unique<HelpFile>(path);
    const QString fileName = QFileInfo(path).fileName();
    setWindowTitle(help_texts::kWindowTitle.arg(file_->title().isEmpty() ? fileName : file_->title()));

    contentsTree_->clear();
    entryOfPage_.clear();
    keywordList_->clear();
    keywordField_->clear();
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
    if (file_->defaultTopic().isEmpty())
        return showProblem(help_texts::fileDamaged(fileName));

    {
        const QSignalBlocker quiet(contentsTree_);
        contentsTree_->addTopLevelItems(makeEntries(file_->contents()));
    }
    fillIndex(file_->keywords(), 0);
    navigationTabs_->setEnabled(true);
    searchPane_->setHelpFile(file_.get());
    // A file opens on its contents, or on its index when it has none, or else on Buscar. The tab to show
    // is chosen before the others are hidden, so that no other one is shown meanwhile.
    const bool hasContents = contentsTree_->topLevelItemCount() > 0;
    const bool hasIndex = keywordList_->count() > 0;
    for (QWidget* tab : {static_cast<QWidget*>(contentsTree_), keywordPane_, static_cast<QWidget*>(searchPane_)})
        navigationTabs_->setTabVisible(navigationTabs_->indexOf(tab), true);
    navigationTabs_->setCurrentWidget(hasContents ? static_cast<QWidget*>(contentsTree_)
                                      : hasIndex  ? keywordPane_
                                                  : static_cast<QWidget*>(searchPane_));
    navigationTabs_->setTabVisible(navigationTabs_->indexOf(contentsTree_), hasContents);
    navigationTabs_->setTabVisible(navigationTabs_->indexOf(keywordPane_), hasIndex);
    pageView_->setHelpFile(file_.get());
}

void HelpWindow::showProblem(const QString& text)
{
    navigationTabs_->setEnabled(false);
    navigationTabs_->setTabVisible(navigationTabs_->indexOf(contentsTree_), true);
    navigationTabs_->setTabVisible(navigationTabs_->indexOf(keywordPane_), false);
    navigationTabs_->setTabVisible(navigationTabs_->indexOf(searchPane_), false);
    pageView_->setHelpFile(nullptr);
    pageView_->showMessage(text);
    updateHistoryButtons();
}

QList<QTreeWidgetItem*> HelpWindow::makeEntries(const std::vector<SitemapEntry>& entries)
{
    // Items are nested before they join the tree, which then takes each level at once.
    QList<QTreeWidgetItem*> items;
    items.reserve(static_cast<qsizetype>(entries.size()));
    for (const SitemapEntry& entry : entries) {
        auto* item = new QTreeWidgetItem(QStringList{entry.name});
        item->setIcon(0, entry.children.empty() ? pageIcon_ : bookIcon_);
        item->setData(0, kPagesRole, entry.pages);
        // A page stands for the first entry that names it; its anchors may have entries of their own.
        for (const QString& shown : entry.pages) {
            const QUrl url = HelpBrowser::pageUrl(shown);
            for (const bool withAnchor : {true, false}) {
                if (const QString key = pageKey(url, withAnchor); !entryOfPage_.contains(key))
                    entryOfPage_.insert(key, item);
            }
        }
        item->addChildren(makeEntries(entry.children));
        items.append(item);
    }
    return items;
}

void HelpWindow::fillIndex(const std::vector<SitemapEntry>& entries, int depth)
{
    for (const SitemapEntry& entry : entries) {
        auto* item = new QListWidgetItem(QString(depth * 4, QLatin1Char(' ')) + entry.name, keywordList_);
        item->setData(kPagesRole, entry.pages);
        item->setData(kSearchRole, searchForm(entry.name));
        fillIndex(entry.children, depth + 1);
    }
}

void HelpWindow::goBack()
{
    pageView_->backward();
}

void HelpWindow::goForward()
{
    pageView_->forward();
}

void HelpWindow::goHome()
{
    if (file_ && !file_->defaultTopic().isEmpty())
        pageView_->showPage(file_->defaultTopic());
}

void HelpWindow::showContentsEntry(QTreeWidgetItem* item)
{
    if (!item)
        return;
    const QStringList pages = item->data(0, kPagesRole).toStringList();
    if (!pages.isEmpty())
        pageView_->showPage(pages.first());
}

void HelpWindow::selectTypedKeyword(const QString& text)
{
    // Typing finds the first keyword that begins with what has been typed so far.
    const QString typed = searchForm(text);
    for (int row = 0; row < keywordList_->count(); ++row) {
        if (keywordList_->item(row)->data(kSearchRole).toString().startsWith(typed)) {
            keywordList_->setCurrentRow(row);
            keywordList_->scrollToItem(keywordList_->currentItem(), QAbstractItemView::PositionAtTop);
            return;
        }
    }
}

void HelpWindow::showSelectedKeyword()
{
    const QListWidgetItem* item = keywordList_->currentItem();
    const QStringList pages = item ? item->data(kPagesRole).toStringList() : QStringList();
    if (!pages.isEmpty())
        pageView_->showPage(pages.first());
}

void HelpWindow::showTab(int tab)
{
    // Buscar's index is built the first time the tab is shown, while the user reaches for the keyboard.
    if (navigationTabs_->widget(tab) == searchPane_)
        searchPane_->prepare();
}

void HelpWindow::followShownPage(const QUrl& url)
{
    // The contents follow the page shown, whichever way it was reached.
    QTreeWidgetItem* entry = entryOfPage_.value(pageKey(url, true), entryOfPage_.value(pageKey(url, false)));
    const QSignalBlocker quiet(contentsTree_);
    for (QTreeWidgetItem* parent = entry ? entry->parent() : nullptr; parent; parent = parent->parent())
        parent->setExpanded(true);
    contentsTree_->setCurrentItem(entry);
    if (entry)
        contentsTree_->scrollToItem(entry);
    updateHistoryButtons();
}

void HelpWindow::updateHistoryButtons()
{
    backButton_->setEnabled(pageView_->isBackwardAvailable());
    forwardButton_->setEnabled(pageView_->isForwardAvailable());
    homeButton_->setEnabled(file_ && file_->status() == ChmArchive::Status::Open);
}

} // namespace tarbo
