#include "app/find_window.h"

#include "accessibility/contrast.h"
#include "accessibility/focus_return.h"
#include "app/accessible_texts.h"
#include "app/texts.h"
#include "widgets/window_parts.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

namespace tarbo {

namespace {

// How far the secondary lines' ink goes towards the list's ground: black on white gives the grey of 96.
constexpr double kDetailShare = 96.0 / 255;
constexpr QSize kWindowSize(560, 420);
constexpr int kRowMargin = 4;
constexpr qreal kDetailScale = 0.85;

// The ink of the secondary lines, quieter than the list's own and as readable in a dark theme as in a light one.
QColor detailInk(const QPalette& palette)
{
    return quietInk(palette.color(QPalette::Text), palette.color(QPalette::Base), kDetailShare);
}

// The theme, then the chapter, as one line.
MarkedText pathOf(const TopicMatch& match)
{
    MarkedText path{match.theme.text + texts::kPathSeparator + match.chapter.text, match.theme.marks};
    const qsizetype shift = match.theme.text.size() + texts::kPathSeparator.size();
    for (const TextRange& mark : match.chapter.marks)
        path.marks.append({mark.start + shift, mark.length});
    return path;
}

// One line of text with its marks in bold, cut short with "…" where the
// room ends.
void drawMarked(QPainter* painter, const QRect& room, const MarkedText& text, const QFont& font)
{
    QFont bold(font);
    bold.setBold(true);
    int x = room.left();
    // Draws text[from, to) in a font; false once the room is used up.
    const auto run = [&](qsizetype from, qsizetype to, const QFont& runFont) {
        const QFontMetrics metrics(runFont);
        const int left = room.right() + 1 - x;
        QString piece = text.text.mid(from, to - from);
        const int width = metrics.horizontalAdvance(piece);
        const bool fits = width <= left;
        if (!fits)
            piece = metrics.elidedText(piece, Qt::ElideRight, left);
        painter->setFont(runFont);
        painter->drawText(QRect(x, room.top(), left, room.height()), Qt::AlignLeft | Qt::AlignVCenter, piece);
        x += width;
        return fits;
    };
    qsizetype at = 0;
    for (const TextRange& mark : text.marks) {
        if (!run(at, mark.start, font) || !run(mark.start, mark.start + mark.length, bold))
            return;
        at = mark.start + mark.length;
    }
    run(at, text.text.size(), font);
}

// Draws each topic found on three lines of the same height: the caption;
// under it, smaller and quieter, the theme and chapter, then the words of the
// description around the first match. Rows of one height let the list lay
// out and paint only what shows, whatever the number of topics found.
class ResultDelegate : public QStyledItemDelegate {
public:
    ResultDelegate(QListWidget* list, const QList<TopicMatch>& matches) : QStyledItemDelegate(list), matches_(matches)
    {
    }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        if (index.row() >= matches_.size()) {
            QStyledItemDelegate::paint(painter, option, index);
            return;
        }
        const TopicMatch& match = matches_.at(index.row());
        QStyleOptionViewItem look(option);
        initStyleOption(&look, index);
        look.text.clear();
        const QStyle* style = look.widget ? look.widget->style() : QApplication::style();
        style->drawControl(QStyle::CE_ItemViewItem, &look, painter, look.widget);

        const bool selected = look.state & QStyle::State_Selected;
        const QColor ink = look.palette.color(selected ? QPalette::HighlightedText : QPalette::Text);
        const QFont detail = detailFont(look.font);
        const QRect inside = look.rect.adjusted(kRowMargin, kRowMargin, -kRowMargin, -kRowMargin);
        const int captionHeight = QFontMetrics(look.font).height();
        const int detailHeight = QFontMetrics(detail).height();
        painter->save();
        painter->setPen(ink);
        drawMarked(painter, QRect(inside.topLeft(), QSize(inside.width(), captionHeight)), match.caption, look.font);
        painter->setPen(selected ? ink : detailInk(look.palette));
        QRect line(inside.left(), inside.top() + captionHeight, inside.width(), detailHeight);
        drawMarked(painter, line, pathOf(match), detail);
        drawMarked(painter, line.translated(0, detailHeight), match.excerpt, detail);
        painter->restore();
    }

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QSize size = QStyledItemDelegate::sizeHint(option, index);
        if (index.row() < matches_.size()) {
            size.setHeight(QFontMetrics(option.font).height() + 2 * QFontMetrics(detailFont(option.font)).height()
                           + 2 * kRowMargin);
        }
        return size;
    }

private:
    static QFont detailFont(QFont font)
    {
        font.setPointSizeF(font.pointSizeF() * kDetailScale);
        return font;
    }

