// The network and reporting sections over the panel emulator's pseudo-terminal: the bytes each part
// carries both ways on a seeded installation, the address texts at their edges, the secrets kept
// out of the trace, and the end a failing step gives the network and priority transfers.
#include "emulator/hexbytes.h"
#include "emulator/linkfixture.h"
#include "emulator/recordingtrace.h"
#include "link/scripts.h"
#include "link/sections/livestatus.h"
#include "link/sections/network.h"
#include "store/factorydefaults.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <algorithm>
#include <map>
#include <memory>

using namespace lnk;
using emu::HexText;
using emu::Image;

namespace {

// Number of parts each step carries, and so how many times Transfer calls LogIn for it: step 51 is
// index 2 and has 7 parts, numbered 0 to 6. Only steps 49 to 56 may be looked up; 49, 50 and 52
// hold 0, so a Transfer of one of those sends nothing and passes.
constexpr int kParts[] = {0, 0, 7, 0, 4, 4, 6, 1}; // by step - 49

// Joins the link codec to the emulated panel with one installation behind it. A write goes from
// CDSet_Tarnovelle through LogIn to the panel, where Written fetches the stored part; a read takes
// a part placed with SetPart, or left by an earlier write, back into the fields that Get returns.
class NetworkSections : public emu::LinkFixture
{
  protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        defaults = std::make_unique<FactoryDefaults>(dir.path());
        dm.setFactoryDefaults(defaults.get());
        dm.AddDataSet(PanelModelLT560);
        emu::LinkFixture::SetUp();
        livestatus::RegisterLiveStatusSection(link.Registry());
        network::RegisterNetworkSections(link.Registry());
        // Comes after both registrations, so the registry handed to the panel already holds the
        // live-status and network steps.
        panel.ConfigureFrom(link.Registry());
        UseSerial();
    }

    static int Parts(int step) { return kParts[step - 49]; }

    // Edits and posts in one go, so no edit is pending when a transfer starts and the later Browse
    // checks speak about the codec, not about this helper.
    void Set(const char *field, const QVariant &value)
    {
        ds::Dataset &m = dm.CDSet_Tarnovelle;
        m.edit();
        m.fieldByName(QString::fromLatin1(field)).setValue(value);
        m.post();
    }
    QVariant Get(const char *field)
    {
        return dm.CDSet_Tarnovelle.fieldByName(QString::fromLatin1(field)).value();
    }

    // LOGINADMIN is the success result here. The assertion is fatal only inside this helper: the
    // first part that fails ends the loop, but the calling test carries on with its own checks.
    void Transfer(int step, bool write)
    {
        for (int p = 0; p < Parts(step); ++p)
            ASSERT_EQ(link.codec().LogIn(step, uint8_t(p), write), TError::LOGINADMIN) << step << "/" << p;
    }
    std::string Written(int step, int part) { return HexText(panel.Part(step, part)); }
    // Pads the expected bytes with zeros to the full 64, so a comparison with Written also fails
    // on leftovers behind the meaningful bytes.
    static std::string Part(const std::string &hex) { return HexText(Image(hex, 64, 0x00)); }

