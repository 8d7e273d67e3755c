/*
 * Builds the live-status frame once in the constructor, then moves each decoded status into
 * widgets and drawing arrays. `ShowLiveStatus` sets the LEDs, labels and level pictures directly,
 * while battery, signal and LED states of radio devices go into member arrays that the grid
 * callbacks read when Qt repaints. Device names take a separate path: `SetUpDateFlag` loads them
 * from the radio dataset into the text arrays. Hovering an LED looks up its record through the
 * LED's "Tag" and shows a label that `Timer2` hides again. The data sources must be set before
 * names or hints can appear; without them those calls do nothing.
 */
#include "ui/pages/livestatus/livestatusframe.h"

#include "dataset/dataset.h"
#include "link/sections/sectioncodes.h"
#include "ui/linkwindows/progresspainter.h"
#include "ui/mainwindow/images.h"
#include "ui/pages/livestatus/livegrid.h"
#include "ui/pages/livestatus/livestatuspictures.h"
#include "ui/widgets/led.h"
#include "ui/widgets/tabhighlight.h"

#include <QCursor>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QSplitter>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// Starting height of the upper pane only: of the frame's 726 pixels the lower pane then gets 726 -
// 321 = 405, and the user can move the splitter afterwards.
constexpr int kUpperHeight = 321;
// The trailing comments give the same colours with the bytes in blue-green-red order, so red
// 0xFF,0x00,0x00 reads $0000FF there. The constructor arguments here are red, green, blue.
const QColor kRed(0xFF, 0x00, 0x00);    // $0000FF
const QColor kLime(0x00, 0xFF, 0x00);   // $00FF00
const QColor kYellow(0xFF, 0xFF, 0x00); // $00FFFF

// Works on a copy of the font, so the caller has to set the result back on its widget.
QFont Bold(QFont f)
{
    f.setBold(true);
    return f;
}

// Qt hands a widget's font and palette down to children that set none of their own, so the bold
// face, and the white background where asked for, also reach what is placed inside the group.
QGroupBox *Group(const QString &name, QWidget *parent, bool white)
{
    auto *g = new QGroupBox(parent);
    g->setObjectName(name);
    g->setFont(Bold(g->font()));
    if (white) {
        // The palette colour alone is not enough: the background is filled from it only with this
        // flag on.
        g->setAutoFillBackground(true);
        QPalette pal = g->palette();
        pal.setColor(QPalette::Window, Qt::white);
        g->setPalette(pal);
    }
    return g;
}

// Plain text format matters because some of these labels later show text from the panel or a
// dataset; with Qt's automatic format, characters such as "<b>" could be taken as markup.
QLabel *Label(const QString &name, const QString &text, QWidget *parent)
{
    auto *l = new QLabel(text, parent);
    l->setObjectName(name);
    l->setTextFormat(Qt::PlainText);
    return l;
}

// The "Tag" is the zero-based position of the LED in its group, and `ShowHint` turns it into a
// record number. The parent may be null for an LED that is put into a grid cell afterwards.
ThhALed *Led(QWidget *parent, int tag, const QColor &on, const QColor &off)
{
    auto *led = new ThhALed(parent);
    led->ChangeBlink(false);
    led->setProperty("Tag", tag);
    led->SetTrueColor(on);
    led->SetFalseColor(off);
    return led;
}

// The scroll area takes ownership of the content, which is why callers can create it without a
// parent. Being resizable, the content fills the area when there is room and scrolls when there is
// not.
QScrollArea *ScrollBox(QWidget *content, QWidget *parent)
{
    auto *box = new QScrollArea(parent);
    box->setWidget(content);
    box->setWidgetResizable(true);
    box->setFrameShape(QFrame::NoFrame);
    return box;
}

// Starts from the kept states and overwrites only as many leading entries as the decoded array
// has. The decoded array must not be longer than the nine entries of `DeviceLeds`.
TPannello114::DeviceLeds Entries(const TPannello114::DeviceLeds &kept, const lnk::RadioLeds &on)
{
    TPannello114::DeviceLeds leds = kept; // entries 7 and 8 stay as they are
    for (std::size_t i = 0; i < on.size(); ++i)
        leds[i] = on[i] ? TPannello114::ledOn : TPannello114::ledOff;
    return leds;
}

