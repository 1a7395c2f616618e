#pragma once

#include <QString>

#include <optional>
#include <span>

namespace tarbo {

// Indexes into the tree's image list.
enum TreeImage { ClosedFolderImage = 1, OpenFolderImage = 2, WorkbookImage = 3 };

// One entry of the handbook's index: a theme, a chapter or a topic.
struct CatalogueEntry {
    const char* key;
    const char* parent;      // empty for a theme
    int image;               // ClosedFolderImage or WorkbookImage
    const char* caption;
    const char* workbook;    // file name in Excel/, topics only
    const char* menuCommand; // the menu command that opens it, topics only

    bool isTopic() const { return image == WorkbookImage; }
};

// The 85 entries in insertion order: every parent before its children.
std::span<const CatalogueEntry> catalogue();

// The entry of a key, compared exactly (letter case counts).
const CatalogueEntry* findEntry(const QString& key);

// Relative path of a topic's workbook ("/Excel/1000UNID.xls"); nothing for
// any key that is not a topic's.
std::optional<QString> workbookOfKey(const QString& key);
// The topic that a menu command opens; nothing for any other command.
const CatalogueEntry* topicOfMenuCommand(const QString& commandName);
// The same topic's workbook, reached through its menu command.
std::optional<QString> workbookOfMenuCommand(const QString& commandName);

// Relative path of a workbook file of the installation.
QString workbookPath(const QString& fileName);

} // namespace tarbo
