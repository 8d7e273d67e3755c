/*
 * Draws the start picture on a fixed panel and fades it out with two timers that share m_fadeAlpha
 * and m_faded. The first show reaches FormShow, which starts the waiting timer; Timer2Timer hands
 * over to the step timer, and Timer1Timer lowers the opacity until it hides the window and calls
 * OnFaded. OnFaded must therefore be set before the fade ends.
 */
#include "ui/startup/about.h"

#include "platform/version.h"
#include "ui/mainwindow/images.h"

#include <QApplication>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QTimer>

namespace {

// Pace of the fade: the step timer asks for 1 ms, the platform delivers it at its own tick, about
// 15 ms, so the fade takes the better part of a second.
constexpr int kFadeStepMs = 15;

// White goes into the WindowText role, the one a QLabel draws its text with, so captions stand out
// on the panel's fill. The plain text format keeps Qt from reading markup into them.
QLabel *MakeLabel(QWidget *parent, const QString &name, const QString &text, const QFont &font,
                  QRect geometry)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setTextFormat(Qt::PlainText);
    label->setFont(font);
    label->setGeometry(geometry);
    QPalette pal = label->palette();
    pal.setColor(QPalette::WindowText, Qt::white);
    label->setPalette(pal);
    return label;
}

QLabel *MakePicture(QWidget *parent, const QString &name, const QPixmap &pixmap, QRect geometry)
{
    auto *image = new QLabel(parent);
    image->setObjectName(name);
    image->setGeometry(geometry);
    image->setScaledContents(true);
    image->setPixmap(pixmap);
    return image;
}

} // namespace

TAboutBox::TAboutBox(QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
      m_timer1(new QTimer(this)), m_timer2(new QTimer(this))
{
    setObjectName(QStringLiteral("AboutBox"));
    setWindowTitle(QStringLiteral("Tarnovelle"));
    setWindowIcon(ProgramIcon());
    setFixedSize(461, 242);

    auto *panel = new QFrame(this);
    panel->setObjectName(QStringLiteral("Panel1"));
    panel->setGeometry(0, 0, 461, 242);
    panel->setFrameShape(QFrame::Box);
    // A child widget fills its own background only with this switched on; without it the colour
    // set below would not show.
    panel->setAutoFillBackground(true);
    QPalette pal = panel->palette();
    pal.setColor(QPalette::Window, QColor(176, 88, 0));
    panel->setPalette(pal);

    MakePicture(panel, QStringLiteral("Image1"), AboutBanner(), QRect(8, 8, 445, 94));
    MakePicture(panel, QStringLiteral("Image2"), AboutEmblem(), QRect(389, 110, 64, 64));
    MakePicture(panel, QStringLiteral("Image3"), AboutPicture(), QRect(240, 121, 145, 113));

    QFont arial(QStringLiteral("Arial"));
    arial.setPixelSize(13);
    QFont serif(QStringLiteral("Times New Roman"));
    serif.setStyleHint(QFont::Serif);
    serif.setPixelSize(13);
    serif.setBold(true);
    QFont small(QStringLiteral("Arial"));
    small.setPixelSize(10);

    MakeLabel(panel, QStringLiteral("ProductName"), QStringLiteral("Tarnovelle Series"), arial,
              QRect(14, 112, 220, 18));
    // Shows the bare word only until FormShow puts the file version in its place.
    m_version = MakeLabel(panel, QStringLiteral("Version"), QStringLiteral("Version"), arial,
                          QRect(14, 134, 220, 18));
    MakeLabel(panel, QStringLiteral("Comments"), QStringLiteral("LT560 Series"), serif,
              QRect(14, 158, 220, 18));
    MakeLabel(panel, QStringLiteral("Label1"), QStringLiteral("Programación de centrales de alarma"), small,
              QRect(14, 196, 220, 14));
    MakeLabel(panel, QStringLiteral("Label2"), QStringLiteral("Herramienta del instalador"), small,
              QRect(14, 212, 220, 14));

    m_timer1->setObjectName(QStringLiteral("Timer1"));
    m_timer1->setInterval(kFadeStepMs);
    connect(m_timer1, &QTimer::timeout, this, &TAboutBox::Timer1Timer);
    m_timer2->setObjectName(QStringLiteral("Timer2"));
    m_timer2->setInterval(1500);
    m_timer2->setSingleShot(false);
    connect(m_timer2, &QTimer::timeout, this, &TAboutBox::Timer2Timer);

    if (QScreen *screen = QApplication::primaryScreen())
        move(screen->availableGeometry().center() - QPoint(width() / 2, height() / 2));
}

void TAboutBox::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // A show after the fade has ended starts nothing again, so OnFaded is not run a second time.
    if (!m_faded) FormShow();
}

void TAboutBox::FormShow()
{
    m_timer2->start();
    m_fadeAlpha = 254;
    SetTransparentForm(this, m_fadeAlpha);
    m_version->setText(GetFileVersionText());
}

void TAboutBox::Timer2Timer()
{
    m_timer1->start();
    // Timer2 repeats, so it has to be stopped here; left running it would start the step timer
    // again every 1.5 s, even after the fade.
    m_timer2->stop();
}

void TAboutBox::Timer1Timer()
{
    // From 254 the 50th step leaves 4 and the 51st gives -1, which ends the fade: 51 steps of 15
    // ms are about 765 ms.
    m_fadeAlpha -= 5;
    if (m_fadeAlpha < 0) {
        // The timer is stopped and m_faded set before OnFaded runs, so an event loop inside the
        // callback gets no further step.
        m_timer1->stop();
        m_faded = true;
        hide();
        if (OnFaded) OnFaded();
        return;
    }
    SetTransparentForm(this, m_fadeAlpha);
}

void TAboutBox::SetTransparentForm(QWidget *window, int alpha)
{
    if (!window) return;
    // Platforms without window opacity (the off-screen one of the tests) keep the window opaque.
    const QString platform = QGuiApplication::platformName();
    if (platform == QLatin1String("offscreen") || platform == QLatin1String("minimal")) return;
    // Window opacity runs from 0.0 to 1.0, so 254 becomes about 0.996, and a value such as 300
    // counts as 255, fully opaque.
    alpha = std::clamp(alpha, 0, 255);
    window->setWindowOpacity(alpha / 255.0);
}
