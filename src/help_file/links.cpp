#include "help_file/links.h"

#include <QDir>

#include <algorithm>

namespace tarbo {

namespace {

QString decoded(const QString& escaped)
{
    return QUrl::fromPercentEncoding(escaped.toUtf8());
}

// The scheme a link begins with, lower case; none for a relative one. A scheme is a letter followed by
// letters, digits, "+", "-" or ".", then ":".
QString schemeOf(const QString& link)
{
    const qsizetype colon = link.indexOf(QLatin1Char(':'));
    if (colon < 1 || !link.front().isLetter())
        return {};
    for (qsizetype i = 1; i < colon; ++i) {
        const QChar c = link[i];
        if (!c.isLetterOrNumber() && c != QLatin1Char('+') && c != QLatin1Char('-') && c != QLatin1Char('.'))
            return {};
    }
    return link.left(colon).toLower();
}

bool opensOnTheDesktop(const QString& scheme)
{
    return scheme == QLatin1String("http") || scheme == QLatin1String("https") || scheme == QLatin1String("mailto");
}

// "/a/../b" becomes "/b"; a path never climbs above the file's root.
QString cleanObjectPath(const QString& path)
{
    QString clean = QDir::cleanPath(QLatin1Char('/') + path);
    while (clean.startsWith(QLatin1String("/..")))
        clean = clean.size() == 3 ? QStringLiteral("/") : clean.mid(3);
    return clean;
}

QString folderOf(const QString& objectPath)
{
    return objectPath.left(objectPath.lastIndexOf(QLatin1Char('/')) + 1);
}

} // namespace

LinkTarget resolveLink(const QString& link, const QString& fromObjectPath, const QString& helpFileName)
{
    QString written = link.trimmed();
    QString base = folderOf(fromObjectPath);
    QString scheme = schemeOf(written);
    if (const qsizetype inside = written.indexOf(QLatin1String("::")); inside >= 0 && !scheme.isEmpty()) {
        // "ms-its:name.chm::/page.htm", "mk:@MSITStore:C:\folder\name.chm::/page.htm": this window shows
        // its own file only.
        const QString file = decoded(written.left(inside)).replace(QLatin1Char('\\'), QLatin1Char('/'));
        const QString named = file.mid(std::max(file.lastIndexOf(u':'), file.lastIndexOf(u'/')) + 1);
        if (named.compare(helpFileName, Qt::CaseInsensitive) != 0)
            return {};
        written = written.mid(inside + 2);
        base = QStringLiteral("/");
        scheme.clear();
    }
    if (!scheme.isEmpty()) {
        if (!opensOnTheDesktop(scheme))
            return {};
        return {LinkTarget::Kind::Desktop, {}, QUrl(written)};
    }

    const qsizetype hash = written.indexOf(QLatin1Char('#'));
    const QString anchor = hash >= 0 ? decoded(written.mid(hash + 1)) : QString();
    QString path = written.left(hash);
    path = decoded(path.left(path.indexOf(QLatin1Char('?')))).replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (path.isEmpty() && anchor.isEmpty())
        return {};
    // An anchor alone leads within the page that names it.
    if (path.isEmpty())
        path = fromObjectPath.mid(base.size());
    path = cleanObjectPath(path.startsWith(u'/') ? path : base + path);
    return {LinkTarget::Kind::Page, anchor.isEmpty() ? path : path + QLatin1Char('#') + anchor, {}};
}

QString withoutAnchor(const QString& page)
{
    return page.left(page.indexOf(QLatin1Char('#')));
}

} // namespace tarbo
