// The network pages against the panel emulator: "CONFIGURACION DE RED" (page 16), "VECTORES DE
// PRIORIDAD" (18) and the Contact ID page's network sub-page, edited through their controls, written
// and read back with the transfers the main window runs for them.
#include "emulator/hexbytes.h"
#include "link/scripts.h"
#include "link/sections/sections.h"
#include "store/datamodule.h"
#include "ui/dataaware/editors.h"
#include "ui/pages/network/reportingeditors.h"
#include "ui/pages/parameters/parameterpages.h"
#include "ui/support/pagefixture.h"

#include <QAbstractButton>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>

#include <gtest/gtest.h>

using emu::HexText;
using emu::Image;

namespace {

// The tests make round trips: values are set in the controls and written, the emulated panel's
// bytes are compared, then other bytes are put on the panel and read back into the controls.
class NetworkPages : public PageFixture
{
  protected:
    void SetUp() override
    {
        PageFixture::SetUp();
        page = Build<ParameterPages>(ParameterPages::Entry());
        lnk::RegisterSections(link.Registry(), dm);
        // The panel is configured from the registry, so the sections have to be registered before
        // this call.
        panel.ConfigureFrom(link.Registry());
        UseSerial();
    }

    // Searches the whole window by object name, so controls on sheets that are not shown are found
    // too. A missing name is reported but still returns null, and helpers such as Type use the
    // result at once, so pass only names the page has.
    template <class W> W *Control(const char *name)
    {
        auto *w = host->window().findChild<W *>(QString::fromLatin1(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    // Types a text into an edit as the installer does: the old text replaced, then Enter.
    void Type(const char *name, const QString &text)
    {
        DBEdit *e = Control<DBEdit>(name);
        e->setFocus();
        e->selectAll();
        QTest::keyClick(e, Qt::Key_Delete);
        e->setCursorPosition(0);
        // Key presses pass through the edit's own input checks, as a user's typing does. That is
        // how 65a535 ends up as 65535 and ABC12345X loses its X.
        QTest::keyClicks(e, text);
        // Moves the text from the control into the dataset, and the post then commits the record,
        // from which the transfer takes its data.
        e->updateRecord();
        PostWhenEditing(dm.CDSet_Tarnovelle);
    }
    // Finds the button by its visible text and clicks it. An unknown text is recorded as a
    // failure, but the test goes on.
    void Choose(const char *radioGroup, const char *item)
    {
        auto *g = Control<QGroupBox>(radioGroup);
        for (QRadioButton *b : g->findChildren<QRadioButton *>())
            if (b->text() == QString::fromUtf8(item)) {
                b->click();
                return;
            }
        ADD_FAILURE() << radioGroup << " has no " << item;
    }
    // Gives an empty text when no button is checked, which then fails the comparison with the
    // expected caption.
    QString Checked(const char *radioGroup)
    {
        for (QRadioButton *b : Control<QGroupBox>(radioGroup)->findChildren<QRadioButton *>())
            if (b->isChecked()) return b->text();
        return {};
    }
    void Pick(const char *combo, const char *item)
    {
        DBComboBox *c = Control<DBComboBox>(combo);
        // A failed assertion leaves only this helper, before the post; the calling test carries
        // on.
        ASSERT_TRUE(c->writeText(QString::fromLatin1(item)));
        PostWhenEditing(dm.CDSet_Tarnovelle);
    }
    QVariant Get(const char *field)
    {
        return dm.CDSet_Tarnovelle.fieldByName(QString::fromLatin1(field)).value();
    }
    std::string Written(int step, int part) { return HexText(panel.Part(step, part)); }
    // Pads the expected bytes with 00 up to 64, so a comparison covers the whole part: F0 means F0
    // and 63 zeros after it. Remains of a longer old text behind a shorter new one would therefore
    // fail.
    static std::string Part(const std::string &hex) { return HexText(Image(hex, 64, 0x00)); }

    ParameterPages *page = nullptr;
};

TEST_F(NetworkPages, ContactIdNetworkSubPageWritesAndReadsTheReceivers)
{
    ShowPage(10);
    auto *sheet = Control<QWidget>("TabSheet_FPT_Rete");
    ASSERT_NE(sheet, nullptr);
    // The receivers are on a sub-sheet, which has to be the current one before its edits can take
    // the focus.
    host->subSheets(QStringLiteral("PageControl_FPT"))->setCurrentWidget(sheet);
    Settle();
    for (const char *name : {"GroupBox75", "GroupBox127", "GroupBox128"})
        EXPECT_NE(sheet->findChild<QGroupBox *>(QString::fromLatin1(name)), nullptr) << name;
    EXPECT_EQ(Control<QLabel>("Label30")->text(), "TIEMPO DE SESION(Sec.):");
    EXPECT_EQ(Control<DBComboBox>("DBComboBox_Net_Session")->items().first(), "20");
    EXPECT_EQ(Control<DBComboBox>("DBComboBox_Net_Session")->items().last(), "60");
    EXPECT_EQ(Control<DBComboBox>("DBComboBox_Net_MonitorTime")->items().size(), 241);

    Type("DBEdit_Net_RemoteAddress1", "rx1.example.net");
    Type("DBEdit_Net_RemotePort1", "5001");
    Type("DBEdit_Net_RemoteAddress2", "10.0.0.2");
    Type("DBEdit_Net_RemotePort2", "65a535"); // a port takes digits only
    Type("DBEdit_Net_MonitorAddress", "jqv.example");
    Type("DBEdit_Net_MonitorPort", "9000");
    Type("DBEdit_Net_MonitorID", "ABC12345X"); // eight characters fit
    Type("DBEdit_Net_SMS", "+34600111222");
    Pick("DBComboBox_Net_Session", "45");
    Pick("DBComboBox_Net_MonitorTime", "240");
    Choose("DBRadioGroup_Net_Codifica", "DC 09 SIA");
    Choose("DBRadioGroup_Net_IP1Proto", "TCP");
    Choose("DBRadioGroup_Net_IP2Proto", "UDP");

    // The changes above have to be in the record by now. If the transfer ends otherwise, the
    // warnings given to the view are printed with the failure.
    ASSERT_EQ(Run(19, true), lnk::kStepEnd) << view.warnings.join(u'|').toStdString();
    // F0 is 240, the monitor time as one binary byte. The port in part 2 goes out as text instead:
    // 39 30 30 30 are the digits of 9000.
    EXPECT_EQ(Written(54, 0), Part("F0"));
    EXPECT_EQ(Written(54, 1), Part("6A 71 76 2E 65 78 61 6D 70 6C 65 00"));
    EXPECT_EQ(Written(54, 2), Part("39 30 30 30 00"));
    EXPECT_EQ(Written(54, 3), Part("41 42 43 31 32 33 34 35 00"));
    // 2D is the session time of 45, 02 stands for DC 09 SIA, and the last two bytes are the
    // protocols of the two receivers, 00 for TCP and 01 for UDP.
    EXPECT_EQ(Written(55, 0), Part("2D 02 00 01"));
    EXPECT_EQ(Written(55, 1), Part("72 78 31 2E 65 78 61 6D 70 6C 65 2E 6E 65 74 00"));
    EXPECT_EQ(Written(55, 3), Part("35 30 30 31 00"));
    EXPECT_EQ(Written(55, 4), Part("36 35 35 33 35 00"));
    EXPECT_EQ(Written(55, 5), Part("2B 33 34 36 30 30 31 31 31 32 32 32 00"));

    // Other values on the panel: the read shows them in the controls.
    panel.SetPart(54, 0, Image("05", 64, 0));
    panel.SetPart(54, 3, Image("49 44 30 31", 64, 0));
    // Differs from the bytes written before, so a control that kept its old content fails: 14 is
    // 20, 01 is DC 09 CID, and the two protocols have changed places.
    panel.SetPart(55, 0, Image("14 01 01 00", 64, 0));
    panel.SetPart(55, 2, Image("31 2E 32 2E 33 2E 34", 64, 0));
    panel.SetPart(55, 5, Image("39 39 39", 64, 0));
    ASSERT_EQ(Run(19, false), lnk::kStepEnd);
    Settle();
    EXPECT_EQ(Control<DBComboBox>("DBComboBox_Net_MonitorTime")->text(), "5");
    EXPECT_EQ(Control<DBComboBox>("DBComboBox_Net_Session")->text(), "20");
    EXPECT_EQ(Control<DBEdit>("DBEdit_Net_MonitorID")->text(), "ID01");
    EXPECT_EQ(Control<DBEdit>("DBEdit_Net_RemoteAddress2")->text(), "1.2.3.4");
    EXPECT_EQ(Control<DBEdit>("DBEdit_Net_SMS")->text(), "999");
    EXPECT_EQ(Checked("DBRadioGroup_Net_Codifica"), "DC 09 CID");
    EXPECT_EQ(Checked("DBRadioGroup_Net_IP1Proto"), "UDP");
    EXPECT_EQ(Checked("DBRadioGroup_Net_IP2Proto"), "TCP");
    EXPECT_FALSE(Screenshot("network_contactid_rete").isEmpty());
}

TEST_F(NetworkPages, NetworkPageWritesAndReadsItsSections)
{
    ShowPage(16);
    // The cloud and GPRS boxes open their groups for editing.
    Control<DBCheckBox>("DBCheckBox50")->click();
    Control<DBCheckBox>("DBCheckBox20")->click();
    PostWhenEditing(dm.CDSet_Tarnovelle);
    Type("DBEdit1", QString::fromUtf8("instalador"));
    Type("DBEdit2", QStringLiteral("clave1234"));
    // The masking concerns the screen only; the written part 0 must hold the typed characters
    // themselves.
    EXPECT_EQ(Control<DBEdit>("DBEdit2")->echoMode(), QLineEdit::Password);
    Type("DBEdit12", QStringLiteral("apn.example"));
    // 63 characters and a closing 00 exactly fill a part of 64 bytes.
    EXPECT_EQ(Control<DBEdit>("DBEdit8")->maxLength(), 63);
    EXPECT_EQ(Control<DBEdit>("DBEdit9")->maxLength(), 63);

    ASSERT_EQ(Run(16, true), lnk::kStepEnd) << view.warnings.join(u'|').toStdString();
    // The edits and parts run in opposite order: DBEdit1 goes to part 1 and DBEdit2 to part 0.
    EXPECT_EQ(Written(51, 1), Part("69 6E 73 74 61 6C 61 64 6F 72 00"));
    EXPECT_EQ(Written(51, 0), Part("63 6C 61 76 65 31 32 33 34 00"));
    // The new installation's addresses, first octet first, and its switches.
    const std::vector<uint8_t> addresses = panel.Part(51, 4);
    // Compares five addresses of four bytes each. first(20) requires the part to have at least 20
    // bytes, and the bytes behind them are not compared here.
    EXPECT_EQ(HexText(std::span(addresses).first(20)),
              "C0 A8 01 0A FF FF FF 00 C0 A8 01 01 C0 A8 01 01 D0 43 DE DE");
    EXPECT_EQ(Written(53, 3), Part("61 70 6E 2E 65 78 61 6D 70 6C 65 00"));

    // 0A 00 00 07 has to come back as the dotted text 10.0.0.7. Behind the twenty address bytes
    // only the last byte given is 01.
    panel.SetPart(51, 4,
                  Image("0A 00 00 07 FF FF 00 00 0A 00 00 01 08 08 08 08 00 00 00 00 00 00 00 00 01", 64, 0));
    // 01 ticks DBCheckBox20 and 02 selects 3G. In part 2 below, 70 77 are the letters of pw, and
    // the zero padding ends the text.
    panel.SetPart(53, 0, Image("01 02", 64, 0));
    panel.SetPart(53, 2, Image("70 77", 64, 0));
    ASSERT_EQ(Run(16, false), lnk::kStepEnd);
    Settle();
    EXPECT_EQ(Get("_Net_LocalIPAddress").toString(), "10.0.0.7");
    EXPECT_FALSE(Control<DBCheckBox>("DBCheckBox13")->isChecked()); // DHCP off: the LAN group opens
    // Looked up inside GroupBox121, so the result speaks for the edit of that group.
    EXPECT_TRUE(Control<QGroupBox>("GroupBox121")->findChild<DBEdit *>("DBEdit3")->isEnabled());
    EXPECT_TRUE(Control<DBCheckBox>("DBCheckBox50")->isChecked());
    EXPECT_TRUE(Control<DBCheckBox>("DBCheckBox20")->isChecked());
    EXPECT_EQ(Control<DBComboBox>("DBComboBox40")->text(), "3G");
    EXPECT_EQ(Control<DBEdit>("DBEdit16")->text(), "pw");
    EXPECT_EQ(Control<DBEdit>("DBEdit16")->echoMode(), QLineEdit::Password);
}

TEST_F(NetworkPages, PriorityPageWritesAndReadsTheFourChannels)
{
    ShowPage(18);
    Choose("DBRadioGroup3", "LAN");
    Choose("DBRadioGroup5", "GSM");
    Choose("DBRadioGroup6", "NINGUNO");
    Choose("DBRadioGroup7", "PSTN");
    ASSERT_EQ(Run(18, true), lnk::kStepEnd);
    // One byte for each channel, in the order of the four choices above: LAN is 04, GSM 02,
    // NINGUNO 00 and PSTN 01.
    EXPECT_EQ(Written(56, 0), Part("04 02 00 01"));

    // Brings in 03, the code for 2G/3G that the write did not use, and gives each of the four
    // groups a choice other than the one it had.
    panel.SetPart(56, 0, Image("03 01 02 00", 64, 0));
    ASSERT_EQ(Run(18, false), lnk::kStepEnd);
    Settle();
    EXPECT_EQ(Checked("DBRadioGroup3"), "2G/3G");
    EXPECT_EQ(Checked("DBRadioGroup5"), "PSTN");
    EXPECT_EQ(Checked("DBRadioGroup6"), "GSM");
    EXPECT_EQ(Checked("DBRadioGroup7"), "NINGUNO");

    // A failing priority step ends with the bad-packet text.
    panel.Inject({emu::FaultKind::Status, 56, -1, 0x83});
    // The fault is injected only after the good transfers, because it is aimed at step 56, which
    // they use too.
    EXPECT_EQ(Run(18, false), lnk::kEndBadPacket);
    // The expected text comes from EndStepText itself, so this proves that the view was given the
    // message for this ending, not how it is worded.
    EXPECT_TRUE(view.warnings.contains(lnk::EndStepText(lnk::kEndBadPacket, false)));
}

} // namespace
