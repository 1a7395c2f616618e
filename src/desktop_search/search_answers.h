#pragma once

#include "desktop_search/remote_matches.h"
#include "handbook/topic_search.h"
#include "requests/request.h"

#include <QList>
#include <QStringList>
#include <QVariantMap>

#include <optional>

namespace tarbo {

// The handbook's topics as the desktop's searches show them: found as
// Buscar tema finds them (every word, in part, without regard to accents or
// capitals), each named by its caption and described by its chapter, with
// TARBO's icon. A result's id is its topic's key.
class SearchAnswers {
public:
    // The topics that hold every term, best first.
    QStringList results(const QStringList& terms) const;
    // Among earlier results, those that hold every term, best first.
    QStringList narrowed(const QStringList& previous, const QStringList& terms) const;
    // What GNOME Shell shows of each result asked, in the order asked; ids of
    // no topic are left out.
    QList<QVariantMap> metas(const QStringList& ids) const;
    // KRunner's matches of a query, with no actions of their own.
    RemoteMatches matches(const QString& query) const;

private:
    TopicSearch search_;
};

// KRunner's relevance of the match at `rank` (0 for the best): the topics
// whose headings hold every word above those found in their description,
// and within each group the search's own order.
double relevanceOf(bool inHeading, int rank);

// What choosing the result `id` asks of TARBO: its topic's workbook;
// nothing for an id of no topic.
std::optional<Request> requestOfResult(const QString& id);

} // namespace tarbo
