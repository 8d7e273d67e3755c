/*
 * Builds the program step by step and takes it down again. Start locks the data folder and shows
 * the about window, whose end opens the login; LoggedIn then creates the data module and hands
 * this object to DataModuleLifecycle as its shell. The Create functions share the window pointers
 * and depend on order: the data module first, the catalogue window before the panel type dialog,
 * the connection form before the trace and progress windows, and the main window after the dialogs
 * it is tied to. The link is either the one in Options or a PanelLink made here.
 */
#include "ui/startup/program.h"

#include "link/panellink.h"
#include "link/sections/sections.h"
#include "platform/appdir.h"
#include "platform/ui/dialogs.h"
#include "store/datamodule.h"
#include "store/storehooks.h"
#include "ui/catalogue/cataloguewindow.h"
#include "ui/catalogue/paneltypedialog.h"
#include "ui/linkwindows/cloudconnector.h"
#include "ui/linkwindows/connectiondialog.h"
#include "ui/linkwindows/connectiondialoglink.h"
#include "ui/linkwindows/progressdialog.h"
#include "ui/linkwindows/tracewindow.h"
#include "ui/mainwindow/mainwindow.h"
#include "ui/pages/livestatus/livestatusframe.h"
#include "ui/pages/livestatus/livestatuspage.h"
#include "ui/startup/about.h"
#include "ui/startup/login.h"
#include "ui/widgets/screenfit.h"

#include <QApplication>

#include <cstdio>
#include <cstdlib>

namespace {

// The store's way to the windows and the link.
class ProgramStoreHooks : public StoreHooks
{
  public:
    explicit ProgramStoreHooks(MainWindowLink *&link) : m_link(link) {}
    bool transferBusy() const override { return m_link && m_link->IsBusy(); }
    void warn(const QString &text) override
    {
        platform::CurrentDialogs().Ask(QApplication::activeWindow(), text, platform::DialogIcon::Warning,
                                       platform::DialogButton::Ok);
    }
    void invalidateMessages() override
    {
        if (m_link) m_link->InvalidateMessages();
    }

  private:
    // A reference to the program's pointer, not a copy: the hooks are made in LoggedIn, where the
    // link may still be null, and they see it once CreateConnectionForm has set it. Until then no
    // transfer counts as busy.
    MainWindowLink *&m_link;
};

// The date and time the link sets on the panel: the main window's clock choice ("Hora actual" or
// the date and time pickers), the machine's clock while there is no main window.
class MainWindowPanelClock : public lnk::PanelClock
{
  public:
    explicit MainWindowPanelClock(TForm6 *form) : m_form(form) {}
    QDateTime Now() const override { return m_form ? m_form->PanelClock() : QDateTime::currentDateTime(); }

  private:
    // Turns null by itself when the main window is deleted, and Now then falls back to the
    // machine's clock.
    QPointer<TForm6> m_form;
};

} // namespace

TarnovelleProgram::TarnovelleProgram(Options options, QObject *parent)
    : QObject(parent), m_options(std::move(options)),
      m_directory(m_options.directory.isEmpty() ? ProgramDirectory() : m_options.directory)
{
    m_windowLink = m_options.link;
}

TarnovelleProgram::~TarnovelleProgram()
{
    // Windows go before the link and the data module they show.
    if (m_panelLink) {
        // The link was given the main window, the live status frame, the clock, the trace window
        // and a handler into the dialog. They are taken back first, so it can reach none of them
        // while they are being deleted.
        m_panelLink->SetView(nullptr);
        m_panelLink->SetLiveStatusSink(nullptr);
        m_panelLink->codec().SetPanelClock(nullptr);
        m_panelLink->SetTrace(nullptr);
        m_panelLink->SetConnectHandler({});
    }
    // The main window was handed the catalogue and the progress dialog, so it goes before them.
    // Deleting a window that was never created does nothing.
    delete m_main;
    delete m_progress;
    delete m_trace;
    delete m_comSetDialog; // keeps TIME OUT in the settings file
    delete m_typeCentral;
    delete m_catalogue;
    delete m_login;
    delete m_about;
    if (m_dm) m_dm->setHooks(nullptr);
    // Clears the global only while it still points to this program's module; one set by another
    // program object is left alone.
    if (DM == m_dm.get()) DM = nullptr;
}

