// The option panels of the INALAMBRICO page and the stack they sit in.
//
// RadioPanelStack holds panels on top of each other, each filling the stack; the panel raised last
// (QWidget::raise, also by another page that raises "Panel_Blank" by name) is the one shown, the
// others are hidden.
//
// The panels edit the current record of `CDSet_DeviceRadio560` through data-aware controls; every
// change is posted at once. Names and fields (captions and radio-group items come from the main
// window texts):
//   Panel_Blank (with `Blank`)  no type, or a type whose panel is not on this page
//   Panel_HD  remote control:   owning user `DBLookupComboBox_RemCrt_User` (`_RemCrt_User`, users by `_ID`),
//             `DBCheckBox100` silent panic (`_RemCrt_PanicOn`), `DBCheckBox101` audible panic
//             (`_RemCrt_PanicOff`); keys k = 1..4 in `GroupBox_HD_Tecla`k:
//               LEDs `GroupBox23/24/28/30` with `DBCheckBox_RemCrt_T`k`_Led1..4`,
//               output `DBLookupComboBox11..14` (`_RemCrt_OutT`k, outputs by `_ID`) and its action
//               `DBRadioGroup8/9/13/15` (`_RemCrt_ONOFF_OUT`k),
//               partition action `DBRadioGroup10/11/12/14` (`_RemCrt_ONOFF_PRG`k),
//               partitions `GroupBox34/39/40/48` with `DBCheckBox_RemCrt_T`k`P1..4` and, in
//               `GroupBoxParzWireless`k, `P5..8`
//   Panel_HJR siren:            `DBCheckBox122` supervision, `DBCheckBox123` tamper
//   Panel_HKWR560 keypad:       scenario grid `DBGrid49` (`CDSet_Scenary`: `_Nome`, `_Scenary1..4`),
//             `DBCheckBox132` supervision, `DBCheckBox133` tamper, `DBCheckBox134` exit-time sound,
//             `DBCheckBox135` entry-time sound, `DBCheckBox136` key sound, `DBCheckBox137` RFID sound
#pragma once

#include <QWidget>

class DBGrid;
class TDM;

class RadioPanelStack : public QWidget
{
    Q_OBJECT
  public:
    explicit RadioPanelStack(QWidget *parent = nullptr);

    void addPanel(QWidget *panel);
    // Raises the panel of that name (Panel_Blank when the stack has none of it); gives the panel.
    QWidget *raisePanel(const QString &name);
    // The panel in front.
    QWidget *front() const { return m_front; }

    // Room for the largest panel.
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

  protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

  private:
    void bringToFront(QWidget *panel);

    QWidget *m_front = nullptr;
};

// Builds the four panels into the stack. The scenario grid is given back for the page's splitter.
DBGrid *BuildRadioPanels(TDM &dm, RadioPanelStack &stack);
