#include "help/help_browser.h"

#include "help/help_file.h"
#include "help/help_texts.h"

#include <QDesktopServices>
#include <QRegularExpression>
#include <QTextDocument>

#include <algorithm>

namespace tarbo {

namespace {

const QString kScheme = QStringLiteral("chm");

// Links that a help page may hand to the desktop: web pages and mail, nothing that runs or opens a local file.
bool leadsToTheDesktop(const QUrl& link)
{
    const QString scheme = link.scheme().toLower();
    return scheme == QLatin1String("http") || scheme == QLatin1String("https") || scheme == QLatin1String("mailto");
}

// Qt takes a linked style sheet only when the link says its type, which HTML does not require.
QString withStyleSheetsTyped(QString html)
{
    static const QRegularExpression untyped(
        QStringLiteral(R"re(<link\b(?![^>]*\btype\s*=)(?=[^>]*\brel\s*=\s*["']?stylesheet))re"),
        QRegularExpression::CaseInsensitiveOption);
    return html.replace(untyped, QStringLiteral(R"re(<link type="text/css")re"));
}

QString asParagraph(const QString& text)
{
    return QStringLiteral("<p>%1</p>").arg(text.toHtmlEscaped());
}

} // namespace

HelpBrowser::HelpBrowser(QWidget* parent)
    : QTextBrowser(parent)
{
    setOpenLinks(false);
    setOpenExternalLinks(false);
    connect(this, &QTextBrowser::anchorClicked, this, &HelpBrowser::followLink);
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
    url.setPath(objectPathOf(page), QUrl::DecodedMode);
    if (const qsizetype anchor = page.indexOf(QLatin1Char('#')); anchor >= 0)
        url.setFragment(page.mid(anchor + 1), QUrl::DecodedMode);
    return url;
}

void HelpBrowser::showPage(const QString& page)
{
    setSource(pageUrl(page), QTextDocument::HtmlResource);
}

void HelpBrowser::showMessage(const QString& text)
{
    setHtml(asParagraph(text));
    clearHistory();
}

QUrl HelpBrowser::internalUrl(const QUrl& link) const
{
    const QUrl url = link.isRelative() ? source().resolved(link) : link;
    if (url.scheme() == kScheme)
        return url;
    // "ms-its:name.chm::/page.htm" and "mk:@MSITStore:name.chm::/page.htm" lead inside a help file; this
    // window shows its own file only.
    const QString written = url.toString(QUrl::FullyDecoded);
    const qsizetype inside = written.indexOf(QLatin1String("::"));
    if (!file_ || inside < 0)
        return {};
    QString named = written.left(inside).replace(QLatin1Char('\\'), QLatin1Char('/'));
    named = named.mid(std::max(named.lastIndexOf(QLatin1Char(':')), named.lastIndexOf(QLatin1Char('/'))) + 1);
    if (named.compare(file_->fileName(), Qt::CaseInsensitive) != 0)
        return {};
    return pageUrl(written.mid(inside + 2));
}

void HelpBrowser::followLink(const QUrl& link)
{
    if (const QUrl inside = internalUrl(link); inside.isValid())
        setSource(inside, QTextDocument::HtmlResource);
    else if (leadsToTheDesktop(link))
        QDesktopServices::openUrl(link);
}

QVariant HelpBrowser::loadResource(int type, const QUrl& name)
{
    const QUrl url = internalUrl(name);
    if (!file_ || !url.isValid())
        return {};
    const QString objectPath = url.path(QUrl::FullyDecoded);
    switch (type) {
    case QTextDocument::HtmlResource:
    case QTextDocument::UnknownResource:
        if (const std::optional<QString> page = file_->readText(objectPath))
            return withStyleSheetsTyped(*page);
        return asParagraph(pageProblem(objectPath));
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

QString HelpBrowser::pageProblem(const QString& objectPath) const
{
    const QString page = objectPath.mid(1);
    if (file_->status() == ChmArchive::Status::Open && !file_->archive().contains(objectPath))
        return help_texts::pageMissing(page, file_->fileName());
    return help_texts::pageUnreadable(page, file_->fileName());
}

} // namespace tarbo
