// The about window `AboutBox`: a borderless picture shown at start, 1.5 s opaque, then fading out.
// When it has faded it runs OnFaded (the program opens the login window there) and hides for good.
//
//   TAboutBox about;  about.OnFaded = [&] { ...login... };  about.show();
//
// The fade lowers the window opacity by 5 per step from 254; on a platform without window opacity
// the window simply stays opaque for the same time. Tests drive the handlers directly.
#pragma once

#include <QWidget>

#include <functional>

class QLabel;
class QTimer;

class TAboutBox : public QWidget
{
    Q_OBJECT
  public:
    explicit TAboutBox(QWidget *parent = nullptr);

    std::function<void()> OnFaded;

    int FadeAlpha() const { return m_fadeAlpha; }
    QTimer *Timer1() const { return m_timer1; }
    QTimer *Timer2() const { return m_timer2; }
    bool Faded() const { return m_faded; }

    // Handlers.
    void FormShow();
    void Timer2Timer();
    void Timer1Timer();
    static void SetTransparentForm(QWidget *window, int alpha);

  protected:
    void showEvent(QShowEvent *event) override;

  private:
    int m_fadeAlpha = 254;
    bool m_faded = false;
    QTimer *m_timer1;
    QTimer *m_timer2;
    QLabel *m_version;
};
