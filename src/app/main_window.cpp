#include "app/main_window.h"

#include "app/about_window.h"
#include "app/farewell_window.h"
#include "app/find_window.h"
#include "app/maker.h"
#include "app/texts.h"
#include "workbooks/workbook_texts.h"
#include "app/twips.h"
#include "app/window_parts.h"
#include "index/catalogue.h"
#include "index/descriptions.h"
#include "index/topic_tree.h"
#include "tools/calculator.h"
#include "tools/corporate_editions.h"
#include "workbooks/open_procedure.h"
#include "workbooks/spreadsheet_exit.h"

#include <QCloseEvent>
#include <QCursor>
#include <QDir>
#include <QFrame>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>

namespace tarbo {

namespace {

// The client area below the menu bar, laid out for an 800 x 600 screen.
constexpr QSize kClientSize(px(11820), px(8100));
const QColor kFormGrey(192, 192, 192);
const QColor kPanelLilac(192, 192, 255);

// Every theme and chapter: collapsing any of them blanks the panel.
bool isThemeOrChapter(const QString& key)
{
    const CatalogueEntry* entry = findEntry(key);
    return entry && !entry->isTopic();
}

} // namespace

MainWindow::MainWindow(const Services& services, QWidget* parent)
    : QMainWindow(parent), services_(services)
{
    setObjectName(QStringLiteral("frmInicioEsp"));
    setWindowTitle(texts::kMainWindowTitle);
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);

    auto* client = new QWidget(this);
    client->setObjectName(QStringLiteral("client"));
    client->setFixedSize(kClientSize);
    setBackground(client, kFormGrey);
    client->setFont(arial(8.25));
    setCentralWidget(client);
    buildBackground(client);
    buildHeaderAndFooter(client);
    buildIndexAndPanel(client);
    buildMenus();
    setFixedSize(sizeHint());

    const bool editionFound = probeEditions();
    if (!editionFound) {
        services_.messages.show(nullptr, {texts::kNoCorporateEditionInstalled,
                                          texts::kNoCorporateEditionInstalledTitle,
                                          MessageIcon::Information, MessageButtons::Ok});
    }
    Form_Load();
    applyProbe(editionFound);
}

MainWindow::~MainWindow() = default;

// The pictures lie under the labels, which are drawn over them; the tree,
// the list and the panel cover both.
void MainWindow::buildBackground(QWidget* client)
{
    // Takes the clicks on the bare background.
    Image2 = makeImage(client, QStringLiteral("Image2"), twipsRect(0, 0, 12120, 8415));
    imgfondo = makeImage(client, QStringLiteral("imgfondo"), twipsRect(3840, 1920, 7813, 5895), ImageBorder::FixedSingle);
    onMouseDown(Image2, [this](Qt::MouseButton button) { Image2_MouseDown(button); });
    onMouseDown(imgfondo, [this](Qt::MouseButton button) { imgfondo_MouseDown(button); });
}

void MainWindow::buildHeaderAndFooter(QWidget* client)
{
    const int boldItalic = font::Bold | font::Italic;
    lblTarbo = makeLabel(client, QStringLiteral("lblTarbo"), QStringLiteral("TARBO"), twipsRect(405, 240, 2775, 900),
                         {.font = arial(39.75, boldItalic), .alignment = Qt::AlignHCenter, .sizedToText = true});
    lblr = makeLabel(client, QStringLiteral("lblr"), QStringLiteral("®"), twipsRect(3240, 240, 375, 495),
                     {.font = arial(20.25, boldItalic)});
    lbledicion = makeLabel(client, QStringLiteral("lbledicion"), QStringLiteral(" Edición Básica"),
                           twipsRect(675, 1080, 2190, 345),
                           {.font = arial(14.25, boldItalic), .alignment = Qt::AlignHCenter, .sizedToText = true});
    const LabelLook slogan{.font = arial(12, boldItalic), .alignment = Qt::AlignRight};
    makeLabel(client, QStringLiteral("lbltexto(0)"), QStringLiteral("La herramienta de Diseño para "),
              twipsRect(6960, 480, 4695, 255), slogan);
    makeLabel(client, QStringLiteral("lbltexto(1)"), QStringLiteral("Ingenieros Mecánicos y Estructurales,"),
              twipsRect(6960, 840, 4695, 375), slogan);
    makeLabel(client, QStringLiteral("lbltexto(2)"), QStringLiteral("Arquitectos, Diseñadores Industriales, Estudiantes, ..."),
              twipsRect(4920, 1200, 6735, 255), slogan);
    makeLine(client, QStringLiteral("Line1"), twipsLine(120, 1680, 11640, 1680), 2);

    makeLogo(client, QStringLiteral("Image1"), twipsRect(960, 6240, 720, 720));
    lblpro = makeFirmName(client, {QStringLiteral("lblpro"), QStringLiteral("Label2"), QStringLiteral("Label3")}, 1800, 6240)[0];
    makeLine(client, QStringLiteral("Line3"), twipsLine(480, 7200, 3240, 7200), 2);
    const LabelLook address{.font = arial(9, font::Italic), .alignment = Qt::AlignHCenter};
    lblwww = makeLabel(client, QStringLiteral("lblwww"), maker::kWeb, twipsRect(600, 7320, 2535, 255), address);
    makeLabel(client, QStringLiteral("Label1"), maker::kEmail, twipsRect(600, 7560, 2535, 255), address);
    makeLabel(client, QStringLiteral("lbloptimizado"), QStringLiteral("Optimizado para resolución 800 x 600"),
              twipsRect(7920, 7200, 3495, 240),
              {.font = arial(9.75, boldItalic), .colour = Qt::white, .alignment = Qt::AlignRight, .sizedToText = true});
    makeLabel(client, QStringLiteral("lblcopy"), maker::kCopyright, twipsRect(7290, 7440, 4215, 240),
              {.font = arial(9.75, boldItalic), .colour = palette().color(QPalette::HighlightedText),
               .alignment = Qt::AlignRight, .sizedToText = true});
    makeLine(client, QStringLiteral("Line2"), twipsLine(120, 7920, 11640, 7920), 2);
}