TAboutBox *TarnovelleProgram::About() const
{
    return m_about;
}

TPW *TarnovelleProgram::Login() const
{
    return m_login;
}

// The callback from Options may return, so callers must return by themselves after this call.
// Without a callback the process ends here with no destructors run.
void TarnovelleProgram::endProcess(int code)
{
    if (m_options.endProcess) {
        m_options.endProcess(code);
        return;
    }
    std::fflush(nullptr);
    std::_Exit(code);
}

bool TarnovelleProgram::PrepareFolder()
{
    if (m_folderLock) return true;
    DataFolderStart start = PrepareDataFolder(m_directory);
    if (!start.ok()) {
        ShowError(start.error);
        endProcess(start.exitCode);
        return false;
    }
    // Kept in a member so that the lock outlasts this call; the messages that follow are warnings
    // and do not stop the start.
    m_folderLock = std::move(start.lock);
    for (const QString &message : start.messages)
        platform::CurrentDialogs().Ask(nullptr, message, platform::DialogIcon::Warning,
                                       platform::DialogButton::Ok);
    return true;
}

void TarnovelleProgram::Start()
{
    if (!PrepareFolder()) return;
    m_about = new TAboutBox;
    m_about->OnFaded = [this] { ShowLogin(); };
    m_about->show();
}

void TarnovelleProgram::ShowLogin()
{
    if (m_login) return;
    m_login = new TPW(m_directory);
    // Sends the login's cancel through the program, so the callback from Options applies instead
    // of the login's own immediate end.
    m_login->endProcess = [this](int code) { endProcess(code); };
    m_login->OnLoggedIn = [this] { LoggedIn(); };
    m_login->show();
    m_login->raise();
    m_login->activateWindow();
}

bool TarnovelleProgram::LoggedIn()
{
    if (m_dm) return true;
    m_dm = std::make_unique<TDM>();
    // The global and the hooks are in place before DataModuleCreate runs, so whatever it calls can
    // already use them.
    DM = m_dm.get();
    m_hooks = std::make_unique<ProgramStoreHooks>(m_windowLink);
    m_dm->setHooks(m_hooks.get());
    m_lifecycle = std::make_unique<DataModuleLifecycle>(*m_dm, *this, m_directory);
    if (!m_lifecycle->DataModuleCreate()) {
        endProcess(DataModuleFailedExitCode);
        return false;
    }
    return true;
}

// ---------------------------------------------------------------------------------------------------
// DataModuleShell

void TarnovelleProgram::ShowMessage(const QString &text)
{
    platform::CurrentDialogs().ShowMessage(QApplication::activeWindow(), text);
}

void TarnovelleProgram::ShowError(const QString &text)
{
    platform::CurrentDialogs().Ask(QApplication::activeWindow(), text, platform::DialogIcon::Error,
                                   platform::DialogButton::Ok);
}

void TarnovelleProgram::CreateCatalogueWindow()
{
    m_order << QStringLiteral("Form_Anagrafica");
    TForm_Anagrafica::Env env;
    env.dm = m_dm.get();
    env.directory = m_directory;
    env.dbPath = [] { return DBPath; };
    env.setDbPath = [](const QString &path) { DBPath = path; };
    env.endProcess = [this](int code) { endProcess(code); };
    // The link comes a step later; the window reads it through the program.
    m_catalogue = new TForm_Anagrafica(env);
}

void TarnovelleProgram::CreateConnectionForm()
{
    // The name is recorded before the early return, so m_order lists the step even when no window
    // is made.
    m_order << QStringLiteral("ComSet");
    if (m_windowLink) return; // a link given from outside (tests) comes with its own windows, or none
    m_panelLink = std::make_unique<lnk::PanelLink>(*m_dm);
    lnk::RegisterSections(m_panelLink->Registry(), *m_dm);
    m_comSetDialog = new TComSet(*m_panelLink, m_dm.get(), SettingsTimeoutStore(m_directory));
    TComSet *dialog = m_comSetDialog;
    // The cloud clients of the dialog's OK; released with the dialog, before the link.
    new CloudConnector(*m_panelLink, *dialog, m_dm.get(), m_directory);
    m_panelLink->SetConnectHandler([dialog] { dialog->ConnectClick(); });
    m_comSetLink = std::make_unique<ComSetLink>(*m_panelLink);
    // Link setup reads the port list anew before showing; the other callback below shows the same
    // dialog without that.
    m_comSetLink->onShowLinkSetup = [dialog] {
        dialog->RefreshPortList();
        dialog->show();
        dialog->raise();
        dialog->activateWindow();
    };
    m_comSetLink->onShowConnectionDialog = [dialog] {
        dialog->show();
        dialog->raise();
        dialog->activateWindow();
    };
    m_windowLink = m_comSetLink.get();
}