// Both arrays share the one N, so a device table and a decoded table of different lengths fail to
// compile instead of running past an end.
template <std::size_t N>
void ApplyLeds(std::array<TPannello114::DeviceLeds, N> &to, const std::array<lnk::RadioLeds, N> &from)
{
    for (std::size_t i = 0; i < N; ++i)
        to[i] = Entries(to[i], from[i]);
}

} // namespace

TPannello114::TPannello114(QWidget *owner) : QFrame(owner)
{
    setObjectName(QStringLiteral("Pannello1141"));
    QFont f(font());
    f.setFamily(QStringLiteral("Tahoma"));
    f.setPointSize(8);
    setFont(f);
    resize(1042, 726);

    // `DrawRadioCell` takes its LED pictures from the first list and the battery and antenna
    // pictures of the header row from the second.
    ImageList1 = new TImageList(QStringLiteral("ImageList1"), LiveLedPictures(), this);
    ImageList2 = new TImageList(QStringLiteral("ImageList2"), LiveLevelPictures(), this);

    Timer2 = new QTimer(this);
    Timer2->setObjectName(QStringLiteral("Timer2"));
    Timer2->setInterval(kHintMs);
    // The timer repeats, so `Timer2Timer` has to stop it itself after hiding the hint.
    Timer2->setSingleShot(false);
    connect(Timer2, &QTimer::timeout, this, &TPannello114::Timer2Timer);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *split = new QSplitter(Qt::Vertical, this);
    layout->addWidget(split);
    auto *upper = new QWidget(split);
    auto *lower = new QWidget(split);
    split->addWidget(upper);
    split->addWidget(lower);
    split->setSizes({kUpperHeight, 726 - kUpperHeight});
    // Only the lower pane has a stretch factor, so extra height goes to the radio grids while the
    // upper pane keeps its size.
    split->setStretchFactor(1, 1);
    BuildUpper(upper);
    BuildLower(lower);

    // The hint is a direct child of the frame and in no layout, so `ShowHint` can move it freely
    // over both panes.
    LLabel = Label(QStringLiteral("LLabel"), QString(), this);
    LLabel->setFrameShape(QFrame::Box);
    LLabel->setAutoFillBackground(true);
    LLabel->hide();

    // Before any status: every LED off, every bar empty, names "--n".
    const DeviceLeds off = [] {
        DeviceLeds d;
        d.fill(ledOff);
        return d;
    }();
    // The arrays cannot be left value-initialised: `ledOn` is the enumerator with value 0, so
    // every device would start with its LEDs lit. The bar arrays need no such step, since zero
    // already means an empty bar.
    LED_TELEC.fill(off);
    LED_SIRENA.fill(off);
    LED_DEVICE.fill(off);
    LED_KEYBOARD.fill(off);
    // Numbers restart at 1 in each table: index 0 becomes "--1" in all four. The generic lambda
    // lets one body serve arrays of different lengths.
    const auto names = [](auto &texts) {
        for (std::size_t i = 0; i < texts.size(); ++i)
            texts[i] = QStringLiteral("--") + QString::number(i + 1);
    };
    names(TEXT_TELEC);
    names(TEXT_SIRENA);
    names(TEXT_DEVICE);
    names(TEXT_KEYBOARD);
}

// Nothing is released by hand, because the widgets, timer and image lists belong to the frame
// through Qt's parent chain.
TPannello114::~TPannello114() = default;

