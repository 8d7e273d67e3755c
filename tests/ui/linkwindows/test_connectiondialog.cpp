// The connection dialog on real widgets, bound to the real link object: texts, the port list, the
// two-way binding with the link settings, the code edits, and OK over the panel emulator's terminal.
#include "ui/linkwindows/connectiondialog.h"

#include "emulator/panelemulator.h"
#include "platform/ui/scripteddialogs.h"
#include "store/datamodule.h"
#include "store/settings.h"
#include "ui/dataaware/editors.h"
#include "ui/support/linkwindows_shot.h"
#include "ui/widgets/waitingwindow.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>

namespace {

// The text of the combo entry, which is also the value LinkChoice() returns for it. It is spelled
// out here so that a changed caption shows up as a failure.
const QString kCloud = QString::fromUtf8("ADMINISTRACIÓN REMOTA");

// A cloud client stand-in: only what the serial branch of OK asks of one.
class StubCloud : public lnk::CloudTransport
{
  public:
    // Moves no data: sending and receiving both report 0.
    int SendFrame(std::span<const uint8_t>, bool) override { return 0; }
    int ReceiveData(std::span<uint8_t>, int) override { return 0; }
    bool IsConnected() const override { return connected; }
    // The callback runs last, when the count and the flag have already changed, so a test can look
    // at the rest of the link at the moment of the disconnect.
    void Disconnect() override
    {
        ++disconnects;
        connected = false;
        if (onDisconnect) onDisconnect();
    }

    // Connected from the start, so a dropped stub is expected to be disconnected once unless a
    // test sets this to false.
    bool connected = true;
    int disconnects = 0;
    std::function<void()> onDisconnect;
};

// Where a click on a radio button lands on its round mark.
QPoint Indicator(const QWidget *radio)
{
    // A click without a position goes to the widget's centre, which can lie beyond a short caption
    // where the button does not react. For a button 20 pixels high this gives (6, 10).
    return QPoint(6, radio->height() / 2);
}

// Holds one installation record, the real link over it and the dialog. SetUp makes no dialog: each
// test calls Make() with the ports and time-out store it needs, then works the widgets through
// Find, Choose and Type.
class ComSetTest : public ::testing::Test
{
  protected:
    // Gives the three code edits a record to show: DBEdit2 the installer's code, DBEdit3 the
    // remote one and DBEdit1 the cloud ID.
    void SetUp() override
    {
        ds::Dataset &t = dm.CDSet_Tarnovelle;
        t.append();
        t.fieldByName("_ID").setInteger(1);
        t.fieldByName("_PswInstallatore").setString(QStringLiteral("305916"));
        t.fieldByName("_PswTeleGestione").setString(QStringLiteral("528374"));
        t.fieldByName("_Net_IDCode").setString(QStringLiteral("0123456789ABCDEF0123456789ABCDEF"));
        t.post();
    }

    // Builds the dialog with a fixed port list. On a second call the new dialog is built before
    // the old one is destroyed, so whatever the old one does at its end comes after the new one's
    // constructor.
    void Make(QStringList ports = {QStringLiteral("ttyS0"), QStringLiteral("ttyUSB0")},
              lnk::TimeoutStore store = {})
    {
        // The first list comes from the system at creation; the test's list replaces it.
        dlg = std::make_unique<TComSet>(link, &dm, store);
        // The list is captured by copy, as the parameter is gone when Make returns and later
        // refreshes call the lister again.
        dlg->SetPortLister([ports] { return ports; });
        dlg->RefreshPortList();
    }

