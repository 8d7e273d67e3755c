/*
 * Shows the LED dataset as a row of panels, one per record, with a check box per LED beside a
 * colour legend. Dataset events lead to refresh, which rereads all records into the panels and
 * rebuilds these when their number has changed. A click goes the other way: toggled moves the
 * dataset to the panel's record, writes the field and refreshes again. Both share the m_updating
 * flag, which keeps boxes set by refresh from being written back as clicks.
 */
#include "ui/pages/peripherals/ledrowspanel.h"

#include <QCheckBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

namespace {

// The four coloured round rectangles of the legend, one above the other, level with the boxes.
class LedLegend : public QWidget
{
  public:
    explicit LedLegend(QWidget *parent = nullptr) : QWidget(parent)
    {
        setObjectName(QStringLiteral("LedLegend"));
        setFixedWidth(26);
    }

    // Vertical centre of LED j's row (the panels put their boxes at the same heights).
    static int rowCentre(int led) { return 30 + (led - 1) * 24; }

  protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        for (int j = 1; j <= LedRowsPanel::kLedCount; ++j) {
            // The 14 high rectangle starts 7 above the row centre: LED 1 has its centre at 30, so
            // it is drawn from y 23.
            const QRect r(3, rowCentre(j) - 7, 20, 14);
            p.setPen(Qt::black);
            p.setBrush(LedRowsPanel::LedColor(j));
            p.drawRoundedRect(r, 5, 5);
        }
    }
};

} // namespace

LedRowsPanel::LedRowsPanel(ds::Dataset &leds, QWidget *parent) : QWidget(parent), m_leds(leds)
{
    setObjectName(QStringLiteral("DBCtrlGrid1"));
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    auto *legend = new LedLegend(this);
    layout->addWidget(legend, 0, Qt::AlignTop);
    legend->setFixedHeight(LedLegend::rowCentre(kLedCount) + 16);

    m_scroll = new QScrollArea(this);
    m_scroll->setObjectName(QStringLiteral("ScrollBox_Leds"));
    m_scroll->setWidgetResizable(false);
    m_scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_strip = new QWidget;
    m_stripLayout = new QHBoxLayout(m_strip);
    m_stripLayout->setContentsMargins(0, 0, 0, 0);
    m_stripLayout->setSpacing(2);
    // The strip already has its layout here. As the scroll area does not resize it, fitPanels has
    // to size it after each change of panels or width.
    m_scroll->setWidget(m_strip);
    layout->addWidget(m_scroll, 1);

    m_watch.watch(&m_leds, [this](const ds::DatasetEvent &e) {
        if (e.kind != ds::DatasetEventKind::StateChanged) refresh();
    });
    // Fills the panels from a dataset that is already open, since no event has to follow.
    refresh();
}

LedRowsPanel::~LedRowsPanel() = default;

QColor LedRowsPanel::LedColor(int led)
{
    switch (led) {
    case 1:
        return QColor(255, 255, 0); // yellow
    case 2:
        return QColor(255, 0, 0); // red
    case 3:
        return QColor(255, 128, 0); // orange
    default:
        return QColor(0, 255, 0); // lime
    }
}

QFrame *LedRowsPanel::panel(int row) const
{
    return row >= 0 && row < panelCount() ? m_panels[std::size_t(row)].frame : nullptr;
}

QLabel *LedRowsPanel::nameLabel(int row) const
{
    return row >= 0 && row < panelCount() ? m_panels[std::size_t(row)].name : nullptr;
}

// Rows count from 0 but LEDs from 1. Anything out of range gives nullptr.
QCheckBox *LedRowsPanel::ledBox(int row, int led) const
{
    if (row < 0 || row >= panelCount() || led < 1 || led > kLedCount) return nullptr;
    return m_panels[std::size_t(row)].boxes[led - 1];
}

