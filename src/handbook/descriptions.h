#pragma once

#include <QString>

#include <optional>
#include <span>

namespace tarbo {

// The break inside a description: line feed then carriage return, in that
// order (not the usual CR LF).
inline constexpr char16_t kBreak[] = u"\n\r";

inline constexpr int kMaxParagraphs = 3;
inline constexpr int kMaxListLines = 14;

// One topic's description, piece by piece, as the handbook writes it. The
// pieces are UTF-8 and kept character for character, trailing spaces
// included; list lines carry their own prefix ("     · ", fifteen spaces for
// a sub-item, or "      . "). Unused slots are null.
struct TopicDescription {
    const char* key;
    const char* title;
    const char* paragraphs[kMaxParagraphs];
    const char* listLines[kMaxListLines];
};

// The 58 rows, one per topic, in catalogue order.
std::span<const TopicDescription> descriptionTable();

// The composed text of a topic's description: the title; two breaks before
// each paragraph; two breaks before the first list line and one before each
// further one; nothing after the last piece. Nothing for a key without a row
// (compared exactly, letter case included).
std::optional<QString> topicDescription(const QString& key);

// The same text with every break turned into a single "\n", as a label
// expects it.
QString descriptionForDisplay(const QString& description);

} // namespace tarbo
