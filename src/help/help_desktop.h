#pragma once

#include <QUrl>

class QTextDocument;
class QWidget;

namespace tarbo {

// What the help window asks of the desktop. Tests put a stand-in in its place that records what was asked.
class HelpDesktop {
public:
    virtual ~HelpDesktop() = default;
    // A web page or a mail address, in the desktop's own browser or mail program.
    virtual void openExternalLink(const QUrl& link) = 0;
    // A page through the desktop's print dialog, which also prints to a PDF file.
    virtual void printPage(const QTextDocument& page, QWidget* owner) = 0;
};

class QtHelpDesktop : public HelpDesktop {
public:
    void openExternalLink(const QUrl& link) override;
    void printPage(const QTextDocument& page, QWidget* owner) override;
};

} // namespace tarbo
