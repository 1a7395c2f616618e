/*
 * Lists a help file's keywords in one flat list and leads from a typed beginning to a page. The
 * keyword tree is walked depth first, so children follow their parent, and each row carries its
 * pages and a folded form of its name. Typed text is folded the same way and moves the current
 * row. Enter, activating a row and the button all end in the same method, which emits pageChosen.
 */
#include "help/keyword_pane.h"

#include "help/finder_pane.h"
#include "help/help_texts.h"
#include "text/folding.h"

#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

namespace tarbo {

namespace {

constexpr int kPagesRole = Qt::UserRole;
constexpr int kSearchRole = Qt::UserRole + 1;

// Keywords are found as a reader types them, without regard to case or accents: "indice" finds "Índice".
QString searchForm(const QString& text)
{
    return folded(text.trimmed());
}

} // namespace

KeywordPane::KeywordPane(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("fraIndice"));
    field_ = new QLineEdit(this);
    field_->setObjectName(QStringLiteral("txtBuscarIndice"));
    list_ = new QListWidget(this);
    list_->setObjectName(QStringLiteral("lstIndice"));
    list_->setUniformItemSizes(true);
    showButton_ = new QPushButton(help_texts::kShowTopic, this);
    showButton_->setObjectName(QStringLiteral("cmdMostrar"));
    layOutFinderPane(this, help_texts::kFindInIndex, field_, list_, showButton_);

    // textEdited reports the user's changes only, so clearing the field in setKeywords selects
    // nothing.
    connect(field_, &QLineEdit::textEdited, this, &KeywordPane::selectTypedKeyword);
    connect(field_, &QLineEdit::returnPressed, this, &KeywordPane::showSelectedKeyword);
    connect(list_, &QListWidget::itemActivated, this, &KeywordPane::showSelectedKeyword);
    connect(showButton_, &QPushButton::clicked, this, &KeywordPane::showSelectedKeyword);
}

void KeywordPane::setKeywords(const std::vector<SitemapEntry>& keywords)
{
    list_->clear();
    field_->clear();
    addKeywords(keywords, 0);
}

bool KeywordPane::isEmpty() const
{
    return list_->count() == 0;
}

void KeywordPane::addKeywords(const std::vector<SitemapEntry>& keywords, int depth)
{
    for (const SitemapEntry& keyword : keywords) {
        auto* item = new QListWidgetItem(QString(depth * 4, QLatin1Char(' ')) + keyword.name, list_);
        item->setData(kPagesRole, keyword.pages);
        // Made from the bare name: the row's own text begins with four spaces per level, which
        // would defeat the match on first letters.
        item->setData(kSearchRole, searchForm(keyword.name));
        addKeywords(keyword.children, depth + 1);
    }
}

void KeywordPane::selectTypedKeyword(const QString& text)
{
    // Typing finds the first keyword that begins with what has been typed so far.
    const QString typed = searchForm(text);
    // An emptied field matches the first row, as every string starts with an empty one. Without a
    // match the current row stays.
    for (int row = 0; row < list_->count(); ++row) {
        if (list_->item(row)->data(kSearchRole).toString().startsWith(typed)) {
            list_->setCurrentRow(row);
            list_->scrollToItem(list_->currentItem(), QAbstractItemView::PositionAtTop);
            return;
        }
    }
}

void KeywordPane::showSelectedKeyword()
{
    const QListWidgetItem* item = list_->currentItem();
    // A keyword may have no pages, as a mere heading over others; then nothing is emitted.
    const QStringList pages = item ? item->data(kPagesRole).toStringList() : QStringList();
    if (!pages.isEmpty())
        emit pageChosen(pages.first());
}

} // namespace tarbo
