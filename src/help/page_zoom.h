#pragma once

#include <QFont>
#include <QObject>

class QTextEdit;

namespace tarbo {

// The size at which pages are shown, in steps as in a web browser: every size of a page (its text whatever
// unit its style gives, and its pictures) grows or shrinks alike.
class PageZoom : public QObject {
    Q_OBJECT
public:
    explicit PageZoom(QTextEdit* page);

    static constexpr int kNormal = 100;
    int percent() const { return percent_; }
    // The nearest step to the percentage, within the smallest and the largest.
    void setPercent(int percent);
    void zoomIn();
    void zoomOut();
    // Sizes the text just put in the page to the zoom; text already sized is left alone.
    void applyToNewText();

signals:
    void changed(int percent);

private:
    void step(int by);
    void apply();

    QTextEdit* page_;
    QFont normalFont_;
    int percent_ = kNormal;
    bool applying_ = false;
    bool newText_ = false;
};

} // namespace tarbo
