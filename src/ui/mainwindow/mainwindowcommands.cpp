// The main window's page switching, commands and page captions.
#include "ui/mainwindow/mainwindow.h"

#include "platform/localeinfo.h"
#include "platform/ui/dialogs.h"
#include "store/datamodule.h"
#include "store/datamodulelifecycle.h"
#include "store/picklists.h"
#include "store/settings.h"
#include "store/texttables.h"
#include "ui/dataaware/combodispatch.h"
#include "ui/linkwindows/transferprogress.h"
#include "ui/mainwindow/images.h"
#include "ui/mainwindow/mainwindowlink.h"
#include "ui/mainwindow/mainwindowpages.h"
#include "ui/mainwindow/mainwindowtexts.h"
#include "ui/mainwindow/styles.h"
#include "ui/pages/page.h"
#include "ui/widgets/screenfit.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDateEdit>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QShortcut>
#include <QSplitter>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTimeEdit>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Page codes of the " *" flag: code -> page index.
int PageOfCode(int code)
{
    // Codes 0 to 12 are the page index itself. Pages 13 (the test page) and 15 (the event log)
    // have no code, so the later codes fall behind the index: code 13 gives page 14, code 14 gives
    // page 16. Code 17 and other unknown values give -1.
    if (code >= 0 && code <= 12) return code;
    switch (code) {
    case 13:
        return 14;
    case 14:
        return 16;
    case 15:
        return 17;
    case 16:
        return 18;
    default:
        return -1;
    }
}

QString TimeText(const QTime &t)
{
    // The HH, mm and ss fields pad to two digits, so with ":" as separator five past nine reads
    // "09:05:00".
    const QString sep = GetTimeSeparator();
    return t.toString(QStringLiteral("HH") + sep + QStringLiteral("mm") + sep + QStringLiteral("ss"));
}

} // namespace

// ---------------------------------------------------------------------------------------------------
// Page switching