void TPannello114::BuildUpper(QWidget *upper)
{
    auto *layout = new QHBoxLayout(upper);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *split = new QSplitter(Qt::Horizontal, upper);
    layout->addWidget(split);

    // Zones: "ZONA n" and its LED, sixteen to a column pair.
    auto *zoneGroup = Group(QStringLiteral("GroupBox_Zone"), nullptr, false);
    auto *zoneLayout = new QVBoxLayout(zoneGroup);
    DrawGrid2 = new LiveGrid(QStringLiteral("DrawGrid2"), 8, 16, {66, 17, 68, 16, 64, 16, 64, 16},
                             LiveGrid::Cells, zoneGroup);
    zoneLayout->addWidget(DrawGrid2);
    zoneLayout->addStretch();
    // Fixed to its full size, the grid is never squeezed by the layout; the surrounding scroll box
    // scrolls the whole group instead.
    DrawGrid2->setFixedSize(DrawGrid2->sizeHint());
    // An unlit zone or output LED takes the palette's highlight colour as it is at build time,
    // whereas the state LEDs further down use lime for off.
    const QColor highlight = palette().color(QPalette::Highlight);
    for (int i = 0; i < 64; ++i) {
        ThhALed *led = Led(nullptr, i, kRed, highlight);
        // The lambda captures this LED by value, so the handler knows which one was entered and
        // can read its "Tag".
        led->OnMouseEnter = [this, led] { OnMouseEnter(led); };
        auto *text = Label(QString(), QStringLiteral("ZONA ") + QString::number(i + 1), nullptr);
        text->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        text->setProperty("Tag", i);
        // Fills downwards, then moves to the next pair of columns. Index 17 ("ZONA 18") gives pair
        // 17 / 16 = 1 and row 17 % 16 = 1, so its text is in column 2 and its LED in column 3;
        // index 63 ends in columns 6 and 7, row 15.
        DrawGrid2->PlaceInCell(2 * (i / 16), i % 16, text);
        DrawGrid2->PlaceInCell(2 * (i / 16) + 1, i % 16, led);
        LEDInputs[std::size_t(i)] = led;
        TextInputs[std::size_t(i)] = text;
    }
    split->addWidget(ScrollBox(zoneGroup, split));

    // Outputs: "SALIDA n" and its LED.
    auto *outputGroup = Group(QStringLiteral("GroupBox_Uscite"), nullptr, false);
    auto *outputLayout = new QVBoxLayout(outputGroup);
    DrawGrid3 = new LiveGrid(QStringLiteral("DrawGrid3"), 2, 17, {71, 24}, LiveGrid::Cells, outputGroup);
    outputLayout->addWidget(DrawGrid3);
    outputLayout->addStretch();
    DrawGrid3->setFixedSize(DrawGrid3->sizeHint());
    for (int i = 0; i < 17; ++i) {
        ThhALed *led = Led(nullptr, i, kYellow, highlight);
        led->ChangeStyle(ThhALed::LEDHorizontal);
        // Outputs use their own handler, since the same "Tag" number means a record of the outputs
        // dataset here and of the zones dataset above.
        led->OnMouseEnter = [this, led] { OnMouseEnterout(led); };
        auto *text = Label(QString(), QStringLiteral("SALIDA ") + QString::number(i + 1), nullptr);
        text->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        DrawGrid3->PlaceInCell(0, i, text);
        DrawGrid3->PlaceInCell(1, i, led);
        LEDOutputs[std::size_t(i)] = led;
        TextOutputs[std::size_t(i)] = text;
    }
    split->addWidget(ScrollBox(outputGroup, split));

    // GSM, battery and state.
    auto *info = new QWidget;
    auto *infoLayout = new QVBoxLayout(info);

    auto *gsm = Group(QStringLiteral("GroupBox_Gsm"), info, true);
    auto *gsmLayout = new QGridLayout(gsm);
    gsmLayout->addWidget(Label(QStringLiteral("Label_NomeOperatore_Label"), QStringLiteral("PROVEDOR:"), gsm),
                         0, 0);
    gsmLayout->addWidget(Label(QStringLiteral("Label_Credito_Label"), QStringLiteral("CREDITO:"), gsm), 1, 0);
    gsmLayout->addWidget(Label(QStringLiteral("Label_gsm_signal"), QStringLiteral("SEÑAL GSM:"), gsm), 2, 0);
    Label_NomeOperatore =
        Label(QStringLiteral("Label_NomeOperatore"), QStringLiteral("-----------------"), gsm);
    Label_Credito = Label(QStringLiteral("Label_Credito"), QStringLiteral("-----------------"), gsm);
    gsmLayout->addWidget(Label_NomeOperatore, 0, 1);
    gsmLayout->addWidget(Label_Credito, 1, 1);
    // Hands the new panel and image back through the reference parameters, which fill the frame's
    // member pointers. The one-pixel frame line on each side leaves 130 - 2 = 128 by 21 - 2 = 19
    // pixels for the image, placed at (1, 1).
    const auto levelPanel = [](const QString &panelName, const QString &imageName, QWidget *parent,
                               QFrame *&panel, QLabel *&image) {
        panel = new QFrame(parent);
        panel->setObjectName(panelName);
        panel->setFrameShape(QFrame::Panel);
        panel->setFrameShadow(QFrame::Sunken);
        panel->setLineWidth(1);
        panel->setFixedSize(130, 21);
        image = new QLabel(panel);
        image->setObjectName(imageName);
        image->setScaledContents(true);
        image->setGeometry(1, 1, 128, 19);
    };
    levelPanel(QStringLiteral("Panel_GSM_SIGNAL"), QStringLiteral("Image_GSM_SIGNAL"), gsm, Panel_GSM_SIGNAL,
               Image_GSM_SIGNAL);
    gsmLayout->addWidget(Panel_GSM_SIGNAL, 2, 1);
    gsmLayout->setColumnStretch(1, 1);
    infoLayout->addWidget(gsm);

    auto *battery = Group(QStringLiteral("GroupBox_Battery"), info, true);
    battery->setTitle(QStringLiteral("  BATERIA  "));
    auto *batteryLayout = new QHBoxLayout(battery);
    levelPanel(QStringLiteral("Panel_Battery"), QStringLiteral("Image_BATTERY"), battery, Panel_Battery,
               Image_BATTERY);
    batteryLayout->addWidget(Panel_Battery);
    batteryLayout->addStretch();
    infoLayout->addWidget(battery);

    auto *state = Group(QStringLiteral("GroupBox_Stato"), info, true);
    // The labels and LEDs in this group are placed by coordinates, not by a layout, so the group
    // needs an explicit minimum size. The width adds left margin 8, label 251, LED 16 and right
    // margin 8, giving 283; the last label ends at 80 + 16 = 96, within the height of 104.
    state->setMinimumSize(8 + 251 + 16 + 8, 104);
    // The order of the rows is fixed by `ShowLiveStatus`, which addresses `LEDStato` by index: 0
    // system tamper, 1 line tamper, 2 peripheral tamper, 3 mains failure.
    const char *const stateLabels[4][2] = {{"Label_TamperCentrale", "TAMPER SISTEMA"},
                                           {"Label_TamperLinea", "TAMPER LINEA"},
                                           {"Label_TamperPeriferica", "TAMPER PERIFERICO"},
                                           {"Label_Mancanza_AC", "ALIMENTACIÓN VAC"}};
    for (int i = 0; i < 4; ++i) {
        // The captions are decoded as UTF-8 because one holds an accented letter; the object names
        // are plain ASCII.
        QLabel *label =
            Label(QString::fromLatin1(stateLabels[i][0]), QString::fromUtf8(stateLabels[i][1]), state);
        label->setGeometry(8, 20 * (i + 1), 251, 16);
        ThhALed *led = Led(state, i, kRed, kLime);
        led->move(label->x() + label->width(), label->y());
        LEDStato[std::size_t(i)] = led;
    }
    infoLayout->addWidget(state);
    infoLayout->addStretch();
    split->addWidget(ScrollBox(info, split));

    // Gives both pictures a blank start, so the picture accessors return a full-size image even
    // before the first status. This has to follow the two `levelPanel` calls, which set the
    // pointers and the image size used here.
    for (QLabel *image : {Image_GSM_SIGNAL, Image_BATTERY}) {
        QImage &picture = image == Image_GSM_SIGNAL ? m_gsmPicture : m_batteryPicture;
        picture = QImage(image->size(), QImage::Format_ARGB32);
        picture.fill(palette().color(QPalette::Window));
        image->setPixmap(QPixmap::fromImage(picture));
    }
}

