#pragma once

#include <QString>

#include <cstddef>
#include <span>

namespace tarbo {

// What a command of the menu bar does, where the main window does it itself.
// A topic's command names its topic instead (by its key in the catalogue) and
// opens the topic's workbook; menus and separators have no command.
enum class MenuCommand {
    None,
    Leave,
    ShowIndex,
    ShowCorporateEditions,
    OpenVersionsIndex,
    ShowHome,
    FindTopic,
    StartCalculator,
    ShowAbout,
    ShowHelp,
};

// One item of the menu bar. Depth 0 is a menu of the bar; an item followed
// by a deeper one is a (sub)menu; a caption "-" is a separator.
struct MenuRow {
    // A menu, a separator or a topic's command.
    constexpr MenuRow(int depth, const char* name, const char* caption, const char* topic = nullptr)
        : depth(depth), name(name), caption(caption), topic(topic)
    {
    }
    // One of the main window's own commands.
    constexpr MenuRow(int depth, const char* name, const char* caption, MenuCommand command,
                      const char* shortcut = nullptr)
        : depth(depth), name(name), caption(caption), command(command), shortcut(shortcut)
    {
    }

    int depth;
    const char* name;
    const char* caption;
    const char* topic = nullptr; // the key in the catalogue of the topic it opens
    MenuCommand command = MenuCommand::None;
    const char* shortcut = nullptr; // portable text ("Ctrl+F"), for the few that have one

    QString objectName() const { return QString::fromUtf8(name); }
    bool isSeparator() const { return caption[0] == '-' && caption[1] == '\0'; }
    bool opensTopic() const { return topic != nullptr; }
};

// The menu bar, row by row in its order.
std::span<const MenuRow> menuTable();
// Whether the row at `index` of the table opens a (sub)menu.
bool opensMenu(std::size_t index);
// The name of the command that opens a topic, given by its key in the
// catalogue; empty for any other key.
QString commandOpeningTopic(const QString& topicKey);

// The one menu of the bar that is never shown there, only as a popup.
inline const QString kPopupMenuName = QStringLiteral("mnuEmergente");
// The workbook of no topic that Indice de Versiones opens.
inline const QString kVersionsWorkbook = QStringLiteral("0000INDI.xls");

} // namespace tarbo
