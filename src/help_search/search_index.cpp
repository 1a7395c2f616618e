/*
 * Turns page texts into runs of word numbers and answers queries by comparing those numbers.
 * addPage numbers each word through a hash table and notes in the word's postings which page holds
 * it and how often. find turns the query's words into sets of numbers, narrows the pages down by
 * the postings, and scans word runs only for phrases and for ranking by title. A page's number is
 * its position in pages_, and lists of pages stay ascending by it, which the merging relies on.
 * Adding a page changes the vocabulary, table and postings together, so it must not overlap with a
 * search.
 */
#include "help_search/search_index.h"

#include <algorithm>

namespace tarbo {

namespace {

// The set must be ascending; wordsMatching builds it so by going through the numbers in counting
// order.
bool contains(const std::vector<quint32>& set, quint32 word)
{
    return std::binary_search(set.begin(), set.end(), word);
}

// How often the phrase occurs in a run of words, one occurrence never overlapping the next.
template <typename Sets>
int occurrences(const std::vector<quint32>& words, const Sets& phrase)
{
    // The phrase needs at least one word, or the loop below would never advance. HelpQuery keeps
    // no term without words.
    const std::size_t length = phrase.size();
    int count = 0;
    // Adding on the left avoids a subtraction that would wrap around when the text is shorter than
    // the phrase.
    for (std::size_t first = 0; first + length <= words.size(); ++first) {
        std::size_t k = 0;
        while (k < length && contains(phrase[k], words[first + k]))
            ++k;
        if (k == length) {
            ++count;
            // Together with the loop's own step this lands just past the match: "a a" in "a a a"
            // counts once, as the search goes on at the third word.
            first += length - 1;
        }
    }
    return count;
}

// The pages in both lists, with their counts added.
std::vector<std::pair<int, int>> intersection(const std::vector<std::pair<int, int>>& a,
                                              const std::vector<std::pair<int, int>>& b)
{
    // One pass is enough because both lists ascend by page: (1, 2) (3, 1) with (3, 4) (5, 1) gives
    // (3, 5).
    std::vector<std::pair<int, int>> both;
    auto i = a.begin();
    auto j = b.begin();
    while (i != a.end() && j != b.end()) {
        if (i->first < j->first) {
            ++i;
        } else if (j->first < i->first) {
            ++j;
        } else {
            both.emplace_back(i->first, i->second + j->second);
            ++i;
            ++j;
        }
    }
    return both;
}

quint32 wordHash(QStringView word)
{
    // FNV-1a: short words, hashed by the million.
    quint32 hash = 2166136261u;
    for (const QChar c : word)
        hash = (hash ^ c.unicode()) * 16777619u;
    return hash;
}

} // namespace

// Gives the slot that holds the word, or else the empty slot where it belongs. The search ends
// because the table always has empty slots.
qsizetype HelpSearchIndex::slotOf(QStringView word, quint32 hash) const
{
    // The mask stands in for a remainder, which needs a power of two: with 1024 slots, hash 5000
    // starts at slot 904.
    const qsizetype mask = static_cast<qsizetype>(slots_.size()) - 1;
    qsizetype at = hash & mask;
    // Strings are compared only when the hashes agree; that comparison tells apart words that
    // share a hash.
    while (slots_[at].number != 0 && (slots_[at].hash != hash || vocabulary_[slots_[at].number - 1] != word))
        at = (at + 1) & mask;
    return at;
}

std::optional<quint32> HelpSearchIndex::findNumber(QStringView word) const
{
    const Slot& slot = slots_[slotOf(word, wordHash(word))];
    return slot.number != 0 ? std::optional(slot.number - 1) : std::nullopt;
}

quint32 HelpSearchIndex::numberOf(QStringView word)
{
    const quint32 hash = wordHash(word);
    Slot& slot = slots_[slotOf(word, hash)];
    if (slot.number != 0)
        return slot.number - 1;
    // A word's number is its position in both vocabulary_ and postings_, so the two must grow
    // together.
    const auto number = static_cast<quint32>(vocabulary_.size());
    slot = {hash, number + 1};
    vocabulary_.push_back(word.toString());
    postings_.emplace_back();
    // The 513th word makes 1026 > 1024 and doubles the table. Every kept slot must be placed anew,
    // since the longer mask changes where its search starts; the stored hash saves working it out
    // again. The reference `slot` is not to be used after the swap.
    if (2 * vocabulary_.size() > slots_.size()) {
        std::vector<Slot> old(2 * slots_.size());
        old.swap(slots_);
        for (const Slot& kept : old) {
            if (kept.number != 0)
                slots_[slotOf(vocabulary_[kept.number - 1], kept.hash)] = kept;
        }
    }
    return number;
}

std::vector<quint32> HelpSearchIndex::numbered(QStringView text)
{
    std::vector<quint32> words;
    forEachFoldedWord(text, [&](QStringView word) { words.push_back(numberOf(word)); });
    return words;
}

void HelpSearchIndex::addPage(const QString& path, const QString& title, const QString& text)
{
    // The number this page will have once it is appended at the end; the postings below already
    // use it.
    const int page = pageCount();
    Page added{path, title, text, numbered(text), numbered(title)};
    // Title and text count into the same posting: a word once in the title and twice in the text
    // gets 3.
    for (const std::vector<quint32>* words : {&added.titleWords, &added.words}) {
        for (const quint32 word : *words) {
            std::vector<Posting>& pages = postings_[word];
            // Pages come in ascending order, so this page's posting can only be the last one.
            if (pages.empty() || pages.back().page != page)
                pages.push_back({page, 0});
            ++pages.back().count;
        }
    }
    pages_.push_back(std::move(added));
}

HelpSearchIndex::WordSet HelpSearchIndex::wordsMatching(const QString& word, bool prefix) const
{
    // A whole word has one number at most. An unknown word gives an empty set, which lets no page
    // hold the term. A prefix has to go through the whole vocabulary, as the table finds whole
    // words only.
    if (!prefix) {
        const std::optional<quint32> number = findNumber(word);
        return number ? WordSet{*number} : WordSet{};
    }
    WordSet set;
    for (quint32 number = 0; number < vocabulary_.size(); ++number) {
        if (vocabulary_[number].startsWith(word))
            set.push_back(number);
    }
    return set;
}

HelpSearchIndex::Phrase HelpSearchIndex::phraseOf(const HelpQuery::Term& term) const
{
    Phrase phrase;
    for (qsizetype k = 0; k < term.words.size(); ++k)
        phrase.push_back(wordsMatching(term.words[k], term.lastIsPrefix && k + 1 == term.words.size()));
    return phrase;
}

// The pages holding a term, with how often they hold it.
std::vector<std::pair<int, int>> HelpSearchIndex::pagesWith(const Phrase& phrase) const
{
    // The pages that hold every word, each word's count the sum of its forms'.
    std::vector<std::pair<int, int>> candidates;
    for (std::size_t k = 0; k < phrase.size(); ++k) {
        // Counting by page adds up the forms of a prefix that share a page, and reading the array
        // in order gives an ascending list.
        std::vector<int> counts(pages_.size(), 0);
        for (const quint32 word : phrase[k]) {
            for (const Posting& posting : postings_[word])
                counts[posting.page] += posting.count;
        }
        std::vector<std::pair<int, int>> holding;
        for (int page = 0; page < pageCount(); ++page) {
            if (counts[page] > 0)
                holding.emplace_back(page, counts[page]);
        }
        candidates = k == 0 ? std::move(holding) : intersection(candidates, holding);
    }

    // For a single word the postings already hold the exact count, title included.
    if (phrase.size() == 1)
        return candidates;
    // A phrase counts where its words stand in order.
    std::vector<std::pair<int, int>> found;
    for (const auto& [page, count] : candidates) {
        // Title and text are scanned apart, so that no phrase can begin in one and end in the
        // other.
        const int hits = occurrences(pages_[page].titleWords, phrase) + occurrences(pages_[page].words, phrase);
        if (hits > 0)
            found.emplace_back(page, hits);
    }
    return found;
}

std::vector<HelpSearchResult> HelpSearchIndex::find(const HelpQuery& query) const
{
    if (query.isEmpty())
        return {};
    std::vector<Phrase> phrases;
    for (const HelpQuery::Term& term : query.terms())
        phrases.push_back(phraseOf(term));
    std::vector<std::pair<int, int>> pages;
    // A page must survive each term's list, and its hits are summed over the terms.
    for (std::size_t t = 0; t < phrases.size(); ++t)
        pages = t == 0 ? pagesWith(phrases[t]) : intersection(pages, pagesWith(phrases[t]));

    std::vector<HelpSearchResult> results;
    results.reserve(pages.size());
    for (const auto& [page, hits] : pages) {
        // Counts terms, not occurrences: a word standing twice in the title still adds 1.
        int inTitle = 0;
        for (const Phrase& phrase : phrases)
            inTitle += occurrences(pages_[page].titleWords, phrase) > 0;
        results.push_back({page, inTitle, hits});
    }
    // Two terms in the title with 3 hits rank before one with 50. Being stable, the sort leaves
    // equals in the order the pages were added.
    std::stable_sort(results.begin(), results.end(), [](const HelpSearchResult& a, const HelpSearchResult& b) {
        return a.termsInTitle != b.termsInTitle ? a.termsInTitle > b.termsInTitle : a.hits > b.hits;
    });
    return results;
}

MarkedText HelpSearchIndex::excerpt(int page, const HelpQuery& query) const
{
    // Only the original text is kept with the page, so it is folded again here. `page` must be a
    // valid page number.
    const FoldedText text(pages_[page].text);
    return tarbo::excerpt(text.original, query.hitsIn(text));
}

} // namespace tarbo
