#pragma once

#include <QWidget>

class QLabel;
class QLineEdit;

namespace tarbo {

class HelpBrowser;

// The bar under the page that finds a text in it (`txtBuscarEnPagina`): every place marked, a count, and
// Enter / Shift+Enter to go to the next or previous one.
class FindBar : public QWidget {
    Q_OBJECT
public:
    FindBar(HelpBrowser* page, QWidget* parent = nullptr);

    // Shows the bar with what it finds selected, ready for a new text.
    void open();
    // Hides the bar and takes its marks off the page.
    void close();
    void findNext();
    void findPrevious();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void find();
    void showCount();

    HelpBrowser* page_;
    QLineEdit* field_ = nullptr;
    QLabel* count_ = nullptr;
};

} // namespace tarbo
