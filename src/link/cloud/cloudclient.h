// The cloud client `TWebSockets`: reaches the panel through the cloud service over a TLS WebSocket.
//
// The connection is a QWebSocket (framing, masking, ping/pong, the close handshake and fragment
// reassembly are the library's) living on the client's own thread `ReadingThread`; the calls below
// are made on the thread that created the client (the user-interface thread) and block it only for
// the bounded waits they name. Everything the worker has to tell the installer (the service's
// "System offline", the expiry of a connection the tool did not close) reaches the message sink on
// the creating thread.
//
//   auto *ws = new TWebSockets;
//   ws->SetEndpoint(host, 443);  ws->SetID(netIdCode);  ws->SetOrigin(origin);  ws->SetCaFile(ca);
//   ws->ConvUserPasswor(installerCode, remoteCode);     // only the derived value is kept
//   QString why;
//   if (ws->Connect(&why) == TConnectionStatus::hsConnected) exchange.SetCloud(ws);
//   ...
//   delete ws;                                          // disconnects, stops and joins its thread
//
// The upgrade goes to wss://host:port/ws/admin?centralID=<ID> with the headers Pragma and
// Cache-Control "no-cache", Origin and "Authorization: Basic <value>". TLS 1.2 or later, the peer's
// certificate and host name always verified against the system's roots plus the CA file given.
#pragma once

#include "link/cloud/replyassembler.h"
#include "link/transport.h"

#include <QNetworkRequest>
#include <QObject>
#include <QSslConfiguration>
#include <QString>
#include <QThread>

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>

namespace lnk {

// Connection status, with the values the link has always used.
enum class TConnectionStatus {
    hsResolving = 0,
    hsConnecting = 1,
    hsConnected = 2,
    hsDisconnecting = 3,
    hsDisconnected = 4,
};

struct CloudTiming
{
    std::chrono::milliseconds second{1000};        // one second of the reply wait
    std::chrono::milliseconds connectLimit{15000}; // the TLS connection and the upgrade together
};

class CloudSocketWorker;

// What the client and its worker share, under `mutex`.
struct CloudShared
{
    enum class Phase { Idle, Connecting, Up, Failed, Closed };

    std::mutex mutex;
    std::condition_variable changed;
    Phase phase = Phase::Idle;
    bool upgradeSent = false; // bytes went out on the connection (TLS, then the upgrade request)
    bool deliberate = false;  // the tool itself is closing the connection
    QString failure;          // why the connection failed
    QString tlsFailure;       // the certificate's errors, when they were the reason
    ReplyAssembler assembler; // replies being assembled
    // Panel frames of the complete replies not taken yet, oldest first (`SWaitRX`: one is waiting).
    std::deque<std::vector<uint8_t>> replies;
    static constexpr std::size_t kMaxReplies = 8;
    bool SWaitRX() const { return !replies.empty(); }
};

class TWebSockets : public QObject, public CloudTransport
{
    Q_OBJECT
  public:
    static const QString kNoMatchHandshake; // "no match handshake...El sistema no responde !!! ..."
    static const QString kSystemOffline;    // "System offline"
    static const QString kExpired;          // "Tiempo de conexión al cloud expiro...!! ..."
    static const QString kInvalidHost;      // the host setting is no host name
    static const QString kInvalidId;        // the cloud ID is not 32 letters and digits
    static constexpr int kMaxMessageBytes = 4096;

    explicit TWebSockets(QObject *parent = nullptr);
    ~TWebSockets() override;

    void SetEndpoint(const QString &host, int port);
    void SetID(const QString &id) { ID = id; }
    // The Origin header; empty: "wss://" + host.
    void SetOrigin(const QString &origin) { Origin = origin; }
    // A PEM file of extra trusted CA certificates; empty: the system's roots only.
    void SetCaFile(const QString &path) { CaFile = path; }
    void SetTiming(const CloudTiming &timing) { timing_ = timing; }
    // `TWebSockets.ConvUserPasswor`: keeps the basic-authentication value of the two codes.
    void ConvUserPasswor(const QString &user, const QString &psw);

    // The trace (the connection dialog's memo when it is shown); lines never carry the
    // Authorization value nor the envelope of a secret frame.
    void SetMemo(std::function<void(const QString &)> memo) { memo_ = std::move(memo); }
    // Message boxes, always called on the creating thread.
    void SetMessages(std::function<void(const QString &)> show) { messages_ = std::move(show); }

    // Opens the TLS connection and upgrades it; returns hsConnected once the service accepted the
    // upgrade, within the connect limit. A client that is connected or connecting is left alone
    // (hsDisconnected). On failure `why` gets the reason to show: the library's error text, or the
    // "no match handshake..." text for a refused upgrade (empty when the limit ran out).
    TConnectionStatus Connect(QString *why = nullptr);
    TConnectionStatus Status() const;

    // ---- CloudTransport
    int SendFrame(std::span<const uint8_t> frame, bool secret = false) override;
    int ReceiveData(std::span<uint8_t> buffer, int waitSeconds) override;
    bool IsConnected() const override;
    // Closes the connection (no expiry message: the tool closed it).
    void Disconnect() override;

    // A host the request may name: a DNS name of letters, digits and hyphens, or dotted IPv4.
    static bool ValidHost(const QString &host);
    // A cloud ID the request may carry: exactly 32 letters and digits.
    static bool ValidCloudId(const QString &id);
    // The upgrade request (URL and the headers of our own; the library adds the rest).
    QNetworkRequest BuildHandshake() const;
    // The request as the trace shows it: the cloud ID masked, the Authorization value left out.
    QStringList HandshakeTrace() const;
    QString EffectiveOrigin() const;
    QSslConfiguration TlsConfiguration() const;

  private:
    void Stamp(const QString &line);
    void ShowBox(const QString &text);
    void StartThread();
    void StopThread();

    QString Host;
    int Port = 443;
    QString ID;
    QString Origin;
    QString CaFile;
    QByteArray UserPsw;
    CloudTiming timing_;
    std::function<void(const QString &)> memo_;
    std::function<void(const QString &)> messages_;

    std::shared_ptr<CloudShared> shared_;
    QThread ReadingThread;
    CloudSocketWorker *worker_ = nullptr;
    // The reply wait of the last request; the exchange may ask again for the rest of it.
    bool waiting_ = false;
    std::chrono::steady_clock::time_point deadline_;

    friend class CloudSocketWorker;
};

} // namespace lnk
