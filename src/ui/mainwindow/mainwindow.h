// The main window `Form6`: the editor of the open installation.
//
// Frame: a menu bar, a vertical tool bar on the right, a status bar of eight panels and the page
// control `PageControl` with 19 tab sheets. Every widget and action carries its component name as
// objectName, so handlers and tests find them with findChild:
//
//   page  tab sheet     caption                  nested page control (its sub-pages)
//   0     TabSheet4     "USUARIOS"
//   1     TabSheet1     "ZONAS"                  PageControl_Ingressi (TabSheet48,
//   TabSheet_Ingressi_Messaggi,
//                                                  TabSheet_Ingressi_Funzione, TabSheet_Ingressi_Telefoni)
//   2     TabSheet2     "SALIDAS"                PageControl_Uscite (TabSheet_Uscite_Messaggi,
//                                                  TabSheet_Uscite_Funzione, TabSheet_Uscite_Telefoni,
//                                                  TabSheet_Uscite_Associazione)
//   3     TabSheet5     "PERIFERICOS"            PageControl_Periferiche (TabSheet23, TabSheet26)
//   4     TabSheet3     "TELEFONOS"              PageControl_telefoni (TabSheet29, TabSheet30)
//   5     TabSheet6     "OTROS PARAMETROS"       PageControl_parametri_vari (TabSheet_ParVari_Tamper,
//                                                  _Sirena, _EN50131, _Dialer, _Radio, _DataOra)
//   6     TabSheet7     "PARTICIONES"
//   7     TabSheet9     "GRUPOS"
//   8     TabSheet10    "INALAMBRICO"            PageControl2 (TabSheet46, TabSheet47, TabSheet18)
//   9     TabSheet11    "EVENTOS DEL SISTEMA"
//   10    TabSheet12    "CONTACT ID"             PageControl_FPT (TabSheet33, TabSheet_FPT_Eventi,
//                                                  TabSheet_FPT_4piu2, TabSheet_FPT_Rete,
//                                                  TabSheet_FPT_Sistema)
//   11    TabSheet13    "TEMPORIZADORES"
//   12    TabSheet14    "BLOQUEO DEL ARMADO"
//   13    TabSheet8     "TEST"                   (the live-status frame `Pannello1141`, pages/livestatus)
//   14    TabSheet22    "PSTN"                   (tab hidden until an installation is opened)
//   15    TabSheet31    "EVENTOS"
//   16    TabSheet27    "CONFIGURACION DE RED"   holds GroupBox110 "CLOUD MANAGEMENT" (Edit2 host, Edit3
//   port) 17    TabSheet28    "EDICION DE TEXTO" 18    TabSheet43    "VECTORES DE PRIORIDAD"
//
// Every tab sheet (and sub-page) has a QVBoxLayout to which page code adds its content. The sub-page
// TabSheet_ParVari_DataOra holds the clock choice: CheckBox1 "Hora actual", the date picker `Data`,
// the time picker `ora` and the clock label `Label2`.
//
// Actions: Action1 (catalogue), Action20 ("Guardar"), Action18/Action8 (read/write the page),
// Action5/Action6 (read/write everything), Action4 (live status, checkable), Action7 (exit), Action13
// (event log), Action24_temp_recv/Action24_temp_send (hidden tests), Action24, Action17, Action2/3,
// Action9..16, Action19, Action22. Menu entries: Anagrafica1, Exit1, GetAll, SendAll, GetTabs, SendTabs
// (entries that mirror their action's enabled state), SetUpCOM1, Style1..Style9, Debug1.
//
// The tab sheets' contents are the pages of the list of pages (ui/pages/page.h): the window places
// their sub-sheets, builds them with a narrow host and calls the page of the current tab sheet.
//
// mainwindow.cpp builds the frame (pages, actions, menus, tool bar, status bar) and exits;
// mainwindowcommands.cpp switches pages and runs the commands; mainwindowview.cpp holds the view
// operations the runner drives; mainwindowpages.cpp hosts the pages.
//
// The window talks to the link through MainWindowLink (commands by code) and to the catalogue through
// the functions of Env; the link's runner drives it back through the view operations below.
#pragma once

#include "link/linkview.h"
#include "store/catalogue.h"
#include "ui/pages/page.h"
#include "ui/widgets/tabhighlight.h"

#include <QDateTime>
#include <QMainWindow>
#include <QPointer>

#include <functional>
#include <memory>
#include <vector>

class ComboChangeDispatch;
class MainWindowLink;
class QAction;
class QCheckBox;
class QDateEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QTabWidget;
class QTimeEdit;
class QTimer;
class QToolBar;
class TDM;
class TImageList;
class TransferProgress;

