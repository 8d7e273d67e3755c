// The link over the cloud client and the loopback TLS service: transfers, retries and the client's
// release in the middle of a transfer.
#include "cloud/cloudtestserver.h"
#include "cloud/testpki.h"
#include "emulator/hexbytes.h"
#include "emulator/linkfixture.h"
#include "link/cloud/cloudclient.h"
#include "link/scripts.h"
#include "link/sections/zonescodec.h"
#include "store/factorydefaults.h"

#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <memory>

using namespace lnk;
using cloudtest::CloudFaultKind;
using cloudtest::CloudTestServer;

namespace {

// The same id goes to the service as the one it expects and to the client as its own, so the two
// must stay equal.
const QString kId = QStringLiteral("ABCDEF0123456789ABCDEF0123456789");
// One second of the client's time lasts 20 ms here, so a five-second wait takes 5 x 20 = 100 ms.
constexpr auto kSecond = std::chrono::milliseconds(20);

// Each test starts with a running loopback service, a connected client and a link that uses it.
// The panel behind the service is the emulated one, so its request list and its stored parts can
// be checked directly.
class CloudLink : public emu::LinkFixture
{
  protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        defaults = std::make_unique<FactoryDefaults>(dir.path());
        dm.setFactoryDefaults(defaults.get());
        dm.AddDataSet(PanelModelLT560);
        emu::LinkFixture::SetUp();
        zones::RegisterZoneSections(link.Registry(), dm);
        // The panel takes its sections from the registry, so the zone sections have to be
        // registered before this line.
        panel.ConfigureFrom(link.Registry());

        auto &pki = cloudtest::SharedTestPki();
        ASSERT_TRUE(pki.IsValid());
        caFile = dir.filePath(QStringLiteral("ca.pem"));
        ASSERT_TRUE(pki.WriteCaFile(caFile));
        CloudTestServer::Options options;
        // The certificate is issued for the same host name the client connects to. TLS checks that
        // name, so the two strings have to change together.
        options.certificate = pki.Issue(QStringLiteral("localhost"));
        options.expectedId = kId;
        server = std::make_unique<CloudTestServer>(&panel, options);
        QString error;
        // The service must be listening before the client is set up, because the client's endpoint
        // needs its port.
        ASSERT_TRUE(server->Start(&error)) << error.toStdString();

        client = std::make_unique<TWebSockets>();
        client->SetEndpoint(QStringLiteral("localhost"), server->Port());
        client->SetID(kId);
        client->SetCaFile(caFile);
        client->ConvUserPasswor(QStringLiteral("305916"), QStringLiteral("123456"));
        client->SetTiming({kSecond, std::chrono::milliseconds(5000)});
        // Message boxes end up in a list, which lets a test prove that none was shown.
        client->SetMessages([this](const QString &text) { boxes << text; });
        QString why;
        ASSERT_EQ(client->Connect(&why), TConnectionStatus::hsConnected) << why.toStdString();
        link.Settings().SetLinkChoice(LinkSettings::kCloudChoice);
        // The link gets a plain pointer and the fixture stays the owner, so the link must let go
        // of it before the client is destroyed.
        link.SetCloud(client.get());
    }

    void TearDown() override
    {
        // Detach first, then destroy. The reset here also ends the client while the list its
        // message callback writes to still exists; members are destroyed in reverse order, so that
        // list would otherwise go first.
        link.SetCloud(nullptr);
        client.reset();
    }

    // Returns the runner's end code, -1 when the step could not be started, or -2 when no end came
    // within 20 seconds. The spy exists before the start, so an early signal is not missed.
    int RunStep(int step, bool rw = false)
    {
        QSignalSpy finished(&link.Runner(), &TransferRunner::Finished);
        if (!link.RunTestStep(step, rw)) return -1;
        if (!finished.wait(20000)) return -2;
        return finished.first().at(0).toInt();
    }

    QTemporaryDir dir;
    std::unique_ptr<FactoryDefaults> defaults;
    QString caFile;
    std::unique_ptr<CloudTestServer> server;
    std::unique_ptr<TWebSockets> client;
    QStringList boxes;
};

} // namespace

