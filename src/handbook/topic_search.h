#pragma once

#include "handbook/catalogue.h"
#include "text/excerpt.h"
#include "text/folding.h"

#include <QList>
#include <QString>

#include <vector>

namespace tarbo {

// A topic that holds every word typed.
struct TopicMatch {
    const CatalogueEntry* topic;
    // Every word lies in the topic's caption, its chapter's or its theme's;
    // otherwise at least one lies only in the description.
    bool inHeading;
    MarkedText caption;
    MarkedText chapter;
    MarkedText theme;
    // The description's words around the first word found in it (its opening
    // words when none is), "…" where it was cut.
    MarkedText excerpt;
};

// Finds the handbook's topics by words typed, in any order and in part.
// Everything is folded once, when the search is built; a query only compares.
class TopicSearch {
public:
    TopicSearch();

    // The topics that hold every word typed (separated by spaces) in their
    // caption, chapter, theme or description: first those found wholly in
    // their headings, then the others, each group in the catalogue's order.
    // Nothing when nothing but spaces was typed.
    QList<TopicMatch> find(const QString& typed) const;

private:
    struct Topic {
        const CatalogueEntry* entry;
        FoldedText caption;
        FoldedText chapter;
        FoldedText theme;
        FoldedText description; // on one line: every break and indent one space
    };
    static bool inHeading(const Topic& topic, const QString& word);
    static TopicMatch match(const Topic& topic, const QStringList& words, bool inHeading);

    std::vector<Topic> topics_;
};

// The keys of the topics found, in the order found.
QStringList keysOf(const QList<TopicMatch>& matches);

} // namespace tarbo