void TForm6::PageControlChange()
{
    // Runs after the page control has moved, so the current index is already the new page.
    const int page = m_pageControl->currentIndex();
    HighlightOnly(m_pageControl, page);
    // The link commands belong to the page shown: a page with link grids sets them again when it is
    // shown, every other page leaves them off.
    Action(QStringLiteral("Action2"))->setEnabled(false);
    Action(QStringLiteral("Action3"))->setEnabled(false);
    QAction *live = Action(QStringLiteral("Action4"));
    const QStringList others{QStringLiteral("Action5"), QStringLiteral("Action6"), QStringLiteral("Action8"),
                             QStringLiteral("Action17"), QStringLiteral("Action18")};
    // On the test page live status is the one command of this group left on; the page and
    // whole-panel transfers are off while it is shown.
    if (page == kTestPage) {
        live->setEnabled(true);
        for (const QString &name : others)
            Action(name)->setEnabled(false);
        TabSheet8Show();
    } else if (page == kEventsPage) {
        live->setEnabled(false);
        for (const QString &name : others)
            Action(name)->setEnabled(false);
        if (MainWindowPage *shown = PageAt(page)) shown->shown(page);
    } else {
        live->setEnabled(false);
        for (const QString &name : others)
            Action(name)->setEnabled(true);
        // Leaving the test page stops the live-status monitor, and only that: any other transfer
        // goes on to its own end.
        if (live->isChecked()) {
            // The check is cleared first because Action4Execute decides by it: unchecked means
            // stop. Still checked, the call would start the monitor again.
            live->setChecked(false);
            Action4Execute();
        }
        if (MainWindowPage *shown = PageAt(page)) shown->shown(page);
    }
    // Repaints the page control and its direct siblings.
    if (QWidget *parent = m_pageControl->parentWidget())
        for (QWidget *w : parent->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
            w->update();
    // Sent last, so a receiver sees the action states of the new page.
    Q_EMIT pageChanged(page);
}

void TForm6::TabSheet8Show()
{
    // The live-status page reloads its radio device names.
    if (MainWindowPage *page = PageAt(kTestPage)) page->shown(kTestPage);
}

// ---------------------------------------------------------------------------------------------------
// Commands

void TForm6::recicle(int code, bool rwb)
{
    // The link's answer is dropped here. Action4Execute calls the link directly when it starts the
    // monitor, because it has to know whether the start was refused.
    if (m_env.link) m_env.link->RecicleCommand(code, rwb);
}

void TForm6::Action1Execute()
{
    // The pointer is a QPointer and turns null when the catalogue window is destroyed, so the
    // command then does nothing.
    if (m_catalogueWindow) {
        m_catalogueWindow->show();
        m_catalogueWindow->raise();
        m_catalogueWindow->activateWindow();
    }
}

void TForm6::Action20Execute()
{
    if (!m_env.saveCatalogue) return;
    // An empty report shows no dialog; any other text is shown as an error.
    const QString problem = CatalogueReport(m_env.saveCatalogue());
    if (!problem.isEmpty())
        platform::CurrentDialogs().Ask(this, problem, platform::DialogIcon::Error,
                                       platform::DialogButton::Ok);
}

void TForm6::Action18Execute()
{
    if (m_pageControl->currentIndex() == kEventsPage) return;
    // The page index doubles as the command code: on page 4 this sends code 4, and false means
    // read from the panel.
    recicle(m_pageControl->currentIndex(), false);
}

void TForm6::Action8Execute()
{
    if (m_pageControl->currentIndex() == kEventsPage) return;
    recicle(m_pageControl->currentIndex(), true);
}

void TForm6::Action5Execute()
{
    if (m_pageControl->currentIndex() == kEventsPage) return;
    // Reading everything replaces the open configuration, so only an explicit Yes starts it.
    const platform::DialogButton answer = platform::CurrentDialogs().Ask(
        this, QStringLiteral("Desea sobreescribir la configuración existente ?"),
        platform::DialogIcon::Warning, platform::DialogButton::Yes | platform::DialogButton::No);
    if (answer == platform::DialogButton::Yes) recicle(103, false);
}

void TForm6::Action6Execute()
{
    if (m_pageControl->currentIndex() == kEventsPage) return;
    // Unlike reading everything, writing everything starts without a question.
    recicle(104, true);
}

void TForm6::Action4Execute()
{
    QAction *live = Action(QStringLiteral("Action4"));
    // The action is checkable, so a click has already flipped the state: checked here means start,
    // unchecked means stop.
    if (live->isChecked()) {
        // A start the link refuses (another transfer under way, no link chosen) leaves the monitor
        // off: a checked button would later stop the runner's timer under someone else's transfer.
        if (!m_env.link || !m_env.link->RecicleCommand(100, false)) live->setChecked(false);
    } else {
        // The timer has to stop before code 101 is sent.
        if (m_env.link) m_env.link->StopRunnerTimer();
        recicle(101, false);
    }
}

void TForm6::Action2Execute()
{
    if (MainWindowPage *page = PageAt(m_pageControl->currentIndex())) page->addLinks();
}

void TForm6::Action3Execute()
{
    if (MainWindowPage *page = PageAt(m_pageControl->currentIndex())) page->removeLinks();
}

void TForm6::Action7Execute()
{
    // Leaves through closeEvent, as closing the window by its frame does.
    close();
}

void TForm6::Action13Execute()
{
    recicle(102, false);
}

void TForm6::testCommand(bool send)
{
    if (!isVisible()) return;
    platform::Dialogs &dialogs = platform::CurrentDialogs();
    for (;;) {
        std::optional<QString> answer =
            dialogs.InputText(this, QStringLiteral("Test program"),
                              QStringLiteral("Digita numero di comando"), QStringLiteral("-"));
        // A cancelled dialog has no value and becomes "-", which ends the loop below. Only an
        // empty entry is asked for again.
        const QString text = answer.value_or(QStringLiteral("-")).trimmed();
        if (text.isEmpty()) continue;
        if (text == QLatin1String("-")) return;
        bool ok = false;
        const int number = text.toInt(&ok);
        if (!ok) {
            dialogs.Ask(this, QStringLiteral("'%1' is not a valid integer value").arg(text),
                        platform::DialogIcon::Error, platform::DialogButton::Ok);
            return;
        }
        // Only the low byte counts: 261 becomes step 5, while -1 becomes 255 and is asked for
        // again.
        const int step = number & 0xFF;
        // Only protocol steps 0..62 make a test; anything else is asked again.
        if (step > 62) continue;
        if (m_env.link) m_env.link->RunTestStep(step, send);
        return;
    }
}

void TForm6::Action24_temp_recvExecute()
{
    testCommand(false);
}

void TForm6::Action24_temp_sendExecute()
{
    testCommand(true);
}

void TForm6::Action24Execute()
{
    TabCancelAllUpdate();
}

bool TForm6::FormShortCut(const QKeySequence &key)
{
    // Only the first key of a sequence is looked at. An empty sequence gives a combination without
    // modifiers, which the next test turns down.
    const QKeyCombination combo = key.isEmpty() ? QKeyCombination() : key[0];
    if (combo.keyboardModifiers() != (Qt::ControlModifier | Qt::ShiftModifier)) return false;
    switch (combo.key()) {
    case Qt::Key_F8:
        m_debug->setVisible(!m_debug->isVisible());
        return true;
    case Qt::Key_F9:
        m_cloudGroup->setHidden(!m_cloudGroup->isHidden()); // shown or not, whichever page is up
        return true;
    case Qt::Key_F10: {
        QAction *recv = Action(QStringLiteral("Action24_temp_recv"));
        QAction *send = Action(QStringLiteral("Action24_temp_send"));
        // Both actions follow the state of the first, so they are shown and hidden as a pair.
        const bool show = !recv->isVisible();
        recv->setVisible(show);
        send->setVisible(show);
        return true;
    }
    default:
        return false;
    }
}

void TForm6::Debug1Click()
{
    // The action flipped its own check state; checking it shows the frame trace.
    if (m_debug->isChecked() && m_env.link) m_env.link->ShowTrace();
}

void TForm6::OnclickItemRc(QAction *entry)
{
    // All entries are cleared first and the chosen one is checked at the end, so it stays checked
    // even when the current style is picked again.
    for (QAction *a : m_appearance->actions())
        a->setChecked(false);
    QString name = entry->text();
    // The access-key mark is part of the action's text but not of the style name that is applied
    // and stored.
    name.remove(QLatin1Char('&'));
    ApplyStyle(name);
    RefreshTabHighlights(this);
    entry->setChecked(true);
    if (!m_env.directory.isEmpty()) {
        // The name is stored only when the settings file already exists; without one the style is
        // applied and nothing is written.
        TIni probe(m_env.directory);
        if (QFileInfo::exists(probe.IniFilePath()) && !probe.SetSkyns(name))
            reportSettingsFailure(probe.LastError());
    }
}

void TForm6::SetUpCOM1Click()
{
    if (m_env.link) m_env.link->ShowLinkSetup();
}

void TForm6::Timer2Timer()
{
    // Page 5 holds the clock sub-page. On other pages the pickers are left as they are, so they
    // may lag behind the real time.
    if (m_pageControl->currentIndex() != 5) return;
    if (m_clockNow->isChecked()) {
        const QDateTime now = QDateTime::currentDateTime();
        m_time->setTime(now.time());
        m_date->setDate(now.date());
    }
    // The label shows the running time even when the pickers are set by hand.
    m_clockLabel->setText(TimeText(QTime::currentTime()));
}

QDateTime TForm6::PanelClock() const
{
    // Asks the system clock and not the pickers, which Timer2Timer refreshes only while page 5 is
    // shown.
    if (m_clockNow->isChecked()) return QDateTime::currentDateTime();
    return QDateTime(m_date->date(), m_time->time());
}

// ---------------------------------------------------------------------------------------------------
// Page captions

void TForm6::TabUpDateRequest(int code)
{
    // The caption is rebuilt from the plain one, so repeated requests leave a single mark: "ZONAS
    // *" stays "ZONAS *".
    const int page = PageOfCode(code);
    if (page < 0) return;
    m_pageControl->setTabText(page, PageCaption(page) + QStringLiteral(" *"));
}

void TForm6::TabCancelUpdate(int code)
{
    if (code == 17) {
        TabCancelAllUpdate();
        return;
    }
    const int page = PageOfCode(code);
    if (page >= 0) m_pageControl->setTabText(page, PageCaption(page));
}

void TForm6::TabCancelAllUpdate()
{
    // Each code from 0 to 16 has a page, so no test for -1 is needed here.
    for (int code = 0; code <= 16; ++code) {
        const int page = PageOfCode(code);
        m_pageControl->setTabText(page, PageCaption(page));
    }
}