class TForm6 : public QMainWindow, public lnk::LinkView
{
    Q_OBJECT
  public:
    struct Env
    {
        TDM *dm = nullptr;                              // the data module (may be null in shell-only tests)
        QString directory;                              // the program directory (settings file)
        MainWindowLink *link = nullptr;                 // not owned
        std::function<QString()> dbPath;                // the open catalogue file (DBPath)
        std::function<CatalogueResult()> saveCatalogue; // "Guardar": post, then write DBPath
        // Exit: "Guardar" runs first (when it fails the installer is told and may stay, with everything
        // still in place); then the data module is released (it saves once more) and the process ends.
        std::function<CatalogueResult()> closeDataModule;
        std::function<void(int)> endProcess; // exit: end the process with this code (default: at once)
        // The list of pages (default: MainWindowPages()); tests put their own in place.
        const std::vector<PageEntry> *pages = nullptr;
    };

    static constexpr int kPageCount = 19;
    static constexpr int kTestPage = 13;
    static constexpr int kPstnPage = 14;
    static constexpr int kEventsPage = 15;
    static constexpr int kNetworkPage = 16;

    explicit TForm6(Env env, QWidget *parent = nullptr);
    ~TForm6() override;

    // ---- Components
    QTabWidget *PageControl() const { return m_pageControl; }
    QWidget *TabSheet(int pageIndex) const;
    QTabWidget *NestedPageControl(const QString &name) const;
    QAction *Action(const QString &name) const;
    TImageList *ImageList2() const { return m_imageList2; }
    TImageList *ImageList4() const { return m_imageList4; }
    QLabel *Image1() const { return m_image1; }
    QLabel *Image2() const { return m_image2; }
    QWidget *CatalogueWindow() const { return m_catalogueWindow; }
    void SetCatalogueWindow(QWidget *window) { m_catalogueWindow = window; }
    const Env &env() const { return m_env; }
    // The shared change handlers of the pages' combo boxes (grids found below this window).
    ComboChangeDispatch &Dispatch() const { return *m_dispatch; }

    // ---- Pages (one entry each in the list of pages, ui/pages/pagelist.cpp)
    // The page that answers for a page index; null when none is built for it.
    MainWindowPage *PageAt(int pageIndex) const;
    // The built page of a type; null when there is none.
    template <class P> P *Page() const
    {
        for (const PageSlot &slot : m_pages)
            if (auto *page = dynamic_cast<P *>(slot.page)) return page;
        return nullptr;
    }
    // What the pages may use of this window.
    PageHost &Host() const { return *m_host; }
    // An installation was opened from the catalogue window: every page adapts itself to it.
    void InstallationOpened();
    // What the window does when the catalogue window opens an installation: the pages adapt, the
    // first page and the first Contact ID sub-page become current and highlighted, and the status bar
    // shows picture 16.
    void OpenInstallation();

    // ---- Handlers
    void PageControlChange();
    void TabSheet8Show();
    void Action1Execute();
    void Action20Execute();
    void Action18Execute();
    void Action8Execute();
    void Action5Execute();
    void Action6Execute();
    void Action2Execute();
    void Action3Execute();
    void Action4Execute();
    void Action7Execute();
    void Action13Execute();
    void Action24_temp_recvExecute();
    void Action24_temp_sendExecute();
    void Action24Execute();
    // The hidden keys: Ctrl+Shift+F8, F9, F10; true when the key was one of them.
    bool FormShortCut(const QKeySequence &key);
    void Debug1Click();
    void OnclickItemRc(QAction *entry);
    void SetUpCOM1Click();
    void Timer2Timer();

    // ---- Operations
    // Exit: settings (catalogue path, placement, time-out); false when the settings could not be written.
    // Keeps the catalogue path, the window's place and TIME OUT in the settings file; false (the file
    // as it was, ExitError() saying why) when it could not be written.
    bool ExitProgramma();
    const QString &ExitError() const { return m_exitError; }
    // " *" behind a page caption, by page code (0..12 pages 0..12, 13 page 14, 14 page 16, 15 page 17,
    // 16 page 18); TabCancelUpdate restores one (17: all).
    void TabUpDateRequest(int code);
    void TabCancelUpdate(int code);
    void TabCancelAllUpdate();
    // The plain caption of a page.
    static QString PageCaption(int pageIndex);

