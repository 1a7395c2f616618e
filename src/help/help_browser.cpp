#include "help/help_browser.h"

#include "help/help_texts.h"
#include "help/page_colours.h"
#include "help_file/help_file.h"
#include "help_file/links.h"

#include <QAccessible>
#include <QRegularExpression>
#include <QTextDocument>
#include <QWheelEvent>

namespace tarbo {

namespace {

const QString kScheme = QStringLiteral("chm");

// Qt takes a linked style sheet only when the link says its type, which HTML does not require.
QString withStyleSheetsTyped(QString html)
{
    // Both lookaheads check the rest of the tag without consuming it, so only its start is
    // replaced and the other attributes stay: link rel=stylesheet href=a.css becomes link
    // type="text/css" rel=stylesheet href=a.css.
    static const QRegularExpression untyped(
        QStringLiteral(R"re(<link\b(?![^>]*\btype\s*=)(?=[^>]*\brel\s*=\s*["']?stylesheet))re"),
        QRegularExpression::CaseInsensitiveOption);
    return html.replace(untyped, QStringLiteral(R"re(<link type="text/css")re"));
}

// The messages carry file names, which may hold "&" or "<", so the text is escaped before it is
// set as HTML.
QString asParagraph(const QString& text)
{
    return QStringLiteral("<p>%1</p>").arg(text.toHtmlEscaped());
}

} // namespace

HelpBrowser::HelpBrowser(QWidget* parent) : QTextBrowser(parent)
{
    setOpenLinks(false);
    setOpenExternalLinks(false);
    setPalette(onPaper(palette()));
    // A caret, as in a document: the keyboard reads and selects the text as the mouse does.
    setTextInteractionFlags(textInteractionFlags() | Qt::TextSelectableByKeyboard);
    connect(this, &QTextBrowser::anchorClicked, this, &HelpBrowser::followLink);
    connect(this, &QTextBrowser::sourceChanged, this, &HelpBrowser::markPage);
}

// Tab and Shift+Tab select the next or the previous link, or leave the page. Qt tells a screen reader
// nothing of that selection (nor signals it); told, the reader reads the link's text.
bool HelpBrowser::focusNextPrevChild(bool next)
{
    const bool moved = QTextBrowser::focusNextPrevChild(next);
    const QTextCursor caret = textCursor();
    if (hasFocus() && caret.hasSelection()) {
        QAccessibleTextSelectionEvent selected(this, caret.selectionStart(), caret.selectionEnd());
        selected.setCursorPosition(caret.position());
        QAccessible::updateAccessibility(&selected);
    }
    return moved;
}

void HelpBrowser::setHelpFile(HelpFile* file)
{
    file_ = file;
    clearHistory();
}

QUrl HelpBrowser::pageUrl(const QString& page)
{
    QUrl url;
    url.setScheme(kScheme);
    // Decoded mode takes a "%" in a stored name literally, and pageOf decodes fully to get the
    // same name back: "/a b.htm#x" becomes chm:/a%20b.htm#x and returns as "/a b.htm#x".
    url.setPath(withoutAnchor(page), QUrl::DecodedMode);
    if (const qsizetype anchor = page.indexOf(QLatin1Char('#')); anchor >= 0)
        url.setFragment(page.mid(anchor + 1), QUrl::DecodedMode);
    return url;
}

void HelpBrowser::showPage(const QString& page)
{
    // Pages of the file start with "/"; followLink sorts out the rest, such as a web address.
    if (page.startsWith(QLatin1Char('/')))
        setSource(pageUrl(page), QTextDocument::HtmlResource);
    else
        followLink(QUrl(page));
}

void HelpBrowser::showPageWithHits(const QString& page, const QString& typed)
{
    // Both values must be set before showPage, because setSource emits sourceChanged and markPage
    // reads them there.
    hitsPage_ = withoutAnchor(page).toLower();
    hitsQuery_ = HelpQuery(typed);
    showPage(page);
}

void HelpBrowser::markPage(const QUrl& shown)
{
    // The zoom comes before any scrolling below, since the size of the text decides where the
    // first hit lies.
    zoom_->applyToNewText();
    const std::optional<QString> page = pageOf(shown);
    // Anchor and case are ignored, so a jump within the page keeps its hits. Another page clears
    // hitsPage_, and coming back later shows no hits.
    const bool searched = page && withoutAnchor(*page).toLower() == hitsPage_;
    if (!searched)
        hitsPage_.clear();
    marks_.setSearchHits(searched ? hitsQuery_.hitsIn(FoldedText(document()->toRawText())) : QList<TextRange>());
    marks_.findAgain();
    // A text found by the find bar, or an anchor in the address, takes precedence over the first
    // hit.
    if (!marks_.searchHits().isEmpty() && marks_.findCount() == 0 && !shown.hasFragment()) {
        QTextCursor first(document());
        first.setPosition(marks_.searchHits().first().start);
        setTextCursor(first);
        ensureCursorVisible();
    }
    emit pageMarked();
}

void HelpBrowser::showMessage(const QString& text)
{
    document()->setDefaultStyleSheet(pageBaseStyle({}));
    setHtml(asParagraph(text));
    zoom_->applyToNewText();
    clearHistory();
}

std::optional<QString> HelpBrowser::pageOf(const QUrl& address)
{
    if (address.scheme() != kScheme)
        return std::nullopt;
    const QString path = address.path(QUrl::FullyDecoded);
    return address.hasFragment() ? path + QLatin1Char('#') + address.fragment(QUrl::FullyDecoded) : path;
}

QString HelpBrowser::withLinksResolved(const QString& html, const QString& pagePath) const
{
    // The help compiler's own way of naming pages (relative to the page, "\" between folders, any case,
    // ms-its: forms) is not the web's: every address is resolved here, so the browser never guesses.
    static const QRegularExpression address(
        QStringLiteral(R"re(\b(href|src)\s*=\s*(?:"([^"]*)"|'([^']*)'|([^\s>"']+)))re"),
        QRegularExpression::CaseInsensitiveOption);
    QString result;
    qsizetype done = 0;
    for (const QRegularExpressionMatch& found : address.globalMatch(html)) {
        // Only one of the three groups matches, for double, single or no quotes. The others are
        // empty, so joining them gives the address.
        const QString written = found.captured(2) + found.captured(3) + found.captured(4);
        const LinkTarget target = resolveLink(written, pagePath, file_->fileName());
        // Any other address stays as written: done is not moved, and the text is copied with the
        // next piece.
        if (target.kind != LinkTarget::Kind::Page)
            continue;
        result += QStringView(html).sliced(done, found.capturedStart() - done);
        result += found.captured(1) + QStringLiteral("=\"") + pageUrl(target.page).toString(QUrl::FullyEncoded)
                  + QLatin1Char('"');
        done = found.capturedEnd();
    }
    return result.append(QStringView(html).sliced(done));
}

