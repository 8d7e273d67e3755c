#include "cloud/cloudtestserver.h"
#include "cloud/testpki.h"
#include "emulator/hexbytes.h"
#include "emulator/panelemulator.h"
#include "link/cloud/cloudclient.h"
#include "link/cloud/envelope.h"
#include "link/frame.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSslSocket>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QThread>
#include <QUrl>

#include <thread>

using namespace lnk;
using cloudtest::CloudFaultKind;
using cloudtest::CloudTestServer;
using cloudtest::TestPki;

namespace {

const QString kId = QStringLiteral("A1B2C3D4E5F6a7b8c9d0E1F2A3B4C5D6");
const QByteArray kAuthorization = "Basic ADEAMgAzADQANQA2ADoANgA1ADQAMwAyADEAAA==";
// One second of the reply wait in these tests: short enough to keep them quick, long enough that a
// reply on a loaded machine (sanitizer builds run beside other jobs) still comes within a 25 s wait.
constexpr auto kSecond = std::chrono::milliseconds(100);

TestPki &Pki()
{
    return cloudtest::SharedTestPki();
}

void Drain(int ms = 50)
{
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

class CloudClientTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        ASSERT_TRUE(Pki().IsValid());
        ASSERT_TRUE(dir.isValid());
        caFile = dir.filePath(QStringLiteral("ca.pem"));
        ASSERT_TRUE(Pki().WriteCaFile(caFile));
    }

    // Starts the service with `certificate` (by default one for localhost from the test CA).
    void StartServer()
    {
        StartServer(CloudTestServer::Mode::WebSocket, Pki().Issue(QStringLiteral("localhost")));
    }
    void StartServer(CloudTestServer::Mode mode, const cloudtest::TestCertificate &certificate)
    {
        CloudTestServer::Options options;
        options.certificate = certificate;
        options.mode = mode;
        options.expectedId = kId;
        options.expectedAuthorization = kAuthorization;
        options.expectedOrigin = "wss://localhost";
        server = std::make_unique<CloudTestServer>(&panel, options);
        QString error;
        ASSERT_TRUE(server->Start(&error)) << error.toStdString();
        Configure(*client);
    }

    void Configure(TWebSockets &ws)
    {
        ws.SetEndpoint(QStringLiteral("localhost"), server ? server->Port() : 1);
        ws.SetID(kId);
        ws.SetCaFile(caFile);
        ws.ConvUserPasswor(QStringLiteral("123456"), QStringLiteral("654321"));
        ws.SetTiming({kSecond, std::chrono::milliseconds(5000)});
        ws.SetMemo([this](const QString &line) { memo << line; });
        ws.SetMessages([this](const QString &text) {
            boxes << text;
            boxThreads << QThread::currentThread();
        });
    }

    void ConnectOk()
    {
        QString why;
        ASSERT_EQ(client->Connect(&why), TConnectionStatus::hsConnected) << why.toStdString();
    }

    std::vector<uint8_t> Request(int step, int part = 0)
    {
        const uint8_t data[] = {0x00};
        return BuildFrame(data, static_cast<uint16_t>(step), static_cast<uint8_t>(part), false);
    }

    // One request and its reply frame (empty when none came).
    std::vector<uint8_t> Exchange(int step, int part = 0, int waitSeconds = 25)
    {
        if (client->SendFrame(Request(step, part)) != 1) return {};
        std::vector<uint8_t> rx(kRxBufferSize);
        rx.resize(static_cast<std::size_t>(client->ReceiveData(rx, waitSeconds)));
        return rx;
    }

    std::vector<uint8_t> Expected(int step, int part = 0)
    {
        emu::PanelEmulator other;
        other.SetPart(step, part, panel.Part(step, part));
        return *other.Answer(Request(step, part));
    }

    QTemporaryDir dir;
    QString caFile;
    emu::PanelEmulator panel;
    std::unique_ptr<CloudTestServer> server;
    std::unique_ptr<TWebSockets> client = std::make_unique<TWebSockets>();
    QStringList memo;
    QStringList boxes;
    QList<QThread *> boxThreads;
};

} // namespace