    // ---- View operations for the link's runner and the catalogue window
    void SetStatusText(int panel, const QString &text);
    QString StatusText(int panel) const;
    QLabel *StatusPanel(int panel) const;
    void ShowAnimationFrame(int frame); // a picture of ImageList4 into Image1
    int AnimationFrameCount() const;
    void ShowPanelImage(int index); // a picture of ImageList2 into Image2
    int PanelImageIndex() const { return m_panelImage; }
    int AnimationFrame() const { return m_animationFrame; }
    // The live-status command's image (7 while a transfer runs, 8 at rest).
    void SetLiveCommandImage(int imageIndex);
    int LiveCommandImage() const { return m_liveImage; }
    // The panel clock for a write of the miscellaneous parameters: now when "Hora actual" is
    // checked, otherwise the date and time pickers.
    QDateTime PanelClock() const;
    // Window placement as stored in the settings (left, top, width, height).
    QRect Placement() const;
    // Where the runner's progress goes (the progress dialog; null: nowhere).
    void SetTransferProgress(TransferProgress *progress) { m_progress = progress; }
    QAction *CommandAction(lnk::LinkCommand command) const;

    // ---- lnk::LinkView: what the link's runner and codec drive
    void SetCommandEnabled(lnk::LinkCommand command, bool enabled) override;
    bool LiveStatusChecked() const override;
    void SetLiveStatusChecked(bool checked) override;
    void SetLiveStatusImage(int imageIndex) override;
    int BusyFrameCount() const override;
    void ShowBusyFrame(int frame) override;
    void ShowPanelTypeImage(int imageIndex) override;
    void SetStatusPanel(int panel, const QString &text) override;
    void RepaintToolBar() override;
    void RepaintMainWindow() override;
    void RepaintAll() override;
    void EnableMainWindow() override;
    void RunPageChange() override;
    void ShowConnectionDialog() override;
    void ShowProgress() override;
    void HideProgress() override;
    void AddProgressLine(const QString &line) override;
    void SetProgressBars(int stepMax, int stepPosition, int partMax, int partPosition) override;
    void ShowMessage(const QString &text) override;
    void ShowWarning(const QString &text) override;
    bool AskYesNo(const QString &text) override;

  Q_SIGNALS:
    // The page control moved to another page (after the command states were applied).
    void pageChanged(int index);

  protected:
    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

  private:
    struct PageSlot
    {
        const PageEntry *entry = nullptr;
        MainWindowPage *page = nullptr; // owned through Qt parenting; null when not built
    };

    void reportSettingsFailure(const QString &text);
    void FormCreate();
    void buildPages();
    void buildPageContents();
    const std::vector<PageEntry> &pageList() const { return *m_env.pages; }
    MainWindowPage *builtPage(const PageEntry *entry) const;
    void buildActions();
    void buildMenus();
    void buildToolBar();
    void buildStatusBar();
    void buildClock(QWidget *page);
    void buildCloudGroup(QWidget *page);
    void applyStoredSettings();
    void refitGrids();
    void recicle(int code, bool rwb);
    void testCommand(bool send);
    QAction *makeAction(const QString &name, const QString &text, int image = -1);
    QAction *mirrorEntry(const QString &name, const QString &text, QAction *target,
                         const QKeySequence &key = {});

    Env m_env;
    QTabWidget *m_pageControl = nullptr;
    QToolBar *m_toolBar = nullptr;
    TImageList *m_imageList2 = nullptr;
    TImageList *m_imageList4 = nullptr;
    TImageList *m_actionImages = nullptr;
    QLabel *m_image1 = nullptr;
    QLabel *m_image2 = nullptr;
    QList<QLabel *> m_statusPanels;
    QMenu *m_appearance = nullptr;
    QAction *m_debug = nullptr;
    QTimer *m_timer2 = nullptr;
    QCheckBox *m_clockNow = nullptr;
    QDateEdit *m_date = nullptr;
    QTimeEdit *m_time = nullptr;
    QLabel *m_clockLabel = nullptr;
    QGroupBox *m_cloudGroup = nullptr;
    QLineEdit *m_cloudHost = nullptr;
    QLineEdit *m_cloudPort = nullptr;
    QPointer<QWidget> m_catalogueWindow;
    TransferProgress *m_progress = nullptr;
    ComboChangeDispatch *m_dispatch = nullptr;
    std::unique_ptr<PageHost> m_host;
    std::vector<PageSlot> m_pages;
    int m_panelImage = 14;
    int m_animationFrame = 0;
    int m_liveImage = 8;
    bool m_exiting = false;
    QString m_exitError;
};

// The program's main window; set when it is created.
extern TForm6 *Form6;
