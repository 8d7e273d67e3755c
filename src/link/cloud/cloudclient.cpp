/*
 * Carries panel frames over a TLS WebSocket while giving the calling thread plain blocking calls.
 * Connect checks the settings, starts the worker thread and waits for the phase to leave
 * Connecting; SendFrame wraps a frame as envelope text and has the worker send it; ReceiveData
 * then takes the next assembled reply. Socket signals run on the worker thread and change the
 * phase, the failure texts and the reply queue in CloudShared, under its mutex, and each change
 * wakes the waiting caller. Commands go back as queued calls made with the mutex free.
 */
#include "link/cloud/cloudclient.h"

#include "link/cloud/envelope.h"

#include <QSslCertificate>
#include <QSslError>
#include <QUrl>
#include <QWebSocket>

#include <algorithm>
#include <optional>

namespace lnk {

const QString TWebSockets::kNoMatchHandshake = QStringLiteral(
    "no match handshake...El sistema no responde !!!\r\nPor favor intente de nuevo ...\r\nSi el problema "
    "persiste, Verifique que el panel de control esté conectado a la red\r\nVerifique si está conectado al "
    "servicio cloud");
const QString TWebSockets::kSystemOffline = QStringLiteral("System offline");
const QString TWebSockets::kExpired = QStringLiteral(
    "Tiempo de conexión al cloud expiro...!!\n\rPor favor reconectese al servicio cloud antes de actualizar "
    "los datos");
const QString TWebSockets::kInvalidHost = QStringLiteral("Servidor cloud no válido");
const QString TWebSockets::kInvalidId = QStringLiteral("Ingrese el dato del panel");

using Phase = CloudShared::Phase;

// The socket side of the client: lives on the client's thread and owns the QWebSocket there. It
// writes what it learns into the shared state and hands messages for the installer to the client's
// own thread.
class CloudSocketWorker : public QObject
{
  public:
    CloudSocketWorker(std::shared_ptr<CloudShared> shared, TWebSockets *client)
        : shared_(std::move(shared)), client_(client)
    {
    }

    void Open(const QNetworkRequest &request, const QString &origin, const QSslConfiguration &tls)
    {
        // A new attempt does not reuse the last socket; Drop also cuts its signals, so they can't
        // be taken for the new connection's.
        Drop();
        socket_ = new QWebSocket(origin, QWebSocketProtocol::VersionLatest, this);
        socket_->setMaxAllowedIncomingFrameSize(TWebSockets::kMaxMessageBytes);
        socket_->setMaxAllowedIncomingMessageSize(TWebSockets::kMaxMessageBytes);
        socket_->setSslConfiguration(tls);
        // Fail needs to know whether bytes went out: without them a closed connection can't be a
        // refused upgrade.
        connect(socket_, &QWebSocket::bytesWritten, this,
                [this] { Locked([](CloudShared &s) { s.upgradeSent = true; }); });
        connect(socket_, &QWebSocket::sslErrors, this, &CloudSocketWorker::OnSslErrors);
        connect(socket_, &QWebSocket::connected, this, &CloudSocketWorker::OnConnected);
        connect(socket_, &QWebSocket::disconnected, this, &CloudSocketWorker::OnDisconnected);
        connect(socket_, qOverload<QAbstractSocket::SocketError>(&QWebSocket::error), this,
                &CloudSocketWorker::OnError);
        connect(socket_, &QWebSocket::textMessageReceived, this,
                [this](const QString &message) { OnMessage(message.toUtf8()); });
        connect(socket_, &QWebSocket::binaryMessageReceived, this, &CloudSocketWorker::OnMessage);
        socket_->open(request);
    }

    qint64 Send(const QString &text)
    {
        if (!socket_ || socket_->state() != QAbstractSocket::ConnectedState) return 0;
        const qint64 sent = socket_->sendTextMessage(text);
        socket_->flush();
        return sent;
    }

    // The tool closes the connection: a close frame when it is up, an abort while connecting.
    void Close()
    {
        if (!socket_) return;
        if (socket_->state() == QAbstractSocket::ConnectedState)
            socket_->close();
        else
            socket_->abort();
    }

