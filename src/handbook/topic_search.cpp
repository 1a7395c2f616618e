/*
 * Searches the handbook's topics for typed words by plain substring tests on folded text. The
 * constructor walks the catalogue once and keeps each topic's headings and description folded. A
 * query then folds what was typed the same way, tests each topic word by word, and builds marked
 * texts only for those that match.
 */
#include "handbook/topic_search.h"

#include "handbook/descriptions.h"

#include <algorithm>

namespace tarbo {

namespace {

MarkedText marked(const FoldedText& text, const QStringList& words)
{
    return {text.original, text.occurrences(words)};
}

QString captionOf(const CatalogueEntry* entry)
{
    return entry ? QString::fromUtf8(entry->caption) : QString();
}

const CatalogueEntry* parentOf(const CatalogueEntry* entry)
{
    return entry ? findEntry(QString::fromUtf8(entry->parent)) : nullptr;
}

} // namespace

TopicSearch::TopicSearch()
{
    // Taken by reference because the address of the entry is kept: a copy would leave each topic
    // pointing at a dead loop variable.
    for (const CatalogueEntry& entry : catalogue()) {
        if (!entry.isTopic())
            continue;
        const CatalogueEntry* chapter = parentOf(&entry);
        // A topic without a description gets an empty one, so its headings can still be found.
        const QString description = topicDescription(QString::fromUtf8(entry.key)).value_or(QString());
        topics_.push_back({&entry, FoldedText(captionOf(&entry)), FoldedText(captionOf(chapter)),
                           FoldedText(captionOf(parentOf(chapter))),
                           FoldedText(descriptionForDisplay(description).simplified())});
    }
}

bool TopicSearch::inHeading(const Topic& topic, const QString& word)
{
    return topic.caption.folded.contains(word) || topic.chapter.folded.contains(word)
           || topic.theme.folded.contains(word);
}

TopicMatch TopicSearch::match(const Topic& topic, const QStringList& words, bool inHeading)
{
    return {topic.entry,
            inHeading,
            marked(topic.caption, words),
            marked(topic.chapter, words),
            marked(topic.theme, words),
            excerpt(topic.description.original, topic.description.occurrences(words))};
}

QList<TopicMatch> TopicSearch::find(const QString& typed) const
{
    const QStringList words = FoldedText(typed.simplified()).folded.split(u' ', Qt::SkipEmptyParts);
    // Without this return, all_of over no words would be true and every topic would match.
    if (words.isEmpty())
        return {};
    QList<TopicMatch> byHeading;
    QList<TopicMatch> byDescription;
    for (const Topic& topic : topics_) {
        bool allInHeading = true;
        const bool all = std::all_of(words.begin(), words.end(), [&](const QString& word) {
            if (inHeading(topic, word))
                return true;
            // Set before the description is tried, so the flag means something only when all is
            // true. With two words, one in the caption and one only in the description, the topic
            // goes to byDescription.
            allInHeading = false;
            return topic.description.folded.contains(word);
        });
        if (all)
            (allInHeading ? byHeading : byDescription).append(match(topic, words, allInHeading));
    }
    return byHeading + byDescription;
}

QStringList keysOf(const QList<TopicMatch>& matches)
{
    QStringList keys;
    for (const TopicMatch& match : matches)
        keys.append(QString::fromUtf8(match.topic->key));
    return keys;
}

} // namespace tarbo
