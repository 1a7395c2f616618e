#pragma once

#include "help_file/help_file.h"
#include "help_file/help_settings.h"

#include <QKeySequence>
#include <QWidget>

#include <memory>

class QAction;
class QPushButton;
class QSplitter;
class QTabWidget;

namespace tarbo {

class ContentsTree;
class FindBar;
class HelpBrowser;
class HelpDesktop;
class HelpSearchPane;
class KeywordPane;

// The help window `frmAyuda`: a help file's contents, keyword index and search beside the page shown, with
// finding in the page, zoom and printing. It remembers where it was, its zoom and the last page of each
// file, and always fits within the screen.
class HelpWindow : public QWidget {
    Q_OBJECT
public:
    explicit HelpWindow(HelpDesktop& desktop, QWidget* parent = nullptr);
    ~HelpWindow() override;

    // Shows a help file: opened anew, on the page last shown of it (or its default topic); already open,
    // on its default topic. A file that cannot be shown leaves a message naming it in place of the page.
    void showFile(const QString& path);

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void buildNavigation();
    QWidget* buildPageArea();
    void addCommands(QWidget* pageArea);
    // An action reached by its keys wherever the focus is within the area.
    QAction* addCommand(QWidget* area, const QList<QKeySequence>& keys, void (HelpWindow::*run)());
    void open(const QString& path);
    void showProblem(const QString& text);
    void showNavigation(bool open);
    void placeOnScreen();
    void keepWithinScreen();
    void rememberPlace();

    void goBack();
    void goForward();
    void goHome();
    void showTab(int tab);
    void zoomIn();
    void zoomOut();
    void zoomToNormal();
    void printPage();
    void findInPage();
    void findNextInPage();
    void findPreviousInPage();
    void closeFindBar();
    void followShownPage(const QUrl& url);
    void updateHistoryButtons();

    HelpDesktop& desktop_;
    HelpSettings settings_;
    QString path_;
    std::unique_ptr<HelpFile> file_;
    bool placed_ = false;

    QPushButton* backButton_ = nullptr;
    QPushButton* forwardButton_ = nullptr;
    QPushButton* homeButton_ = nullptr;
    QTabWidget* navigationTabs_ = nullptr;
    ContentsTree* contentsTree_ = nullptr;
    KeywordPane* keywordPane_ = nullptr;
    HelpSearchPane* searchPane_ = nullptr;
    QSplitter* splitter_ = nullptr;
    HelpBrowser* pageView_ = nullptr;
    FindBar* findBar_ = nullptr;
};

} // namespace tarbo