    void Seed()
    {
        Set("_Net_PSW", "ABCDEFGHIJKLMNOP"); // 16 characters: the terminator at byte 16
        Set("_Net_UserName", "admin");
        Set("_Net_CloudName", QString(100, u'c'));
        Set("_Net_URL1", "");
        // Zero-padded groups are decimal, not octal: 010 goes out as 0A, which is 10. The gateway
        // pads with blanks instead, and its "  1" has to go out as 01.
        Set("_Net_LocalIPAddress", "192.168.001.010");
        Set("_Net_LocalSubAddress", "255.255.255.255");
        Set("_Net_LocalGwAddress", "192.168.  1.  1");
        Set("_Net_DNS1", "0.0.0.0");
        Set("_Net_DNS2", "10.0.0.1");
        Set("_Net_DHCP", false);
        Set("_Net_Notify_Utenti", true);
        Set("_NET_Notify_Ins", false);
        Set("_Net_Notify_Allarmi", true);
        Set("_Net_Cloud_Enable", true);
        Set("_NomeSistema", QString::fromUtf8("Año€"));
        Set("_Net_Token", "T0K3N9");
        Set("_Net_GPRS_Enable", true);
        Set("_Net_GPRS_SetNetwork", "2G");
        Set("_Net_GPRS_UserName", "gprs");
        Set("_Net_GPRS_PSW", "s3cr3t");
        Set("_Net_GPRS_APN", "internet.example");
        Set("_Net_GPRS_Monitor_Timeout", 240);
        Set("_Net_GPRS_MonitorAddress", "cms.example.net");
        Set("_Net_GPRS_MonitorPort", "5001");
        Set("_Net_GPRS_Monitor_ID", "12345678");
        Set("_Net_GPRS_Session_Timeout", 60);
        Set("_Net_ADEMCO_Codifica", 2);
        Set("_Net_GPRS_IP1Proto", 0);
        Set("_Net_GPRS_IP2Proto", 1);
        Set("_Net_GPRS_RemoteAddress1", "10.1.2.3");
        Set("_Net_GPRS_RemoteAddress2", "rx2.example");
        Set("_Net_GPRS_RemotePort1", "65535");
        Set("_Net_GPRS_RemotePort2", "1");
        Set("_Net_GPRS_SMS", "+34600111222");
        Set("_Net_Priority1", 1);
        Set("_Net_Priority2", 2);
        Set("_Net_Priority3", 0);
        Set("_Net_Priority4", 4);
    }

    QTemporaryDir dir;
    std::unique_ptr<FactoryDefaults> defaults;
};

