#pragma once

#include <QString>

#include <optional>
#include <span>

namespace tarbo {

// The three levels of the handbook's index. Only topics have content, a
// workbook each.
enum class EntryKind { Theme, Chapter, Topic };

// One entry of the handbook's index.
struct CatalogueEntry {
    const char* key;
    const char* parent; // empty for a theme
    EntryKind kind;
    const char* caption;
    const char* workbook; // file name in Excel/, topics only

    bool isTopic() const { return kind == EntryKind::Topic; }
};

// The 85 entries in insertion order: every parent before its children.
std::span<const CatalogueEntry> catalogue();

// The entry of a key, compared exactly (letter case counts).
const CatalogueEntry* findEntry(const QString& key);

// Relative path of a topic's workbook ("/Excel/1000UNID.xls"); nothing for
// any key that is not a topic's.
std::optional<QString> workbookOfKey(const QString& key);

// Relative path of a workbook file of the installation.
QString workbookPath(const QString& fileName);

} // namespace tarbo
