#pragma once

#include "widgets/topic_tree.h"

#include "support/main_window_fixture.h"

#include <QPushButton>
#include <QStringList>
#include <QTest>
#include <QTextEdit>

namespace tarbo::test {

// Clicks a node of the index as the user does, opening the branches above
// it first. A click needs the window on screen and the index view.
inline void clickNode(const MainWindowFixture& f, const QString& key)
{
    auto* tree = f.widget<KeyedTree>("TreeView1");
    QTreeWidgetItem* node = tree->node(key);
    if (!node || tree->isHidden()) {
        failCase(QStringLiteral("node %1 cannot be clicked").arg(key));
        return;
    }
    if (!f.window->isVisible()) {
        f.window->show();
        if (!QTest::qWaitForWindowExposed(f.window.get()))
            failCase(QStringLiteral("the main window does not show"));
    }
    for (QTreeWidgetItem* parent = node->parent(); parent; parent = parent->parent())
        parent->setExpanded(true);
    tree->scrollToItem(node);
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(node).center());
}

inline void pressAbrir(const MainWindowFixture& f)
{
    f.widget<QPushButton>("cmdaceptar")->click();
}

// What opening a workbook must leave as it was in the main window: the
// selected topic, the panel, Abrir and the view.
struct WindowState {
    QString strClave;
    QString panelText;
    bool abrirEnabled;
    bool treeShown;
    bool editionsShown;
    bool pictureShown;
    bool operator==(const WindowState&) const = default;
};

inline WindowState stateOf(const MainWindowFixture& f)
{
    const auto shown = [&](const char* name) { return !f.widget(name)->isHidden(); };
    return {f.window->selectedTopicKey(),
            f.widget<QTextEdit>("lblinfo")->toPlainText(),
            f.widget("cmdaceptar")->isEnabled(),
            shown("TreeView1"),
            shown("File1"),
            shown("imgfondo")};
}

// The workbook paths in a spreadsheet log, in the order they were opened.
inline QStringList openedPaths(const QStringList& log)
{
    const QString open = QStringLiteral("open=");
    QStringList paths;
    for (const QString& entry : log) {
        if (entry.startsWith(open))
            paths.append(entry.mid(open.size()).section(QLatin1Char('#'), 0, -2));
    }
    return paths;
}

// Expected log entries are written with "<folder>" for the application folder.
inline QStringList inFolder(QStringList entries, const QString& folder)
{
    entries.replaceInStrings(QStringLiteral("<folder>"), folder);
    return entries;
}

} // namespace tarbo::test
