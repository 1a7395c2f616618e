#pragma once

#include "help_search/search_query.h"
#include "text/excerpt.h"

#include <QString>

#include <optional>
#include <vector>

namespace tarbo {

// A page that holds every term of a query.
struct HelpSearchResult {
    int page;
    int termsInTitle; // how many of the query's terms its title holds
    int hits; // how often the terms occur in it, title and text
};

// The words of a help file's pages, for Buscar. Every text is folded and split into words once, when the
// page is added; a query then looks its words up and compares numbers, and reads the text of a page again
// only for the excerpt of a result shown.
class HelpSearchIndex {
public:
    // Pages are added in the order in which they rank among pages found alike: the order a reader meets
    // them in (default topic, contents, index, then the others).
    void addPage(const QString& path, const QString& title, const QString& text);

    int pageCount() const { return static_cast<int>(pages_.size()); }
    const QString& path(int page) const { return pages_[page].path; }
    const QString& title(int page) const { return pages_[page].title; }

    // The pages holding every term: first those whose titles hold more of the terms, then those where the
    // terms occur more often. Nothing for an empty query.
    std::vector<HelpSearchResult> find(const HelpQuery& query) const;
    // The page's words around the first hit, with the hits inside them.
    MarkedText excerpt(int page, const HelpQuery& query) const;

private:
    struct Page {
        QString path;
        QString title;
        QString text;
        std::vector<quint32> words; // the text's words, by number, in order
        std::vector<quint32> titleWords;
    };
    struct Posting {
        int page;
        int count;
    };
    // The numbers of the words a word of the query stands for (several for a prefix), in order.
    using WordSet = std::vector<quint32>;
    using Phrase = std::vector<WordSet>;
    std::vector<quint32> numbered(QStringView text);
    // The number of a word; a new word takes the next one.
    quint32 numberOf(QStringView word);
    std::optional<quint32> findNumber(QStringView word) const;
    qsizetype slotOf(QStringView word, quint32 hash) const;
    WordSet wordsMatching(const QString& word, bool prefix) const;
    Phrase phraseOf(const HelpQuery::Term& term) const;
    std::vector<std::pair<int, int>> pagesWith(const Phrase& phrase) const;

    std::vector<Page> pages_;
    std::vector<QString> vocabulary_;
    // The words' numbers by their hashes, in a table of open addressing a power of two long, never more
    // than half full: a help file's pages hold millions of words, all looked up here.
    struct Slot {
        quint32 hash = 0;
        quint32 number = 0; // the word's number + 1; 0 for an empty slot
    };
    std::vector<Slot> slots_ = std::vector<Slot>(1024);
    std::vector<std::vector<Posting>> postings_; // per word: the pages holding it, in order
};

} // namespace tarbo
