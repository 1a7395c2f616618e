#pragma once

#include <QFont>
#include <QObject>

#include <memory>

class QTextDocument;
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
    // The page shown, at its own sizes whatever the zoom (for printing).
    std::unique_ptr<QTextDocument> copyAtNormalSize() const;

signals:
    void changed(int percent);

private:
    void step(int by);
    void apply();
    static QFont scaled(QFont font, qreal factor);
    // Sizes every fragment of text and every picture to the factor times its page's own size; the sizes a
    // page came with are kept in each format the first time, so that a page is never scaled twice.
    static void scaleDocument(QTextDocument* document, qreal factor);

    QTextEdit* page_;
    QFont normalFont_;
    int percent_ = kNormal;
    bool applying_ = false;
    bool newText_ = false;
};

} // namespace tarbo