void TPannello114::BuildLower(QWidget *lower)
{
    auto *layout = new QVBoxLayout(lower);
    layout->setContentsMargins(0, 0, 0, 0);
    PageControl1 = new QTabWidget(lower);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    layout->addWidget(PageControl1);

    auto *sheet1 = new QWidget;
    sheet1->setObjectName(QStringLiteral("TabSheet1"));
    auto *sheet1Layout = new QVBoxLayout(sheet1);
    DrawGrid1 = new Radio433View;
    auto *box = new QScrollArea(sheet1);
    box->setWidget(DrawGrid1);
    // The painted view keeps its own size and is scrolled, so it has to be resized to its hint
    // explicitly on the next line.
    box->setWidgetResizable(false);
    DrawGrid1->resize(DrawGrid1->sizeHint());
    sheet1Layout->addWidget(box);
    PageControl1->addTab(sheet1, QStringLiteral("433Mhz"));

    auto *sheet2 = new QWidget;
    sheet2->setObjectName(QStringLiteral("TabSheet2"));
    auto *sheet2Layout = new QHBoxLayout(sheet2);
    sheet2Layout->setContentsMargins(0, 0, 0, 0);
    auto *split = new QSplitter(Qt::Horizontal, sheet2);
    sheet2Layout->addWidget(split);
    // The column counts must agree with the LED titles passed in the draw handlers: name, LEDs,
    // battery, signal. No LEDs give 3 columns, two give 5 and five give 8. The row counts include
    // the header row.
    DrawGrid6 =
        new LiveGrid(QStringLiteral("DrawGrid6"), 3, 41, {114, 122, 118}, LiveGrid::OwnerDrawn, split);
    DrawGrid5 =
        new LiveGrid(QStringLiteral("DrawGrid5"), 5, 9, {85, 22, 22, 109, 104}, LiveGrid::OwnerDrawn, split);
    DrawGrid4 = new LiveGrid(QStringLiteral("DrawGrid4"), 8, 65, {95, 22, 22, 17, 18, 18, 105, 109},
                             LiveGrid::OwnerDrawn, split);
    DrawGrid7 =
        new LiveGrid(QStringLiteral("DrawGrid7"), 5, 9, {93, 18, 18, 110, 98}, LiveGrid::OwnerDrawn, split);
    // The grids know nothing about the radio tables; each callback leads to a handler that picks
    // the arrays for its kind of device. They capture the frame, which must therefore outlive the
    // grids, as it does as their ancestor.
    DrawGrid6->OnDrawCell = [this](QPainter &p, int c, int r, const QRect &rect) {
        DrawGrid6DrawCell(p, c, r, rect);
    };
    DrawGrid5->OnDrawCell = [this](QPainter &p, int c, int r, const QRect &rect) {
        DrawGrid5DrawCell(p, c, r, rect);
    };
    DrawGrid4->OnDrawCell = [this](QPainter &p, int c, int r, const QRect &rect) {
        DrawGrid4DrawCell(p, c, r, rect);
    };
    DrawGrid7->OnDrawCell = [this](QPainter &p, int c, int r, const QRect &rect) {
        DrawGrid7DrawCell(p, c, r, rect);
    };
    // Adding the grids again in this order fixes their sequence from left to right: remotes,
    // sirens, devices, keypads.
    for (LiveGrid *g : {DrawGrid6, DrawGrid5, DrawGrid4, DrawGrid7})
        split->addWidget(g);
    PageControl1->addTab(sheet2, QStringLiteral("868Mhz"));

    PageControl1->setCurrentIndex(1);
    // The first page is hidden but not removed, so `DrawGrid1` stays valid and the 868 MHz page
    // keeps index 1.
    PageControl1->tabBar()->setTabVisible(0, false);
    // The visible, active tab carries the highlight.
    HighlightOnly(PageControl1, PageControl1->currentIndex());
    // Connected after the start page is chosen, so building the pages does not run the handler;
    // that is why the first highlight is set by hand above.
    connect(PageControl1, &QTabWidget::currentChanged, this, [this](int) { PageControl1Change(); });
}