TEST_F(NetworkSections, SeededInstallationWritesItsTablesAndReadsThemBack)
{
    Seed();
    for (int step : {51, 53, 54, 55, 56})
        Transfer(step, true);
    for (const emu::Request &r : panel.Requests())
        EXPECT_EQ(r.data.size(), 64u) << r.Step();

    EXPECT_EQ(Written(51, 0), Part("41 42 43 44 45 46 47 48 49 4A 4B 4C 4D 4E 4F 50 00"));
    EXPECT_EQ(Written(51, 1), Part("61 64 6D 69 6E 00"));
    EXPECT_EQ(Written(51, 2), HexText(Image("", 63, 0x63)) + " 00"); // 100 characters: 63 and the end
    EXPECT_EQ(Written(51, 3), Part(""));
    // Five addresses of four bytes in the order local address, mask, gateway, DNS1, DNS2, then one
    // byte per switch: DHCP off, _Net_Notify_Utenti on, _NET_Notify_Ins off, _Net_Notify_Allarmi
    // on and the cloud on give 00 01 00 01 01.
    EXPECT_EQ(Written(51, 4), Part("C0 A8 01 0A FF FF FF FF C0 A8 01 01 00 00 00 00 0A 00 00 01 "
                                   "00 01 00 01 01"));
    EXPECT_EQ(Written(51, 5), Part("41 F1 6F AC 00")); // U+20AC goes out as its low byte
    EXPECT_EQ(Written(51, 6), Part("54 30 4B 33 4E 39 00"));
    EXPECT_EQ(Written(53, 0), Part("01 01"));
    EXPECT_EQ(Written(53, 1), Part("67 70 72 73 00"));
    EXPECT_EQ(Written(53, 2), Part("73 33 63 72 33 74 00"));
    EXPECT_EQ(Written(53, 3), Part("69 6E 74 65 72 6E 65 74 2E 65 78 61 6D 70 6C 65 00"));
    EXPECT_EQ(Written(54, 0), Part("F0"));
    EXPECT_EQ(Written(54, 1), Part("63 6D 73 2E 65 78 61 6D 70 6C 65 2E 6E 65 74 00"));
    EXPECT_EQ(Written(54, 2), Part("35 30 30 31 00"));
    EXPECT_EQ(Written(54, 3), Part("31 32 33 34 35 36 37 38 00"));
    EXPECT_EQ(Written(55, 0), Part("3C 02 00 01"));
    EXPECT_EQ(Written(55, 1), Part("31 30 2E 31 2E 32 2E 33 00"));
    EXPECT_EQ(Written(55, 2), Part("72 78 32 2E 65 78 61 6D 70 6C 65 00"));
    EXPECT_EQ(Written(55, 3), Part("36 35 35 33 35 00"));
    EXPECT_EQ(Written(55, 4), Part("31 00"));
    EXPECT_EQ(Written(55, 5), Part("2B 33 34 36 30 30 31 31 31 32 32 32 00"));
    EXPECT_EQ(Written(56, 0), Part("01 02 00 04"));

    // A new installation's values, then the read takes the panel's back.
    dm.AddDataSet(PanelModelLT560);
    // The panel still holds the parts written above while the seeded fields have been replaced, so
    // the seeded values can return only through these reads.
    for (int step : {51, 53, 54, 55, 56})
        Transfer(step, false);
    EXPECT_EQ(Get("_Net_PSW").toString(), "ABCDEFGHIJKLMNOP");
    EXPECT_EQ(Get("_Net_CloudName").toString(), QString(63, u'c'));
    EXPECT_EQ(Get("_Net_URL1").toString(), "");
    EXPECT_EQ(Get("_Net_LocalIPAddress").toString(), "192.168.1.10");
    EXPECT_EQ(Get("_Net_LocalSubAddress").toString(), "255.255.255.255");
    EXPECT_EQ(Get("_Net_LocalGwAddress").toString(), "192.168.1.1");
    EXPECT_EQ(Get("_Net_DNS1").toString(), "0.0.0.0");
    EXPECT_EQ(Get("_Net_DNS2").toString(), "10.0.0.1");
    EXPECT_FALSE(Get("_Net_DHCP").toBool());
    EXPECT_TRUE(Get("_Net_Notify_Utenti").toBool());
    EXPECT_FALSE(Get("_NET_Notify_Ins").toBool());
    EXPECT_TRUE(Get("_Net_Cloud_Enable").toBool());
    EXPECT_EQ(Get("_NomeSistema").toString(), QString::fromUtf8("Año¬")); // the low byte comes back
    EXPECT_EQ(Get("_Net_Token").toString(), "T0K3N9");
    EXPECT_TRUE(Get("_Net_GPRS_Enable").toBool());
    EXPECT_EQ(Get("_Net_GPRS_SetNetwork").toString(), "2G");
    EXPECT_EQ(Get("_Net_GPRS_PSW").toString(), "s3cr3t");
    EXPECT_EQ(Get("_Net_GPRS_APN").toString(), "internet.example");
    EXPECT_EQ(Get("_Net_GPRS_Monitor_Timeout").toInt(), 240);
    EXPECT_EQ(Get("_Net_GPRS_Monitor_ID").toString(), "12345678");
    EXPECT_EQ(Get("_Net_GPRS_Session_Timeout").toInt(), 60);
    EXPECT_EQ(Get("_Net_ADEMCO_Codifica").toInt(), 2);
    EXPECT_EQ(Get("_Net_GPRS_IP2Proto").toInt(), 1);
    EXPECT_EQ(Get("_Net_GPRS_RemoteAddress2").toString(), "rx2.example");
    EXPECT_EQ(Get("_Net_GPRS_RemotePort1").toString(), "65535");
    EXPECT_EQ(Get("_Net_GPRS_SMS").toString(), "+34600111222");
    EXPECT_EQ(Get("_Net_Priority1").toInt(), 1);
    EXPECT_EQ(Get("_Net_Priority3").toInt(), 0);
    EXPECT_EQ(Get("_Net_Priority4").toInt(), 4);
    // The reads have to post what they edit; a dataset left in edit state would show here.
    EXPECT_EQ(dm.CDSet_Tarnovelle.state(), ds::DatasetState::Browse);
}