void MainWindow::buildIndexAndPanel(QWidget* client)
{
    ImageList1 = new ImageList(this);
    TreeView1 = new TreeView(client);
    TreeView1->setObjectName(QStringLiteral("TreeView1"));
    TreeView1->setGeometry(twipsRect(120, 1920, 3495, 4095));
    connect(TreeView1, &TreeView::NodeClick, this, &MainWindow::TreeView1_NodeClick);
    connect(TreeView1, &TreeView::Collapse, this, &MainWindow::TreeView1_Collapse);

    File1 = new FileListBox(client);
    File1->setObjectName(QStringLiteral("File1"));
    File1->setGeometry(twipsRect(120, 1920, 3495, 4080));
    File1->setPattern(QStringLiteral("*.exe"));
    File1->setPath(QDir::currentPath());
    File1->setEnabled(false);
    connect(File1, &FileListBox::itemDoubleClicked, this, &MainWindow::File1_DblClick);

    picinfo = new QFrame(client);
    picinfo->setObjectName(QStringLiteral("picinfo"));
    picinfo->setGeometry(twipsRect(3840, 1920, 7815, 5895));
    frainfo = new QFrame(picinfo);
    frainfo->setObjectName(QStringLiteral("frainfo"));
    frainfo->setGeometry(twipsRect(0, 0, 7935, 6015));
    frainfo->setFont(arial(15.75, font::Bold));
    setBackground(frainfo, kPanelLilac);

    lblinfo = makeLabel(frainfo, QStringLiteral("lblinfo"), QString(), twipsRect(240, 360, 7335, 4935),
                        {.font = arial(9.75), .wordWrap = true, .background = kPanelLilac});
    lblinfo->setToolTip(QStringLiteral("Descripción"));

    cmdaceptar = makeButton(frainfo, QStringLiteral("cmdaceptar"), QStringLiteral("Abrir"),
                            twipsRect(6600, 5400, 1095, 375), arial(9.75), QStringLiteral("Entrar"));
    setBackground(cmdaceptar, QColor(128, 128, 128));
    cmdaceptar->setEnabled(false); // until a topic is chosen
    connect(cmdaceptar, &QPushButton::clicked, this, &MainWindow::cmdaceptar_Click);
}

void MainWindow::buildMenus()
{
    buildMenuBar(*menuBar(), [this](const MenuRow& row) { menuCommand_Click(row); });
    mnuEdicion = menuBar()->findChild<QAction*>(QStringLiteral("mnuEdicion"));
    mnuCorporativas = menuBar()->findChild<QAction*>(QStringLiteral("mnuCorporativas"));
    mnuCerrar = menuBar()->findChild<QAction*>(QStringLiteral("mnuCerrar"));
    mnuEmergente = menuBar()->findChild<QMenu*>(kPopupMenuName);
}