    // Finds a widget by its object name and reports a missing one by that name. It uses EXPECT
    // because ASSERT cannot leave a function that returns a value.
    template <typename T> T *Find(const char *name) const
    {
        T *w = dlg->findChild<T *>(QLatin1String(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    QComboBox *Combo() const { return Find<QComboBox>("ComboBox1"); }
    // Picks an entry that must be in the list. Choosing the one already current makes Qt signal no
    // index change.
    void Choose(const QString &entry) const
    {
        const int i = Combo()->findText(entry);
        ASSERT_GE(i, 0) << entry.toStdString();
        Combo()->setCurrentIndex(i);
        QCoreApplication::processEvents(); // lay out the groups the choice shows
    }
    // Enters a path key by key, as a user would, so the model follows the combo's text and not an
    // index. The path need not be in the list.
    void Type(const QString &path) const
    {
        Combo()->lineEdit()->clear();
        QTest::keyClicks(Combo()->lineEdit(), path);
        QCoreApplication::processEvents();
    }
    static bool ValidId(const QString &id) { return TComSet::ValidCloudId(id); }
    // Tells whether the group would be seen if the dialog were, so it also works in tests that do
    // not show the dialog.
    bool Shown(const char *group) const { return Find<QWidget>(group)->isVisibleTo(dlg.get()); }

    // Declared before the link, which refers to it, and so destroyed after it.
    TDM dm;
    lnk::PanelLink link{dm};
    std::unique_ptr<TComSet> dlg; // goes before the link
};

} // namespace

// Fixes the texts, ranges and defaults that the other tests start from.
TEST_F(ComSetTest, CaptionsAndLabelTexts)
{
    Make();
    EXPECT_EQ(dlg->objectName(), "ComSet");
    EXPECT_EQ(dlg->windowTitle(), "QJW for (LT560) ");
    EXPECT_EQ(dlg->size(), QSize(304, 311));
    EXPECT_TRUE(dlg->windowFlags() & Qt::WindowStaysOnTopHint);
    // The global pointer refers to the dialog just made.
    EXPECT_EQ(ComSet, dlg.get());

    // Label2 and Label6 carry the default values, 65 ms and 5 seconds, which the scroll bars below
    // must agree with.
    const std::pair<const char *, const char *> labels[] = {
        {"Label1", "Conexion"}, {"Label4", "CODIGO TECNICO"},   {"Label3", "CODIGO ADMINISTRADOR"},
        {"Label5", "UID:"},     {"Label2", "TIME OUT:  65 ms"}, {"Label6", "INTERVAL TIME:  5 sec."},
    };
    for (const auto &[name, text] : labels)
        EXPECT_EQ(Find<QLabel>(name)->text(), QString::fromUtf8(text)) << name;

    auto *connectButton = Find<QPushButton>("Connect");
    EXPECT_EQ(connectButton->text(), "OK");
    EXPECT_TRUE(connectButton->isDefault());
    EXPECT_EQ(Find<QPushButton>("Button1")->text(), "CANC");
    EXPECT_EQ(Find<QCheckBox>("CheckBox1")->text(), "~");
    EXPECT_FALSE(Find<QCheckBox>("CheckBox1")->isChecked());

    auto *speed = Find<QGroupBox>("RadioGroup1");
    // Children come in the order they were added, so index 0 is the slow speed and 1 the fast one.
    // Other tests rely on this order.
    const auto radios = speed->findChildren<QRadioButton *>();
    ASSERT_EQ(radios.size(), 2);
    EXPECT_EQ(radios[0]->text(), "slow");
    EXPECT_EQ(radios[1]->text(), "fast");
    EXPECT_TRUE(radios[0]->isChecked()) << "19200 baud by default";
    EXPECT_EQ(link.Settings().Baud(), 19200);

    auto *timeout = Find<QScrollBar>("ScrollBar1");
    // The same limits, 50 and 600, are what a stored time-out is brought into in
    // TimeoutComesFromTheSettingsFileAndGoesBack.
    EXPECT_EQ(timeout->minimum(), 50);
    EXPECT_EQ(timeout->maximum(), 600);
    EXPECT_EQ(timeout->value(), 65);
    EXPECT_EQ(timeout->singleStep(), 10);
    EXPECT_EQ(timeout->pageStep(), 10);
    auto *wait = Find<QScrollBar>("ScrollBar2");
    EXPECT_EQ(wait->minimum(), 1);
    EXPECT_EQ(wait->maximum(), 10);
    EXPECT_EQ(wait->value(), 5);

    auto *memo = Find<QPlainTextEdit>("Memo1");
    EXPECT_TRUE(memo->isReadOnly());
    EXPECT_TRUE(memo->isHidden());
    // Only the presence matters here: Find itself reports a name that is missing.
    for (const char *name : {"GroupBox2", "GroupBox3", "GroupBox4", "DBEdit1", "DBEdit2", "DBEdit3"})
        Find<QWidget>(name);
}

// The list starts with the empty entry and ends with the cloud one, with the sorted ports between
// them.
TEST_F(ComSetTest, PortListOrder)
{
    struct Case
    {
        QStringList ports;
        QStringList entries;
    };
    // The last case covers three rules at once: ttyS2 given twice is listed once, it stands before
    // ttyS10 because numbers are compared as numbers, and different kinds of port are ordered by
    // name. With no ports the two fixed entries remain.
    const Case cases[] = {
        {{"ttyS3", "ttyS1"}, {"", "ttyS1", "ttyS3", kCloud}},
        {{}, {"", kCloud}},
        {{"ttyUSB0", "ttyS10", "ttyACM0", "ttyS2", "ttyS2"},
         {"", "ttyACM0", "ttyS2", "ttyS10", "ttyUSB0", kCloud}},
    };
    for (const Case &c : cases) {
        Make(c.ports);
        EXPECT_EQ(dlg->LinkEntries(), c.entries) << c.ports.join(',').toStdString();
        // The empty entry is current after the list is made, even with ports present: none is
        // chosen for the user.
        EXPECT_EQ(Combo()->currentIndex(), 0);
        EXPECT_EQ(link.Settings().LinkChoice(), "");
    }
    // Compared as plain text, ttyS10 would come first, since '1' is below '9'.
    EXPECT_TRUE(PortNameLess("ttyS9", "ttyS10"));
    EXPECT_FALSE(PortNameLess("ttyS10", "ttyS9"));
    // The name part decides before the number does: ttyACM3 comes before ttyS0 although 3 is more
    // than 0.
    EXPECT_TRUE(PortNameLess("ttyACM3", "ttyS0"));
    EXPECT_TRUE(PortNameLess("ttyUSB1", "ttyUSB2"));
}

// A refresh drops a choice only if it was a listed port that has gone. A path typed by hand was
// not in the list to begin with, so its absence there says nothing and it stays.
TEST_F(ComSetTest, RefreshKeepsAListedChoiceOrATypedPath)
{
    QStringList ports{"ttyS0", "ttyUSB0"};
    Make();
    // Captured by reference, unlike in Make, so that changing the variable below acts as plugging
    // or unplugging a port.
    dlg->SetPortLister([&ports] { return ports; });

    Choose("ttyUSB0");
    dlg->RefreshPortList();
    EXPECT_EQ(Combo()->currentText(), "ttyUSB0");
    EXPECT_EQ(link.Settings().LinkChoice(), "ttyUSB0");

    ports = {"ttyS0"}; // unplugged
    dlg->RefreshPortList();
    // The combo falls back to the empty entry, and the model and the serial group follow it.
    EXPECT_EQ(Combo()->currentIndex(), 0);
    EXPECT_EQ(link.Settings().LinkChoice(), "");
    EXPECT_FALSE(Shown("GroupBox3"));

    Type("/dev/pts/7");
    dlg->RefreshPortList();
    EXPECT_EQ(Combo()->currentText(), "/dev/pts/7");
    EXPECT_EQ(link.Settings().LinkChoice(), "/dev/pts/7");
    EXPECT_EQ(dlg->LinkEntries(), (QStringList{"", "ttyS0", kCloud}))
        << "a typed path is not added to the list";

    Choose(kCloud);
    dlg->RefreshPortList();
    EXPECT_EQ(link.Settings().LinkChoice(), kCloud);
    EXPECT_TRUE(Shown("GroupBox2"));
}

// The stored time-out is brought into the bar's range on the way in, and the dialog's end stores
// the current value again.
TEST_F(ComSetTest, TimeoutComesFromTheSettingsFileAndGoesBack)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // Pairs of stored and shown values: 30 is raised to 50, 700 is lowered to 600, and the two
    // inside the range stay as they are.
    const std::pair<int, int> cases[] = {{30, 50}, {700, 600}, {120, 120}, {65, 65}};
    for (const auto &[stored, shown] : cases) {
        // Written afresh on each pass, because the dialog of the pass before writes its own value
        // to this file when Make replaces it.
        TIni(dir.path()).SetTimeout(stored);
        Make({}, SettingsTimeoutStore(dir.path()));
        EXPECT_EQ(Find<QScrollBar>("ScrollBar1")->value(), shown) << stored;
        EXPECT_EQ(Find<QLabel>("Label2")->text(), "TIME OUT:  " + QString::number(shown) + " ms") << stored;
        // The model gets the limited value too, not the one in the file.
        EXPECT_EQ(link.Settings().Timeout(), shown);
    }

    Find<QScrollBar>("ScrollBar1")->setValue(90);
    dlg.reset();
    EXPECT_EQ(TIni(dir.path()).GetTimeout(), 90) << "the dialog's end writes TIME OUT back";
}

// Each setting is moved from both sides: a change of the widget must reach the link's settings,
// and a change of the settings must reach the widget and its label.
TEST_F(ComSetTest, ControlsReachTheModelAndBack)
{
    Make();
    Choose("ttyS0");
    dlg->show();
    lnk::LinkSettings &s = link.Settings();
    auto *timeout = Find<QScrollBar>("ScrollBar1");
    auto *label2 = Find<QLabel>("Label2");

    // Arrow and page clicks move by 10 and stop at the ends.
    timeout->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    // The default 65 plus one step of 10.
    EXPECT_EQ(s.Timeout(), 75);
    EXPECT_EQ(label2->text(), "TIME OUT:  75 ms");
    timeout->triggerAction(QAbstractSlider::SliderPageStepSub);
    timeout->triggerAction(QAbstractSlider::SliderPageStepSub);
    timeout->triggerAction(QAbstractSlider::SliderPageStepSub);
    // Three steps down from 75 give 65, then 55, then 50: the last one stops at the minimum
    // instead of reaching 45.
    EXPECT_EQ(s.Timeout(), 50);
    EXPECT_EQ(label2->text(), "TIME OUT:  50 ms");

    // The model moves the bar and the label, e.g. the exchange's adaptive time-out.
    s.SetTimeout(595);
    EXPECT_EQ(timeout->value(), 595);
    EXPECT_EQ(label2->text(), "TIME OUT:  595 ms");
    QTest::mouseClick(Find<QCheckBox>("CheckBox1"), Qt::LeftButton);
    EXPECT_TRUE(s.Adaptive());
    // Starts from 595, so the increase is cut off at the maximum of 600. The success that follows
    // takes off 1, giving 599.
    s.AdaptAfterFailure();
    EXPECT_EQ(label2->text(), "TIME OUT:  600 ms");
    s.AdaptAfterSuccess();
    EXPECT_EQ(label2->text(), "TIME OUT:  599 ms");
    s.SetAdaptive(false);
    EXPECT_FALSE(Find<QCheckBox>("CheckBox1")->isChecked());

    // Speed.
    auto radios = Find<QGroupBox>("RadioGroup1")->findChildren<QRadioButton *>();
    QTest::mouseClick(radios[1], Qt::LeftButton, {}, Indicator(radios[1]));
    EXPECT_EQ(s.speed(), lnk::LinkSettings::Speed::Fast);
    EXPECT_EQ(s.Baud(), 115200);
    // Back through the model, which must check the other radio button without a click.
    s.SetSpeed(lnk::LinkSettings::Speed::Slow);
    EXPECT_TRUE(radios[0]->isChecked());

    // Cloud reply wait.
    auto *wait = Find<QScrollBar>("ScrollBar2");
    wait->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    EXPECT_EQ(s.CloudWait(), 6);
    EXPECT_EQ(Find<QLabel>("Label6")->text(), "INTERVAL TIME:  6 sec.");
    s.SetCloudWait(10);
    EXPECT_EQ(wait->value(), 10);
    EXPECT_EQ(Find<QLabel>("Label6")->text(), "INTERVAL TIME:  10 sec.");
}

// A serial choice shows GroupBox3, the cloud shows GroupBox2 and GroupBox4, and the empty entry
// shows none of them.
TEST_F(ComSetTest, ChoiceShowsItsSettingsGroups)
{
    Make();
    struct Case
    {
        QString entry;
        bool serial, cloud;
    };
    // Each entry differs from the one before it, and the first from the empty entry current after
    // Make, so every pass is a real change of the combo.
    const Case cases[] = {
        {"ttyUSB0", true, false}, {kCloud, false, true}, {"", false, false}, {"ttyS0", true, false}};
    auto *ok = Find<QPushButton>("Connect");
    for (const Case &c : cases) {
        // Disabled by hand, so that the check at the end of the pass shows the choice itself
        // enabled the button.
        ok->setEnabled(false);
        Choose(c.entry);
        EXPECT_EQ(link.Settings().LinkChoice(), c.entry);
        EXPECT_EQ(link.Settings().IsCloud(), c.cloud);
        EXPECT_EQ(Shown("GroupBox3"), c.serial) << c.entry.toStdString();
        EXPECT_EQ(Shown("GroupBox2"), c.cloud) << c.entry.toStdString();
        EXPECT_EQ(Shown("GroupBox4"), c.cloud) << c.entry.toStdString();
        EXPECT_TRUE(ok->isEnabled()) << "every choice enables OK";
    }

    // A path that is not in the list counts as a serial choice as well.
    Type("/dev/pts/3");
    EXPECT_EQ(link.Settings().LinkChoice(), "/dev/pts/3");
    EXPECT_TRUE(Shown("GroupBox3"));

    // Another installation opened: the choice goes back to the empty entry through the model.
    link.Settings().SetLinkChoice(QString());
    EXPECT_EQ(Combo()->currentText(), "");
    EXPECT_FALSE(Shown("GroupBox3"));
    // The model can also select the cloud entry, and the groups follow just as they do for a
    // user's choice.
    link.Settings().SetLinkChoice(kCloud);
    EXPECT_EQ(Combo()->currentText(), kCloud);
    EXPECT_TRUE(Shown("GroupBox2"));
}

// Covers how the three edits show and store their values: the two codes are masked with a toggle
// each, the cloud ID is shown plainly and limited while typing.
TEST_F(ComSetTest, CodesUsePasswordEchoWithAShowToggle)
{
    Make();
    Choose(kCloud);
    dlg->show();
    for (const char *name : {"DBEdit2", "DBEdit3"}) {
        SCOPED_TRACE(name);
        auto *edit = Find<DBEdit>(name);
        EXPECT_EQ(edit->echoMode(), QLineEdit::Password);
        // The text keeps the real code; what is drawn differs from it while the mask is on.
        EXPECT_NE(edit->displayText(), edit->text());
        const auto toggles = edit->actions();
        // The toggle is the edit's single action; one trigger shows the code and the next hides it
        // again.
        ASSERT_EQ(toggles.size(), 1);
        toggles[0]->trigger();
        EXPECT_EQ(edit->echoMode(), QLineEdit::Normal) << "the installer may read the code back";
        toggles[0]->trigger();
        EXPECT_EQ(edit->echoMode(), QLineEdit::Password);
    }
    EXPECT_EQ(Find<DBEdit>("DBEdit2")->text(), "305916");
    EXPECT_EQ(Find<DBEdit>("DBEdit3")->text(), "528374");
    EXPECT_EQ(Find<DBEdit>("DBEdit1")->echoMode(), QLineEdit::Normal);

    // The edits write the current installation.
    auto *code = Find<DBEdit>("DBEdit2");
    // Selecting everything first makes the typed digits replace the old code instead of adding to
    // it.
    code->selectAll();
    QTest::keyClicks(code, "111222");
    // Read before the test posts anything: typing alone brings the value into the field.
    EXPECT_EQ(dm.CDSet_Tarnovelle.fieldByName("_PswInstallatore").asString(), "111222");

    // The cloud ID is typed in upper case, at most 32 characters.
    auto *uid = Find<DBEdit>("DBEdit1");
    uid->selectAll();
    // Types 35 characters: the first 32 are kept in upper case and the final xyz is refused.
    QTest::keyClicks(uid, "abcdef0123456789abcdef0123456789xyz");
    EXPECT_EQ(dm.CDSet_Tarnovelle.fieldByName("_Net_IDCode").asString(), "ABCDEF0123456789ABCDEF0123456789");
    // Ends the edit that the typing started, so the record is not left unposted.
    dm.CDSet_Tarnovelle.post();
}

// With the empty entry OK opens nothing and sets no retry budget, which is why the count is still
// 0.
TEST_F(ComSetTest, OkWithoutAChoiceOnlyHides)
{
    Make();
    dlg->show();
    QTest::mouseClick(Find<QPushButton>("Connect"), Qt::LeftButton);
    EXPECT_FALSE(dlg->isVisible());
    EXPECT_FALSE(link.exchange().HasSerialPort());
    EXPECT_EQ(link.State().RetryCount, 0);
}

// Takes a typed path all the way to an exchange with the emulated panel, then checks that a second
// OK does not open the port again.
TEST_F(ComSetTest, OkOpensATypedPseudoTerminalAtTheChosenSpeed)
{
    emu::PanelEmulator panel;
    std::string error;
    ASSERT_TRUE(panel.Start(&error)) << error;
    // The code stored as _PswTeleGestione in SetUp, and the one sent as the login below.
    panel.SetLoginCode("528374");
    platform::ScriptedDialogs script;
    platform::DialogsOverride use(script);

    Make();
    dlg->show();
    // Typed and not chosen, as the pseudo-terminal is not among the listed ports.
    Type(panel.SlavePath());
    auto *fast = Find<QGroupBox>("RadioGroup1")->findChildren<QRadioButton *>()[1];
    QTest::mouseClick(fast, Qt::LeftButton, {}, Indicator(fast));
    EXPECT_EQ(link.Settings().Baud(), 115200);
    QTest::mouseClick(Find<QPushButton>("Connect"), Qt::LeftButton);

    EXPECT_TRUE(script.shown.empty());
    EXPECT_FALSE(dlg->isVisible());
    // OK is disabled while it works, so it has to be enabled again for the next use of the dialog.
    EXPECT_TRUE(Find<QPushButton>("Connect")->isEnabled());
    ASSERT_TRUE(link.exchange().HasSerialPort());
    EXPECT_TRUE(link.exchange().SerialPort()->IsOpen());
    EXPECT_EQ(link.State().RetryCount, lnk::kSerialRetryBudget);

    // The port answers: the login goes out and is accepted.
    link.exchange().SetTiming({2000, 30});
    // The login code goes out as six character codes, not as a number.
    const uint8_t code[] = {'5', '2', '8', '3', '7', '4'};
    EXPECT_EQ(link.exchange().ErrorSendData(0, 0, code, false), lnk::TError::SENDOK);
    // The request is recorded on the emulator's side, so it is waited for, up to 2 seconds, before
    // the first one is read.
    ASSERT_TRUE(panel.WaitForRequests(1, 2000));
    EXPECT_EQ(panel.Requests().at(0).Step(), 0);

    // A second OK leaves the open port as it is.
    dlg->show();
    // Keeping the address shows more than an open port would: a port closed and made again could
    // also be open.
    platform::TBlockSerial *port = link.exchange().SerialPort();
    dlg->ConnectClick();
    EXPECT_EQ(link.exchange().SerialPort(), port);
    EXPECT_TRUE(port->IsOpen());
}

// The reason for the failure is shown once, and the port object made for the attempt does not stay
// in the exchange.
TEST_F(ComSetTest, OkOnAPortThatCannotBeOpenedShowsItsError)
{
    platform::ScriptedDialogs script;
    platform::DialogsOverride use(script);
    Make();
    dlg->show();
    Type("/dev/tarnovelle-no-such-port");
    QTest::mouseClick(Find<QPushButton>("Connect"), Qt::LeftButton);

    ASSERT_EQ(script.shown.size(), 1u);
    EXPECT_EQ(script.shown[0].kind, platform::ScriptedDialogs::Kind::Message);
    // The port's name and the system's reason, in Spanish.
    EXPECT_EQ(script.shown[0].text,
              QStringLiteral("No se pudo abrir el puerto \"/dev/tarnovelle-no-such-port\": "
                             "no existe el archivo o la carpeta."));
    EXPECT_FALSE(link.exchange().HasSerialPort()) << "no port object remains";
    // The dialog closes even though the port did not open, unlike a failed cloud connect, which
    // leaves it on the screen.
    EXPECT_FALSE(dlg->isVisible());
    EXPECT_TRUE(Find<QPushButton>("Connect")->isEnabled());
}

// On a serial OK the client is disconnected if it is connected, taken out of the link and handed
// to the release hook, all before the port is opened.
TEST_F(ComSetTest, SwitchingFromTheCloudDropsTheClientBeforeThePortOpens)
{
    emu::PanelEmulator panel;
    std::string error;
    ASSERT_TRUE(panel.Start(&error)) << error;
    platform::ScriptedDialogs script;
    platform::DialogsOverride use(script);

    Make();
    StubCloud cloud;
    // Starts true, so the check below also fails if the callback does not run at all.
    bool portAtDisconnect = true;
    cloud.onDisconnect = [&] { portAtDisconnect = link.exchange().HasSerialPort(); };
    lnk::CloudTransport *released = nullptr;
    // The hook is told which client was let go. Here it only records the pointer, as the stubs
    // live on the test's stack.
    dlg->SetCloudRelease([&](lnk::CloudTransport *c) { released = c; });
    link.SetCloud(&cloud);

    Type(panel.SlavePath());
    dlg->ConnectClick();
    EXPECT_EQ(cloud.disconnects, 1);
    EXPECT_FALSE(portAtDisconnect) << "the cloud client goes before the port is opened";
    EXPECT_EQ(link.Cloud(), nullptr);
    EXPECT_EQ(released, &cloud);
    EXPECT_TRUE(link.exchange().HasSerialPort());
    EXPECT_EQ(link.State().RetryCount, lnk::kSerialRetryBudget);
    EXPECT_TRUE(script.shown.empty());

    // A client that is not connected is dropped without a disconnect.
    StubCloud idle;
    idle.connected = false;
    link.SetCloud(&idle);
    // The port is already open from the first OK, yet the client is still taken away.
    dlg->ConnectClick();
    EXPECT_EQ(idle.disconnects, 0);
    EXPECT_EQ(link.Cloud(), nullptr);
    // The release hook runs for an idle client too; only the disconnect is left out.
    EXPECT_EQ(released, &idle);
}

// Three presses of OK: without a hook, with a hook that fails, and with one that connects. Only
// the last hides the dialog.
TEST_F(ComSetTest, CloudChoiceIsKeptAndConnectsOnlyThroughItsHook)
{
    platform::ScriptedDialogs script;
    platform::DialogsOverride use(script);
    Make();
    dlg->show();
    Choose(kCloud);
    dlg->ConnectClick();
    EXPECT_TRUE(dlg->isVisible()) << "no cloud client to connect";
    EXPECT_EQ(script.texts(), std::vector<QString>{"disconnected !!!!"});
    EXPECT_EQ(link.Settings().LinkChoice(), kCloud);
    EXPECT_TRUE(Find<QPushButton>("Connect")->isEnabled());
    // The cloud's own retry budget is set even though the connect failed.
    EXPECT_EQ(link.State().RetryCount, lnk::kCloudRetryBudget);
    EXPECT_FALSE(link.exchange().HasSerialPort());

    // Starts true, so a false value proves that the hook ran and found the button disabled.
    bool okWhileConnecting = true;
    bool connects = false;
    // The hook's result is the outcome of the connect: false gives the disconnected text, true
    // closes the dialog.
    dlg->SetCloudConnect([&] {
        okWhileConnecting = Find<QPushButton>("Connect")->isEnabled();
        return connects;
    });
    dlg->ConnectClick();
    EXPECT_FALSE(okWhileConnecting) << "OK is disabled for the duration";
    EXPECT_TRUE(dlg->isVisible());
    connects = true;
    dlg->ConnectClick();
    EXPECT_FALSE(dlg->isVisible());
    EXPECT_TRUE(Find<QPushButton>("Connect")->isEnabled());
    // Two texts for three presses: the connect that succeeded added none.
    EXPECT_EQ(script.texts(), (std::vector<QString>{"disconnected !!!!", "disconnected !!!!"}));
}

// Checks what OK does for good and bad IDs in turn: the old client goes first, then the ID is
// checked, and only a valid one brings up the hook.
TEST_F(ComSetTest, CloudOkChecksTheIdUnderTheWaitingWindow)
{
    platform::ScriptedDialogs script;
    platform::DialogsOverride use(script);
    Make();
    dlg->show();
    Choose(kCloud);
    int hookRuns = 0;
    QString waitText;
    dlg->SetCloudConnect([&] {
        ++hookRuns;
        // Without a waiting window there is no label, and waitText stays empty.
        if (QLabel *l = TSplash::WaitLabel()) waitText = l->text();
        // Refusing each time keeps the dialog open for the next case.
        return false;
    });
    struct Case
    {
        QString id;
        bool valid;
    };
    // An ID needs exactly 32 letters or digits. Lower case and letters beyond F pass, as in the
    // second case, while a slash or a space in an otherwise correct length does not.
    const Case cases[] = {
        {QStringLiteral("0123456789ABCDEF0123456789ABCDEF"), true},
        {QStringLiteral("0123456789abcdef0123456789abcdeZ"), true},
        {QStringLiteral("0123456789ABCDEF0123456789ABCDE"), false},   // 31 characters
        {QStringLiteral("0123456789ABCDEF0123456789ABCDEF0"), false}, // 33
        {QStringLiteral("0123456789ABCDEF0123456789ABCD/F"), false},
        {QStringLiteral("0123456789ABCDEF 123456789ABCDEF"), false},
        {QString(), false},
    };
    for (const Case &c : cases) {
        ds::Dataset &t = dm.CDSet_Tarnovelle;
        t.edit();
        // Written straight to the field, past the edit that would put it in upper case and stop at
        // 32 characters; this is how the 33-character case gets in.
        t.fieldByName("_Net_IDCode").setString(c.id);
        t.post();
        script.shown.clear();
        hookRuns = 0;
        waitText.clear();
        // A new stub for each pass. It is gone when the pass ends, so OK must have taken it out of
        // the link by then, whether the ID was valid or not.
        StubCloud old;
        link.SetCloud(&old);
        dlg->ConnectClick();
        EXPECT_EQ(old.disconnects, 1) << "a client that exists goes first";
        EXPECT_EQ(link.Cloud(), nullptr);
        EXPECT_EQ(ValidId(c.id), c.valid) << c.id.toStdString();
        EXPECT_EQ(hookRuns, c.valid ? 1 : 0) << c.id.toStdString();
        EXPECT_EQ(waitText, c.valid ? "Connectando..." : "") << "the hook runs under the waiting window";
        // One text in either case: a valid ID gets the failed connect's text, a bad one only the
        // request for the ID.
        EXPECT_EQ(script.texts(), std::vector<QString>{c.valid ? QStringLiteral("disconnected !!!!")
                                                               : QStringLiteral("Ingrese el dato del panel")})
            << c.id.toStdString();
        EXPECT_EQ(TSplash::WaitForm(), nullptr) << "the waiting window is closed";
        EXPECT_TRUE(dlg->isVisible());
        EXPECT_TRUE(Find<QPushButton>("Connect")->isEnabled());
    }
}

// Both ways out hide the dialog, keep the link choice and open no port.
TEST_F(ComSetTest, EscapeAndCancelHideTheDialog)
{
    Make();
    Choose("ttyS0");
    dlg->show();
    QTest::mouseClick(Find<QPushButton>("Button1"), Qt::LeftButton);
    EXPECT_FALSE(dlg->isVisible());

    dlg->show();
    // Sent to a child that has the key pressed on it, not to the dialog, so it also shows that
    // Escape gets through from a control.
    QTest::keyClick(Find<QScrollBar>("ScrollBar1"), Qt::Key_Escape);
    EXPECT_FALSE(dlg->isVisible());
    EXPECT_EQ(link.Settings().LinkChoice(), "ttyS0") << "Cancel changes nothing";
    EXPECT_FALSE(link.exchange().HasSerialPort());
}

// The trace is cleared by a double click, though the memo is read-only for typing.
TEST_F(ComSetTest, MemoDoubleClickClearsIt)
{
    Make();
    auto *memo = Find<QPlainTextEdit>("Memo1");
    memo->setPlainText("Connect TCP/IP");
    Choose(kCloud);
    // The memo is hidden at first and has to be shown before it can be clicked.
    memo->show();
    dlg->show();
    // In a scrolling text widget the mouse events go to the viewport, so the click is sent there.
    QTest::mouseDClick(memo->viewport(), Qt::LeftButton);
    EXPECT_TRUE(memo->toPlainText().isEmpty());
}

// Saves one picture per kind of choice, since each shows other groups, and requires a non-empty
// result from both saves.
TEST_F(ComSetTest, Screenshots)
{
    Make();
    dlg->show();
    Choose("ttyUSB0");
    QCoreApplication::processEvents();
    EXPECT_FALSE(SaveLinkWindowScreenshot(*dlg, "ComSet_serial").isEmpty());
    Choose(kCloud);
    QCoreApplication::processEvents();
    EXPECT_FALSE(SaveLinkWindowScreenshot(*dlg, "ComSet_cloud").isEmpty());
    EXPECT_EQ(Find<DBEdit>("DBEdit2")->echoMode(), QLineEdit::Password) << "the picture shows no code";
}
