#pragma once

#include "app/services.h"
#include "handbook/topic_search.h"

#include <QWidget>

class QLineEdit;
class QListWidget;

namespace tarbo {

// frmBuscar: finds a topic by words typed. Each keystroke lists the topics
// that hold every word; Enter or a double click closes the window and goes to
// the chosen one, Ctrl+Enter also opens its workbook. The focus stays in the
// field: Up and Down move through the list, Esc closes the window.
class FindWindow : public QWidget {
    Q_OBJECT
public:
    explicit FindWindow(const Services& services, QWidget* parent = nullptr);

    // Shows the window in front with the field ready for typing.
    void bringForward();
    // Puts words in the field, as if typed there, and lists what they find.
    void showWords(const QString& words);

signals:
    void topicChosen(const QString& key, bool openWorkbook);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void listMatches();
    void moveCurrentRow(int step);
    void choose(int row, bool openWorkbook);

    const TopicSearch search_;
    QList<TopicMatch> matches_; // the rows of the list, in order

    QLineEdit* field_ = nullptr;
    QListWidget* results_ = nullptr;
};

} // namespace tarbo
