#pragma once

#include "help/page_marks.h"
#include "help/page_zoom.h"
#include "help_search/search_query.h"

#include <QTextBrowser>
#include <QUrl>

#include <optional>

namespace tarbo {

class HelpFile;

// Shows the pages of a help file. Pages, pictures and style sheets come from the file itself, never from
// the disk; links to the web or to mail are handed on, never shown here, and scripts are not run.
// A page shows in its own colours, on white paper where it gives none, whatever the desktop's theme.
class HelpBrowser : public QTextBrowser {
    Q_OBJECT
public:
    explicit HelpBrowser(QWidget* parent = nullptr);

    // The file to read from; nothing is shown from a file that is gone.
    void setHelpFile(HelpFile* file);
    // The address under which the browser shows a page of the file ("/sub/page.htm#part").
    static QUrl pageUrl(const QString& page);
    // The page of the file at an address of this browser ("chm:/sub/page.htm#part"); nothing for an
    // address of another kind.
    static std::optional<QString> pageOf(const QUrl& address);
    // A page of the file, or an address for the desktop (as a contents entry may give).
    void showPage(const QString& page);
    // A page with the words of a search marked, scrolled to the first of them.
    void showPageWithHits(const QString& page, const QString& typed);
    // A text of our own in place of a page, and no way back to the pages before it.
    void showMessage(const QString& text);

    QVariant loadResource(int type, const QUrl& name) override;

    // The marks of the page shown: a search's hits, and what is found in the page.
    PageMarks& marks() { return marks_; }
    PageZoom& zoom() { return *zoom_; }

signals:
    // A link that leaves the help file for the desktop's browser or mail program.
    void externalLinkChosen(const QUrl& link);
    // A page was shown and marked anew.
    void pageMarked();

protected:
    // Ctrl and the wheel zoom the page.
    void wheelEvent(QWheelEvent* event) override;
    bool focusNextPrevChild(bool next) override;

private:
    QString withLinksResolved(const QString& html, const QString& pagePath) const;
    void followLink(const QUrl& link);
    QString pageProblem(const QString& objectPath) const;
    // Marks the page just shown: the search's hits on the page they were found on, and what is being
    // found in the page.
    void markPage(const QUrl& shown);

    HelpFile* file_ = nullptr;
    QString hitsPage_; // lower case
    HelpQuery hitsQuery_;
    PageMarks marks_{this};
    PageZoom* zoom_ = new PageZoom(this);
};

} // namespace tarbo