    // Releases the socket and goes back to `home`, so that the client can delete the worker once
    // the thread has ended.
    void Shutdown(QThread *home)
    {
        // The socket must be destroyed on the thread it lives in, so it goes before the move. Qt
        // lets an object be moved only from its current thread, hence the move here.
        Drop();
        moveToThread(home);
    }

  private:
    // Waiters are woken after the mutex is released, so they can take it at once, and they test
    // their own condition again. `f` must not call Locked: the mutex is not recursive.
    template <typename F> void Locked(F f)
    {
        {
            std::lock_guard lock(shared_->mutex);
            f(*shared_);
        }
        shared_->changed.notify_all();
    }

    void Drop()
    {
        if (!socket_) return;
        // Signals are cut first: abort() can raise `disconnected`, which OnDisconnected could
        // record as a failure of the attempt just starting.
        socket_->disconnect(this);
        socket_->abort();
        delete socket_;
        socket_ = nullptr;
    }

    // Queued, so a box waits until the client's thread handles events again. The worker is not
    // captured, as it may be deleted by then; Qt drops the call if the client is destroyed first.
    void Post(const QString &text)
    {
        TWebSockets *client = client_;
        QMetaObject::invokeMethod(
            client, [client, text] { client->ShowBox(text); }, Qt::QueuedConnection);
    }

    void OnSslErrors(const QList<QSslError> &errors)
    {
        // Never ignored: the library aborts the connection after this.
        QStringList texts;
        for (const QSslError &e : errors)
            texts << e.errorString();
        Locked([&](CloudShared &s) { s.tlsFailure = texts.join(QLatin1Char('\n')); });
    }

    // A connection that comes up after Connect gave up (Failed) or after Disconnect (Closed) does
    // not revive the phase.
    void OnConnected()
    {
        Locked([](CloudShared &s) {
            if (s.phase == Phase::Connecting) s.phase = Phase::Up;
        });
    }

    // Why a connection that was being made failed: the certificate's errors, the TLS handshake's
    // own error, a refused upgrade (bytes went out and the socket reports neither a TLS error nor
    // anything but a refusal or a close: the service did not answer 101), else the library's text.
    void Fail(CloudShared &s, std::optional<QAbstractSocket::SocketError> error)
    {
        // Called inside Locked, so the mutex is held. Leaving Connecting lets the first of `error`
        // and `disconnected` decide; the other then adds nothing.
        s.phase = Phase::Failed;
        const bool tls = error && (*error == QAbstractSocket::SslHandshakeFailedError ||
                                   *error == QAbstractSocket::SslInternalError ||
                                   *error == QAbstractSocket::SslInvalidUserDataError);
        // No error code means `disconnected` came first, which counts as a close.
        // RemoteHostClosedError after bytes went out gives kNoMatchHandshake;
        // ConnectionRefusedError with nothing sent gives the library's text.
        const bool refused = !error || *error == QAbstractSocket::ConnectionRefusedError ||
                             *error == QAbstractSocket::RemoteHostClosedError;
        if (!s.tlsFailure.isEmpty())
            s.failure = s.tlsFailure;
        else if (!tls && refused && s.upgradeSent)
            s.failure = TWebSockets::kNoMatchHandshake;
        else
            s.failure = socket_->errorString();
    }

    void OnError(QAbstractSocket::SocketError error)
    {
        Locked([this, error](CloudShared &s) {
            if (s.phase == Phase::Connecting) Fail(s, error);
        });
    }

    void OnDisconnected()
    {
        bool expired = false;
        Locked([&](CloudShared &s) {
            if (s.phase == Phase::Connecting) {
                Fail(s, std::nullopt);
            } else if (s.phase == Phase::Up) {
                // Only an established connection that the tool did not close counts as expired.
                // The box is posted after the lock is released.
                expired = !s.deliberate;
                s.phase = Phase::Closed;
            }
        });
        if (expired) Post(TWebSockets::kExpired);
    }

