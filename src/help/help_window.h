#pragma once

#include "help/help_file.h"

#include <QHash>
#include <QIcon>
#include <QKeySequence>
#include <QWidget>

#include <memory>

class QAction;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class QTabWidget;
class QTreeWidget;
class QTreeWidgetItem;

namespace tarbo {

class FindBar;
class HelpBrowser;
class HelpDesktop;
class HelpSearchPane;

// The help window `frmAyuda`: a help file's contents tree and keyword index beside the topic shown.
class HelpWindow : public QWidget {
    Q_OBJECT
public:
    explicit HelpWindow(HelpDesktop& desktop, QWidget* parent = nullptr);
    ~HelpWindow() override;

    // Shows the file's default topic, opening the file first unless it is the one already open. A file that
    // cannot be shown leaves a message naming it in place of the topic.
    void showFile(const QString& path);

private:
    void build();
    void open(const QString& path);
    void showProblem(const QString& text);
    QList<QTreeWidgetItem*> makeEntries(const std::vector<SitemapEntry>& entries);
    void fillIndex(const std::vector<SitemapEntry>& entries, int depth);

    void goBack();
    void goForward();
    void goHome();
    void showContentsEntry(QTreeWidgetItem* item);
    void selectTypedKeyword(const QString& text);
    void showSelectedKeyword();
    void showTab(int tab);
    void zoomIn();
    void zoomOut();
    void zoomToNormal();
    void printPage();
    void findInPage();
    void findNextInPage();
    void findPreviousInPage();
    void closeFindBar();
    // An action reached by its keys wherever the focus is within the area.
    QAction* addCommand(QWidget* area, const QList<QKeySequence>& keys, void (HelpWindow::*run)());
    void followShownPage(const QUrl& url);
    void updateHistoryButtons();

    HelpDesktop& desktop_;
    QString path_;
    std::unique_ptr<HelpFile> file_;
    // The contents entry of each page, to follow the page shown (keys: lower-case path, with and without
    // the anchor).
    QHash<QString, QTreeWidgetItem*> entryOfPage_;
    QIcon bookIcon_;
    QIcon pageIcon_;

    QPushButton* backButton_ = nullptr;
    QPushButton* forwardButton_ = nullptr;
    QPushButton* homeButton_ = nullptr;
    QTabWidget* navigationTabs_ = nullptr;
    QTreeWidget* contentsTree_ = nullptr;
    QWidget* keywordPane_ = nullptr;
    QLineEdit* keywordField_ = nullptr;
    QListWidget* keywordList_ = nullptr;
    QPushButton* showKeywordButton_ = nullptr;
    HelpSearchPane* searchPane_ = nullptr;
    HelpBrowser* pageView_ = nullptr;
    FindBar* findBar_ = nullptr;
};

} // namespace tarbo
