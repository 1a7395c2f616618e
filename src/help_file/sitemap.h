#pragma once

#include <QString>
#include <QStringList>

#include <vector>

namespace tarbo {

// One entry of a help file's contents (.hhc) or keyword index (.hhk): its caption, the pages it leads to
// (paths inside the file, perhaps with an anchor; a keyword may lead to several, a book of the contents to
// none) and the entries nested under it.
struct SitemapEntry {
    QString name;
    QStringList pages;
    std::vector<SitemapEntry> children;
};

// Reads a sitemap: nested <UL> lists of <OBJECT type="text/sitemap"> entries with their <PARAM>s. Help
// compilers write loose HTML, so tags are read one by one and whatever is not understood is passed over.
std::vector<SitemapEntry> parseSitemap(const QString& html);

} // namespace tarbo