void TPannello114::PageControl1Change()
{
    HighlightOnly(PageControl1, PageControl1->currentIndex());
}

// ---------------------------------------------------------------------------------------------------
// Radio device names

void TPannello114::SetUpDateFlag(bool value)
{
    // The flag acts as a trigger and not as stored state: it is cleared even when the value is
    // true, so setting true again reloads again.
    FUpDateFlag = false;
    if (!value) return;
    // A missing source, a missing dataset or a closed one leaves the present names as they are.
    ds::Dataset *radio = RDataSourceRadioDevice560 ? RDataSourceRadioDevice560->dataSet() : nullptr;
    if (!radio || !radio->active()) return;
    QStringList names;
    // The names are read completely before any text is changed, so a failing read leaves all four
    // tables untouched.
    try {
        names = lnk::NamesInOrder(*radio); // an unfiltered cursor of its own, in _ID order
    } catch (const std::exception &) {
        return;
    }
    // Row positions count from 1 while the list counts from 0, hence `n - 1` below. The smaller of
    // slot count and row count ends the loop: with three rows only slots 1 to 3 are renamed, and
    // the others keep the text they had.
    for (int n = 1; n <= std::min<int>(lnk::kLiveRadioSlots, int(names.size())); ++n) {
        // The row's position alone decides which table and which index a name belongs to, so the
        // order of the names matters as much as their content.
        const lnk::RadioSlot slot = lnk::RadioSlotOf(n);
        const auto i = std::size_t(slot.index);
        const QString &name = names.at(n - 1);
        switch (slot.kind) {
        case lnk::RadioKind::Remote:
            TEXT_TELEC[i] = name;
            break;
        case lnk::RadioKind::Siren:
            TEXT_SIRENA[i] = name;
            break;
        case lnk::RadioKind::Device:
            TEXT_DEVICE[i] = name;
            break;
        case lnk::RadioKind::Keypad:
            TEXT_KEYBOARD[i] = name;
            break;
        case lnk::RadioKind::None:
            break;
        }
    }
    // Only cell contents changed; the column titles are constants, so the headers need no repaint
    // here.
    for (LiveGrid *g : {DrawGrid4, DrawGrid5, DrawGrid6, DrawGrid7})
        g->viewport()->update();
}

