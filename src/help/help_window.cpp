#include "help/help_window.h"

#include "help/help_browser.h"
#include "help/help_texts.h"
#include "text/folding.h"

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

HelpWindow::HelpWindow(QWidget* parent)
    : QWidget(parent, Qt::Window)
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
    cmdAtras_ = makeButton("cmdAtras", help_texts::kBack, QStyle::SP_ArrowBack);
    cmdAdelante_ = makeButton("cmdAdelante", help_texts::kForward, QStyle::SP_ArrowForward);
    cmdInicio_ = makeButton("cmdInicio", help_texts::kHome, QStyle::SP_DirHomeIcon);

    // Made once: the style draws its icons anew each time it is asked.
    bookIcon_ = style()->standardIcon(QStyle::SP_DirIcon);
    pageIcon_ = style()->standardIcon(QStyle::SP_FileIcon);
    treContenido_ = new QTreeWidget(this);
    treContenido_->setObjectName(QStringLiteral("treContenido"));
    treContenido_->setHeaderHidden(true);
    treContenido_->setUniformRowHeights(true);

    fraIndice_ = new QWidget(this);
    fraIndice_->setObjectName(QStringLiteral("fraIndice"));
    txtBuscarIndice_ = new QLineEdit(fraIndice_);
    txtBuscarIndice_->setObjectName(QStringLiteral("txtBuscarIndice"));
    lstIndice_ = new QListWidget(fraIndice_);
    lstIndice_->setObjectName(QStringLiteral("lstIndice"));
    lstIndice_->setUniformItemSizes(true);
    cmdMostrar_ = new QPushButton(help_texts::kShowTopic, fraIndice_);
    cmdMostrar_->setObjectName(QStringLiteral("cmdMostrar"));
    auto* label = new QLabel(help_texts::kFindInIndex, fraIndice_);
    label->setWordWrap(true);
    label->setBuddy(txtBuscarIndice_);
    auto* indexLayout = new QVBoxLayout(fraIndice_);
    indexLayout->addWidget(label);
    indexLayout->addWidget(txtBuscarIndice_);
    indexLayout->addWidget(lstIndice_, 1);
    indexLayout->addWidget(cmdMostrar_, 0, Qt::AlignRight);

    tabNavegacion_ = new QTabWidget(this);
    tabNavegacion_->setObjectName(QStringLiteral("tabNavegacion"));
    tabNavegacion_->addTab(treContenido_, help_texts::kContents);
    tabNavegacion_->addTab(fraIndice_, help_texts::kIndex);

    txtTema_ = new HelpBrowser(this);
    txtTema_->setObjectName(QStringLiteral("txtTema"));

    auto* splitter = new QSplitter(this);
    splitter->addWidget(tabNavegacion_);
    splitter->addWidget(txtTema_);
    splitter->setStretchFactor(1, 1);
    splitter->setSizes({240, 520});

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(cmdAtras_);
    buttons->addWidget(cmdAdelante_);
    buttons->addWidget(cmdInicio_);
    buttons->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(buttons);
    layout->addWidget(splitter, 1);

    connect(cmdAtras_, &QPushButton::clicked, this, &HelpWindow::cmdAtras_Click);
    connect(cmdAdelante_, &QPushButton::clicked, this, &HelpWindow::cmdAdelante_Click);
    connect(cmdInicio_, &QPushButton::clicked, this, &HelpWindow::cmdInicio_Click);
    connect(treContenido_, &QTreeWidget::currentItemChanged, this, &HelpWindow::treContenido_CurrentItemChanged);
    connect(txtBuscarIndice_, &QLineEdit::textEdited, this, &HelpWindow::txtBuscarIndice_TextEdited);
    connect(txtBuscarIndice_, &QLineEdit::returnPressed, this, &HelpWindow::cmdMostrar_Click);
    connect(lstIndice_, &QListWidget::itemActivated, this, &HelpWindow::cmdMostrar_Click);
    connect(cmdMostrar_, &QPushButton::clicked, this, &HelpWindow::cmdMostrar_Click);
    connect(txtTema_, &QTextBrowser::sourceChanged, this, &HelpWindow::txtTema_SourceChanged);
    connect(txtTema_, &QTextBrowser::historyChanged, this, &HelpWindow::updateHistoryButtons);
    updateHistoryButtons();
}

