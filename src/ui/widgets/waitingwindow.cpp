/*
 * Opens, updates and closes one shared window that is drawn by hand, because its caller then
 * blocks the event loop. g_waitForm is the only state: it decides whether a window may be opened,
 * changed or closed.
 */
#include "ui/widgets/waitingwindow.h"

#include "platform/ui/dialogs.h"

#include <QApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QPointer>
#include <QScreen>
#include <QVBoxLayout>

namespace {

// A QPointer, so it turns null by itself when the owner deletes the window, and a new one can then
// be opened.
QPointer<QWidget> g_waitForm;

constexpr int kMinimumWidth = 300;
constexpr int kMarginX = 16;
constexpr int kMarginY = 10;

void FitToText(QWidget *form, QLabel *label)
{
    const QFontMetrics fm(label->font());
    // The large box keeps long lines from being limited; only the breaks in the text count. A text
    // 250 wide gives the minimum of 300, one 280 wide gives 280 + 2 * 16 = 312.
    const QRect text = fm.boundingRect(QRect(0, 0, 4000, 4000), Qt::AlignCenter, label->text());
    form->setFixedSize(std::max(kMinimumWidth, text.width() + 2 * kMarginX), text.height() + 2 * kMarginY);
}

void CentreOn(QWidget *form, QWidget *on)
{
    QRect area;
    if (on && on->isVisible())
        area = on->frameGeometry();
    else if (QScreen *screen = QApplication::primaryScreen())
        area = screen->availableGeometry();
    if (area.isValid()) form->move(area.center() - QPoint(form->width() / 2, form->height() / 2));
}

} // namespace

bool TSplash::AvvioAttesa(QObject *owner, QWidget *form, const QString &message)
{
    if (g_waitForm) return false;
    QWidget *ownerWidget = qobject_cast<QWidget *>(owner);
    auto *wait = new QWidget(ownerWidget, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    wait->setObjectName(QStringLiteral("WaitForm"));
    // Closing must not delete the window; that is left to FineAttesa or the owner.
    wait->setAttribute(Qt::WA_DeleteOnClose, false);
    wait->setAttribute(Qt::WA_ShowWithoutActivating, true);
    wait->setEnabled(false);
    auto *layout = new QVBoxLayout(wait);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *label = new QLabel(wait);
    label->setObjectName(QStringLiteral("EtichettaAttesa"));
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignCenter);
    QFont font = label->font();
    font.setPixelSize(13);
    font.setBold(true);
    label->setFont(font);
    label->setText(platform::DisplayText(message));
    label->setFrameShape(QFrame::Box);
    layout->addWidget(label);
    // After the font and text are set, since the size is measured from them, and before centring,
    // which needs the size.
    FitToText(wait, label);
    CentreOn(wait, form);
    // Set before events are processed, so that a handler that calls AvvioAttesa meanwhile gets
    // false and not a second window.
    g_waitForm = wait;
    wait->show();
    wait->repaint();
    // The caller goes on with long work on this thread: get the window drawn now.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    return true;
}

void TSplash::AttesaSetMsg(const QString &message)
{
    QLabel *label = WaitLabel();
    if (!label) return;
    label->setText(platform::DisplayText(message));
    // The window grows or shrinks from its top-left corner; it is not centred again.
    FitToText(g_waitForm, label);
    g_waitForm->repaint();
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

bool TSplash::FineAttesa(QWidget *)
{
    if (!g_waitForm) return false;
    QWidget *wait = g_waitForm;
    g_waitForm = nullptr;
    wait->hide();
    delete wait;
    return true;
}

QWidget *TSplash::WaitForm()
{
    return g_waitForm;
}

QLabel *TSplash::WaitLabel()
{
    return g_waitForm ? g_waitForm->findChild<QLabel *>(QStringLiteral("EtichettaAttesa")) : nullptr;
}