// ---------------------------------------------------------------------------------------------------
// The decoded status

void TPannello114::ShowLiveStatus(const lnk::LiveStatus &s)
{
    // Bounded by the decoded arrays, so these must not be longer than the 64 zone LEDs and 17
    // output LEDs built in `BuildUpper`.
    for (std::size_t z = 0; z < s.Zones.size(); ++z)
        LEDInputs[z]->ChangeValue(s.Zones[z]);
    for (std::size_t o = 0; o < s.Outputs.size(); ++o) // the seventeenth output LED is not driven
        LEDOutputs[o]->ChangeValue(s.Outputs[o]);

    // The GSM level carries a "%" text and the battery level none. The plain percentages are kept
    // next to the pictures for the accessors.
    PaintLevel(Image_GSM_SIGNAL, Panel_GSM_SIGNAL, m_gsmPicture, s.SignalPercent, QStringLiteral("%"));
    m_gsmPercent = s.SignalPercent;
    PaintLevel(Image_BATTERY, Panel_Battery, m_batteryPicture, s.BatteryPercent, QString());
    m_batteryPercent = s.BatteryPercent;

    Label_NomeOperatore->setText(s.Operator);
    Label_Credito->setText(CreditText(s.Credit));

    LEDStato[0]->ChangeValue(s.SystemTamper);
    LEDStato[1]->ChangeValue(s.LineTamper);
    LEDStato[2]->ChangeValue(s.PeripheralTamper);
    LEDStato[3]->ChangeValue(s.MainsFailure);

    // The remote controls have no LED line here: their grid has no LED columns, so `LED_TELEC`
    // keeps the states set in the constructor.
    ApplyLeds(LED_SIRENA, s.LED_SIRENA);
    ApplyLeds(LED_DEVICE, s.LED_DEVICE);
    ApplyLeds(LED_KEYBOARD, s.LED_KEYBOARD);
    BARGRAF_BAT_TELEC = s.BARGRAF_BAT_TELEC;
    BARGRAF_SIG_TELEC = s.BARGRAF_SIG_TELEC;
    BARGRAF_BAT_SIRENA = s.BARGRAF_BAT_SIRENA;
    BARGRAF_SIG_SIRENA = s.BARGRAF_SIG_SIRENA;
    BARGRAF_BAT_DEVICE = s.BARGRAF_BAT_DEVICE;
    BARGRAF_SIG_DEVICE = s.BARGRAF_SIG_DEVICE;
    BARGRAF_BAT_KEYBOARD = s.BARGRAF_BAT_KEYBOARD;
    BARGRAF_SIG_KEYBOARD = s.BARGRAF_SIG_KEYBOARD;

    // Comes last because the grids draw from the arrays above. It only schedules the painting,
    // which happens once control is back in the event loop.
    RepaintGrids();
}

QString TPannello114::CreditText(const QString &credit)
{
    // The panel's characters are not parsed or trimmed: "12.50" becomes "12.50 €", and an empty
    // credit shows just the space and the sign.
    return credit + QStringLiteral(" €");
}

