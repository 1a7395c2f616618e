#pragma once

#include "platform/services.h"
#include "workbooks/menu_bar.h"
#include "platform/spreadsheet_link.h"

#include <QMainWindow>
#include <QPointer>

#include <memory>

class QFrame;
class QLabel;
class QMenu;
class QPushButton;
class QTreeWidgetItem;

namespace tarbo {

class AboutWindow;
class FileListBox;
class FindWindow;
class ImageList;
class TreeView;

// The main window: the handbook's index, the description panel, the list of
// corporate editions and the menu bar, in one of three views (home, index,
// corporate editions). It owns the spreadsheet application object.
class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    // Creation: the corporate-edition probe (with its message when none is
    // installed), Load, and the menu states that the probe decides.
    explicit MainWindow(const Services& services, QWidget* parent = nullptr);
    ~MainWindow() override;

    // The three views the Indice menu switches between.
    enum class View { Home, Index, CorporateEditions };
    View view() const { return view_; }

    const QString& strClave() const { return strClave_; }
    // The list view chosen last, as the flags the handbook's windows keep:
    // basica for the index, corporativa for the corporate editions. Before
    // either was chosen, basica is true and corporativa tells whether an
    // edition was found at start. Cerrar leaves them as they are.
    bool basica() const { return listViewChosen_ != View::CorporateEditions; }
    bool corporativa() const
    {
        return listViewChosen_ == View::Home ? editionFoundAtStart_ : listViewChosen_ == View::CorporateEditions;
    }
    SpreadsheetApplication* excelObj() const { return ExcelObj_.get(); }

    // Indice menu.
    void mnuEdicion_Click();
    void mnuCorporativas_Click();
    void mnuCerrar_Click();
    void mnuBuscar_Click();
    // Goes to a topic in the index view as a click on its node does, then,
    // when asked, opens it as Abrir does.
    void goToTopic(const QString& key, bool openWorkbook);
    // The index and the description panel.
    void TreeView1_NodeClick(QTreeWidgetItem* node);
    void TreeView1_Collapse(QTreeWidgetItem* node);
    void cmdaceptar_Click();
    // Leaving the program: Salir, or any request to close the window.
    void mnuArchivoSalir_Click();
    // Corporate editions, the calculator and the popup menu that offers it.
    void File1_DblClick();
    void Image2_MouseDown(Qt::MouseButton button);
    void imgfondo_MouseDown(Qt::MouseButton button);
    void mnuCalculadora_Click();
    // The about window, shown until Aceptar hides it or its close box unloads it.
    void mnuAyudaAcerca_Click();
    // The handbook's help file.
    void mnuAyudaQueEs_Click();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void buildBackground(QWidget* client);
    void buildHeaderAndFooter(QWidget* client);
    void buildIndexAndPanel(QWidget* client);
    void buildMenus();
    void Form_Load();
    void preStartSpreadsheet();
    void replaceSpreadsheet();
    void applyProbe(bool editionFound);
    void pointFileListAtEditions();
    bool probeEditions() const;
    void showView(View view);
    void menuCommand_Click(const MenuRow& row);
    bool confirmLeaving();
    void showFarewell();
    void closeSpreadsheetAndBeep();
    void showPopupMenu(Qt::MouseButton button);

    const Services& services_;
    std::unique_ptr<SpreadsheetApplication> ExcelObj_;
    QString strClave_;
    View view_ = View::Home;
    View listViewChosen_ = View::Home; // Home: neither list view yet
    bool editionFoundAtStart_ = false;
    // True from the start of Salir until its question is cancelled: the close
    // that Salir itself makes must not ask again.
    bool boton_ = false;

    QLabel* Image2 = nullptr;
    QLabel* lblTarbo = nullptr;
    QLabel* lblr = nullptr;
    QLabel* lbledicion = nullptr;
    QLabel* lblwww = nullptr;
    QLabel* lblpro = nullptr;
    QLabel* imgfondo = nullptr;
    TreeView* TreeView1 = nullptr;
    ImageList* ImageList1 = nullptr;
    FileListBox* File1 = nullptr;
    QFrame* picinfo = nullptr;
    QFrame* frainfo = nullptr;
    QLabel* lblinfo = nullptr;
    QPushButton* cmdaceptar = nullptr;
    QAction* mnuEdicion = nullptr;
    QAction* mnuCorporativas = nullptr;
    QAction* mnuCerrar = nullptr;
    QMenu* mnuEmergente = nullptr;
    QPointer<AboutWindow> frmAcercaDeEsp; // empty until loaded, and again once unloaded
    FindWindow* frmBuscar = nullptr; // made at its first use, then shown again
};

} // namespace tarbo