TEST_F(NetworkSections, ReadsTheTwoTextCodingsModesAndSwitches)
{
    panel.SetPart(51, 1, Image("41 00 42", 64, 0x00)); // a 0x00 inside a step-51 text is skipped
    panel.SetPart(53, 1, Image("41 00 42", 64, 0x00)); // and ends a step-53 text
    // Behind the five addresses stand 02, 00 and FF for DHCP, _Net_Notify_Utenti and
    // _NET_Notify_Ins, so the switches are read from values other than 1.
    panel.SetPart(51, 4,
                  Image("0A 00 00 01 00 00 00 00 FF FF FF FF 01 02 03 04 00 00 00 00 02 00 FF", 64, 0));
    panel.SetPart(51, 6, Image("31 32 33 34 35 36 37 38", 64, 0)); // the token takes six
    ASSERT_EQ(link.codec().LogIn(51, 1, false), TError::LOGINADMIN);
    ASSERT_EQ(link.codec().LogIn(53, 1, false), TError::LOGINADMIN);
    ASSERT_EQ(link.codec().LogIn(51, 4, false), TError::LOGINADMIN);
    ASSERT_EQ(link.codec().LogIn(51, 6, false), TError::LOGINADMIN);
    EXPECT_EQ(Get("_Net_UserName").toString(), "AB");
    EXPECT_EQ(Get("_Net_GPRS_UserName").toString(), "A");
    EXPECT_EQ(Get("_Net_LocalIPAddress").toString(), "10.0.0.1");
    EXPECT_EQ(Get("_Net_LocalSubAddress").toString(), "0.0.0.0");
    EXPECT_EQ(Get("_Net_LocalGwAddress").toString(), "255.255.255.255");
    EXPECT_TRUE(Get("_Net_DHCP").toBool()); // any nonzero byte is on
    EXPECT_FALSE(Get("_Net_Notify_Utenti").toBool());
    EXPECT_TRUE(Get("_NET_Notify_Ins").toBool());
    EXPECT_EQ(Get("_Net_Token").toString(), "123456");

    // Network mode: the byte is the position in the list; a position past it reads empty, and an
    // empty or unknown mode goes out as the first item (never 0xFF).
    const struct
    {
        const char *byte;
        const char *text;
    } modes[] = {{"00", "AUTO"}, {"02", "3G"}, {"07", ""}, {"FF", ""}};
    for (const auto &m : modes) {
        panel.SetPart(53, 0, Image(std::string("01 ") + m.byte, 64, 0));
        ASSERT_EQ(link.codec().LogIn(53, 0, false), TError::LOGINADMIN);
        EXPECT_EQ(Get("_Net_GPRS_SetNetwork").toString(), m.text) << m.byte;
        EXPECT_TRUE(Get("_Net_GPRS_Enable").toBool());
    }
    // 4G is not in the list, so it leaves as position 00; the 01 in front is the enable switch
    // that the last read of the loop set.
    Set("_Net_GPRS_SetNetwork", "4G");
    ASSERT_EQ(link.codec().LogIn(53, 0, true), TError::LOGINADMIN);
    EXPECT_EQ(Written(53, 0), Part("01 00"));
}

TEST_F(NetworkSections, AnAddressThatIsNoAddressFailsTheWriteUnsent)
{
    Seed();
    // Three groups, letters and an empty group are refused, although the blanks in the seeded
    // gateway are accepted. The part fails as a whole before anything leaves: the four good
    // addresses beside the bad one are not sent either, and the dataset is not left in edit state.
    for (const char *bad : {"1.2.3", "a.b.c.d", "1..2"}) {
        Set("_Net_DNS2", bad);
        panel.ClearRequests();
        EXPECT_EQ(link.codec().LogIn(51, 4, true), TError::DATACORRUPT) << bad;
        EXPECT_TRUE(panel.Requests().empty()) << bad;
        EXPECT_EQ(dm.CDSet_Tarnovelle.state(), ds::DatasetState::Browse);
    }
    // Through the network page's write, the step's failure ends the transfer with 254's text.
    Set("_Net_DNS2", "1.2.3");
    // Through the runner, the DATACORRUPT seen above turns into kEndTimeout and its warning,
    // although nothing was sent that could time out.
    EXPECT_EQ(Run(16, true), kEndTimeout);
    EXPECT_TRUE(view.warnings.contains(EndStepText(kEndTimeout, false)))
        << view.warnings.join(u'|').toStdString();
}