TEST_F(CloudLink, ZoneStepsTravelBothWaysOverTheCloud)
{
    panel.SetPart(12, 0, emu::Image("05 06", 64, 0x09));
    server->Inject({CloudFaultKind::Split, -1}); // every reply in two messages
    ASSERT_EQ(RunStep(12), kStepEnd);
    EXPECT_EQ(view.messages.value(0), QString::fromUtf8("Operación exitosa"));
    dm.CDSet_Ingressi.setRecNo(2);
    EXPECT_EQ(dm.CDSet_Ingressi.fieldByName(QStringLiteral("_ImpulsiIngresso")).asInteger(), 6);

    dm.CDSet_Ingressi.edit();
    dm.CDSet_Ingressi.fieldByName(QStringLiteral("_ImpulsiIngresso")).setInteger(7);
    dm.CDSet_Ingressi.post();
    ASSERT_EQ(RunStep(12, true), kStepEnd);
    // Record 2 belongs to the second byte, index 1: it was read as 6 and is now written back as 7.
    EXPECT_EQ(panel.Part(12, 0)[1], 7);
    // The login went out masked in nothing but the trace: the service saw it as the panel does.
    const auto requests = panel.Requests();
    ASSERT_FALSE(requests.empty());
    EXPECT_EQ(emu::HexText(requests.front().data), "31 32 33 34 35 36");
    EXPECT_TRUE(boxes.isEmpty());
}

TEST_F(CloudLink, AReplyNamingAnotherPartIsDroppedAndTheWaitGoesOn)
{
    panel.SetPart(12, 0, emu::Image("0A 0B", 64, 0x01));
    cloudtest::CloudFault fault{CloudFaultKind::OtherPartFirst, -1};
    fault.step = 12;
    server->Inject(fault);
    ASSERT_EQ(RunStep(12), kStepEnd);
    EXPECT_EQ(server->Received().size(), 2); // the login and one request: no retry
    EXPECT_TRUE(view.allProgressLines.filter(QStringLiteral("retry")).isEmpty());
    dm.CDSet_Ingressi.setRecNo(2);
    EXPECT_EQ(dm.CDSet_Ingressi.fieldByName(QStringLiteral("_ImpulsiIngresso")).asInteger(), 0x0B);
}

TEST_F(CloudLink, ASilentPanelGetsSixAttemptsAndTheCloudText)
{
    server->Inject({CloudFaultKind::Silence, -1});
    // Six waits of 100 ms come to about 600 ms, while real seconds would need 30 s. The 15 s limit
    // tells the two apart even on a slow machine.
    QElapsedTimer t;
    t.start();
    EXPECT_EQ(RunStep(12), kEndNoAnswer);
    // The login goes out first and is never answered, so all six attempts are logins and the
    // request for step 12 is not reached.
    EXPECT_EQ(server->Received().size(), 6);
    EXPECT_EQ(view.warnings, QStringList{EndStepText(kEndNoAnswer, true)});
    EXPECT_EQ(view.allProgressLines, QStringList(6, QStringLiteral("retry to send...")));
    EXPECT_LT(t.elapsed(), 15000); // six waits of five injected seconds, not of five real ones
    EXPECT_TRUE(boxes.isEmpty());
}

TEST_F(CloudLink, TheServiceGoingAwayFailsTheTransferWithTheExpiryBox)
{
    server->Inject({CloudFaultKind::Close});
    EXPECT_EQ(RunStep(12), kEndNoAnswer);
    EXPECT_FALSE(client->IsConnected());
    // The box may arrive through the event loop after the transfer has ended, so the comparison is
    // repeated until it holds.
    QTRY_COMPARE(boxes, QStringList{TWebSockets::kExpired});
}

TEST_F(CloudLink, ReleasingTheClientInTheMiddleOfATransferIsClean)
{
    // A slow panel keeps the runner in its retries while the client goes, as when the installer
    // switches to a serial port or ends the program. With no link left the runner stops.
    server->Inject({CloudFaultKind::Silence, -1});
    ASSERT_TRUE(link.RunTestStep(12, false));
    // Between two ticks, after the first wait of five injected seconds has begun.
    QTimer::singleShot(int(3 * kSecond.count()), [this] {
        link.SetCloud(nullptr);
        client.reset();
    });
    QTRY_VERIFY_WITH_TIMEOUT(!link.Runner().IsRunning(), 10000);
    EXPECT_EQ(client, nullptr);
    EXPECT_GE(server->Received().size(), 1);
    EXPECT_TRUE(server->WaitNoConnections(3000));
    // Delivers whatever is still queued, so that a late box would be seen by the check below.
    QCoreApplication::processEvents();
    EXPECT_TRUE(boxes.isEmpty()) << "the tool's own disconnect shows no expiry box";
}

TEST_F(CloudLink, DisconnectedByTheToolTheTransferFailsWithoutABox)
{
    link.DisconnectCloud();
    EXPECT_FALSE(client->IsConnected());
    // The client is still attached to the link but no longer connected, and the step ends with the
    // same code as for a silent panel.
    EXPECT_EQ(RunStep(12), kEndNoAnswer);
    EXPECT_TRUE(server->WaitNoConnections(3000));
    QCoreApplication::processEvents();
    EXPECT_TRUE(boxes.isEmpty());
}
