#pragma once

#include "handbook/menu_table.h"

#include <QList>
#include <QString>

#include <map>

class QAction;
class QMenu;
class QMenuBar;

namespace tarbo {

// A topic's command and the topic it opens, by its key in the catalogue.
struct TopicCommand {
    QAction* action;
    QString topic;
};

// The menu bar built from the menu table. Every menu and action carries its
// row's name as objectName.
struct MenuBarActions {
    // The action of one of the main window's own commands.
    QAction* command(MenuCommand command) const { return commands.at(command); }

    std::map<MenuCommand, QAction*> commands;
    // The commands that open topics, as the menu table pairs them.
    QList<TopicCommand> topicCommands;
    QMenu* popup = nullptr;
};

MenuBarActions buildMenuBar(QMenuBar& bar);

} // namespace tarbo
