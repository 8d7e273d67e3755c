// The TEST page: the live-status frame after a status read over the emulator, its radio names, cells
// and hints, and the monitor mode of the main window with the real link.
#include "ui/support/pagefixture.h"
#include "ui/support/shell_fixtures.h"

#include "emulator/livestatusimage.h"
#include "link/scripts.h"
#include "link/sections/sections.h"
#include "platform/ui/scripteddialogs.h"
#include "ui/linkwindows/connectiondialoglink.h"
#include "ui/mainwindow/mainwindow.h"
#include "ui/pages/livestatus/livegrid.h"
#include "ui/pages/livestatus/livestatusframe.h"
#include "ui/pages/livestatus/livestatuspage.h"
#include "ui/widgets/led.h"

#include <QAction>
#include <QElapsedTimer>
#include <QLabel>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>

namespace {

// Keeps the event loop turning until done() holds, because the link moves on by timers and would
// stand still in a plain sleep. The condition is tested before the clock, so one that already
// holds returns true without handling a single event.
bool WaitUntil(const std::function<bool()> &done, int timeoutMs = 10000)
{
    QElapsedTimer t;
    t.start();
    while (!done()) {
        if (t.elapsed() > timeoutMs) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return true;
}

// Counts by step, so requests that belong to other sections do not raise the figure. Each
// comparison adds 0 or 1.
int LiveStatusRequests(const emu::PanelEmulator &panel)
{
    int n = 0;
    for (const emu::Request &r : panel.Requests())
        n += r.Step() == lnk::kStepLiveStatus;
    return n;
}

// Builds the page without the main window and makes its frame the link's live-status sink, so a
// transfer run by a test ends up in the very widgets the test looks at.
class LiveStatusPageTest : public PageFixture
{
  protected:
    // The base goes first, as Build, link and dm come from it. A null page ends SetUp with a fatal
    // failure, and gtest then skips the test body, which uses page and frame unchecked.
    void SetUp() override
    {
        PageFixture::SetUp();
        page = Build<LiveStatusPage>(LiveStatusPage::Entry());
        ASSERT_NE(page, nullptr);
        frame = page->Frame();
        lnk::RegisterSections(link.Registry(), dm);
        link.SetLiveStatusSink(frame);
        UseSerial();
    }

    // recNo counts from 1 while the frame's arrays count from 0: record 20 is the name shown as
    // TEXT_TELEC[19]. The write needs edit() before and post() after it, and it moves the
    // dataset's cursor to that record.
    void SetField(ds::Dataset &d, int recNo, const char *field, const QString &value)
    {
        d.setRecNo(recNo);
        d.edit();
        d.fieldByName(QString::fromLatin1(field)).setString(value);
        d.post();
    }

    LiveStatusPage *page = nullptr;
    TPannello114 *frame = nullptr;
};

using Led = TPannello114::DeviceLeds;

// Builds the expected lights of one radio slot: all off, then entries 7 and 8 as rest says, then
// the listed ones on. The list is applied last, so naming 7 or 8 there wins over rest. Entries({0,
// 1}) lights the first two entries and leaves the others off.
Led Entries(std::initializer_list<int> on, TPannello114::TLeds rest = TPannello114::ledOff)
{
    Led leds;
    leds.fill(TPannello114::ledOff);
    leds[7] = leds[8] = rest;
    for (int i : on)
        leds[std::size_t(i)] = TPannello114::ledOn;
    return leds;
}

} // namespace

TEST_F(LiveStatusPageTest, FrameIsFoundThroughThePageAndStartsEmpty)
{
    QWidget *sheet = host->tabSheet(LiveStatusPage::kPage);
    EXPECT_EQ(sheet->findChild<TPannello114 *>(QStringLiteral("Pannello1141")), frame);
    // Names it shares with the main window are found through the frame.
    auto *inner = frame->findChild<QTabWidget *>(QStringLiteral("PageControl1"));
    ASSERT_EQ(inner, frame->PageControl1);
    EXPECT_EQ(inner->tabText(0), "433Mhz");
    EXPECT_EQ(inner->tabText(1), "868Mhz");
    // Hiding a tab does not remove it: the 433 page keeps index 0, so the 868 page stays at index
    // 1 and has to be the current one.
    EXPECT_FALSE(inner->tabBar()->isTabVisible(0));
    EXPECT_EQ(inner->currentIndex(), 1);
    EXPECT_EQ(frame->findChild<QWidget *>(QStringLiteral("TabSheet2")), inner->widget(1));
    for (const char *name : {"DrawGrid1", "DrawGrid2", "DrawGrid3", "DrawGrid4", "DrawGrid5", "DrawGrid6",
                             "DrawGrid7", "Label_NomeOperatore", "Label_Credito", "Image_GSM_SIGNAL",
                             "Panel_GSM_SIGNAL", "Image_BATTERY", "Panel_Battery", "LLabel"})
        EXPECT_NE(frame->findChild<QWidget *>(QString::fromLatin1(name)), nullptr) << name;
    EXPECT_NE(frame->findChild<QTimer *>(QStringLiteral("Timer2")), nullptr);

    const std::pair<const char *, const char *> texts[] = {
        {"Label_NomeOperatore_Label", "PROVEDOR:"}, {"Label_Credito_Label", "CREDITO:"},
        {"Label_gsm_signal", "SEÑAL GSM:"},         {"Label_TamperCentrale", "TAMPER SISTEMA"},
        {"Label_TamperLinea", "TAMPER LINEA"},      {"Label_TamperPeriferica", "TAMPER PERIFERICO"},
        {"Label_Mancanza_AC", "ALIMENTACIÓN VAC"},  {"Label_NomeOperatore", "-----------------"},
    };
    for (const auto &[name, text] : texts)
        EXPECT_EQ(frame->findChild<QLabel *>(QString::fromLatin1(name))->text(), QString::fromUtf8(text))
            << name;
    EXPECT_EQ(frame->findChild<QGroupBox *>(QStringLiteral("GroupBox_Battery"))->title(), "  BATERIA  ");
    EXPECT_EQ(frame->TextInputs[0]->text(), "ZONA 1");
    EXPECT_EQ(frame->TextInputs[63]->text(), "ZONA 64");
    EXPECT_EQ(frame->TextOutputs[16]->text(), "SALIDA 17");
    EXPECT_EQ(frame->LEDOutputs[0]->LEDStyle(), ThhALed::LEDHorizontal);
    EXPECT_EQ(frame->DrawGrid2->cellWidget(15, 7), frame->LEDInputs[63]); // zone 64: row 15, column 7

    // Before any status: names --n, every LED off, bars empty.
    EXPECT_EQ(frame->TEXT_TELEC[39], "--40");
    EXPECT_EQ(frame->TEXT_KEYBOARD[0], "--1");
    EXPECT_EQ(frame->LED_DEVICE[63], Entries({}));
    EXPECT_EQ(frame->BARGRAF_BAT_DEVICE[0], 0);
    EXPECT_EQ(TPannello114::StatusCaption(0, "%"), "0.0 %");
    EXPECT_EQ(TPannello114::StatusCaption(50, "%"), "50.0 %");

    // The hidden 433 MHz page, one painted grid with its legends.
    EXPECT_EQ(Radio433View::Legend(1), " T");
    EXPECT_EQ(Radio433View::Legend(12), " S");
    EXPECT_EQ(Radio433View::Legend(27), "C5");
    EXPECT_EQ(Radio433View::Legend(38), "BAT");
    EXPECT_EQ(Radio433View::Legend(39), "SIG");
    EXPECT_EQ(Radio433View::DeviceName(30, 16), "D.64");
}

TEST_F(LiveStatusPageTest, FrameShowsTheDecodedStatus)
{
    // The description counts zones, outputs and slots from 1, the frame's arrays from 0: zones 3
    // and 64 must light LEDInputs[2] and LEDInputs[63].
    emu::LiveStatusDescription d;
    d.activeZones = {3, 64};
    d.activeOutputs = {2, 16};
    d.operatorName = "<b>MOVI</b>";
    d.signalLevel = 7; // 175 %
    d.batteryLevel = 5;
    d.lineTamper = true;
    // 0xFF marks the slot as unused and is not eight set bits; read as bits it would light the
    // siren's entries.
    d.slotStates[21] = 0xFF; // first siren unused: all off
    // 0xC1 is 1100 0001 in binary: bits 7, 6 and 0 are set and come out as entries 0, 1 and 2. The
    // 0x80 of slot 120 sets bit 7 alone and so lights entry 0 only.
    d.slotStates[25] = 0xC1; // first radio device: tamper, supervision, input 1
    // One byte carries both levels, as the checks below show. The low half is the battery, where 9
    // gives 100 and 0 gives 10; the high half is the signal, where A gives 100 and 1 gives 10. So
    // 0xA9 fills both bars, and 0x19 gives battery 100 with signal 10.
    d.slotLevels[25] = 0xA9;
    d.slotStates[120] = 0x80;
    d.slotLevels[61] = 0x19; // remote control 21
    emu::ServeLiveStatus(panel, d);
    // Both lights are switched on before the read, since a light that starts off could not show
    // whether the status had touched it.
    frame->LEDOutputs[16]->ChangeValue(true);      // never driven by the status
    frame->LED_DEVICE[0][7] = TPannello114::ledOn; // entries 7 and 8 are kept

    ASSERT_EQ(Run(lnk::kCmdLiveStatus), lnk::kStepEnd);
    // The loop covers all 64 zones, so a light in the wrong place fails just as a missing one
    // does.
    for (int z = 0; z < 64; ++z)
        EXPECT_EQ(frame->LEDInputs[std::size_t(z)]->Value(), z == 2 || z == 63) << "zone " << z + 1;
    for (int o = 0; o < 16; ++o)
        EXPECT_EQ(frame->LEDOutputs[std::size_t(o)]->Value(), o == 1 || o == 15) << "output " << o + 1;
    EXPECT_TRUE(frame->LEDOutputs[16]->Value());
    EXPECT_EQ(frame->LEDStato[0]->Value(), false);
    EXPECT_EQ(frame->LEDStato[1]->Value(), true);
    EXPECT_EQ(frame->LEDStato[3]->Value(), false);

    // The tags must appear as characters. A QLabel left on its automatic format would take them
    // for rich text and show the name in bold.
    EXPECT_EQ(frame->Label_NomeOperatore->text(), "<b>MOVI</b>");
    EXPECT_EQ(frame->Label_NomeOperatore->textFormat(), Qt::PlainText);
    // No credit is set above, so this is the amount the served status carries by default.
    EXPECT_EQ(frame->Label_Credito->text(), QString::fromUtf8("12.50 €"));
    // Level 7 at 25 per step gives 175: the figure may pass 100, while the picture can be no more
    // than full.
    EXPECT_EQ(frame->GsmSignalPercent(), 175);
    EXPECT_EQ(frame->BatteryPercent(), 100);
    // Both bars are full: the fill colour at their left end.
    for (const QImage *picture : {&frame->GsmSignalPicture(), &frame->BatteryPicture()})
        EXPECT_EQ(picture->pixelColor(4, picture->height() / 2), QColor(0x84, 0xC1, 0xFF));

    EXPECT_EQ(frame->LED_SIRENA[0], Entries({}));
    // The status gives entries 0 to 2; entry 7 is expected as well because it was lit by hand
    // before the read.
    Led device = Entries({0, 1, 2});
    device[7] = TPannello114::ledOn;
    EXPECT_EQ(frame->LED_DEVICE[0], device);
    EXPECT_EQ(frame->LED_KEYBOARD[7], Entries({0}));
    EXPECT_EQ(frame->BARGRAF_BAT_DEVICE[0], 100);
    EXPECT_EQ(frame->BARGRAF_SIG_DEVICE[0], 100);
    EXPECT_EQ(frame->BARGRAF_BAT_TELEC[20], 100);
    EXPECT_EQ(frame->BARGRAF_SIG_TELEC[20], 10);
    // Slot 22 keeps its default level, and here the two scales part: at zero the battery still
    // shows 10, the signal 0.
    EXPECT_EQ(frame->BARGRAF_BAT_SIRENA[1], 10); // level 0
    EXPECT_EQ(frame->BARGRAF_SIG_SIRENA[1], 0);

    // The cells: "T" of the first device lit (red rectangle), of the second one dark (blue).
    const QImage lit = frame->DrawGrid4->CellPicture(1, 1);
    const QImage dark = frame->DrawGrid4->CellPicture(1, 2);
    // The limits are wide on purpose: they tell red from blue without fixing the exact shade.
    EXPECT_GT(lit.pixelColor(11, 8).red(), 150);
    EXPECT_LT(lit.pixelColor(11, 8).blue(), 120);
    EXPECT_GT(dark.pixelColor(11, 8).blue(), 150);

    ShowPage(LiveStatusPage::kPage);
    EXPECT_FALSE(Screenshot(QStringLiteral("livestatus")).isEmpty());
}

TEST_F(LiveStatusPageTest, ShowingThePageLoadsTheRadioNamesUnfilteredInIdOrder)
{
    ds::Dataset &radio = dm.CDSet_DeviceRadio560;
    ASSERT_EQ(radio.recordCount(), 120);
    // The samples sit at the edges of the slot ranges. The table has two blocks of 60 slots with
    // the same layout: 20 remote controls, 4 sirens, 32 sensors and 4 keyboards. Slot 56 is
    // therefore sensor 32, and slot 85, which is 60 + 25, goes on with sensor 33 in
    // TEXT_DEVICE[32].
    const std::pair<int, const char *> names[] = {
        {20, "MANDO20"}, {21, "SIRENA1"}, {56, "SENSOR32"}, {57, "TECLADO1"},  {61, "MANDO21"},
        {80, "MANDO40"}, {84, "SIRENA8"}, {85, "SENSOR33"}, {117, "TECLADO5"}, {120, "TECLADO8"}};
    for (const auto &[n, name] : names)
        SetField(radio, n, "_Nome", QString::fromLatin1(name));
    // A filter on the shown cursor does not shift the names.
    radio.setFilter([](const ds::RecordView &r) { return r.value(QStringLiteral("_ID")).toInt() > 60; });
    // Only slots 61 to 120 pass the filter now. A load that walked the filtered cursor would put
    // MANDO21 into TEXT_TELEC[0].
    radio.setFiltered(true);

    ShowPage(LiveStatusPage::kPage);
    page->shown(LiveStatusPage::kPage); // what the main window does when the page is shown
    EXPECT_EQ(frame->TEXT_TELEC[19], "MANDO20");
    EXPECT_EQ(frame->TEXT_SIRENA[0], "SIRENA1");
    EXPECT_EQ(frame->TEXT_DEVICE[31], "SENSOR32");
    EXPECT_EQ(frame->TEXT_KEYBOARD[0], "TECLADO1");
    EXPECT_EQ(frame->TEXT_TELEC[20], "MANDO21");
    EXPECT_EQ(frame->TEXT_TELEC[39], "MANDO40");
    EXPECT_EQ(frame->TEXT_SIRENA[7], "SIRENA8");
    EXPECT_EQ(frame->TEXT_DEVICE[32], "SENSOR33");
    EXPECT_EQ(frame->TEXT_KEYBOARD[4], "TECLADO5");
    EXPECT_EQ(frame->TEXT_KEYBOARD[7], "TECLADO8");
    EXPECT_FALSE(frame->UpDateFlag());
    // The filter goes off before the removal below, which has to work on the whole table.
    radio.setFiltered(false);

    // A table of 112 slots leaves the names of 113..120 as they were.
    frame->TEXT_KEYBOARD[7] = QStringLiteral("keep");
    // Removing from the end leaves slots 1 to 112 in their places. The loop relies on the cursor
    // resting on the new last record after each removal.
    radio.last();
    while (radio.recordCount() > 112)
        radio.remove();
    frame->SetUpDateFlag(true);
    // A load that cleared or renumbered entries without a record would wipe the text set by hand.
    EXPECT_EQ(frame->TEXT_KEYBOARD[7], "keep");
    EXPECT_EQ(frame->TEXT_DEVICE[31], "SENSOR32");
}

TEST_F(LiveStatusPageTest, HoverShowsTheMessageWordsAsPlainText)
{
    ShowPage(LiveStatusPage::kPage);
    ds::Dataset &zones = dm.CDSet_Ingressi;
    SetField(zones, 3, "_Msg1", QStringLiteral("<b>PUERTA</b>"));
    // The handler is called directly with the LED, so no mouse has to move. LEDInputs[2] is zone
    // 3, whose words are in record 3.
    frame->OnMouseEnter(frame->LEDInputs[2]);
    ASSERT_TRUE(frame->LLabel->isVisible());
    EXPECT_EQ(frame->TagLed, 2);
    // The hover may have moved the cursor, so it is set again before the words are read.
    zones.setRecNo(3);
    const QString expected =
        QStringList{zones.fieldByName("_Msg1").asString(), zones.fieldByName("_Msg2").asString(),
                    zones.fieldByName("_Msg3").asString(), zones.fieldByName("_Msg4").asString()}
            .join(' ');
    // Guards the expectation itself: it is built from the same table, so a first word cut or
    // changed on storing would otherwise go unnoticed.
    EXPECT_TRUE(expected.startsWith("<b>PUERTA</b> ")) << expected.toStdString();
    EXPECT_EQ(frame->LLabel->text(), expected);
    EXPECT_EQ(frame->LLabel->textFormat(), Qt::PlainText);
    EXPECT_TRUE(frame->Timer2->isActive());
    // Calls the timeout handler by hand instead of waiting for the timer. It also leaves the label
    // hidden, which the output checks below start from.
    frame->Timer2Timer();
    EXPECT_FALSE(frame->LLabel->isVisible());
    EXPECT_FALSE(frame->Timer2->isActive());

    // An output beyond the installation's outputs shows no hint.
    const int outputs = dm.CDSet_Uscite.recordCount();
    // LEDOutputs[16] would need record 17. With that many records the next check would prove
    // nothing, so the test stops here.
    ASSERT_LT(outputs, 17);
    frame->OnMouseEnterout(frame->LEDOutputs[16]);
    EXPECT_FALSE(frame->LLabel->isVisible());
    // The last output that has a record must still show its hint, so the limit is not one too low.
    frame->OnMouseEnterout(frame->LEDOutputs[std::size_t(outputs - 1)]);
    EXPECT_TRUE(frame->LLabel->isVisible());
}

// ---------------------------------------------------------------------------------------------------
// Monitor mode: the main window with the real link over the emulator.

namespace {

// Joins the whole main window to the link: the window is given windowLink for its transfers, and
// the link gets the form as its view and the frame as its live-status sink.
class LiveStatusMonitorTest : public emu::LinkFixture
{
  protected:
    void SetUp() override
    {
        ASSERT_TRUE(temp.isValid());
        emu::LinkFixture::SetUp();
        lnk::RegisterSections(link.Registry(), dm);
        UseSerial();
        TForm6::Env env;
        env.dm = &dm;
        env.directory = temp.path();
        env.link = &windowLink;
        // An empty function, so a window that asks to end the process does not take the test run
        // with it.
        env.endProcess = [](int) {};
        form = std::make_unique<TForm6>(env);
        link.SetView(form.get());
        frame = form->Page<LiveStatusPage>()->Frame();
        link.SetLiveStatusSink(frame);
    }
    // The order matters. The timer stops first, so no step runs during the teardown; then the link
    // lets go of frame and form; only then is the form destroyed. The link belongs to the base
    // fixture and outlives the form.
    void TearDown() override
    {
        link.StopRunnerTimer();
        link.SetLiveStatusSink(nullptr);
        link.SetView(nullptr);
        form.reset();
    }