TEST_F(CloudClientTest, ConnectsWithThePartsUpgradeAndExchangesOverTls)
{
    panel.SetPart(5, 2, std::vector<uint8_t>(64, 0x5A));
    StartServer();
    ConnectOk();
    EXPECT_TRUE(client->IsConnected());

    const auto upgrades = server->Upgrades();
    ASSERT_EQ(upgrades.size(), 1u);
    EXPECT_EQ(upgrades[0].path, QStringLiteral("/ws/admin"));
    EXPECT_EQ(upgrades[0].query, "centralID=" + kId.toLatin1());
    EXPECT_EQ(upgrades[0].authorization, kAuthorization);
    EXPECT_EQ(upgrades[0].origin, "wss://localhost");
    EXPECT_EQ(upgrades[0].pragma, "no-cache");
    EXPECT_EQ(upgrades[0].cacheControl, "no-cache");
    EXPECT_TRUE(upgrades[0].accepted);

    EXPECT_EQ(emu::HexText(Exchange(5, 2)), emu::HexText(Expected(5, 2)));
    ASSERT_TRUE(server->WaitForMessages(1, 2000));
    EXPECT_EQ(server->Received().first().size(), kEnvelopeText);
    EXPECT_EQ(server->Received().first(),
              QString::fromLatin1(EncodeBase64Block(BuildEnvelope(Request(5, 2)))));

    // The trace shows the request without the ID and the Authorization value, and the envelopes it sent.
    const QString trace = memo.join(u'\n');
    EXPECT_TRUE(memo.contains(QStringLiteral("GET /ws/admin?centralID=") + QString(32, u'*') +
                              QStringLiteral(" HTTP/1.1")));
    EXPECT_FALSE(trace.contains(kId));
    EXPECT_TRUE(memo.contains(QStringLiteral("Authorization: Basic ")));
    EXPECT_FALSE(trace.contains(QString::fromLatin1(kAuthorization.mid(6))));
    EXPECT_FALSE(trace.contains(QStringLiteral("123456")));
    EXPECT_FALSE(trace.contains(QStringLiteral("654321")));
    EXPECT_TRUE(memo.contains(server->Received().first()));
    EXPECT_TRUE(boxes.isEmpty());
}

TEST_F(CloudClientTest, SecretFramesAreMaskedInTheTrace)
{
    StartServer();
    ConnectOk();
    memo.clear();
    ASSERT_EQ(client->SendFrame(BuildFrame(emu::Hex("31 32 33 34 35 36"), 0, 0, false), true), 1);
    ASSERT_EQ(memo.size(), 1);
    EXPECT_EQ(memo.first(), QString(kEnvelopeText, u'*'));
}

TEST_F(CloudClientTest, RepliesArriveWholeSplitAfterAStrayOrAfterAPing)
{
    StartServer();
    ConnectOk();
    for (int part = 0; part < 4; ++part)
        panel.SetPart(7, part, std::vector<uint8_t>(64, static_cast<uint8_t>(0x10 + part)));
    server->Inject({CloudFaultKind::Split});
    EXPECT_EQ(Exchange(7, 0), Expected(7, 0));
    server->Inject({CloudFaultKind::StrayThenSplit});
    EXPECT_EQ(Exchange(7, 1), Expected(7, 1));
    server->Inject({CloudFaultKind::Ping});
    EXPECT_EQ(Exchange(7, 2), Expected(7, 2));
    server->Inject({CloudFaultKind::LateReply, 1, 200});
    EXPECT_EQ(Exchange(7, 3), Expected(7, 3)); // within a wait of 25 x 40 ms
    EXPECT_TRUE(client->IsConnected());
}

