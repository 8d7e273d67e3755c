// The program's start-up: about window, login, waiting window, data module and windows.
//
//   TarnovelleProgram program({directory});
//   program.Start();        // the about window fades, then the login window opens
//   return app.exec();
//
// After a correct login the data module is created (DataModuleLifecycle): the catalogue file named in
// the settings file is opened (or a new one made), then the windows are created once, in order:
// catalogue window, link, frame trace, progress dialog, panel type dialog, main window. The catalogue
// window always shows; the main window only when the catalogue holds an installation. When the data
// module cannot be created the error has been shown and the process ends with a non-zero code.
// Before the about window the data folder is prepared (store/datafolder.h): a second copy on the same
// folder is refused, a damaged settings file is moved aside, the factory defaults file is written.
// Tests call ShowLogin (no fade) or LoggedIn directly and pass their own endProcess.
#pragma once

#include "store/datafolder.h"
#include "store/datamodulelifecycle.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <memory>

class ComSetLink;
class MainWindowLink;
class TAboutBox;
class TComSet;
class TForm1;
class TSendingDlg;
class TDM;
class TForm6;
class TForm_Anagrafica;
class TPW;
class TTypeCentral;
struct StoreHooks;

namespace lnk {
class PanelLink;
class PanelClock;
} // namespace lnk

class TarnovelleProgram : public QObject, public DataModuleShell
{
    Q_OBJECT
  public:
    struct Options
    {
        QString directory;                   // the program directory; empty: the per-user data folder
        std::function<void(int)> endProcess; // empty: end the process at once
        // The link the windows use; empty: the program's own panel link over the data module.
        MainWindowLink *link = nullptr;
    };

    explicit TarnovelleProgram(Options options, QObject *parent = nullptr);
    ~TarnovelleProgram() override;

    // The data folder (PrepareDataFolder): a refused start shows why and ends the process with its
    // code (false); the messages of a repaired folder are shown. Start runs it first.
    bool PrepareFolder();
    void Start();     // the about window; the login window opens when it has faded
    void ShowLogin(); // the login window now
    // What a correct login runs: the data module and the windows. False when it could not be created
    // (the error was shown and endProcess ran with DataModuleFailedExitCode).
    bool LoggedIn();

    const QString &Directory() const { return m_directory; }
    TAboutBox *About() const;
    TPW *Login() const;
    TDM *DataModule() const { return m_dm.get(); }
    DataModuleLifecycle *Lifecycle() const { return m_lifecycle.get(); }
    lnk::PanelLink *Link() const { return m_panelLink.get(); }
    MainWindowLink *WindowLink() const { return m_windowLink; }
    TForm_Anagrafica *CatalogueWindow() const { return m_catalogue; }
    TTypeCentral *PanelTypeDialog() const { return m_typeCentral; }
    TForm6 *MainWindow() const { return m_main; }
    // The link's windows (only with the program's own link).
    TComSet *ConnectionDialog() const { return m_comSetDialog; }
    TForm1 *TraceWindow() const { return m_trace; }
    TSendingDlg *ProgressDialog() const { return m_progress; }
    // The windows' creation order, as it happened (component names).
    const QStringList &CreationOrder() const { return m_order; }

    // DataModuleShell
    void ShowMessage(const QString &text) override;
    void ShowError(const QString &text) override;
    void CreateCatalogueWindow() override;
    void CreateConnectionForm() override;
    void CreateFrameTraceWindow() override;
    void CreateProgressDialog() override;
    void CreatePanelTypeDialog() override;
    void CreateMainWindow() override;
    void SetMainWindowVisible(bool visible) override;
    void ShowCatalogueWindow() override;
    void ShowCataloguePath(const QString &path) override;

  private:
    void endProcess(int code);

    Options m_options;
    QString m_directory;
    std::unique_ptr<QLockFile> m_folderLock;
    QPointer<TAboutBox> m_about;
    QPointer<TPW> m_login;
    std::unique_ptr<TDM> m_dm;
    std::unique_ptr<StoreHooks> m_hooks;
    std::unique_ptr<DataModuleLifecycle> m_lifecycle;
    std::unique_ptr<lnk::PanelLink> m_panelLink;
    std::unique_ptr<lnk::PanelClock> m_panelClock; // the main window's clock choice, for the link
    std::unique_ptr<ComSetLink> m_comSetLink;
    MainWindowLink *m_windowLink = nullptr;
    TForm_Anagrafica *m_catalogue = nullptr;
    TTypeCentral *m_typeCentral = nullptr;
    TForm6 *m_main = nullptr;
    TComSet *m_comSetDialog = nullptr;
    TForm1 *m_trace = nullptr;
    TSendingDlg *m_progress = nullptr;
    QStringList m_order;
};
