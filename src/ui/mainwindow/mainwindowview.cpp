// The main window's view operations: status panels, pictures, repaints, and what the link's runner
// drives through LinkView.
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

// ---------------------------------------------------------------------------------------------------
// View operations

void TForm6::SetStatusText(int panel, const QString &text)
{
    // A panel number outside the list is ignored: with 4 panels, 0 to 3 are written, while -1 and
    // 4 change nothing.
    if (panel >= 0 && panel < m_statusPanels.size()) m_statusPanels[panel]->setText(text);
}

QString TForm6::StatusText(int panel) const
{
    return panel >= 0 && panel < m_statusPanels.size() ? m_statusPanels[panel]->text() : QString();
}

QLabel *TForm6::StatusPanel(int panel) const
{
    // An unknown panel gives nullptr, so the caller must test the result before using it.
    return panel >= 0 && panel < m_statusPanels.size() ? m_statusPanels[panel] : nullptr;
}

void TForm6::ShowAnimationFrame(int frame)
{
    // The frame number is kept beside the picture, so the field and the image on screen change
    // together.
    m_animationFrame = frame;
    m_image1->setPixmap(m_imageList4->Get(frame));
}

int TForm6::AnimationFrameCount() const
{
    return m_imageList4->Count();
}

void TForm6::ShowPanelImage(int index)
{
    m_panelImage = index;
    m_image2->setPixmap(m_imageList2->Get(index));
}

void TForm6::SetLiveCommandImage(int imageIndex)
{
    m_liveImage = imageIndex;
    // The icon is set on the action rather than on a button, so every widget that shows the action
    // picks it up.
    Action(QStringLiteral("Action4"))->setIcon(QIcon(m_actionImages->Get(imageIndex)));
}

QRect TForm6::Placement() const
{
    // pos() includes the window frame but size() does not. The pair therefore matches move() and
    // resize(); passing it to setGeometry() would shift the window by its frame.
    return QRect(pos(), size());
}

void TForm6::RepaintAll()
{
    m_pageControl->update();
    // findChildren() searches recursively, so controls nested deep inside the pages are reached
    // too.
    for (QWidget *w : findChildren<QWidget *>()) {
        if (qobject_cast<QGroupBox *>(w) || qobject_cast<QAbstractItemView *>(w) ||
            qobject_cast<QSplitter *>(w))
            w->update();
        // An item view draws its cells on the viewport, a separate child widget, so updating the
        // view alone would not redraw them.
        if (auto *view = qobject_cast<QAbstractItemView *>(w)) view->viewport()->update();
    }
}

void TForm6::refitGrids()
{
    RefitPageGrids(*this);
}

void TForm6::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    // The grids are fitted after the base class has handled the event, and again on each resize,
    // so their columns follow the window's current size.
    refitGrids();
}

void TForm6::resizeEvent(QResizeEvent *event)
{
    QMainWindow::resizeEvent(event);
    refitGrids();
}

bool TForm6::eventFilter(QObject *watched, QEvent *event)
{
    // Qt sends tooltip events to disabled widgets as well. Returning true swallows them, so no
    // hints pop up while the window is disabled; other events take the normal path.
    if (event->type() == QEvent::ToolTip && !isEnabled()) return true;
    return QMainWindow::eventFilter(watched, event);
}

// ---------------------------------------------------------------------------------------------------
// The link's view

QAction *TForm6::CommandAction(lnk::LinkCommand command) const
{
    // With no default branch, the compiler can warn when a new command has no case here. A value
    // that matches none falls through to nullptr.
    switch (command) {
    case lnk::LinkCommand::Catalogue:
        return Action(QStringLiteral("Action1"));
    case lnk::LinkCommand::ReadEventLog:
        return Action(QStringLiteral("Action13"));
    case lnk::LinkCommand::EventLogArea:
        return Action(QStringLiteral("Action19"));
    case lnk::LinkCommand::ReadAll:
        return Action(QStringLiteral("Action5"));
    case lnk::LinkCommand::WriteAll:
        return Action(QStringLiteral("Action6"));
    case lnk::LinkCommand::Exit:
        return Action(QStringLiteral("Action7"));
    case lnk::LinkCommand::WritePage:
        return Action(QStringLiteral("Action8"));
    case lnk::LinkCommand::ReadPage:
        return Action(QStringLiteral("Action18"));
    }
    return nullptr;
}

void TForm6::SetCommandEnabled(lnk::LinkCommand command, bool enabled)
{
    // A command without an action is skipped.
    if (QAction *a = CommandAction(command)) a->setEnabled(enabled);
}

bool TForm6::LiveStatusChecked() const
{
    return Action(QStringLiteral("Action4"))->isChecked();
}

void TForm6::SetLiveStatusChecked(bool checked)
{
    // setChecked() emits toggled() only when the state really changes, and it never emits
    // triggered(), unlike a click by the user.
    Action(QStringLiteral("Action4"))->setChecked(checked);
}

void TForm6::SetLiveStatusImage(int imageIndex)
{
    SetLiveCommandImage(imageIndex);
}

int TForm6::BusyFrameCount() const
{
    return AnimationFrameCount();
}

void TForm6::ShowBusyFrame(int frame)
{
    ShowAnimationFrame(frame);
}

void TForm6::ShowPanelTypeImage(int imageIndex)
{
    ShowPanelImage(imageIndex);
}

void TForm6::SetStatusPanel(int panel, const QString &text)
{
    SetStatusText(panel, text);
}

void TForm6::RepaintToolBar()
{
    // repaint() draws at once, without waiting for the event loop as update() does, so the tool
    // bar is current even if the caller goes on working.
    m_toolBar->repaint();
}

void TForm6::RepaintMainWindow()
{
    // This only queues a paint; several calls before the next pass of the event loop merge into
    // one.
    update();
}

void TForm6::EnableMainWindow()
{
    // Enabling the window also lets tooltips through eventFilter() again.
    setEnabled(true);
}

void TForm6::RunPageChange()
{
    // The handler is called directly, so it runs even when the current tab has not changed.
    PageControlChange();
}

void TForm6::ShowConnectionDialog()
{
    // Without a link object the request is dropped silently.
    if (m_env.link) m_env.link->ShowConnectionDialog();
}

void TForm6::ShowProgress()
{
    // The progress window is optional: while the pointer is null, this and the three calls below
    // do nothing.
    if (m_progress) m_progress->ShowProgress();
}

void TForm6::HideProgress()
{
    if (m_progress) m_progress->HideProgress();
}

void TForm6::AddProgressLine(const QString &line)
{
    if (m_progress) m_progress->AddProgressLine(line);
}

void TForm6::SetProgressBars(int stepMax, int stepPosition, int partMax, int partPosition)
{
    // Each bar takes its maximum before its position: (10, 3, 200, 50) means step 3 of 10 and part
    // 50 of 200.
    if (m_progress) m_progress->SetProgressBars(stepMax, stepPosition, partMax, partPosition);
}

void TForm6::ShowMessage(const QString &text)
{
    platform::CurrentDialogs().ShowMessage(this, text);
}

void TForm6::ShowWarning(const QString &text)
{
    // Ok is the only button, so the answer carries no information and is dropped.
    platform::CurrentDialogs().Ask(this, text, platform::DialogIcon::Warning, platform::DialogButton::Ok);
}

bool TForm6::AskYesNo(const QString &text)
{
    // Only an explicit Yes gives true; any other result counts as a refusal.
    return platform::CurrentDialogs().Ask(this, text, platform::DialogIcon::Question,
                                          platform::DialogButton::Yes | platform::DialogButton::No) ==
           platform::DialogButton::Yes;
}