TEST_F(CloudClientTest, RepliesWaitInTurnAndOneThatCameBeforeTheWaitIsNotLost)
{
    StartServer();
    ConnectOk();
    panel.SetPart(7, 1, std::vector<uint8_t>(64, 0x31));
    server->Inject({CloudFaultKind::OtherPartFirst});
    ASSERT_EQ(client->SendFrame(Request(7, 1)), 1);
    ASSERT_TRUE(server->WaitForMessages(1, 2000));
    // The service's thread sends both replies at once; give it time enough on a loaded machine.
    std::this_thread::sleep_for(std::chrono::milliseconds(400)); // both replies are in by now
    std::vector<uint8_t> rx(kRxBufferSize);
    ASSERT_EQ(client->ReceiveData(rx, 1), 71);
    EXPECT_EQ(rx[kOffCommand1] & 0x7F, 2); // the one naming another part came first
    ASSERT_EQ(client->ReceiveData(rx, 1), 71);
    EXPECT_EQ(std::vector<uint8_t>(rx.begin(), rx.begin() + 71), Expected(7, 1));
    // Nothing more: the rest of the same wait runs out.
    EXPECT_EQ(client->ReceiveData(rx, 1), 0);
    // The next send drops whatever is left.
    server->Inject({CloudFaultKind::OtherPartFirst});
    ASSERT_EQ(client->SendFrame(Request(7, 1)), 1);
    ASSERT_TRUE(server->WaitForMessages(2, 2000));
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
    ASSERT_EQ(client->SendFrame(Request(7, 0)), 1);
    rx.assign(kRxBufferSize, 0);
    ASSERT_EQ(client->ReceiveData(rx, 25), 71);
    EXPECT_EQ(std::vector<uint8_t>(rx.begin(), rx.begin() + 71), Expected(7, 0));
}

TEST_F(CloudClientTest, NoReplyEndsAfterTheWaitOnTheSteadyClock)
{
    StartServer();
    ConnectOk();
    server->Inject({CloudFaultKind::Silence});
    QElapsedTimer t;
    t.start();
    EXPECT_TRUE(Exchange(5, 0, 3).empty());
    EXPECT_GE(t.elapsed(), 3 * kSecond.count() - 5);
    EXPECT_LT(t.elapsed(), 3000);

    // A short message alone completes nothing.
    server->Inject({CloudFaultKind::Short, 1, 0, 131});
    EXPECT_TRUE(Exchange(5, 0, 3).empty());
    // The next request is answered normally: the half held from before is gone.
    EXPECT_EQ(Exchange(5, 0), Expected(5, 0));
}

// The one test with the real length of a second (the other tests shorten it).
TEST_F(CloudClientTest, RealTimingOneSecondOfWait)
{
    StartServer();
    client->SetTiming({});
    ConnectOk();
    EXPECT_EQ(Exchange(5, 0, 1), Expected(5, 0));
    server->Inject({CloudFaultKind::Silence});
    QElapsedTimer t;
    t.start();
    EXPECT_TRUE(Exchange(5, 0, 1).empty());
    EXPECT_GE(t.elapsed(), 995);
    EXPECT_LT(t.elapsed(), 2500);
}

TEST_F(CloudClientTest, ALateReplyDoesNotAnswerTheNextRequestThroughAHeldHalf)
{
    StartServer();
    ConnectOk();
    // The first half of a reply held from before the send is dropped by the send.
    server->Inject({CloudFaultKind::Short, 1, 0, 132});
    EXPECT_TRUE(Exchange(5, 0, 2).empty());
    server->Inject({CloudFaultKind::Short, 1, 0, 131});
    EXPECT_TRUE(Exchange(5, 0, 2).empty()); // 132 + 131 would total 263
}

TEST_F(CloudClientTest, CentralIsNullClosesWithSystemOffline)
{
    StartServer();
    ConnectOk();
    server->Inject({CloudFaultKind::CentralIsNull});
    EXPECT_TRUE(Exchange(5).empty());
    EXPECT_FALSE(client->IsConnected());
    EXPECT_EQ(client->SendFrame(Request(5)), 0);
    Drain();
    EXPECT_EQ(boxes, QStringList{TWebSockets::kSystemOffline}); // and no expiry box: the tool closed it
    ASSERT_EQ(boxThreads.size(), 1);
    EXPECT_EQ(boxThreads.first(), QThread::currentThread());
    EXPECT_TRUE(server->WaitNoConnections(3000));
}

