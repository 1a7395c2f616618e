#pragma once

#include <QString>

#include <functional>

class QMenuBar;

namespace tarbo {

// One item of the menu bar. Depth 0 is a menu of the bar; an item followed
// by a deeper one is a (sub)menu; a caption "-" is a separator. Which topic
// a command opens is the index's to say (topicOfMenuCommand).
struct MenuRow {
    int depth;
    const char* name;
    const char* caption;
    const char* shortcut = nullptr; // portable text ("Ctrl+F"), for the few that have one

    QString objectName() const { return QString::fromUtf8(name); }
};

// The one menu of the bar that is never shown there, only as a popup.
inline const QString kPopupMenuName = QStringLiteral("mnuEmergente");
// The command that opens the index of versions, a workbook of no topic.
inline const QString kVersionsCommandName = QStringLiteral("mnuIndiceVersiones");
inline const QString kVersionsWorkbook = QStringLiteral("0000INDI.xls");

// Fills a menu bar from the table. Every menu and action carries its row's
// name as objectName; choosing a command calls `chosen` with its row.
void buildMenuBar(QMenuBar& bar, const std::function<void(const MenuRow&)>& chosen);

} // namespace tarbo