// Draws into a fresh picture each time, so no part of an earlier, longer bar remains. The caller's
// picture is replaced and stays available through the accessors.
void TPannello114::PaintLevel(QLabel *image, QFrame *panel, QImage &picture, int percent, const QString &text)
{
    picture = QImage(image->size(), QImage::Format_ARGB32);
    // The colour comes from the panel, which inherits the white background of its group.
    picture.fill(panel->palette().color(QPalette::Window));
    {
        // The inner block ends the painter before the finished picture is turned into a pixmap.
        QPainter p(&picture);
        DrawProgressBar(p, picture.rect(), panel->font(), float(percent), text);
    }
    image->setPixmap(QPixmap::fromImage(picture));
    panel->update();
}

void TPannello114::RepaintGrids()
{
    DrawGrid1->update();
    for (LiveGrid *g : {DrawGrid2, DrawGrid3, DrawGrid4, DrawGrid5, DrawGrid6, DrawGrid7}) {
        // A scroll area shows its cells in the viewport, so updating the grid widget itself would
        // not repaint them. The horizontal header is a separate view with its own viewport and
        // needs its own call.
        g->viewport()->update();
        g->horizontalHeader()->viewport()->update();
    }
}

// ---------------------------------------------------------------------------------------------------
// Owner drawing of the 868 MHz grids

QString TPannello114::StatusCaption(float progress, const QString &txt)
{
    // One decimal is always written, so 37 with "%" gives "37.0 %". `QString::number` uses a point
    // whatever the system language is.
    return QString::number(double(progress), 'f', 1) + QLatin1Char(' ') + txt;
}

void TPannello114::DrawStatus(QPainter &painter, const QRect &rect, float progress, const QString &txt,
                              const QFont &font)
{
    DrawProgressBarCaption(painter, rect, font, progress, StatusCaption(progress, txt));
}

// Draws a cell of any of the four radio grids; the number of LED titles decides the layout. With
// five titles column 0 is the name, 1 to 5 are LEDs, 6 is battery and 7 signal; with none, battery
// is column 1 and signal column 2. The arrays come as bare pointers, so each must hold at least
// `count` elements.
void TPannello114::DrawRadioCell(QPainter &p, int col, int row, const QRect &rect, const QString &title,
                                 const QStringList &ledTitles, const DeviceLeds *leds, const QString *name,
                                 const int *battery, const int *signal, int count)
{
    const int ledColumns = int(ledTitles.size());
    const int batteryColumn = ledColumns + 1;
    const QRect textRect = rect.adjusted(2, 2, 0, 0);
    // The header row is handled before the element check, so it is drawn whatever the count is.
    if (row == 0) {
        p.fillRect(rect, palette().color(QPalette::Button));
        p.setPen(palette().color(QPalette::ButtonText));
        if (col == 0) {
            p.drawText(textRect, Qt::AlignLeft | Qt::AlignTop, title);
        } else if (col <= ledColumns) {
            p.drawText(textRect, Qt::AlignLeft | Qt::AlignTop, ledTitles.at(col - 1));
        } else {
            // Reached only by the last two columns, so whatever is not battery is signal and gets
            // the antenna.
            p.drawPixmap(rect.left() + 20, rect.top() - 7,
                         ImageList2->Get(col == batteryColumn ? LevelBattery : LevelAntenna));
        }
        return;
    }
    // Row 1 shows element 0. This check is all that keeps a row beyond the table from reading past
    // the arrays, since the grids' row counts are set separately in `BuildLower`.
    const int element = row - 1;
    if (element < 0 || element >= count) return;
    if (col == 0) {
        p.fillRect(rect, Qt::white);
        p.setPen(Qt::black);
        p.drawText(textRect, Qt::AlignLeft | Qt::AlignTop, name[element]);
    } else if (col <= ledColumns) {
        p.fillRect(rect, Qt::white);
        const int entry = col - 1; // T, S, C1, C2, C3
        const bool on = leds[element][std::size_t(entry)] == ledOn;
        // The first two entries, "T" and "S", use the rectangular pictures and the inputs the
        // round ones, which are shifted 2 pixels left and 3 up from the cell's corner.
        if (entry <= 1)
            p.drawPixmap(rect.topLeft(), ImageList1->Get(on ? LedRedRect : LedBlueRect));
        else
            p.drawPixmap(rect.left() - 2, rect.top() - 3, ImageList1->Get(on ? LedRedRound : LedBlueRound));
    } else {
        const int value = col == batteryColumn ? battery[element] : signal[element];
        p.fillRect(rect, Qt::white);
        DrawStatus(p, rect, float(value), QStringLiteral("%"), p.font());
    }
}

