/*
 * Finds the topics that hold every typed word in their caption, chapter, theme or description. The
 * constructor folds these texts once per topic; find folds the typed words the same way and looks
 * for them anywhere in the texts, even inside longer words. Topics with all words in the headings
 * come first, then those that needed the description, both groups in catalogue order. match then
 * prepares the texts to show, with the words marked.
 */
#include "index/topic_search.h"

#include "index/descriptions.h"

#include <algorithm>

namespace tarbo {

namespace {

// How much of a description a match shows: a few words before the first
// word found, and about a line in all.
constexpr qsizetype kExcerptLead = 30;
constexpr qsizetype kExcerptLength = 110;
constexpr char16_t kEllipsis = u'…';

MarkedText marked(const FoldedText& text, const QStringList& words)
{
    return {text.original, text.occurrences(words)};
}

// The description from a few words before its first match (or from its
// start), cut at word boundaries, with the matches inside that stretch.
MarkedText excerpt(const FoldedText& description, const QStringList& words)
{
    const QString& text = description.original;
    const QList<TextRange> found = description.occurrences(words);
    const qsizetype anchor = found.isEmpty() ? 0 : found.first().start;

    // A match at 100 gives a start of 70. If that falls inside a word, the start moves past the
    // next space, or to the match itself when no space comes before it.
    qsizetype start = std::max<qsizetype>(0, anchor - kExcerptLead);
    if (start > 0 && text.at(start - 1) != u' ') {
        const qsizetype space = text.indexOf(u' ', start);
        start = space >= 0 && space < anchor ? space + 1 : anchor;
    }
    qsizetype end = std::min(text.size(), start + kExcerptLength);
    // The cut goes back to the last space, but only to one after the match begins; otherwise the
    // match itself would be lost.
    if (end < text.size()) {
        const qsizetype space = text.lastIndexOf(u' ', end);
        if (space > anchor)
            end = space;
    }

    MarkedText result;
    if (start > 0)
        result.text += kEllipsis;
    // Leads positions in the description to positions in the result: with start 70 and an ellipsis
    // of one character the shift is -69, so a match at 100 is marked at 31.
    const qsizetype shift = result.text.size() - start;
    result.text += text.mid(start, end - start);
    if (end < text.size())
        result.text += kEllipsis;
    for (const TextRange& mark : found) {
        // A match that crosses an edge is marked as far as it shows; one wholly outside leaves
        // from >= to and is dropped.
        const qsizetype from = std::max(mark.start, start);
        const qsizetype to = std::min(mark.start + mark.length, end);
        if (from < to)
            result.marks.append({from + shift, to - from});
    }
    return result;
}

QString captionOf(const CatalogueEntry* entry)
{
    return entry ? QString::fromUtf8(entry->caption) : QString();
}

// Null passes through here and in captionOf, so a topic without a chapter or theme gets empty
// texts for them.
const CatalogueEntry* parentOf(const CatalogueEntry* entry)
{
    return entry ? findEntry(QString::fromUtf8(entry->parent)) : nullptr;
}

} // namespace

TopicSearch::TopicSearch()
{
    for (const CatalogueEntry& entry : catalogue()) {
        if (!entry.isTopic())
            continue;
        const CatalogueEntry* chapter = parentOf(&entry);
        const QString description = topicDescription(QString::fromUtf8(entry.key)).value_or(QString());
        // The entry is kept by address, so the catalogue must outlive this object. simplified()
        // leaves single spaces only, the one word boundary that excerpt looks for.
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
    return {topic.entry, inHeading, marked(topic.caption, words), marked(topic.chapter, words),
            marked(topic.theme, words), excerpt(topic.description, words)};
}

QList<TopicMatch> TopicSearch::find(const QString& typed) const
{
    const QStringList words = FoldedText(typed.simplified()).folded.split(u' ', Qt::SkipEmptyParts);
    // Without this, all_of over no words would hold for every topic.
    if (words.isEmpty())
        return {};
    QList<TopicMatch> byHeading;
    QList<TopicMatch> byDescription;
    for (const Topic& topic : topics_) {
        bool allInHeading = true;
        const bool all = std::all_of(words.begin(), words.end(), [&](const QString& word) {
            if (inHeading(topic, word))
                return true;
            // Also set when the description lacks the word, but then the topic is left out and the
            // flag goes unread.
            allInHeading = false;
            return topic.description.folded.contains(word);
        });
        if (all)
            (allInHeading ? byHeading : byDescription).append(match(topic, words, allInHeading));
    }
    return byHeading + byDescription;
}

} // namespace tarbo