void MainWindow::menuCommand_Click(const MenuRow& row)
{
    // The window's own commands; every other command opens a workbook.
    using Handler = void (MainWindow::*)();
    static const QHash<QString, Handler> handlers{
        {QStringLiteral("mnuArchivoSalir"), &MainWindow::mnuArchivoSalir_Click},
        {QStringLiteral("mnuEdicion"), &MainWindow::mnuEdicion_Click},
        {QStringLiteral("mnuCorporativas"), &MainWindow::mnuCorporativas_Click},
        {QStringLiteral("mnuCerrar"), &MainWindow::mnuCerrar_Click},
        {QStringLiteral("mnuCalculadora"), &MainWindow::mnuCalculadora_Click},
        {QStringLiteral("mnuAyudaAcerca"), &MainWindow::mnuAyudaAcerca_Click},
        {QStringLiteral("mnuAyudaQueEs"), &MainWindow::mnuAyudaQueEs_Click},
        {QStringLiteral("mnuBuscar"), &MainWindow::mnuBuscar_Click},
    };
    if (const Handler handler = handlers.value(row.objectName())) {
        (this->*handler)();
    } else if (const std::optional<QString> workbook = workbookOfMenuCommand(row.objectName())) {
        OpenProcedure(services_, ExcelObj_).openTolerating(*workbook);
    } else if (row.objectName() == kVersionsCommandName) {
        OpenProcedure(services_, ExcelObj_).openTolerating(workbookPath(kVersionsWorkbook));
    }
}

bool MainWindow::probeEditions() const
{
    return ExisteArchivo(services_.dataPath(kCorporateFolder + QLatin1Char('/') + kCorporatePattern));
}

void MainWindow::Form_Load()
{
    showView(View::Home);
    loadWindowIcon(this, services_);
    loadStructurePicture(imgfondo, services_);
    loadPointingCursor(cmdaceptar, services_);
    move(0, 0);

    preStartSpreadsheet();
    buildTopicTree(*TreeView1, *ImageList1);
    services_.pointer.setHourglass();
    replaceSpreadsheet();
    services_.pointer.setDefault();
}

// Starting the spreadsheet application early makes the first opening quick.
// Without one the program goes on: the open procedure makes its own.
void MainWindow::preStartSpreadsheet()
{
    try {
        ExcelObj_ = services_.spreadsheets.create();
        ExcelObj_->setVisible(false);
        ExcelObj_->setCaption(texts::kSpreadsheetCaption);
    } catch (const SpreadsheetError&) {
    }
}

// A second application object takes the pre-started one's place; if it
// cannot be made, the pre-started one stays.
void MainWindow::replaceSpreadsheet()
{
    try {
        ExcelObj_ = services_.spreadsheets.create();
    } catch (const SpreadsheetError&) {
    }
}

void MainWindow::applyProbe(bool editionFound)
{
    mnuCorporativas->setEnabled(editionFound);
    editionFoundAtStart_ = editionFound;
    if (editionFound)
        pointFileListAtEditions();
}

void MainWindow::pointFileListAtEditions()
{
    File1->setPattern(kCorporatePattern);
    File1->setPath(services_.dataPath(kCorporateFolder));
}

// What each view shows and which Indice commands it leaves to the user. The
// header and footer always show. Back home, File1 and Abrir keep whether they
// were enabled, and Ediciones Corporativas is decided by whoever goes home.
void MainWindow::showView(View view)
{
    const bool index = view == View::Index;
    const bool editions = view == View::CorporateEditions;
    for (QWidget* always : {lblTarbo, lblr, lbledicion, lblwww, lblpro, Image2})
        always->show();
    imgfondo->setVisible(!index);
    TreeView1->setVisible(index);
    TreeView1->setEnabled(index);
    for (QWidget* panel : std::initializer_list<QWidget*>{picinfo, lblinfo, cmdaceptar, frainfo})
        panel->setVisible(index);
    File1->setVisible(editions);
    if (view != View::Home)
        File1->setEnabled(editions);
    mnuEdicion->setEnabled(!editions);
    if (index)
        mnuCorporativas->setEnabled(false);
    mnuCerrar->setEnabled(view != View::Home);
    view_ = view;
    if (view != View::Home)
        listViewChosen_ = view;
}

void MainWindow::mnuEdicion_Click()
{
    showView(View::Index);
}

void MainWindow::mnuCorporativas_Click()
{
    if (File1->listCount() == 0) {
        services_.messages.show(this, {texts::kCorporateListEmpty, texts::kCorporateListEmptyTitle,
                                       MessageIcon::Information, MessageButtons::Ok});
        return;
    }
    showView(View::CorporateEditions);
}

void MainWindow::mnuCerrar_Click()
{
    const View from = view_;
    if (from == View::Home)
        return;
    showView(View::Home);
    if (from == View::Index && probeEditions()) {
        // An edition installed since start: list what is there now.
        pointFileListAtEditions();
        mnuCorporativas->setEnabled(true);
    }
    if (from == View::CorporateEditions && File1->listCount() > 0)
        mnuCorporativas->setEnabled(true);
}

