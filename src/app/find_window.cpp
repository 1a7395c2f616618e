#include "app/find_window.h"

#include "app/window_parts.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QScreen>
#include <QStyledItemDelegate>
#include <QTextDocument>
#include <QVBoxLayout>

namespace tarbo {

namespace {

const QString kTitle = QStringLiteral("Buscar tema");
const QString kPrompt = QStringLiteral("Palabras del tema, de su capítulo o de su descripción");
const QString kNoTopicMatches = QStringLiteral("Ningún tema coincide");
const QColor kDetailGrey(96, 96, 96);
constexpr QSize kWindowSize(560, 420);
constexpr int kRowMargin = 4;

enum ResultRole { KeyRole = Qt::UserRole, RichTextRole };

QString richText(const MarkedText& text)
{
    QString html;
    qsizetype at = 0;
    for (const TextRange& mark : text.marks) {
        html += text.text.mid(at, mark.start - at).toHtmlEscaped();
        html += QStringLiteral("<b>") + text.text.mid(mark.start, mark.length).toHtmlEscaped() + QStringLiteral("</b>");
        at = mark.start + mark.length;
    }
    return html + text.text.mid(at).toHtmlEscaped();
}

// The caption; under it, smaller and grey, the theme and chapter, then the
// words of the description around the first match.
QString richRow(const TopicMatch& match)
{
    return QStringLiteral("%1<br><small class=\"detail\">%2 › %3<br>%4</small>")
        .arg(richText(match.caption), richText(match.theme), richText(match.chapter), richText(match.excerpt));
}

// Draws the rows that carry rich text, wrapped to the list's width.
class ResultDelegate : public QStyledItemDelegate {
public:
    explicit ResultDelegate(QListWidget* list) : QStyledItemDelegate(list), list_(list) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const QString html = index.data(RichTextRole).toString();
        if (html.isEmpty()) {
            QStyledItemDelegate::paint(painter, option, index);
            return;
        }
        QStyleOptionViewItem look(option);
        initStyleOption(&look, index);
        look.text.clear();
        const QStyle* style = look.widget ? look.widget->style() : QApplication::style();
        style->drawControl(QStyle::CE_ItemViewItem, &look, painter, look.widget);

        const bool selected = look.state & QStyle::State_Selected;
        const QColor ink = look.palette.color(selected ? QPalette::HighlightedText : QPalette::Text);
        QTextDocument document;
        layOut(document, html, look.font, look.rect.width(), selected ? ink : kDetailGrey);
        QAbstractTextDocumentLayout::PaintContext context;
        context.palette.setColor(QPalette::Text, ink);
        painter->save();
        painter->translate(look.rect.topLeft() + QPoint(kRowMargin, kRowMargin));
        document.documentLayout()->draw(painter, context);
        painter->restore();
    }

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const QString html = index.data(RichTextRole).toString();
        if (html.isEmpty())
            return QStyledItemDelegate::sizeHint(option, index);
        QTextDocument document;
        layOut(document, html, option.font, list_->viewport()->width(), kDetailGrey);
        return document.size().toSize() + QSize(2 * kRowMargin, 2 * kRowMargin);
    }

private:
    static void layOut(QTextDocument& document, const QString& html, const QFont& font, int rowWidth,
                       const QColor& detail)
    {
        document.setDefaultFont(font);
        document.setDefaultStyleSheet(QStringLiteral(".detail { color: %1; }").arg(detail.name()));
        document.setDocumentMargin(0);
        document.setHtml(html);
        document.setTextWidth(std::max(rowWidth - 2 * kRowMargin, 1));
    }

    const QListWidget* list_;
};

} // namespace

FindWindow::FindWindow(const Services& services, QWidget* parent) : QWidget(parent, Qt::Dialog)
{
    setObjectName(QStringLiteral("frmBuscar"));
    setWindowTitle(kTitle);
    setFont(arial(9.75));
    setBackground(this, QColor(192, 192, 192));
    resize(kWindowSize);

    txtBuscar = new QLineEdit(this);
    txtBuscar->setObjectName(QStringLiteral("txtBuscar"));
    txtBuscar->setPlaceholderText(kPrompt);
    txtBuscar->setClearButtonEnabled(true);
    txtBuscar->installEventFilter(this);
    connect(txtBuscar, &QLineEdit::textChanged, this, &FindWindow::txtBuscar_Change);

    lstResultados = new QListWidget(this);
    lstResultados->setObjectName(QStringLiteral("lstResultados"));
    lstResultados->setFocusPolicy(Qt::NoFocus); // a click chooses a row; typing goes on in the field
    lstResultados->setResizeMode(QListView::Adjust);
    lstResultados->setItemDelegate(new ResultDelegate(lstResultados));
    connect(lstResultados, &QListWidget::itemDoubleClicked, this, [this](const QListWidgetItem* item) {
        choose(item, false);
    });

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(txtBuscar);
    layout->addWidget(lstResultados);
    setFocusProxy(txtBuscar);

    loadWindowIcon(this, services);
}

void FindWindow::bringForward()
{
    if (!placed_) {
        placeBesideParent();
        placed_ = true;
    }
    show();
    raise();
    activateWindow();
    txtBuscar->setFocus();
    txtBuscar->selectAll();
}

// Beside the main window when the screen has room for it, so that the topic
// gone to stays in sight; otherwise where the window manager puts it.
void FindWindow::placeBesideParent()
{
    const QWidget* owner = parentWidget();
    if (!owner || !owner->screen())
        return;
    const QRect beside(owner->frameGeometry().topRight() + QPoint(1, 0), size());
    if (owner->screen()->availableGeometry().contains(beside))
        move(beside.topLeft());
}

void FindWindow::txtBuscar_Change()
{
    lstResultados->clear();
    const QString typed = txtBuscar->text();
    if (typed.trimmed().isEmpty())
        return;
    const QList<TopicMatch> matches = search_.find(typed);
    if (matches.isEmpty()) {
        auto* none = new QListWidgetItem(kNoTopicMatches, lstResultados);
        none->setFlags(Qt::NoItemFlags);
        none->setForeground(kDetailGrey);
        return;
    }
    for (const TopicMatch& match : matches) {
        auto* item = new QListWidgetItem(match.caption.text, lstResultados);
        item->setData(KeyRole, QString::fromUtf8(match.topic->key));
        item->setData(RichTextRole, richRow(match));
    }
    lstResultados->setCurrentRow(0);
}

void FindWindow::moveCurrentRow(int step)
{
    const int row = lstResultados->currentRow() + step;
    if (row >= 0 && row < lstResultados->count() && lstResultados->item(row)->flags().testFlag(Qt::ItemIsSelectable))
        lstResultados->setCurrentRow(row);
}

void FindWindow::choose(const QListWidgetItem* item, bool openWorkbook)
{
    const QString key = item ? item->data(KeyRole).toString() : QString();
    if (!key.isEmpty())
        emit topicChosen(key, openWorkbook);
}

// The field keeps the focus: the keys that work the list are taken before
// it sees them.
bool FindWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != txtBuscar || event->type() != QEvent::KeyPress)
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
        choose(lstResultados->currentItem(), key->modifiers().testFlag(Qt::ControlModifier));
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
