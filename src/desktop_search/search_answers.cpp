#include "desktop_search/search_answers.h"

#include "desktop_search/desktop_names.h"
#include "handbook/catalogue.h"

namespace tarbo {

namespace {

// KRunner ranks the matches of every runner by their kind first: the
// handbook's topics are possible matches, never exact ones that would push
// aside what the other runners found for the same words.
constexpr int kPossibleMatch = 30;
constexpr double kHeadingRelevance = 0.9;
constexpr double kDescriptionRelevance = 0.6;
// Small enough that the 58 topics stay within their group, above zero.
constexpr double kRankStep = 0.004;

const CatalogueEntry* topicOf(const QString& id)
{
    const CatalogueEntry* entry = findEntry(id);
    return entry && entry->isTopic() ? entry : nullptr;
}

QString chapterOf(const CatalogueEntry& topic)
{
    return QString::fromUtf8(findEntry(QString::fromUtf8(topic.parent))->caption);
}

} // namespace

QStringList SearchAnswers::results(const QStringList& terms) const
{
    return keysOf(search_.find(terms.join(u' ')));
}

QStringList SearchAnswers::narrowed(const QStringList& previous, const QStringList& terms) const
{
    QStringList keys = results(terms);
    keys.removeIf([&](const QString& key) { return !previous.contains(key); });
    return keys;
}

QList<QVariantMap> SearchAnswers::metas(const QStringList& ids) const
{
    QList<QVariantMap> metas;
    for (const QString& id : ids) {
        if (const CatalogueEntry* topic = topicOf(id)) {
            metas.append({{QStringLiteral("id"), id},
                          {QStringLiteral("name"), QString::fromUtf8(topic->caption)},
                          {QStringLiteral("description"), chapterOf(*topic)},
                          {QStringLiteral("icon"), QString(kIconName)}});
        }
    }
    return metas;
}

RemoteMatches SearchAnswers::matches(const QString& query) const
{
    RemoteMatches matches;
    for (const TopicMatch& found : search_.find(query)) {
        matches.append({QString::fromUtf8(found.topic->key),
                        QString::fromUtf8(found.topic->caption),
                        QString(kIconName),
                        kPossibleMatch,
                        relevanceOf(found.inHeading, int(matches.size())),
                        {{QStringLiteral("subtext"), chapterOf(*found.topic)}}});
    }
    return matches;
}

double relevanceOf(bool inHeading, int rank)
{
    return (inHeading ? kHeadingRelevance : kDescriptionRelevance) - rank * kRankStep;
}

std::optional<Request> requestOfResult(const QString& id)
{
    const std::optional<QString> workbook = workbookOfKey(id);
    if (!workbook)
        return std::nullopt;
    return Request{.kind = Request::Kind::OpenWorkbook, .workbook = *workbook};
}

} // namespace tarbo