void TarnovelleProgram::CreateFrameTraceWindow()
{
    m_order << QStringLiteral("Form1");
    if (!m_panelLink) return;
    m_trace = new TForm1;
    m_panelLink->SetTrace(m_trace);
    TForm1 *trace = m_trace;
    m_comSetLink->onShowTrace = [trace] { trace->ShowTrace(); };
}

void TarnovelleProgram::CreateProgressDialog()
{
    m_order << QStringLiteral("SendingDlg");
    if (!m_panelLink) return;
    lnk::PanelLink *link = m_panelLink.get();
    // The function captures the bare link pointer, which stays valid because the destructor
    // deletes the dialog before the link is released.
    m_progress = new TSendingDlg([link] { return link->IsBusy(); });
}

// Needs the catalogue window to exist already, since each of the two is given the other.
void TarnovelleProgram::CreatePanelTypeDialog()
{
    m_order << QStringLiteral("TypeCentral");
    m_typeCentral = new TTypeCentral(nullptr);
    m_typeCentral->SetCatalogueWindow(m_catalogue);
    m_catalogue->SetTypeCentral(m_typeCentral);
}

void TarnovelleProgram::CreateMainWindow()
{
    m_order << QStringLiteral("Form6");
    TForm6::Env env;
    env.dm = m_dm.get();
    env.directory = m_directory;
    // Copied as it is now, so a link set after this would not reach the main window.
    env.link = m_windowLink;
    env.dbPath = [] { return DBPath; };
    DataModuleLifecycle *life = m_lifecycle.get();
    env.saveCatalogue = [life] { return life->SaveCatalogue(); };
    env.closeDataModule = [life] { return life->DataModuleDestroy(); };
    env.endProcess = [this](int code) { endProcess(code); };
    m_main = new TForm6(env);
    m_catalogue->SetMainWindow(m_main);
    // The catalogue window was made without the link and gets it only here.
    m_catalogue->SetLink(m_windowLink);
    m_typeCentral->SetMainWindow(m_main);
    m_main->SetCatalogueWindow(m_catalogue);
    if (m_progress) m_main->SetTransferProgress(m_progress);
    if (m_comSetDialog) m_comSetDialog->SetMainForm(m_main);
    if (m_panelLink) {
        m_panelLink->SetView(m_main);
        if (auto *live = m_main->Page<LiveStatusPage>()) m_panelLink->SetLiveStatusSink(live->Frame());
        // Owned here because the codec is given only a pointer; the destructor takes that back
        // before the clock is released.
        m_panelClock = std::make_unique<MainWindowPanelClock>(m_main);
        m_panelLink->codec().SetPanelClock(m_panelClock.get());
    }
}

void TarnovelleProgram::SetMainWindowVisible(bool visible)
{
    if (m_main) m_main->setVisible(visible);
}

void TarnovelleProgram::ShowCatalogueWindow()
{
    if (!m_catalogue) return;
    if (m_main && m_main->isVisible()) {
        const QRect frame = m_main->frameGeometry();
        // Centres the catalogue on the main window's frame: a centre of (800, 450) and a size of
        // 600 by 400 give the corner (500, 250), which KeepOnScreen may then shift. With the main
        // window hidden the position is left as it is.
        const QPoint corner = frame.center() - QPoint(m_catalogue->width() / 2, m_catalogue->height() / 2);
        m_catalogue->move(KeepOnScreen(QRect(corner, m_catalogue->size())).topLeft());
    }
    m_catalogue->show();
    m_catalogue->raise();
    m_catalogue->activateWindow();
}

void TarnovelleProgram::ShowCataloguePath(const QString &path)
{
    // A path that arrives before the main window exists is not kept.
    if (m_main) m_main->SetStatusText(7, path);
}