void LedRowsPanel::rebuild(int count)
{
    // Deleting a frame also deletes its label and boxes and takes it out of the strip's layout, so
    // the old pointers must be cleared before new panels are added.
    for (Panel &p : m_panels)
        delete p.frame;
    m_panels.clear();
    for (int r = 0; r < count; ++r) {
        Panel p;
        p.frame = new QFrame(m_strip);
        p.frame->setObjectName(QStringLiteral("DBCtrlGrid1Panel%1").arg(r + 1));
        p.frame->setFrameShape(QFrame::StyledPanel);
        auto *v = new QVBoxLayout(p.frame);
        v->setContentsMargins(4, 2, 4, 2);
        v->setSpacing(0);
        p.name = new QLabel(p.frame);
        p.name->setObjectName(QStringLiteral("DBText1"));
        p.name->setTextFormat(Qt::PlainText);
        // The label is 18 high and each box 24, which repeats the 24 step between the legend's
        // rows.
        p.name->setFixedHeight(LedLegend::rowCentre(1) - 12);
        v->addWidget(p.name);
        for (int j = 1; j <= kLedCount; ++j) {
            auto *box = new QCheckBox(p.frame);
            // LED 1 gets DBCheckBox118. The names repeat in every panel, so a search by name must
            // start from a single panel.
            box->setObjectName(QStringLiteral("DBCheckBox%1").arg(117 + j));
            box->setFixedHeight(24);
            // Row and LED are captured by value. The row is the panel's position, not a record
            // key.
            connect(box, &QCheckBox::toggled, this, [this, r, j](bool on) { toggled(r, j, on); });
            p.boxes[j - 1] = box;
            v->addWidget(box);
        }
        v->addStretch(1);
        m_stripLayout->addWidget(p.frame);
        m_panels.push_back(p);
    }
    fitPanels();
}

void LedRowsPanel::refresh()
{
    // setChecked below emits toggled, so the flag must be set before any box is touched.
    if (m_updating) return;
    m_updating = true;
    std::unique_ptr<ds::Dataset> rows;
    // The records are walked on a clone, so these moves are not made on m_leds, whose current
    // record is read below.
    if (m_leds.active()) rows = m_leds.clone(false);
    const int count = rows ? rows->recordCount() : 0;
    // A closed dataset counts as 0 and removes all panels. With an unchanged count the panels are
    // reused, so the box whose click led here stays alive.
    if (count != panelCount()) rebuild(count);
    const int current = m_leds.active() ? m_leds.recNo() : 0;
    for (int r = 0; r < count; ++r) {
        rows->setRecNo(r + 1);
        Panel &p = m_panels[std::size_t(r)];
        p.name->setText(rows->fieldByName(QStringLiteral("_Nome")).asString());
        for (int j = 1; j <= kLedCount; ++j) {
            const bool on = rows->fieldByName(QStringLiteral("_Led%1").arg(j)).asBoolean();
            if (p.boxes[j - 1]->isChecked() != on) p.boxes[j - 1]->setChecked(on);
        }
        // The current LED row's panel is raised.
        p.frame->setFrameShadow(r + 1 == current ? QFrame::Raised : QFrame::Plain);
    }
    m_updating = false;
}

void LedRowsPanel::toggled(int row, int led, bool on)
{
    if (m_updating) return;
    if (!m_leds.active() || row >= m_leds.recordCount()) {
        refresh();
        return;
    }
    // Records count from 1, panels from 0. If the move raises an event, refresh may set the box
    // back to the stored value, but the clicked state is still held in the argument.
    m_leds.setRecNo(row + 1);
    try {
        m_leds.edit();
        m_leds.fieldByName(QStringLiteral("_Led%1").arg(led)).setBoolean(on);
    } catch (const ds::DatasetError &e) {
        m_leds.cancel();
        ShowDatasetError(this, e);
    }
    PostWhenEditing(m_leds);
    // Shows what the dataset now holds, so a change that was refused and cancelled also disappears
    // from the box.
    refresh();
}

// Divides the viewport width, less the gaps, among kVisiblePanels, with 90 as the least width. If
// that constant were 4, a width of 406 would give (406 - 6) / 4 = 100, while 300 would give 73 and
// be raised to 90. Panels that do not fit are reached by the horizontal scroll bar.
void LedRowsPanel::fitPanels()
{
    const int spare = m_scroll->viewport()->width();
    const int width =
        std::max(90, (spare - (kVisiblePanels - 1) * m_stripLayout->spacing()) / kVisiblePanels);
    const int height = LedLegend::rowCentre(kLedCount) + 16;
    for (Panel &p : m_panels)
        p.frame->setFixedSize(width, height);
    m_strip->adjustSize();
}

void LedRowsPanel::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    fitPanels();
}
