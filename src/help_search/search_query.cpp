/*
 * Cuts typed text into terms and finds those terms in a text. The constructor folds what was typed
 * and splits it at spaces and quotes; forEachWord then decides which words each piece holds.
 * hitsIn splits the text with the same function, so both sides agree on what a word is, and leads
 * the hits back to positions in the original.
 */
#include "help_search/search_query.h"

namespace tarbo {

namespace {

struct Word {
    qsizetype start;
    qsizetype length;
};

std::vector<Word> wordsOf(QStringView folded)
{
    std::vector<Word> words;
    forEachWord(folded, [&words](qsizetype start, qsizetype length) { words.push_back({start, length}); });
    return words;
}

bool matches(QStringView word, const QString& wanted, bool prefix)
{
    return prefix ? word.startsWith(wanted) : word == wanted;
}

} // namespace

HelpQuery::HelpQuery(const QString& typed)
{
    const QString text = folded(typed);
    qsizetype at = 0;
    while (at < text.size()) {
        if (text[at] == u' ') {
            ++at;
            continue;
        }
        // A phrase runs to its closing quote (or the end); a word to the next space or quote.
        const bool quoted = text[at] == u'"';
        // Steps over the opening quote, `quoted` counting as 1.
        const qsizetype start = at + quoted;
        qsizetype end = start;
        while (end < text.size() && text[end] != u'"' && (quoted || text[end] != u' '))
            ++end;
        const QStringView written = QStringView(text).sliced(start, end - start).trimmed();
        // Steps over the closing quote if there is one. A quote that ended an unquoted word stays,
        // to open a phrase in the next round.
        at = end + (quoted && end < text.size());

        Term term;
        forEachWord(written, [&](qsizetype from, qsizetype length) {
            term.words.append(written.sliced(from, length).toString());
        });
        // The star also counts inside quotes: "red car*" wants red whole, then a word beginning
        // with car.
        term.lastIsPrefix = written.endsWith(u'*');
        // A piece made of signs alone has no words and is dropped, so each term has at least one;
        // hitsIn relies on that to find its last word.
        if (!term.words.isEmpty())
            terms_.push_back(std::move(term));
    }
}

QList<TextRange> HelpQuery::hitsIn(const FoldedText& text) const
{
    const std::vector<Word> words = wordsOf(text.folded);
    const QStringView folded(text.folded);
    QList<TextRange> hits;
    for (const Term& term : terms_) {
        const auto length = static_cast<std::size_t>(term.words.size());
        for (std::size_t first = 0; first + length <= words.size(); ++first) {
            bool all = true;
            for (std::size_t k = 0; k < length && all; ++k) {
                const Word& word = words[first + k];
                all = matches(folded.sliced(word.start, word.length), term.words[k],
                              term.lastIsPrefix && k + 1 == length);
            }
            if (!all)
                continue;
            const Word& last = words[first + length - 1];
            // The range runs from the first word's start to the last word's end, so it takes in
            // whatever stands between them.
            hits.append(text.originalRange(words[first].start, last.start + last.length - words[first].start));
        }
    }
    // Hits were gathered term by term, so they may be out of order or overlap until merged.
    return merged(hits);
}

} // namespace tarbo
