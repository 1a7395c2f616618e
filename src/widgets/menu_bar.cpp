/*
 * Turns the flat menu table into nested menus in one pass, using each row's depth to find its
 * parent. Along the way it files the actions by command or by topic, for the caller to connect.
 */
#include "widgets/menu_bar.h"

#include <QMenu>
#include <QMenuBar>

#include <array>

namespace tarbo {

MenuBarActions buildMenuBar(QMenuBar& bar)
{
    MenuBarActions built;
    const std::span<const MenuRow> table = menuTable();
    // The menus open at each depth so far: the bar's menus at depth 0.
    std::array<QMenu*, 3> open{};
    for (std::size_t i = 0; i < table.size(); ++i) {
        const MenuRow& row = table[i];
        const QString caption = QString::fromUtf8(row.caption);
        if (opensMenu(i)) {
            // A row at depth 2 goes into open[1], the latest menu opened at depth 1, so a menu's
            // row must come before its contents, and a row at depth 0 must open a menu.
            QMenu* menu = row.depth == 0 ? bar.addMenu(caption) : open[row.depth - 1]->addMenu(caption);
            menu->setObjectName(row.objectName());
            menu->menuAction()->setObjectName(row.objectName());
            open[row.depth] = menu;
            continue;
        }
        QAction* action =
            row.isSeparator() ? open[row.depth - 1]->addSeparator() : open[row.depth - 1]->addAction(caption);
        action->setObjectName(row.objectName());
        if (row.shortcut)
            action->setShortcut(QKeySequence(QString::fromUtf8(row.shortcut), QKeySequence::PortableText));
        if (row.command != MenuCommand::None)
            built.commands.emplace(row.command, action);
        else if (row.opensTopic())
            built.topicCommands.append({action, QString::fromUtf8(row.topic)});
    }
    built.popup = bar.findChild<QMenu*>(kPopupMenuName);
    // Hiding its action takes the menu off the bar, yet it can still be popped up by itself.
    built.popup->menuAction()->setVisible(false);
    return built;
}

} // namespace tarbo
