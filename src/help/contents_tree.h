#pragma once

#include "help_file/sitemap.h"

#include <QHash>
#include <QIcon>
#include <QTreeWidget>

namespace tarbo {

// The contents of a help file `treContenido`: its books and pages, nested as the file nests them. Its
// current entry follows the page shown, whichever way the page was reached.
class ContentsTree : public QTreeWidget {
    Q_OBJECT
public:
    explicit ContentsTree(QWidget* parent = nullptr);

    void setEntries(const std::vector<SitemapEntry>& entries);
    // Selects the entry of the page at an address of the page view, its books opened; none for a page
    // that the contents do not name.
    void followPage(const QUrl& shown);

signals:
    // The user chose an entry that leads to a page.
    void pageChosen(const QString& page);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    QList<QTreeWidgetItem*> makeItems(const std::vector<SitemapEntry>& entries);
    // An entry's page of the file is shown as the entry becomes current; an address that leaves the file
    // (for the desktop's browser) only when the entry is chosen outright, by Enter or a click, never as the
    // arrow keys pass over it.
    void showEntry(QTreeWidgetItem* item, bool leavingTheFile);

    // The entry of each page (keys: lower-case path, with and without the anchor).
    QHash<QString, QTreeWidgetItem*> entryOfPage_;
    QIcon bookIcon_;
    QIcon pageIcon_;
};

} // namespace tarbo
