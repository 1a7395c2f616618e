#pragma once

#include <QString>
#include <QUrl>

namespace tarbo {

// Where a link of a help file leads.
struct LinkTarget {
    enum class Kind {
        Page, // a page of the same help file
        Desktop, // a web page or a mail address, for the desktop's own programs
        Nowhere, // a script, a local file, another help file: nothing to follow
    };
    Kind kind = Kind::Nowhere;
    // For a page: its path inside the file, "/" first, with its anchor if it has one ("/sub/page.htm#part").
    QString page;
    // For the desktop: the address.
    QUrl address;
};

// Resolves a link or a contents entry's page as help files write them: relative to the folder of the file
// that names it (`fromObjectPath`), with "\" or "/" between folders, in any letter case, with %xx escapes,
// or in full as "ms-its:name.chm::/page.htm" or "mk:@MSITStore:folder\name.chm::/page.htm" when name is
// this help file's (`helpFileName`).
LinkTarget resolveLink(const QString& link, const QString& fromObjectPath, const QString& helpFileName);

// A page's path inside the file without its anchor.
QString withoutAnchor(const QString& page);

} // namespace tarbo