    QTemporaryDir temp;
    platform::ScriptedDialogs dialogs;
    platform::DialogsOverride useDialogs{dialogs};
    ComSetLink windowLink{link};
    std::unique_ptr<TForm6> form;
    TPannello114 *frame = nullptr;
};

} // namespace

TEST_F(LiveStatusMonitorTest, RepeatsWhileCheckedAndAPageSwitchStopsIt)
{
    emu::LiveStatusDescription d;
    d.activeZones = {5};
    emu::ServeLiveStatus(panel, d);
    // Attached before the action is triggered, so an early end cannot be missed.
    QSignalSpy finished(&link.Runner(), &lnk::TransferRunner::Finished);

    form->PageControl()->setCurrentIndex(TForm6::kTestPage);
    QAction *live = form->Action(QStringLiteral("Action4"));
    ASSERT_TRUE(live->isEnabled());
    live->trigger();
    ASSERT_TRUE(live->isChecked());
    // Waits for 21 live-status requests, by which time no Finished signal may have come: the
    // repeats run inside one transfer and are not a transfer each.
    ASSERT_TRUE(WaitUntil([&] { return LiveStatusRequests(panel) >= 3 * 7; }));
    EXPECT_TRUE(finished.isEmpty());
    EXPECT_TRUE(frame->LEDInputs[4]->Value());
    EXPECT_EQ(form->StatusText(0), "CONECTADO");

    // Leaving the page stops the monitor and ends the transfer.
    form->PageControl()->setCurrentIndex(2);
    EXPECT_FALSE(live->isChecked());
    // wait() counts only signals that arrive after the call, so the transfer has to end later, in
    // the event loop, and not inside the page switch.
    ASSERT_TRUE(finished.wait(10000));
    EXPECT_EQ(finished.first().at(0).toInt(), lnk::kStepEnd);
    EXPECT_FALSE(link.IsBusy());
    // A repeat still pending on a timer would show as an additional request during the 100 ms that
    // follow.
    const int requests = int(panel.Requests().size());
    QTest::qWait(100);
    EXPECT_EQ(int(panel.Requests().size()), requests);
    EXPECT_EQ(form->StatusText(0), "DESCONECTADO");
    EXPECT_TRUE(frame->LEDInputs[4]->Value()); // the frame keeps the last state
}
