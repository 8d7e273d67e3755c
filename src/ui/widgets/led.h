// ThhALed: a small lamp, lit in TrueColor, dark in FalseColor, optionally blinking while lit.
//
//   auto *led = new ThhALed(parent);
//   led->ChangeStyle(ThhALed::LEDLarge);   // also resizes the control (22 x 22)
//   led->SetTrueColor(Qt::red);
//   led->ChangeValue(true);                // lit; blinks every Interval() ms while Blink() is on
//
// The control paints one of two pictures: LedBitmap(false) is the picture in the true colour,
// LedBitmap(true) the one in the false colour; ColorTemp() is the index of the one shown now. The
// pictures start from the twelve base pictures of LedPicture() (lamp face in pure lime, everything
// else silver, "B" pictures with a raised frame): the face is flood-filled from the centre with the
// wanted colour and, for the borderless "N" pictures, the silver surroundings of the top-left pixel
// with BorderColor.
#pragma once

#include <QColor>
#include <QImage>
#include <QString>
#include <QWidget>

#include <functional>

class QTimer;

// The base picture of a resource name ("BSM", "NSM", "BLG", "NLG", "BSQSM", "NSQSM", "BSQLG",
// "NSQLG", "BVT", "NVT", "BHZ", "NHZ"); a null image for any other name.
QImage LedPicture(const QString &name);

// Fills the 4-connected area of the colour found at `seed` with `color`.
void FloodFillImage(QImage &image, QPoint seed, QColor color);

class ThhALed : public QWidget
{
    Q_OBJECT
  public:
    enum TLEDStyle { LEDSmall, LEDLarge, LEDSqSmall, LEDSqLarge, LEDVertical, LEDHorizontal };
    Q_ENUM(TLEDStyle)

    explicit ThhALed(QWidget *owner = nullptr);
    ~ThhALed() override;

    QColor TrueColor() const { return fTrueColor; }
    void SetTrueColor(const QColor &value);
    QColor FalseColor() const { return fFalseColor; }
    void SetFalseColor(const QColor &value);
    QColor BorderColor() const { return fBordColor; }
    void SetBordColor(const QColor &value);
    bool Blink() const { return fBlink; }
    void ChangeBlink(bool value);
    bool Bordered() const { return fBordered; }
    void ChangeBorder(bool value);
    bool Value() const { return fValue; }
    void ChangeValue(bool value);
    int Interval() const { return fInterval; }
    void SetInterval(int milliseconds);
    TLEDStyle LEDStyle() const { return fLEDStyle; }
    void ChangeStyle(TLEDStyle value);

    // Notify events.
    std::function<void()> OnTimer;
    std::function<void()> OnMouseEnter;
    std::function<void()> OnMouseLeave;

    // The picture of an index (false: true colour, true: false colour) and the index shown now.
    const QImage &LedBitmap(bool index) const { return fLedBitmap[index ? 1 : 0]; }
    bool ColorTemp() const { return fColorTemp; }
    const QImage &ShownPicture() const { return LedBitmap(fColorTemp); }
    // The blink timer exists exactly while blinking.
    QTimer *LedTimer() const { return fLedTimer; }
    // One tick of the blink timer (the timer's handler).
    void LedTimerTick();

    // Size of the control for a style.
    static QSize StyleSize(TLEDStyle style);
    // Resource name of a style's picture.
    static QString StyleResource(TLEDStyle style, bool bordered);

    QSize sizeHint() const override;

  Q_SIGNALS:
    void clicked();

  protected:
    void paintEvent(QPaintEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

  private:
    void CreateLedBitmap();
    void FreeLedBitmap();
    void SetToTrueColor();
    void SetToFalseColor();
    void SetLedTimer();
    void ResetLedTimer();
    void recolourAndKeepBlink(QColor &field, const QColor &value);

    QColor fTrueColor;
    QColor fFalseColor;
    QColor fBordColor;
    bool fBordered = true;
    bool fBlink = true;
    TLEDStyle fLEDStyle = LEDSmall;
    int fInterval = 1000;
    bool fValue = false;
    QImage fLedBitmap[2];
    bool fColorTemp = true;
    QTimer *fLedTimer = nullptr;
};
