// The cloud service on loopback: a secure QWebSocketServer on 127.0.0.1 that stands between the
// client and the panel emulator, on its own thread (the client blocks the test's thread while it
// waits for a reply).
//
// Every text message is taken as a base64 request envelope; the inner frame goes to the emulator
// and its answer comes back in an envelope, as one message, unless a fault says otherwise. The
// upgrade is checked (path /ws/admin, centralID, Authorization, Origin) and recorded; a connection
// that fails the check is closed at once.
//
//   cloudtest::TestPki pki;
//   cloudtest::CloudTestServer server(&panel, {.certificate = pki.Issue("localhost")});
//   ASSERT_TRUE(server.Start());
//   client.SetEndpoint("localhost", server.Port());
//   server.Inject({cloudtest::CloudFaultKind::Split});
#pragma once

#include "cloud/testpki.h"

#include <QByteArray>
#include <QSslConfiguration>
#include <QString>
#include <QStringList>

#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

class QThread;

namespace emu {
class PanelEmulator;
}

namespace cloudtest {

enum class CloudFaultKind {
    Split,          // the reply as two messages of 131 and 132 bytes
    StrayThenSplit, // a 9-byte message first, then the reply split
    CentralIsNull,  // "central is null" instead of the reply
    Close,          // the server closes the connection instead of replying
    Ping,           // a ping before the reply
    Silence,        // no reply
    LateReply,      // the reply after `delayMs`
    Short,          // a message of `bytes` bytes alone, no reply
    OtherPartFirst, // a whole reply naming the next part first, then the reply
};

struct CloudFault
{
    CloudFaultKind kind = CloudFaultKind::Silence;
    int count = 1; // requests it applies to; -1 every one from now on
    int delayMs = 0;
    int bytes = 9;
    int step = -1; // only requests of this step (COMMAND2); -1 any
};

// One upgrade request as the server saw it.
struct SeenUpgrade
{
    QString path;
    QByteArray query; // as sent, percent-encoding kept
    QByteArray authorization;
    QByteArray origin;
    QByteArray pragma;
    QByteArray cacheControl;
    bool accepted = false;
};

class CloudTestServer
{
  public:
    enum class Mode {
        WebSocket, // the service
        Refuse401, // answers every upgrade with "HTTP/1.1 401 Unauthorized"
    };

    struct Options
    {
        TestCertificate certificate;
        Mode mode = Mode::WebSocket;
        QString expectedId;               // empty: any
        QByteArray expectedAuthorization; // the whole header value; empty: any
        QByteArray expectedOrigin;        // empty: any
        bool tls10Only = false;           // offer TLS 1.0 and nothing else
    };

    // The TLS options that limit a peer to TLS 1.0 (also with the machine's OpenSSL security level).
    static void LimitToTls10(QSslConfiguration &tls);

    CloudTestServer(emu::PanelEmulator *panel, Options options);
    ~CloudTestServer();
    CloudTestServer(const CloudTestServer &) = delete;
    CloudTestServer &operator=(const CloudTestServer &) = delete;

    bool Start(QString *error = nullptr);
    quint16 Port() const;

    void Inject(const CloudFault &fault);
    std::vector<SeenUpgrade> Upgrades() const;
    QStringList Received() const; // the text messages, in order
    bool WaitForMessages(int count, int timeoutMs) const;
    bool WaitForUpgrades(int count, int timeoutMs) const;
    // Connections that are open now, and a wait until none is.
    int OpenConnections() const;
    bool WaitNoConnections(int timeoutMs) const;
    // Sends `text` to every open connection now.
    void Push(const QString &text);
    // Closes every open connection from the server's side.
    void CloseAll();

    struct Worker;

  private:
    std::unique_ptr<QThread> thread_;
    Worker *worker_ = nullptr;
};

} // namespace cloudtest
