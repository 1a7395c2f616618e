/*
 * Searches the text of a help file and lists the pages found. The index is built by a task,
 * started by prepare or by the first query that needs it; until it arrives the list shows a
 * message, and takeIndex then runs the search again on whatever the field holds by that time. The
 * model holds either results or one message, never both, and the delegate draws title and excerpt
 * from it. Choosing a row emits its page together with the typed text, while a message row leads
 * nowhere.
 */
#include "help/search_pane.h"

#include "help/finder_pane.h"
#include "help/help_texts.h"
#include "help_file/help_file.h"
#include "help_search/search_task.h"

#include <QAbstractListModel>
#include <QApplication>
#include <QLineEdit>
#include <QListView>
#include <QPainter>
#include <QPushButton>
#include <QStyledItemDelegate>

namespace tarbo {

namespace {

constexpr int kExcerptRole = Qt::UserRole;
constexpr int kRowMargin = 3;

} // namespace

// The pages found, each with its title and the words around its first hit; or a single row that says why
// there are none. Excerpts are made as rows are shown, so that a query never waits for hundreds of them; a
// screen reader reads a row's excerpt as its description.
class SearchResultsModel : public QAbstractListModel {
public:
    using QAbstractListModel::QAbstractListModel;

    void showResults(std::shared_ptr<const HelpSearchIndex> index, const QString& typed)
    {
        beginResetModel();
        index_ = std::move(index);
        // Kept beside the index, because excerpts are made from both long after this call returns.
        query_ = HelpQuery(typed);
        found_ = index_->find(query_);
        // A null string marks an excerpt not made yet. The list must stay as long as found_, since
        // both are indexed by row.
        excerpts_.assign(found_.size(), QString());
        message_ = found_.empty() ? help_texts::kNoPageMatches : QString();
        endResetModel();
    }

    void showMessage(const QString& message)
    {
        beginResetModel();
        // With no results left, no row reaches index_ any more, so a message can be shown before
        // there is an index.
        found_.clear();
        excerpts_.clear();
        message_ = message;
        endResetModel();
    }

    // The page of a row; none for a message.
    QString pageAt(int row) const
    {
        return row >= 0 && row < static_cast<int>(found_.size()) ? index_->path(found_[row].page) : QString();
    }

    int rowCount(const QModelIndex& parent = {}) const override
    {
        if (parent.isValid())
            return 0;
        // Without results the truth value serves as the count: one row for a message, none when
        // the message is empty.
        return found_.empty() ? !message_.isEmpty() : static_cast<int>(found_.size());
    }

    QVariant data(const QModelIndex& index, int role) const override
    {
        if (found_.empty())
            return role == Qt::DisplayRole ? QVariant(message_) : QVariant();
        const HelpSearchResult& result = found_[index.row()];
        switch (role) {
        case Qt::DisplayRole:
            return index_->title(result.page);
        case Qt::ToolTipRole:
            return index_->path(result.page).mid(1);
        case kExcerptRole:
        case Qt::AccessibleDescriptionRole: {
            QString& excerpt = excerpts_[index.row()];
            // Tests for null rather than empty, so that an excerpt that came out empty but not
            // null is not made again at each repaint.
            if (excerpt.isNull())
                excerpt = index_->excerpt(result.page, query_).text;
            return excerpt;
        }
        default:
            return {};
        }
    }

    Qt::ItemFlags flags(const QModelIndex& index) const override
    {
        // A message row is enabled but cannot be selected.
        return found_.empty() ? Qt::ItemIsEnabled : QAbstractListModel::flags(index);
    }

private:
    std::shared_ptr<const HelpSearchIndex> index_;
    HelpQuery query_;
    std::vector<HelpSearchResult> found_;
    mutable std::vector<QString> excerpts_;
    QString message_;
};

namespace {

// A result on two lines of one height: the page's title in bold, the words around its first hit under it.
class ResultDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QStyleOptionViewItem look(option);
        initStyleOption(&look, index);
        const QString title = look.text;
        // With the text taken out, the style draws only the rest of the row, such as its
        // background and selection; the two lines are painted over that.
        look.text.clear();
        const QStyle* style = look.widget ? look.widget->style() : QApplication::style();
        style->drawControl(QStyle::CE_ItemViewItem, &look, painter, look.widget);