void HelpWindow::showFile(const QString& path)
{
    if (path != path_ || !file_ || file_->status() != ChmArchive::Status::Open)
        open(path);
    if (file_->status() == ChmArchive::Status::Open && !file_->defaultTopic().isEmpty())
        txtTema_->showPage(file_->defaultTopic());
}

void HelpWindow::open(const QString& path)
{
    path_ = path;
    txtTema_->setHelpFile(nullptr);
    file_ = std::make_unique<HelpFile>(path);
    const QString fileName = QFileInfo(path).fileName();
    setWindowTitle(help_texts::kWindowTitle.arg(file_->title().isEmpty() ? fileName : file_->title()));

    treContenido_->clear();
    entryOfPage_.clear();
    lstIndice_->clear();
    txtBuscarIndice_->clear();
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
        const QSignalBlocker quiet(treContenido_);
        treContenido_->addTopLevelItems(makeEntries(file_->contents()));
    }
    fillIndex(file_->keywords(), 0);
    tabNavegacion_->setEnabled(true);
    tabNavegacion_->setTabVisible(tabNavegacion_->indexOf(fraIndice_), lstIndice_->count() > 0);
    txtTema_->setHelpFile(file_.get());
}

void HelpWindow::showProblem(const QString& text)
{
    tabNavegacion_->setEnabled(false);
    tabNavegacion_->setTabVisible(tabNavegacion_->indexOf(fraIndice_), false);
    txtTema_->setHelpFile(nullptr);
    txtTema_->showMessage(text);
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
        auto* item = new QListWidgetItem(QString(depth * 4, QLatin1Char(' ')) + entry.name, lstIndice_);
        item->setData(kPagesRole, entry.pages);
        item->setData(kSearchRole, searchForm(entry.name));
        fillIndex(entry.children, depth + 1);
    }
}

void HelpWindow::cmdAtras_Click()
{
    txtTema_->backward();
}

void HelpWindow::cmdAdelante_Click()
{
    txtTema_->forward();
}

void HelpWindow::cmdInicio_Click()
{
    if (file_ && !file_->defaultTopic().isEmpty())
        txtTema_->showPage(file_->defaultTopic());
}

void HelpWindow::treContenido_CurrentItemChanged(QTreeWidgetItem* item)
{
    if (!item)
        return;
    const QStringList pages = item->data(0, kPagesRole).toStringList();
    if (!pages.isEmpty())
        txtTema_->showPage(pages.first());
}

void HelpWindow::txtBuscarIndice_TextEdited(const QString& text)
{
    // Typing finds the first keyword that begins with what has been typed so far.
    const QString typed = searchForm(text);
    for (int row = 0; row < lstIndice_->count(); ++row) {
        if (lstIndice_->item(row)->data(kSearchRole).toString().startsWith(typed)) {
            lstIndice_->setCurrentRow(row);
            lstIndice_->scrollToItem(lstIndice_->currentItem(), QAbstractItemView::PositionAtTop);
            return;
        }
    }
}

void HelpWindow::cmdMostrar_Click()
{
    const QListWidgetItem* item = lstIndice_->currentItem();
    const QStringList pages = item ? item->data(kPagesRole).toStringList() : QStringList();
    if (!pages.isEmpty())
        txtTema_->showPage(pages.first());
}

void HelpWindow::txtTema_SourceChanged(const QUrl& url)
{
    // The contents follow the page shown, whichever way it was reached.
    QTreeWidgetItem* entry = entryOfPage_.value(pageKey(url, true), entryOfPage_.value(pageKey(url, false)));
    const QSignalBlocker quiet(treContenido_);
    treContenido_->setCurrentItem(entry);
    if (entry)
        treContenido_->scrollToItem(entry);
    updateHistoryButtons();
}

void HelpWindow::updateHistoryButtons()
{
    cmdAtras_->setEnabled(txtTema_->isBackwardAvailable());
    cmdAdelante_->setEnabled(txtTema_->isForwardAvailable());
    cmdInicio_->setEnabled(file_ && file_->status() == ChmArchive::Status::Open);
}

} // namespace tarbo