TEST_F(CloudClientTest, TheServiceClosingShowsTheExpiryBoxOnTheCreatingThread)
{
    StartServer();
    ConnectOk();
    server->Inject({CloudFaultKind::Close});
    EXPECT_TRUE(Exchange(5).empty());
    EXPECT_FALSE(client->IsConnected());
    Drain();
    EXPECT_EQ(boxes, QStringList{TWebSockets::kExpired});
    EXPECT_EQ(boxThreads.value(0), QThread::currentThread());
    EXPECT_EQ(client->SendFrame(Request(5)), 0);
}

TEST_F(CloudClientTest, OwnDisconnectShowsNothingAndConnectLeavesAConnectedClientAlone)
{
    StartServer();
    ConnectOk();
    EXPECT_EQ(client->Connect(), TConnectionStatus::hsDisconnected);
    EXPECT_TRUE(client->IsConnected());
    EXPECT_EQ(server->Upgrades().size(), 1u);

    client->Disconnect();
    EXPECT_FALSE(client->IsConnected());
    EXPECT_TRUE(server->WaitNoConnections(3000));
    Drain();
    EXPECT_TRUE(boxes.isEmpty());
    // Released right away, and again with a connection open.
    client.reset();
    client = std::make_unique<TWebSockets>();
    Configure(*client);
    ConnectOk();
    client.reset();
    EXPECT_TRUE(server->WaitNoConnections(3000));
    Drain();
    EXPECT_TRUE(boxes.isEmpty());
}

TEST_F(CloudClientTest, RefusedConnectionsAndWhy)
{
    struct Case
    {
        const char *what;
        CloudTestServer::Mode mode;
        bool otherCa;
        QString certificateHost;
        bool upgradeSeen;
        bool noMatch;
    };
    TestPki other(QStringLiteral("Another CA"));
    const Case cases[] = {
        {"certificate from another CA", CloudTestServer::Mode::WebSocket, true, "localhost", false, false},
        {"certificate for another host", CloudTestServer::Mode::WebSocket, false, "other.example", false,
         false},
        {"upgrade answered 401", CloudTestServer::Mode::Refuse401, false, "localhost", true, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        StartServer(c.mode, (c.otherCa ? other : Pki()).Issue(c.certificateHost));
        memo.clear();
        QString why;
        EXPECT_EQ(client->Connect(&why), TConnectionStatus::hsDisconnected);
        EXPECT_FALSE(client->IsConnected());
        EXPECT_FALSE(why.isEmpty());
        EXPECT_EQ(why == TWebSockets::kNoMatchHandshake, c.noMatch) << why.toStdString();
        EXPECT_EQ(server->WaitForUpgrades(1, c.upgradeSeen ? 3000 : 100), c.upgradeSeen);
        if (c.upgradeSeen) {
            EXPECT_EQ(server->Upgrades()[0].authorization, kAuthorization);
        }
        EXPECT_EQ(client->SendFrame(Request(5)), 0);
        EXPECT_TRUE(memo.contains(why));
        Drain(20);
        EXPECT_TRUE(boxes.isEmpty()); // the reason is the caller's to show
        client = std::make_unique<TWebSockets>();
    }
}

TEST_F(CloudClientTest, AServiceLimitedToTls10IsRefused)
{
    CloudTestServer::Options options;
    options.certificate = Pki().Issue(QStringLiteral("localhost"));
    options.tls10Only = true;
    server = std::make_unique<CloudTestServer>(&panel, options);
    QString error;
    ASSERT_TRUE(server->Start(&error)) << error.toStdString();
    Configure(*client);

    // Can this machine's OpenSSL still speak TLS 1.0 at all? A peer that asks for nothing else.
    QSslSocket probe;
    QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
    CloudTestServer::LimitToTls10(tls);
    tls.setCaCertificates({Pki().Ca()});
    probe.setSslConfiguration(tls);
    probe.connectToHostEncrypted(QStringLiteral("localhost"), server->Port());
    const bool tls10 = probe.waitForEncrypted(3000);
    probe.abort();
    if (!tls10) GTEST_SKIP() << "the OpenSSL of this machine no longer makes a TLS 1.0 connection";

    QString why;
    EXPECT_EQ(client->Connect(&why), TConnectionStatus::hsDisconnected);
    EXPECT_FALSE(why.isEmpty());
    EXPECT_NE(why, TWebSockets::kNoMatchHandshake);
    EXPECT_FALSE(server->WaitForUpgrades(1, 100));
}

TEST_F(CloudClientTest, InvalidIdOrHostNeverConnects)
{
    StartServer();
    struct Case
    {
        QString host;
        QString id;
        QString why;
    };
    const Case cases[] = {
        {"localhost", kId.left(31), TWebSockets::kInvalidId},
        {"localhost", kId.left(31) + "&", TWebSockets::kInvalidId},
        {"localhost", kId.left(31) + QChar(0xE9), TWebSockets::kInvalidId},
        {"", kId, TWebSockets::kInvalidHost},
        {"local host", kId, TWebSockets::kInvalidHost},
        {"-localhost", kId, TWebSockets::kInvalidHost},
        {"localhost/ws", kId, TWebSockets::kInvalidHost},
        {"localhost:443", kId, TWebSockets::kInvalidHost},
        {"a..b", kId, TWebSockets::kInvalidHost},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.host.toStdString() + " " + c.id.toStdString());
        client->SetEndpoint(c.host, server->Port());
        client->SetID(c.id);
        QString why;
        EXPECT_EQ(client->Connect(&why), TConnectionStatus::hsDisconnected);
        EXPECT_EQ(why, c.why);
    }
    EXPECT_FALSE(server->WaitForUpgrades(1, 100));
    EXPECT_TRUE(TWebSockets::ValidHost(QStringLiteral("cloud.example.com")));
    EXPECT_TRUE(TWebSockets::ValidHost(QStringLiteral("127.0.0.1")));
}

