#pragma once

#include "handbook/menu_table.h"

#include <QList>

#include <map>

class QAction;
class QMenu;
class QMenuBar;

namespace tarbo {

// The menu bar built from the menu table. Every menu and action carries its
// row's name as objectName.
struct MenuBarActions {
    // The action of one of the main window's own commands.
    QAction* command(MenuCommand command) const { return commands.at(command); }

    std::map<MenuCommand, QAction*> commands;
    // The commands with none of the window's own: the topics' (the catalogue
    // says which topic each opens).
    QList<QAction*> topicCommands;
    QMenu* popup = nullptr;
};

MenuBarActions buildMenuBar(QMenuBar& bar);

} // namespace tarbo