        QFont bold(look.font);
        bold.setBold(true);
        const QRect inside = look.rect.adjusted(kRowMargin, kRowMargin, -kRowMargin, -kRowMargin);
        const int lineHeight = QFontMetrics(look.font).height();
        const bool selected = look.state & QStyle::State_Selected;
        painter->save();
        painter->setPen(look.palette.color(selected ? QPalette::HighlightedText : QPalette::Text));
        const QString excerpt = index.data(kExcerptRole).toString();
        // A message has no excerpt and so appears in the plain font, as does a result whose
        // excerpt is empty.
        painter->setFont(excerpt.isEmpty() ? look.font : bold);
        const QRect titleLine(inside.left(), inside.top(), inside.width(), lineHeight);
        painter->drawText(titleLine, Qt::AlignLeft | Qt::AlignVCenter,
                          QFontMetrics(painter->font()).elidedText(title, Qt::ElideRight, inside.width()));
        painter->setFont(look.font);
        painter->drawText(titleLine.translated(0, lineHeight), Qt::AlignLeft | Qt::AlignVCenter,
                          QFontMetrics(look.font).elidedText(excerpt, Qt::ElideRight, inside.width()));
        painter->restore();
    }

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QSize size = QStyledItemDelegate::sizeHint(option, index);
        // Two lines and the margins above and below: with a line height of 16 that is 2 * 16 + 2 *
        // 3 = 38. Every row must have the same height, as the list is set to uniform item sizes.
        size.setHeight(2 * QFontMetrics(option.font).height() + 2 * kRowMargin);
        return size;
    }
};

} // namespace

HelpSearchPane::HelpSearchPane(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("fraBuscar"));
    queryField_ = new QLineEdit(this);
    queryField_->setObjectName(QStringLiteral("txtBuscarTexto"));
    queryField_->setClearButtonEnabled(true);
    results_ = new SearchResultsModel(this);
    resultList_ = new QListView(this);
    resultList_->setObjectName(QStringLiteral("lstResultadosAyuda"));
    resultList_->setModel(results_);
    resultList_->setItemDelegate(new ResultDelegate(resultList_));
    resultList_->setUniformItemSizes(true);
    resultList_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    showButton_ = new QPushButton(help_texts::kShowTopic, this);
    showButton_->setObjectName(QStringLiteral("cmdMostrarResultado"));
    layOutFinderPane(this, help_texts::kFindInPages, queryField_, resultList_, showButton_);

    // textChanged also reports changes made by the program, so the clear in setHelpFile runs a
    // search too, unlike textEdited.
    connect(queryField_, &QLineEdit::textChanged, this, &HelpSearchPane::search);
    connect(queryField_, &QLineEdit::returnPressed, this, &HelpSearchPane::showCurrentResult);
    connect(resultList_, &QListView::activated, this, &HelpSearchPane::showResult);
    connect(showButton_, &QPushButton::clicked, this, &HelpSearchPane::showCurrentResult);
}

HelpSearchPane::~HelpSearchPane() = default;

void HelpSearchPane::setHelpFile(const HelpFile* file)
{
    // The same file again, judged by its path, keeps its index, the query and the results.
    if (file && sources_ && sources_->helpPath == file->path())
        return;
    task_.reset();
    index_.reset();
    sources_ = file ? std::optional(searchSourcesOf(*file)) : std::nullopt;
    queryField_->clear();
    // Clearing a field that is already empty sends no signal, so the list is emptied here in any
    // case.
    results_->showMessage({});
}

void HelpSearchPane::prepare()
{
    // May be called at any time and repeatedly: it does nothing without a file, while a task is
    // running or once the index is there.
    if (index_ || task_ || !sources_)
        return;
    task_ = std::make_unique<SearchIndexTask>(*sources_, this);
    connect(task_.get(), &SearchIndexTask::built, this, &HelpSearchPane::takeIndex);
}

void HelpSearchPane::takeIndex(std::shared_ptr<const HelpSearchIndex> index)
{
    // Must be set before the search below, which would otherwise find no index and show the
    // preparing message again.
    index_ = std::move(index);
    // The task is still delivering the index: it goes once it is done.
    task_.release()->deleteLater();
    search();
}

void HelpSearchPane::search()
{
    const QString typed = queryField_->text();
    // HelpQuery decides what counts as empty, so text in which it finds nothing to look for leaves
    // the list blank rather than saying that no page matches.
    if (HelpQuery(typed).isEmpty()) {
        results_->showMessage({});
        return;
    }
    if (!index_) {
        prepare();
        results_->showMessage(help_texts::kPreparingSearch);
        return;
    }
    results_->showResults(index_, typed);
    // Makes the first result current, so that Enter in the field opens it straight away.
    resultList_->setCurrentIndex(results_->index(0));
}

void HelpSearchPane::showResult(const QModelIndex& row)
{
    // Without a current row the index is invalid and its row is -1, for which pageAt gives an
    // empty page, as it does for a message.
    const QString page = results_->pageAt(row.row());
    if (!page.isEmpty())
        emit pageChosen(page, queryField_->text());
}

void HelpSearchPane::showCurrentResult()
{
    showResult(resultList_->currentIndex());
}

} // namespace tarbo
