/*
 * Typing in the field searches the page's marks at once, while Enter and the arrow buttons move
 * from one mark to another. Each of these paths ends in showCount, which writes the label anew
 * from the marks. The marks belong to the page view, so the bar holds no result of its own. After
 * a change of page the view's pageMarked signal brings the count up to date too.
 */
#include "help/find_bar.h"

#include "help/help_browser.h"
#include "help/help_texts.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QStyle>
#include <QToolButton>

namespace tarbo {

FindBar::FindBar(HelpBrowser* page, QWidget* parent) : QWidget(parent), page_(page)
{
    setObjectName(QStringLiteral("fraBuscarEnPagina"));
    field_ = new QLineEdit(this);
    field_->setObjectName(QStringLiteral("txtBuscarEnPagina"));
    field_->setClearButtonEnabled(true);
    // Lets eventFilter see Enter and Shift+Enter before the line edit takes them.
    field_->installEventFilter(this);
    count_ = new QLabel(this);
    count_->setObjectName(QStringLiteral("lblCoincidencias"));
    auto* label = new QLabel(help_texts::kFindInPage, this);
    label->setBuddy(field_);

    auto makeButton = [this](const char* name, const QString& caption, QStyle::StandardPixmap icon,
                             void (FindBar::*act)()) {
        auto* button = new QToolButton(this);
        button->setObjectName(QLatin1String(name));
        button->setIcon(style()->standardIcon(icon));
        button->setToolTip(caption);
        button->setAutoRaise(true);
        connect(button, &QToolButton::clicked, this, act);
        return button;
    };
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(label);
    layout->addWidget(field_, 1);
    layout->addWidget(
        makeButton("cmdAnterior", help_texts::kPreviousFound, QStyle::SP_ArrowUp, &FindBar::findPrevious));
    layout->addWidget(makeButton("cmdSiguiente", help_texts::kNextFound, QStyle::SP_ArrowDown, &FindBar::findNext));
    layout->addWidget(count_);
    layout->addWidget(
        makeButton("cmdCerrarBusqueda", help_texts::kCloseFind, QStyle::SP_DialogCloseButton, &FindBar::close));

    connect(field_, &QLineEdit::textChanged, this, &FindBar::find);
    // Another page has other places: the count is read again once the page has repeated the
    // search.
    connect(page_, &HelpBrowser::pageMarked, this, &FindBar::showCount);
    hide();
}

void FindBar::open()
{
    show();
    field_->setFocus(Qt::ShortcutFocusReason);
    // With the bar already open, its text is selected whole, so the next key typed replaces it.
    field_->selectAll();
}

void FindBar::close()
{
    hide();
    // Clearing emits textChanged, so find() runs with an empty text; this is what takes the marks
    // off the page.
    field_->clear();
    page_->setFocus(Qt::OtherFocusReason);
}

void FindBar::find()
{
    page_->marks().find(field_->text());
    showCount();
}

void FindBar::findNext()
{
    page_->marks().moveToNext();
    showCount();
}

void FindBar::findPrevious()
{
    page_->marks().moveToPrevious();
    showCount();
}

// A screen reader names the count and reads what it shows as its description.
void FindBar::showCount()
{
    // current() counts from zero: with the third of five places current it gives 2, and the label
    // says "3 de 5". An empty field leaves the label blank, as nothing was looked for.
    const PageMarks& marks = page_->marks();
    if (field_->text().isEmpty())
        count_->clear();
    else if (marks.findCount() == 0)
        count_->setText(help_texts::kNothingFound);
    else
        count_->setText(help_texts::foundCount(marks.current() + 1, marks.findCount()));
    count_->setAccessibleDescription(count_->text());
}

bool FindBar::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == field_ && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            key->modifiers() & Qt::ShiftModifier ? findPrevious() : findNext();
            // True ends the key press here, so the line edit never receives it.
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace tarbo