void TPannello114::DrawGrid6DrawCell(QPainter &p, int col, int row, const QRect &rect)
{
    // With an empty title list no column counts as an LED column, so the LED pointer is passed but
    // never read.
    DrawRadioCell(p, col, row, rect, QStringLiteral("MANDOS"), {}, LED_TELEC.data(), TEXT_TELEC.data(),
                  BARGRAF_BAT_TELEC.data(), BARGRAF_SIG_TELEC.data(), lnk::kLiveRemotes);
}

void TPannello114::DrawGrid5DrawCell(QPainter &p, int col, int row, const QRect &rect)
{
    DrawRadioCell(p, col, row, rect, QStringLiteral("SIRENA"), {QStringLiteral("T"), QStringLiteral("S")},
                  LED_SIRENA.data(), TEXT_SIRENA.data(), BARGRAF_BAT_SIRENA.data(), BARGRAF_SIG_SIRENA.data(),
                  lnk::kLiveSirens);
}

void TPannello114::DrawGrid4DrawCell(QPainter &p, int col, int row, const QRect &rect)
{
    DrawRadioCell(p, col, row, rect, QStringLiteral("DISPOSITIVOS"),
                  {QStringLiteral("T"), QStringLiteral("S"), QStringLiteral("C1"), QStringLiteral("C2"),
                   QStringLiteral("C3")},
                  LED_DEVICE.data(), TEXT_DEVICE.data(), BARGRAF_BAT_DEVICE.data(), BARGRAF_SIG_DEVICE.data(),
                  lnk::kLiveDevices);
}

void TPannello114::DrawGrid7DrawCell(QPainter &p, int col, int row, const QRect &rect)
{
    DrawRadioCell(p, col, row, rect, QStringLiteral("RADIO KEYBOARD"),
                  {QStringLiteral("T"), QStringLiteral("S")}, LED_KEYBOARD.data(), TEXT_KEYBOARD.data(),
                  BARGRAF_BAT_KEYBOARD.data(), BARGRAF_SIG_KEYBOARD.data(), lnk::kLiveKeypads);
}

// ---------------------------------------------------------------------------------------------------
// Hover hints

void TPannello114::OnMouseEnter(ThhALed *led)
{
    ShowHint(RDataSourceIngressi, led);
}

void TPannello114::OnMouseEnterout(ThhALed *led)
{
    ShowHint(RDataSourceUscite, led);
}

// Shows the four message words of the record that belongs to an LED. Without an open dataset or a
// matching record it returns early and leaves any hint on screen to its running timer.
void TPannello114::ShowHint(ds::DataSource *source, ThhALed *led)
{
    ds::Dataset *d = source ? source->dataSet() : nullptr;
    if (!d || !d->active() || !led) return;
    TagLed = led->property("Tag").toInt();
    QString text;
    try {
        // The record is selected on a clone, so hovering does not move the position of the dataset
        // that the data source shares with others.
        const std::unique_ptr<ds::Dataset> clone = d->clone(false);
        // Record numbers start at 1 and tags at 0: the LED of "ZONA 5" has tag 4 and needs record
        // 5, so a dataset of four records gives no hint.
        if (clone->recordCount() < TagLed + 1) return;
        clone->setRecNo(TagLed + 1);
        QStringList words;
        for (int k = 1; k <= 4; ++k)
            words << clone->fieldByName(QStringLiteral("_Msg") + QString::number(k)).asString();
        // Empty fields still get their separator: "A", "", "B", "" becomes "A", two spaces, "B"
        // and a trailing space.
        text = words.join(QLatin1Char(' '));
    } catch (const std::exception &) {
        return;
    }
    LLabel->setText(text);
    LLabel->adjustSize();
    // The cursor position is global and has to be converted to the frame's coordinates. The offset
    // keeps the label from lying directly under the pointer.
    LLabel->move(mapFromGlobal(QCursor::pos()) + QPoint(10, 10));
    LLabel->show();
    LLabel->raise();
    // Paints at once instead of waiting for the event loop.
    LLabel->repaint();
    // Starting a running timer restarts it, so moving on to another LED gives the new hint its
    // full 2000 ms.
    Timer2->start();
}

void TPannello114::Timer2Timer()
{
    Timer2->stop();
    LLabel->hide();
}
