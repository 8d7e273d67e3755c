// The LED rows of the current key-reader socket (`DBCtrlGrid1` over `CDSet_Leds`): one panel per LED
// row, four panels side by side (a horizontal scroll bar for more), each with the row's `_Nome`
// (`DBText1`) and four check boxes `DBCheckBox118`..`DBCheckBox121` for `_Led1`..`_Led4`; a legend of
// four coloured round rectangles (LED 1 yellow, LED 2 red, LED 3 orange, LED 4 lime) beside them.
//
// The panels follow the LED dataset: a move of the socket (its master) shows the new socket's rows.
// A click on a check box makes its row the current LED row, then writes and posts the field. Rows
// are read through a cursor of their own, so painting never moves the dataset.
#pragma once

#include "ui/dataaware/editors.h"

#include <QColor>
#include <QWidget>

#include <vector>

class QCheckBox;
class QFrame;
class QHBoxLayout;
class QLabel;
class QScrollArea;

class LedRowsPanel : public QWidget
{
    Q_OBJECT
  public:
    explicit LedRowsPanel(ds::Dataset &leds, QWidget *parent = nullptr);
    ~LedRowsPanel() override;

    static constexpr int kLedCount = 4;
    static constexpr int kVisiblePanels = 4;
    // The legend colours of LED 1..4.
    static QColor LedColor(int led);

    int panelCount() const { return int(m_panels.size()); }
    // The panel of LED row r (0-based), its name label and the box of LED j (1..4).
    QFrame *panel(int row) const;
    QLabel *nameLabel(int row) const;
    QCheckBox *ledBox(int row, int led) const;

    // Shows the rows of the LED dataset as they are now.
    void refresh();

  protected:
    void resizeEvent(QResizeEvent *event) override;

  private:
    struct Panel
    {
        QFrame *frame = nullptr;
        QLabel *name = nullptr;
        QCheckBox *boxes[kLedCount] = {};
    };

    void rebuild(int count);
    void toggled(int row, int led, bool on);
    void fitPanels();

    ds::Dataset &m_leds;
    QScrollArea *m_scroll = nullptr;
    QWidget *m_strip = nullptr;
    QHBoxLayout *m_stripLayout = nullptr;
    std::vector<Panel> m_panels;
    DatasetWatch m_watch;
    bool m_updating = false;
};
