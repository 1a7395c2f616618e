#pragma once

#include <QTextBrowser>
#include <QUrl>

namespace tarbo {

class HelpFile;

// Shows the pages of a help file. Pages, pictures and style sheets come from the file itself, never from
// the disk; links to the web or to mail go to the desktop's own programs.
class HelpBrowser : public QTextBrowser {
    Q_OBJECT
public:
    explicit HelpBrowser(QWidget* parent = nullptr);

    // The file to read from; nothing is shown from a file that is gone.
    void setHelpFile(HelpFile* file);
    // The address under which the browser shows a page of the file ("sub/page.htm#part").
    static QUrl pageUrl(const QString& page);
    void showPage(const QString& page);
    // A text of our own in place of a page, and no way back to the pages before it.
    void showMessage(const QString& text);

    QVariant loadResource(int type, const QUrl& name) override;

private:
    // The address inside the file that a link means, or an invalid one for a link that leads out of it.
    QUrl internalUrl(const QUrl& link) const;
    void followLink(const QUrl& link);
    QString pageProblem(const QString& objectPath) const;

    HelpFile* file_ = nullptr;
};

} // namespace tarbo