    void OnMessage(const QByteArray &message)
    {
        ReplyAssembler::Result result = ReplyAssembler::Result::None;
        Locked([&](CloudShared &s) {
            if (s.phase != Phase::Up) return;
            result = s.assembler.Feed(message);
            if (result == ReplyAssembler::Result::Reply) {
                s.replies.push_back(s.assembler.Frame());
                // Replies nobody collects don't pile up: the ninth pushes out the oldest.
                if (s.replies.size() > CloudShared::kMaxReplies) s.replies.pop_front();
            } else if (result == ReplyAssembler::Result::CentralIsNull) {
                // The phase is closed before the socket is, so OnDisconnected shows no expiry box
                // on top of the offline one. A waiting ReceiveData wakes and returns 0.
                s.replies.clear();
                s.deliberate = true;
                s.phase = Phase::Closed;
            }
        });
        if (result == ReplyAssembler::Result::CentralIsNull) {
            // Outside the lock: a signal raised from within close() may run OnDisconnected, which
            // takes the same mutex.
            socket_->close();
            Post(TWebSockets::kSystemOffline);
        }
    }

    std::shared_ptr<CloudShared> shared_;
    TWebSockets *client_;
    QWebSocket *socket_ = nullptr;
};

// ---------------------------------------------------------------------------------------------------

TWebSockets::TWebSockets(QObject *parent) : QObject(parent), shared_(std::make_shared<CloudShared>())
{
    ReadingThread.setObjectName(QStringLiteral("ReadingThread"));
}

TWebSockets::~TWebSockets()
{
    // A running QThread must not be destroyed, and the worker holds a pointer to this object, so
    // both end before the members do.
    StopThread();
}

void TWebSockets::SetEndpoint(const QString &host, int port)
{
    Host = host.trimmed();
    Port = port;
}

void TWebSockets::ConvUserPasswor(const QString &user, const QString &psw)
{
    // The `lnk::` is needed: the plain name would find this method, which hides the free function.
    UserPsw = lnk::ConvUserPasswor(user, psw);
}

bool TWebSockets::ValidHost(const QString &host)
{
    if (host.isEmpty() || host.size() > 253) return false;
    const QStringList labels = host.split(QLatin1Char('.'));
    for (const QString &label : labels) {
        // Two dots in a row or a dot at either end give an empty label, so "panel.example." is
        // refused.
        if (label.isEmpty() || label.size() > 63) return false;
        if (label.startsWith(QLatin1Char('-')) || label.endsWith(QLatin1Char('-'))) return false;
        for (const QChar c : label)
            if (!((c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') ||
                  c == u'-'))
                return false;
    }
    return true;
}

bool TWebSockets::ValidCloudId(const QString &id)
{
    if (id.size() != 32) return false;
    return std::all_of(id.begin(), id.end(), [](QChar c) {
        return (c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z');
    });
}

QString TWebSockets::EffectiveOrigin() const
{
    return Origin.isEmpty() ? QStringLiteral("wss://") + Host : Origin;
}

QNetworkRequest TWebSockets::BuildHandshake() const
{
    QUrl url;
    url.setScheme(QStringLiteral("wss"));
    url.setHost(Host);
    url.setPort(Port);
    url.setPath(QStringLiteral("/ws/admin"));
    // Encoding keeps a reserved character inside the value: "a&b" becomes "a%26b" rather than
    // starting a second parameter. An ID that passed ValidCloudId is unchanged.
    url.setQuery(QStringLiteral("centralID=") + QString::fromLatin1(QUrl::toPercentEncoding(ID)));
    QNetworkRequest request(url);
    request.setRawHeader("Pragma", "no-cache");
    request.setRawHeader("Cache-Control", "no-cache");
    request.setRawHeader("Authorization", "Basic " + UserPsw);
    return request;
}

QStringList TWebSockets::HandshakeTrace() const
{
    // The panel's cloud ID and the credentials are what the service admits on: neither is traced.
    const QString id(QUrl::toPercentEncoding(ID).size(), QLatin1Char('*'));
    // Written out by hand, not read from BuildHandshake's request, so a change of path or headers
    // must be made in both.
    return {QStringLiteral("GET /ws/admin?centralID=") + id + QStringLiteral(" HTTP/1.1"),
            QStringLiteral("Pragma: no-cache"),
            QStringLiteral("Cache-Control: no-cache"),
            QStringLiteral("Host: ") + Host,
            QStringLiteral("Upgrade: websocket"),
            QStringLiteral("Connection: Upgrade"),
            QStringLiteral("Origin: ") + EffectiveOrigin(),
            QStringLiteral("Sec-WebSocket-Version: 13"),
            QStringLiteral("Authorization: Basic ")};
}

QSslConfiguration TWebSockets::TlsConfiguration() const
{
    QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
    tls.setProtocol(QSsl::TlsV1_2OrLater);
    tls.setPeerVerifyMode(QSslSocket::VerifyPeer);
    if (!CaFile.isEmpty()) {
        // Adding certificates stops the on-demand loading of the system's roots: name them too.
        tls.setCaCertificates(QSslConfiguration::systemCaCertificates() +
                              QSslCertificate::fromPath(CaFile, QSsl::Pem));
    }
    return tls;
}

void TWebSockets::Stamp(const QString &line)
{
    if (memo_) memo_(line);
}

void TWebSockets::ShowBox(const QString &text)
{
    // The box may run an event loop: nothing of this object is touched after it.
    auto show = messages_;
    if (show) show(text);
}

void TWebSockets::StartThread()
{
    if (worker_) return;
    // Created without a parent, since Qt refuses to move an object that has one. It serves later
    // connections too, until StopThread.
    worker_ = new CloudSocketWorker(shared_, this);
    worker_->moveToThread(&ReadingThread);
    ReadingThread.start();
}

void TWebSockets::StopThread()
{
    if (!worker_) return;
    {
        // Done before the worker is asked to stop: Shutdown cuts the socket's signals, so nothing
        // else would bring the phase to Closed.
        std::lock_guard lock(shared_->mutex);
        shared_->deliberate = true;
        if (shared_->phase == Phase::Up || shared_->phase == Phase::Connecting)
            shared_->phase = Phase::Closed;
        shared_->replies.clear();
    }
    shared_->changed.notify_all();
    CloudSocketWorker *worker = worker_;
    QThread *home = thread();
    // Blocking, so the socket is gone before the event loop is told to quit. After wait() the
    // worker, now back on `home`, can be deleted here.
    QMetaObject::invokeMethod(
        worker, [worker, home] { worker->Shutdown(home); }, Qt::BlockingQueuedConnection);
    ReadingThread.quit();
    ReadingThread.wait();
    delete worker_;
    worker_ = nullptr;
}

TConnectionStatus TWebSockets::Status() const
{
    std::lock_guard lock(shared_->mutex);
    // Idle, Failed and Closed all read as hsDisconnected, so Connect may be tried again from each
    // of them.
    switch (shared_->phase) {
    case Phase::Connecting:
        return TConnectionStatus::hsConnecting;
    case Phase::Up:
        return TConnectionStatus::hsConnected;
    default:
        return TConnectionStatus::hsDisconnected;
    }
}

TConnectionStatus TWebSockets::Connect(QString *why)
{
    QString reason;
    const auto failed = [&](const QString &text) {
        if (!text.isEmpty()) Stamp(text);
        if (why) *why = text;
        return TConnectionStatus::hsDisconnected;
    };
    if (Status() != TConnectionStatus::hsDisconnected) return failed(QString());
    if (!ValidHost(Host) || Port < 1 || Port > 65535) return failed(kInvalidHost);
    if (!ValidCloudId(ID)) return failed(kInvalidId);

    StartThread();
    // Built here from the settings and passed by value, so the worker doesn't read the client's
    // fields from its own thread.
    const QNetworkRequest request = BuildHandshake();
    const QString origin = EffectiveOrigin();
    const QSslConfiguration tls = TlsConfiguration();
    for (const QString &line : HandshakeTrace())
        Stamp(line);
    {
        // Reset before Open is queued: done later, it could wipe a result the worker had already
        // recorded.
        std::lock_guard lock(shared_->mutex);
        shared_->phase = Phase::Connecting;
        shared_->upgradeSent = false;
        shared_->deliberate = false;
        shared_->failure.clear();
        shared_->tlsFailure.clear();
        shared_->assembler.Clear();
        shared_->replies.clear();
    }
    CloudSocketWorker *worker = worker_;
    QMetaObject::invokeMethod(
        worker, [worker, request, origin, tls] { worker->Open(request, origin, tls); }, Qt::QueuedConnection);

    std::unique_lock lock(shared_->mutex);
    const bool settled =
        shared_->changed.wait_until(lock, std::chrono::steady_clock::now() + timing_.connectLimit,
                                    [this] { return shared_->phase != Phase::Connecting; });
    if (!settled) {
        // Marked Failed before the socket is closed, so the signals that follow change nothing.
        // The mutex is released because the worker's slots need it while this thread blocks.
        shared_->deliberate = true;
        shared_->phase = Phase::Failed;
        lock.unlock();
        QMetaObject::invokeMethod(
            worker, [worker] { worker->Close(); }, Qt::BlockingQueuedConnection);
        return failed(QString());
    }
    if (shared_->phase == Phase::Up) return TConnectionStatus::hsConnected;
    // Copied under the lock and used after it, because failed() runs the memo callback.
    reason = shared_->failure;
    lock.unlock();
    return failed(reason);
}

bool TWebSockets::IsConnected() const
{
    return Status() == TConnectionStatus::hsConnected;
}

void TWebSockets::Disconnect()
{
    if (!worker_) return;
    {
        // With the phase already Closed, the `disconnected` that follows posts no expiry box, and
        // replies still queued are discarded.
        std::lock_guard lock(shared_->mutex);
        shared_->deliberate = true;
        if (shared_->phase == Phase::Up || shared_->phase == Phase::Connecting)
            shared_->phase = Phase::Closed;
        shared_->replies.clear();
    }
    shared_->changed.notify_all();
    CloudSocketWorker *worker = worker_;
    QMetaObject::invokeMethod(
        worker, [worker] { worker->Close(); }, Qt::BlockingQueuedConnection);
}

int TWebSockets::SendFrame(std::span<const uint8_t> frame, bool secret)
{
    waiting_ = false;
    {
        // Whatever an earlier reply left (a late reply, a held half) never answers this request.
        std::lock_guard lock(shared_->mutex);
        shared_->assembler.Clear();
        shared_->replies.clear();
        if (shared_->phase != Phase::Up) return 0;
    }
    const Envelope envelope = BuildEnvelope(frame);
    const QString text = QString::fromLatin1(EncodeBase64Block(envelope));
    // A secret frame leaves only its length in the trace, as 352 asterisks.
    Stamp(secret ? QString(text.size(), QLatin1Char('*')) : text);
    qint64 sent = 0;
    CloudSocketWorker *worker = worker_;
    // `sent` is captured by reference, which holds only because the call blocks until Send has
    // returned.
    QMetaObject::invokeMethod(
        worker, [worker, text, &sent] { sent = worker->Send(text); }, Qt::BlockingQueuedConnection);
    return sent > 0 ? 1 : 0;
}

int TWebSockets::ReceiveData(std::span<uint8_t> buffer, int waitSeconds)
{
    // The first call after SendFrame sets the deadline; later ones keep it and ignore their
    // waitSeconds. With 3 seconds and the default timing, a call made 2 seconds later waits at
    // most 1 more.
    if (!waiting_) {
        deadline_ = std::chrono::steady_clock::now() + std::max(waitSeconds, 0) * timing_.second;
        waiting_ = true;
    }
    std::unique_lock lock(shared_->mutex);
    // Also wakes when the connection goes down, so a lost link with no reply queued gives 0 at
    // once instead of running out the time.
    shared_->changed.wait_until(lock, deadline_,
                                [this] { return shared_->SWaitRX() || shared_->phase != Phase::Up; });
    if (!shared_->SWaitRX()) return 0;
    const std::vector<uint8_t> frame = std::move(shared_->replies.front());
    shared_->replies.pop_front();
    // The reply has left the queue by now: what doesn't fit `buffer` is dropped, not kept for the
    // next call.
    const std::size_t n = std::min(buffer.size(), frame.size());
    std::copy_n(frame.begin(), n, buffer.begin());
    return static_cast<int>(n);
}

} // namespace lnk
