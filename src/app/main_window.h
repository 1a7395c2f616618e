#pragma once

#include "app/services.h"
#include "requests/request.h"
#include "spreadsheet/spreadsheet_link.h"
#include "workbooks/open_procedure.h"

#include <QMainWindow>
#include <QPointer>

#include <memory>

class QLabel;
class QMenu;
class QPushButton;
class QTextEdit;
class QTreeWidgetItem;

namespace tarbo {

class AboutWindow;
class FileList;
class FindWindow;
class KeyedTree;
class NodeImages;

// The main window: the handbook's index, the description panel, the list of
// corporate editions and the menu bar, in one of three views (home, index,
// corporate editions). It owns the spreadsheet application object.
class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    // How the program started: plainly, or for a request of its command line
    // or the desktop, which goes straight to what was asked.
    enum class Start { Plain, ForRequest };
    // Creation: the corporate-edition probe (with its message when none is
    // installed, at a plain start), the window's preparation, and the menu
    // states that the probe decides.
    explicit MainWindow(const Services& services, Start start = Start::Plain, QWidget* parent = nullptr);
    ~MainWindow() override;

    // The three views the Indice menu switches between.
    enum class View { Home, Index, CorporateEditions };
    View view() const { return view_; }
    // The list view chosen last (Home until either was chosen); going home
    // leaves it as it was.
    View lastListView() const { return lastListView_; }
    bool editionFoundAtStart() const { return editionFoundAtStart_; }

    // The key of the last topic chosen in the tree, empty until then.
    const QString& selectedTopicKey() const { return selectedTopicKey_; }
    SpreadsheetApplication* spreadsheet() const { return spreadsheet_.get(); }

    // Goes to a topic in the index view as a click on its node does, then,
    // when asked, opens it as Abrir does.
    void goToTopic(const QString& key, bool openWorkbook);

    // Comes forward and does what a request asks: a workbook opens as its
    // topic's menu command opens it, Buscar tema shows the words asked for.
    void carryOut(const Request& request);

signals:
    // The user has confirmed leaving the program.
    void leaving();

protected:
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    // The layout (main_window_layout.cpp).
    void buildClientArea();
    void buildBackground(QWidget* client);
    void buildHeaderAndFooter(QWidget* client);
    void buildIndexAndPanel(QWidget* client);
    void buildMenus();

    void prepare();
    void applyProbe(bool editionFound);
    void pointEditionListAtEditions();
    bool probeEditions() const;
    void showView(View view);

    // The Indice menu.
    void showIndex();
    void showCorporateEditions();
    void showHome();
    void showFindWindow();
    void showFindWindowWith(const QString& words);
    // The index and the description panel.
    void chooseNode(QTreeWidgetItem* node);
    void blankPanelOnCollapse(QTreeWidgetItem* node);
    void showDescription(const QString& text);
    void openSelectedTopic();
    void prepareSelectedTopic();
    // The topics' commands and Indice de Versiones.
    void openFromMenu(const QString& relativePath);
    OpenProcedure openProcedure();
    void showOpenFailure(const SpreadsheetError& error);
    // Corporate editions, the calculator and the popup menu that offers it.
    void startSelectedEdition();
    void showPopupOnRightButton(Qt::MouseButton button);
    void showPopupFromKeyboard();
    void startCalculator();
    // The about window, shown until Aceptar hides it or its close box closes it.
    void showAbout();
    void showHelp();

    // Leaving the program (main_window_leaving.cpp): Salir, or any request
    // to close the window.
    void leave();
    bool confirmLeaving();
    void showFarewell();
    void quitSpreadsheetAndBeep();

    const Services& services_;
    std::unique_ptr<SpreadsheetApplication> spreadsheet_;
    QString selectedTopicKey_;
    View view_ = View::Home;
    View lastListView_ = View::Home;
    bool editionFoundAtStart_ = false;
    // True from the start of Salir until its question is cancelled: the close
    // that Salir itself makes must not ask again.
    bool leavingThroughSalir_ = false;

    QLabel* background_ = nullptr;
    QLabel* productName_ = nullptr;
    QLabel* registeredMark_ = nullptr;
    QLabel* editionName_ = nullptr;
    QLabel* webAddress_ = nullptr;
    QLabel* firmName_ = nullptr;
    QLabel* picture_ = nullptr;
    KeyedTree* topicTree_ = nullptr;
    NodeImages* nodeImages_ = nullptr;
    FileList* editionList_ = nullptr;
    QWidget* panelBox_ = nullptr;
    QWidget* panel_ = nullptr;
    QTextEdit* description_ = nullptr;
    QPushButton* openButton_ = nullptr;
    QAction* showIndexAction_ = nullptr;
    QAction* showEditionsAction_ = nullptr;
    QAction* showHomeAction_ = nullptr;
    QMenu* popupMenu_ = nullptr;
    QPointer<AboutWindow> aboutWindow_; // empty until shown, and again once closed
    FindWindow* findWindow_ = nullptr; // made at its first use, then shown again
};

} // namespace tarbo