void HelpBrowser::followLink(const QUrl& link)
{
    if (pageOf(link)) {
        setSource(link, QTextDocument::HtmlResource);
        return;
    }
    // Here come the addresses that withLinksResolved left alone and those passed on by showPage.
    // They are resolved from the root of the file, and a target that is neither a page nor for the
    // desktop is dropped.
    const LinkTarget target =
        resolveLink(link.toString(QUrl::FullyEncoded), QStringLiteral("/"), file_ ? file_->fileName() : QString());
    if (target.kind == LinkTarget::Kind::Page)
        setSource(pageUrl(target.page), QTextDocument::HtmlResource);
    else if (target.kind == LinkTarget::Kind::Desktop)
        emit externalLinkChosen(target.address);
}

QVariant HelpBrowser::loadResource(int type, const QUrl& name)
{
    // Pages come with their addresses resolved; what a style sheet names comes as written.
    const std::optional<QString> page = pageOf(name.isRelative() ? source().resolved(name) : name);
    if (!file_ || !page)
        return {};
    const QString objectPath = withoutAnchor(*page);
    switch (type) {
    case QTextDocument::HtmlResource:
    case QTextDocument::UnknownResource: {
        // The document reads the page as soon as it is returned, beneath the style sheet its body asks for.
        const std::optional<QString> text = file_->readText(objectPath);
        document()->setDefaultStyleSheet(pageBaseStyle(text.value_or(QString())));
        if (text)
            return withLinksResolved(withStyleSheetsTyped(*text), objectPath);
        return asParagraph(pageProblem(objectPath));
    }
    case QTextDocument::StyleSheetResource:
        if (const std::optional<QString> style = file_->readText(objectPath))
            return *style;
        return {};
    default:
        if (const std::optional<QByteArray> data = file_->read(objectPath))
            return *data;
        return {};
    }
}

void HelpBrowser::wheelEvent(QWheelEvent* event)
{
    if (!(event->modifiers() & Qt::ControlModifier)) {
        QTextBrowser::wheelEvent(event);
        return;
    }
    // A sideways turn has a y of 0 and changes nothing, yet it is accepted as well.
    if (event->angleDelta().y() > 0)
        zoom_->zoomIn();
    else if (event->angleDelta().y() < 0)
        zoom_->zoomOut();
    event->accept();
}

QString HelpBrowser::pageProblem(const QString& objectPath) const
{
    // Object paths start with "/", which the message leaves out: "/sub/a.htm" is named
    // "sub/a.htm".
    const QString page = objectPath.mid(1);
    if (file_->status() == ChmArchive::Status::Open && !file_->archive().contains(objectPath))
        return help_texts::pageMissing(page, file_->fileName());
    return help_texts::pageUnreadable(page, file_->fileName());
}

} // namespace tarbo