TEST_F(NetworkSections, SecretsNeverReachTheTrace)
{
    emu::RecordingTrace trace;
    link.SetTrace(&trace);
    Seed();
    for (int step : {51, 53}) {
        Transfer(step, true);
        Transfer(step, false);
    }
    // Every frame's DATA lines, by the step and part its header names (COMMAND2, COMMAND1).
    std::map<std::pair<int, int>, QStringList> data;
    // A frame's header lines come before its data lines, so the last step and part seen apply
    // until the next header replaces them.
    int part = -1, step = -1;
    const auto hexOf = [](const QString &line) {
        return line.section(QStringLiteral("Hex:  "), 1).left(2).toInt(nullptr, 16);
    };
    for (const QString &line : trace.lines) {
        // The top bit is dropped, so frames of one part that differ only in that bit are collected
        // under one key.
        if (line.startsWith(QStringLiteral("COMMAND1:"))) part = hexOf(line) & 0x7F;
        if (line.startsWith(QStringLiteral("COMMAND2:"))) step = hexOf(line);
        if (line.startsWith(QStringLiteral("DATA:"))) data[{step, part}] << line;
    }
    for (const auto &[frame, lines] : data) {
        // These parts hold the network password, the token and the GPRS password. The comparison
        // works both ways: a secret part needs every line masked, and any other part needs at
        // least one line in the clear, so a trace that masked everything would fail too.
        const bool secret =
            frame == std::pair{51, 0} || frame == std::pair{51, 6} || frame == std::pair{53, 2};
        const bool masked = std::all_of(lines.begin(), lines.end(), [](const QString &l) {
            return l.contains(QStringLiteral("Hex:  **"));
        });
        EXPECT_EQ(masked, secret) << frame.first << "/" << frame.second;
    }
    // Both directions of each secret part went through the trace: a 64-byte write and the reply.
    const std::pair<int, int> frames[] = {{51, 0}, {51, 6}, {53, 2}, {51, 1}};
    // 51/1, the user name, is not secret and serves as a control. At one line per byte, 64 bytes
    // each way make 128. A part that was never traced gets an empty entry from data[frame] and
    // fails with 0, a gap the loop above cannot see because it visits only the frames that were
    // found.
    for (const auto &frame : frames) {
        const qsizetype lines = data[frame].size();
        EXPECT_GE(lines, 128) << frame.first << "/" << frame.second;
    }
}

TEST_F(NetworkSections, FailuresOfTheReportingStepsEndWithTheBadPacketText)
{
    // The panel answers the GPRS step with a status only: the step fails, the transfer ends on 255.
    panel.Inject({emu::FaultKind::Status, 53, -1, 0x83});
    // A status reply without data ends with kEndBadPacket, whereas the refused address in the
    // network page's write ends with kEndTimeout.
    EXPECT_EQ(Run(19, false), kEndBadPacket)
        << view.allProgressLines.join(u'|').toStdString() << view.events.join(u'|').toStdString();
    EXPECT_TRUE(view.warnings.contains(EndStepText(kEndBadPacket, false)))
        << view.warnings.join(u'|').toStdString();
    panel.ClearFaults();

    // The priority page: read and write end to end.
    Set("_Net_Priority1", 4);
    EXPECT_EQ(Run(18, true), kStepEnd);
    // This test does not call Seed, so only the first priority was set and the other three are
    // expected as 0.
    EXPECT_EQ(Written(56, 0), Part("04"));
    panel.SetPart(56, 0, Image("03 02 01 00", 64, 0));
    EXPECT_EQ(Run(18, false), kStepEnd);
    // The field held 4 before the read, so a 3 has to come from the panel's part.
    EXPECT_EQ(Get("_Net_Priority1").toInt(), 3);
    EXPECT_EQ(Get("_Net_Priority4").toInt(), 0);
}

} // namespace
