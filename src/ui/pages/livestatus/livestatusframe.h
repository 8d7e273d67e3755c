// `TPannello114`: the live-status frame of the TEST page (instance `Pannello1141`). It shows what the
// live status step last decoded: 64 zone LEDs, 17 output LEDs, four state LEDs, the GSM operator,
// credit, signal and battery, and four owner-drawn grids with the state, battery and signal of the
// remote controls, sirens, radio devices and radio keypads, named after the rows of the open
// installation's radio device table. It holds no transfer logic: the link hands it each decoded
// status through the LiveStatusSink interface.
//
//   auto *frame = new TPannello114(sheet);              // objectName "Pannello1141"
//   frame->SetDataSource_Ingressi(&dm.DataSource_Ingressi);
//   frame->SetDataSource_Uscite(&dm.DataSource_Uscite);
//   frame->SetDataSource_RadioDevice560(&dm.DataSource_RadioDevice560);
//   link.SetLiveStatusSink(frame);
//   frame->SetUpDateFlag(true);                         // the TEST page is shown: reload the names
//
// Its children keep their component names (`DrawGrid1`..`DrawGrid7`, `PageControl1`, `TabSheet1`,
// `TabSheet2`, `Label_NomeOperatore`, `Label_Credito`, `Image_GSM_SIGNAL`, `Panel_GSM_SIGNAL`,
// `Image_BATTERY`, `Panel_Battery`, `GroupBox_Gsm`, `GroupBox_Battery`, `GroupBox_Stato`, the four
// state labels, `LLabel`, `Timer2`, `ImageList1`, `ImageList2`); several of these names exist in the
// main window as well, so look them up through the frame. Panel texts are shown as plain text.
#pragma once

#include "link/livestatussink.h"

#include <QFrame>
#include <QImage>

#include <array>

class LiveGrid;
class QLabel;
class QGroupBox;
class QTabWidget;
class QTimer;
class Radio433View;
class ThhALed;
class TImageList;
namespace ds {
class DataSource;
}

class TPannello114 : public QFrame, public lnk::LiveStatusSink
{
    Q_OBJECT
  public:
    enum TLeds { ledOn, ledOff };
    // One device's LED states: entries 0 tamper "T", 1 supervision "S", 2..6 inputs "C1".."C5"; 7
    // and 8 unused.
    using DeviceLeds = std::array<TLeds, 9>;

    static constexpr int kHintMs = 2000;

    explicit TPannello114(QWidget *owner = nullptr);
    ~TPannello114() override;

    // ---- Properties
    ds::DataSource *DataSource_Ingressi() const { return RDataSourceIngressi; }
    void SetDataSource_Ingressi(ds::DataSource *source) { RDataSourceIngressi = source; }
    ds::DataSource *DataSource_Uscite() const { return RDataSourceUscite; }
    void SetDataSource_Uscite(ds::DataSource *source) { RDataSourceUscite = source; }
    ds::DataSource *DataSource_RadioDevice560() const { return RDataSourceRadioDevice560; }
    void SetDataSource_RadioDevice560(ds::DataSource *source) { RDataSourceRadioDevice560 = source; }
    // True reloads the radio device names from the radio device table; reads back False.
    bool UpDateFlag() const { return FUpDateFlag; }
    Q_INVOKABLE void SetUpDateFlag(bool value);

    // ---- What the live status step hands over
    void ShowLiveStatus(const lnk::LiveStatus &status) override;

    // ---- Handlers
    void OnMouseEnter(ThhALed *led);    // a zone LED: its zone's message words as a hint
    void OnMouseEnterout(ThhALed *led); // an output LED: its output's message words
    void Timer2Timer();                 // hides the hint
    void PageControl1Change();
    void DrawGrid4DrawCell(QPainter &painter, int col, int row, const QRect &rect); // radio devices
    void DrawGrid5DrawCell(QPainter &painter, int col, int row, const QRect &rect); // sirens
    void DrawGrid6DrawCell(QPainter &painter, int col, int row, const QRect &rect); // remote controls
    void DrawGrid7DrawCell(QPainter &painter, int col, int row, const QRect &rect); // radio keypads

    // The grid cells' bar: DrawProgressBar's bar with the value first ("50.0 %").
    static void DrawStatus(QPainter &painter, const QRect &rect, float progress, const QString &txt,
                           const QFont &font);
    static QString StatusCaption(float progress, const QString &txt);
    // The credit label's text: the panel's characters and the currency.
    static QString CreditText(const QString &credit);