TEST_F(CloudClientTest, ConnectIsBoundedWhenTheServiceNeverAnswers)
{
    QTcpServer mute; // takes the connection and never says a word
    ASSERT_TRUE(mute.listen(QHostAddress::LocalHost, 0));
    Configure(*client);
    client->SetEndpoint(QStringLiteral("127.0.0.1"), mute.serverPort());
    client->SetTiming({kSecond, std::chrono::milliseconds(300)});
    QElapsedTimer t;
    t.start();
    QString why = QStringLiteral("x");
    EXPECT_EQ(client->Connect(&why), TConnectionStatus::hsDisconnected);
    EXPECT_GE(t.elapsed(), 290);
    EXPECT_LT(t.elapsed(), 12000); // the unbounded connect would wait out the real 15 s
    EXPECT_TRUE(why.isEmpty());
    EXPECT_FALSE(client->IsConnected());
}

TEST_F(CloudClientTest, TheUpgradeRequestTheClientBuilds)
{
    TWebSockets ws;
    ws.SetEndpoint(QStringLiteral("cloud.example.com"), 8443);
    ws.SetID(kId);
    ws.ConvUserPasswor(QStringLiteral("123456"), QStringLiteral("654321"));
    const QNetworkRequest r = ws.BuildHandshake();
    EXPECT_EQ(r.url().toString(QUrl::FullyEncoded),
              QStringLiteral("wss://cloud.example.com:8443/ws/admin?centralID=") + kId);
    EXPECT_EQ(r.rawHeader("Authorization"), kAuthorization);
    EXPECT_EQ(ws.EffectiveOrigin(), QStringLiteral("wss://cloud.example.com"));
    ws.SetOrigin(QStringLiteral("wss://portal.example.com"));
    EXPECT_EQ(ws.EffectiveOrigin(), QStringLiteral("wss://portal.example.com"));
    const QSslConfiguration tls = ws.TlsConfiguration();
    EXPECT_EQ(tls.protocol(), QSsl::TlsV1_2OrLater);
    EXPECT_EQ(tls.peerVerifyMode(), QSslSocket::VerifyPeer);
}