    const QList<TopicMatch>& matches_;
};

} // namespace

FindWindow::FindWindow(const Services& services, QWidget* parent) : QWidget(parent, Qt::Dialog)
{
    setObjectName(QStringLiteral("frmBuscar"));
    setWindowTitle(texts::kFindTitle);
    setFont(arial(9.75));
    setBackground(this, QColor(192, 192, 192));
    resize(kWindowSize);

    field_ = new QLineEdit(this);
    field_->setObjectName(QStringLiteral("txtBuscar"));
    field_->setPlaceholderText(texts::kFindPrompt);
    field_->setClearButtonEnabled(true);
    field_->installEventFilter(this);
    connect(field_, &QLineEdit::textChanged, this, &FindWindow::listMatches);

    results_ = new QListWidget(this);
    results_->setObjectName(QStringLiteral("lstResultados"));
    results_->setFocusPolicy(Qt::NoFocus); // a click chooses a row; typing goes on in the field
    results_->setUniformItemSizes(true);
    results_->setItemDelegate(new ResultDelegate(results_, matches_));
    connect(results_, &QListWidget::itemDoubleClicked, this,
            [this](const QListWidgetItem* item) { choose(results_->row(item), false); });

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(field_);
    layout->addWidget(results_);
    setFocusProxy(field_);
    setAccessibleTexts(this, accessible::kFindWindow);

    loadWindowIcon(this, services.applicationFolder);
}

void FindWindow::bringForward()
{
    tarbo::bringForward(this);
    field_->setFocus();
    field_->selectAll();
}

void FindWindow::showWords(const QString& words)
{
    field_->setText(words);
    field_->selectAll();
}

void FindWindow::listMatches()
{
    results_->clear();
    const QString typed = field_->text();
    matches_ = search_.find(typed);
    if (typed.trimmed().isEmpty())
        return;
    if (matches_.isEmpty()) {
        auto* none = new QListWidgetItem(texts::kNoTopicMatches, results_);
        none->setFlags(Qt::NoItemFlags);
        none->setForeground(detailInk(results_->palette()));
        results_->setCurrentItem(none); // a screen reader says it, as it says the first topic found
        return;
    }
    QStringList captions;
    for (const TopicMatch& match : std::as_const(matches_))
        captions.append(match.caption.text);
    results_->addItems(captions); // at once: one insertion for the list to lay out
    results_->setCurrentRow(0);
}

void FindWindow::moveCurrentRow(int step)
{
    const int row = results_->currentRow() + step;
    if (row >= 0 && row < results_->count() && results_->item(row)->flags().testFlag(Qt::ItemIsSelectable))
        results_->setCurrentRow(row);
}

// The window steps aside for the topic it found; shown again, it still holds
// the words and the row chosen, so the next row is one key away.
void FindWindow::choose(int row, bool openWorkbook)
{
    if (row < 0 || row >= matches_.size())
        return;
    close();
    emit topicChosen(QString::fromUtf8(matches_.at(row).topic->key), openWorkbook);
}

// The field keeps the focus: the keys that work the list are taken before
// it sees them.
bool FindWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != field_ || event->type() != QEvent::KeyPress)
        return QWidget::eventFilter(watched, event);
    const auto* key = static_cast<const QKeyEvent*>(event);
    switch (key->key()) {
    case Qt::Key_Up:
        moveCurrentRow(-1);
        return true;
    case Qt::Key_Down:
        moveCurrentRow(1);
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        choose(results_->currentRow(), key->modifiers().testFlag(Qt::ControlModifier));
        return true;
    default:
        return false;
    }
}

void FindWindow::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier)
        close();
    else
        QWidget::keyPressEvent(event);
}

} // namespace tarbo