    // The picture last painted into `Image_GSM_SIGNAL` / `Image_BATTERY`, and its value.
    const QImage &GsmSignalPicture() const { return m_gsmPicture; }
    const QImage &BatteryPicture() const { return m_batteryPicture; }
    int GsmSignalPercent() const { return m_gsmPercent; }
    int BatteryPercent() const { return m_batteryPercent; }

    // ---- Run-time fields
    std::array<ThhALed *, 64> LEDInputs{};
    std::array<QLabel *, 64> TextInputs{};
    std::array<ThhALed *, 17> LEDOutputs{};
    std::array<QLabel *, 17> TextOutputs{};
    std::array<ThhALed *, 4> LEDStato{};

    std::array<DeviceLeds, lnk::kLiveRemotes> LED_TELEC{};
    std::array<DeviceLeds, lnk::kLiveSirens> LED_SIRENA{};
    std::array<DeviceLeds, lnk::kLiveDevices> LED_DEVICE{};
    std::array<DeviceLeds, lnk::kLiveKeypads> LED_KEYBOARD{};
    std::array<int, lnk::kLiveRemotes> BARGRAF_BAT_TELEC{};
    std::array<int, lnk::kLiveRemotes> BARGRAF_SIG_TELEC{};
    std::array<int, lnk::kLiveSirens> BARGRAF_BAT_SIRENA{};
    std::array<int, lnk::kLiveSirens> BARGRAF_SIG_SIRENA{};
    std::array<int, lnk::kLiveDevices> BARGRAF_BAT_DEVICE{};
    std::array<int, lnk::kLiveDevices> BARGRAF_SIG_DEVICE{};
    std::array<int, lnk::kLiveKeypads> BARGRAF_BAT_KEYBOARD{};
    std::array<int, lnk::kLiveKeypads> BARGRAF_SIG_KEYBOARD{};
    std::array<QString, lnk::kLiveRemotes> TEXT_TELEC;
    std::array<QString, lnk::kLiveSirens> TEXT_SIRENA;
    std::array<QString, lnk::kLiveDevices> TEXT_DEVICE;
    std::array<QString, lnk::kLiveKeypads> TEXT_KEYBOARD;
    TLeds LON = ledOn;
    TLeds LOFF = ledOff;
    QTimer *Timer2 = nullptr;
    int TagLed = -1;

    // Components.
    LiveGrid *DrawGrid2 = nullptr; // zones
    LiveGrid *DrawGrid3 = nullptr; // outputs
    LiveGrid *DrawGrid4 = nullptr; // radio devices
    LiveGrid *DrawGrid5 = nullptr; // sirens
    LiveGrid *DrawGrid6 = nullptr; // remote controls
    LiveGrid *DrawGrid7 = nullptr; // radio keypads
    Radio433View *DrawGrid1 = nullptr;
    QTabWidget *PageControl1 = nullptr;
    QLabel *Label_NomeOperatore = nullptr;
    QLabel *Label_Credito = nullptr;
    QLabel *Image_GSM_SIGNAL = nullptr;
    QLabel *Image_BATTERY = nullptr;
    QFrame *Panel_GSM_SIGNAL = nullptr;
    QFrame *Panel_Battery = nullptr;
    QLabel *LLabel = nullptr;
    TImageList *ImageList1 = nullptr;
    TImageList *ImageList2 = nullptr;

  private:
    void BuildUpper(QWidget *upper);
    void BuildLower(QWidget *lower);
    void ShowHint(ds::DataSource *source, ThhALed *led);
    void PaintLevel(QLabel *image, QFrame *panel, QImage &picture, int percent, const QString &text);
    void DrawRadioCell(QPainter &painter, int col, int row, const QRect &rect, const QString &title,
                       const QStringList &ledTitles, const DeviceLeds *leds, const QString *name,
                       const int *battery, const int *signal, int count);
    void RepaintGrids();

    ds::DataSource *RDataSourceIngressi = nullptr;
    ds::DataSource *RDataSourceRadioDevice560 = nullptr;
    ds::DataSource *RDataSourceUscite = nullptr;
    bool FUpDateFlag = false;
    QImage m_gsmPicture;
    QImage m_batteryPicture;
    int m_gsmPercent = 0;
    int m_batteryPercent = 0;
};