void MainWindow::mnuBuscar_Click()
{
    if (!frmBuscar) {
        frmBuscar = new FindWindow(services_, this);
        connect(frmBuscar, &FindWindow::topicChosen, this, &MainWindow::goToTopic);
    }
    frmBuscar->bringForward();
}

void MainWindow::goToTopic(const QString& key, bool openWorkbook)
{
    QTreeWidgetItem* node = TreeView1->node(key);
    if (!node)
        return;
    mnuEdicion_Click();
    for (QTreeWidgetItem* parent = node->parent(); parent; parent = parent->parent())
        parent->setExpanded(true);
    TreeView1->setCurrentItem(node);
    TreeView1->scrollToItem(node);
    TreeView1_NodeClick(node);
    if (openWorkbook)
        cmdaceptar_Click();
}

void MainWindow::TreeView1_NodeClick(QTreeWidgetItem* node)
{
    TreeView1->setExpandedImage(node, OpenFolderImage);
    if (TreeView::image(node) != WorkbookImage)
        return;
    strClave_ = TreeView::key(node);
    if (const std::optional<QString> description = topicDescription(strClave_)) {
        lblinfo->setText(descriptionForDisplay(*description));
        cmdaceptar->setEnabled(true);
    }
}

void MainWindow::TreeView1_Collapse(QTreeWidgetItem* node)
{
    if (!isThemeOrChapter(TreeView::key(node)))
        return;
    cmdaceptar->setEnabled(false);
    lblinfo->setText(QString());
}

void MainWindow::cmdaceptar_Click()
{
    const std::optional<QString> workbook = workbookOfKey(strClave_);
    if (!workbook)
        return;
    try {
        OpenProcedure(services_, ExcelObj_).open(*workbook);
    } catch (const SpreadsheetError& error) {
        services_.messages.show(this, {error.message(), texts::kOpenFailedTitle, MessageIcon::Information, MessageButtons::Ok});
    }
}

bool MainWindow::confirmLeaving()
{
    return services_.messages.show(this, {texts::kConfirmExit, texts::kConfirmExitTitle, MessageIcon::None,
                                          MessageButtons::OkCancel})
        == MessageAnswer::Ok;
}

// The farewell window ends the program a moment later, or when it is closed.
void MainWindow::showFarewell()
{
    auto* farewell = new FarewellWindow(services_);
    farewell->setAttribute(Qt::WA_DeleteOnClose);
    farewell->show();
}

void MainWindow::closeSpreadsheetAndBeep()
{
    services_.pointer.setHourglass();
    quitSpreadsheet(ExcelObj_);
    services_.desktop.beep();
}

void MainWindow::mnuArchivoSalir_Click()
{
    boton_ = true;
    if (!confirmLeaving()) {
        boton_ = false;
        return;
    }
    closeSpreadsheetAndBeep();
    showFarewell();
    close();
    services_.pointer.setDefault();
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    if (boton_) {
        event->accept();
        return;
    }
    if (!confirmLeaving()) {
        event->ignore();
        return;
    }
    showFarewell();
    closeSpreadsheetAndBeep();
    services_.pointer.setDefault();
    event->accept();
}

// The shell's answer is not read: an edition that cannot be started leaves
// everything as it was.
void MainWindow::File1_DblClick()
{
    if (const std::optional<QString> entry = File1->selectedEntry())
        startCorporateEdition(services_, *entry);
}

void MainWindow::Image2_MouseDown(Qt::MouseButton button)
{
    showPopupMenu(button);
}

void MainWindow::imgfondo_MouseDown(Qt::MouseButton button)
{
    showPopupMenu(button);
}

void MainWindow::showPopupMenu(Qt::MouseButton button)
{
    if (button == Qt::RightButton)
        mnuEmergente->popup(QCursor::pos());
}

void MainWindow::mnuCalculadora_Click()
{
    if (!startCalculator(services_))
        services_.messages.show(this, {texts::kNoCalculator, texts::kNoCalculatorTitle, MessageIcon::Information,
                                       MessageButtons::Ok});
}

// The help file is named without a folder: the help viewer looks for it
// beside the program.
void MainWindow::mnuAyudaQueEs_Click()
{
    services_.help.showHelp(this, QStringLiteral("TARBO.chm"));
}

void MainWindow::mnuAyudaAcerca_Click()
{
    if (!frmAcercaDeEsp)
        frmAcercaDeEsp = new AboutWindow(services_, this);
    frmAcercaDeEsp->show();
    frmAcercaDeEsp->raise();
    frmAcercaDeEsp->activateWindow();
}

} // namespace tarbo
