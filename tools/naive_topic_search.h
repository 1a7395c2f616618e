#pragma once

// The peer of the benchmarks that find topics by words: the same texts as
// the handbook's own search, folded again at every query.

#include "handbook/catalogue.h"
#include "handbook/descriptions.h"

#include <QString>
#include <QStringList>

#include <algorithm>
#include <vector>

namespace tarbo::bench {

// What a user types to find a topic: words whole and begun, with and
// without accents, several words, and words of no topic.
inline constexpr const char* kQueries[] = {
    "estadistica", "pandeo", "tornillos", "momento de inercia", "Cálculo", "soldaduras ángulo", "ISO acero", "xyz",
};

// The texts of every topic, folded again at every query with the
// library's normalisation and compared without regard to case.
class NaiveSearch {
public:
    NaiveSearch()
    {
        for (const CatalogueEntry& entry : catalogue()) {
            if (!entry.isTopic())
                continue;
            const CatalogueEntry* chapter = findEntry(QString::fromUtf8(entry.parent));
            const CatalogueEntry* theme = findEntry(QString::fromUtf8(chapter->parent));
            const QString description = descriptionForDisplay(*topicDescription(QString::fromUtf8(entry.key)));
            topics_.push_back({QString::fromUtf8(entry.key),
                               {QString::fromUtf8(entry.caption), QString::fromUtf8(chapter->caption),
                                QString::fromUtf8(theme->caption)},
                               description.simplified()});
        }
    }

    QStringList find(const QString& typed) const
    {
        const QStringList words = withoutAccents(typed).split(u' ', Qt::SkipEmptyParts);
        if (words.isEmpty())
            return {};
        QStringList byHeading;
        QStringList byDescription;
        for (const Topic& topic : topics_) {
            QStringList heading;
            for (const QString& text : topic.heading)
                heading.append(withoutAccents(text));
            const QString description = withoutAccents(topic.description);
            bool all = true;
            bool allInHeading = true;
            for (const QString& word : words) {
                const bool inHeading = std::any_of(heading.begin(), heading.end(), [&](const QString& text) {
                    return text.contains(word, Qt::CaseInsensitive);
                });
                allInHeading = allInHeading && inHeading;
                all = all && (inHeading || description.contains(word, Qt::CaseInsensitive));
            }
            if (all)
                (allInHeading ? byHeading : byDescription).append(topic.key);
        }
        return byHeading + byDescription;
    }

private:
    struct Topic {
        QString key;
        QStringList heading;
        QString description;
    };

    static QString withoutAccents(const QString& text)
    {
        QString decomposed = text.normalized(QString::NormalizationForm_D);
        decomposed.removeIf([](QChar c) { return c.isMark(); });
        return decomposed;
    }

    std::vector<Topic> topics_;
};

} // namespace tarbo::bench
