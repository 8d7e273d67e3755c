/*
 * Runs a TLS server on its own thread and answers WebSocket requests with the panel emulator's
 * replies, changed or withheld as queued faults say. CloudTestServer is the handle for the test's
 * thread, while Worker holds the sockets and does the network work on the server's thread. Calls
 * that act on sockets are queued to that thread and block until they have run. Faults, recorded
 * upgrades, received messages and the open count are shared under one mutex, with a condition
 * variable for the waits. Nothing listens until Start has succeeded.
 */
#include "cloud/cloudtestserver.h"

#include "emulator/panelemulator.h"
#include "link/cloud/envelope.h"
#include "link/frame.h"

#include <QPointer>
#include <QSslServer>
#include <QSslSocket>
#include <QThread>
#include <QTimer>
#include <QUrlQuery>
#include <QWebSocket>
#include <QWebSocketServer>

#include <chrono>

namespace cloudtest {

// After construction this object belongs to the server's thread. The server and socket members are
// used there alone; other threads touch only port_ and the fields guarded by mutex_.
struct CloudTestServer::Worker : public QObject
{
    Worker(emu::PanelEmulator *panel, Options options) : panel_(panel), options_(std::move(options)) {}

    // ---- On the server's thread

    bool Listen(QString *error)
    {
        // Must run on the server's thread, because a Qt server and the sockets it hands out belong
        // to the thread that creates them.
        QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
        tls.setLocalCertificate(options_.certificate.certificate);
        tls.setPrivateKey(options_.certificate.key);
        tls.setPeerVerifyMode(QSslSocket::VerifyNone);
        if (options_.tls10Only) CloudTestServer::LimitToTls10(tls);
        // QWebSocketServer completes the upgrade by itself, so answering with a 401 takes a plain
        // TLS server that reads and writes the HTTP text directly.
        if (options_.mode == Mode::Refuse401) {
            raw_ = new QSslServer(this);
            raw_->setSslConfiguration(tls);
            connect(raw_, &QSslServer::pendingConnectionAvailable, this, &Worker::OnRawConnection);
            // Port 0 lets the system choose a free port, which is read back once listen has
            // succeeded.
            if (!raw_->listen(QHostAddress::LocalHost, 0)) {
                if (error) *error = raw_->errorString();
                return false;
            }
            port_ = raw_->serverPort();
            return true;
        }
        ws_ = new QWebSocketServer(QStringLiteral("cloudtest"), QWebSocketServer::SecureMode, this);
        ws_->setSslConfiguration(tls);
        connect(ws_, &QWebSocketServer::newConnection, this, &Worker::OnConnection);
        if (!ws_->listen(QHostAddress::LocalHost, 0)) {
            if (error) *error = ws_->errorString();
            return false;
        }
        port_ = ws_->serverPort();
        return true;
    }

    // Runs on the server's thread while its event loop is still alive. Deleting a null server
    // pointer does nothing, so this also works when Listen was not called or made only one of the
    // two servers.
    void Stop()
    {
        for (QWebSocket *s : sockets_) {
            // Cutting the connections to this object first keeps the disconnected handler from
            // removing entries from sockets_ while the loop walks it.
            s->disconnect(this);
            s->abort();
            delete s;
        }
        sockets_.clear();
        delete ws_;
        ws_ = nullptr;
        delete raw_;
        raw_ = nullptr;
        SetOpen(0);
    }

    void OnRawConnection()
    {
        while (QTcpSocket *s = raw_->nextPendingConnection()) {
            s->setParent(this);
            connect(s, &QTcpSocket::readyRead, this, [this, s] {
                rawRequest_ += s->readAll();
                // A request may arrive in several reads, so nothing is answered until the blank
                // line that ends the headers is in the buffer.
                if (!rawRequest_.contains("\r\n\r\n")) return;
                RecordRaw(rawRequest_);
                rawRequest_.clear();
                s->write("HTTP/1.1 401 Unauthorized\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
                s->flush();
                s->disconnectFromHost();
            });
            connect(s, &QTcpSocket::disconnected, s, &QObject::deleteLater);
        }
    }

    void RecordRaw(const QByteArray &request)
    {
        SeenUpgrade seen;
        // Each line keeps its carriage return after the split, and trimmed() removes it below. For
        // "GET /ws/admin?centralID=7 HTTP/1.1" the second word is the target, which gives the path
        // /ws/admin and the query centralID=7. The accepted flag keeps its default of false.
        const QList<QByteArray> lines = request.split('\n');
        if (!lines.isEmpty()) {
            const QList<QByteArray> first = lines.first().trimmed().split(' ');
            if (first.size() >= 2) {
                const QByteArray target = first[1];
                const qsizetype q = target.indexOf('?');
                seen.path = QString::fromLatin1(q < 0 ? target : target.left(q));
                if (q >= 0) seen.query = target.mid(q + 1);
            }
        }
        for (const QByteArray &line : lines) {
            const qsizetype colon = line.indexOf(':');
            if (colon < 0) continue;
            // Header names are case-insensitive, so they are compared in lower case. A repeated
            // header leaves its last value.
            const QByteArray name = line.left(colon).trimmed().toLower();
            const QByteArray value = line.mid(colon + 1).trimmed();
            if (name == "authorization") seen.authorization = value;
            if (name == "origin") seen.origin = value;
            if (name == "pragma") seen.pragma = value;
            if (name == "cache-control") seen.cacheControl = value;
        }
        Record(seen);
    }

    void OnConnection()
    {
        // The upgrade has already succeeded when a socket arrives here, so a failed check reaches
        // the client as a WebSocket close with the policy-violation code, not as an HTTP error.
        while (QWebSocket *s = ws_->nextPendingConnection()) {
            const QNetworkRequest request = s->request();
            SeenUpgrade seen;
            seen.path = request.url().path();
            seen.query = request.url().query(QUrl::FullyEncoded).toLatin1();
            seen.authorization = request.rawHeader("Authorization");
            seen.origin = s->origin().toLatin1();
            seen.pragma = request.rawHeader("Pragma");
            seen.cacheControl = request.rawHeader("Cache-Control");
            // The id is compared in decoded form while seen.query keeps the encoded one, so %41 in
            // the query matches an expected "A".
            const QString id =
                QUrlQuery(request.url()).queryItemValue(QStringLiteral("centralID"), QUrl::FullyDecoded);
            seen.accepted = seen.path == QStringLiteral("/ws/admin") &&
                            (options_.expectedId.isEmpty() || id == options_.expectedId) &&
                            (options_.expectedAuthorization.isEmpty() ||
                             seen.authorization == options_.expectedAuthorization) &&
                            (options_.expectedOrigin.isEmpty() || seen.origin == options_.expectedOrigin);
            // Refused upgrades are recorded too and count for WaitForUpgrades, but they never
            // enter sockets_ or the open count.
            Record(seen);
            if (!seen.accepted) {
                s->close(QWebSocketProtocol::CloseCodePolicyViolated);
                connect(s, &QWebSocket::disconnected, s, &QObject::deleteLater);
                continue;
            }
            s->setParent(this);
            sockets_.push_back(s);
            SetOpen(static_cast<int>(sockets_.size()));
            connect(s, &QWebSocket::textMessageReceived, this,
                    [this, s](const QString &m) { OnMessage(s, m); });
            connect(s, &QWebSocket::disconnected, this, [this, s] {
                sockets_.removeAll(s);
                SetOpen(static_cast<int>(sockets_.size()));
                s->deleteLater();
            });
        }
    }

    // Each piece of a split reply goes through here separately, so every message is complete
    // base64 and decodes on its own.
    static QString Text(const QByteArray &bytes) { return QString::fromLatin1(bytes.toBase64()); }

    void OnMessage(QWebSocket *s, const QString &message)
    {
        {
            // The message is recorded before it is decoded or answered, so WaitForMessages can
            // return while the reply is still to be sent.
            std::lock_guard lock(mutex_);
            received_ << message;
        }
        changed_.notify_all();

        const QByteArray envelope = QByteArray::fromBase64(message.toLatin1());
        std::vector<uint8_t> frame(lnk::kEnvelopeMaxFrame);
        const int n = lnk::ExtractFrame(
            std::span<const uint8_t>(reinterpret_cast<const uint8_t *>(envelope.constData()),
                                     static_cast<std::size_t>(envelope.size())),
            frame);
        // A message without a frame gets no reply and uses up no fault.
        if (n == 0) return;
        frame.resize(static_cast<std::size_t>(n));
        // The emulator handles the request before a fault is looked up, so a request that ends in
        // silence or a close has still reached the panel.
        const auto answer = panel_->Answer(frame);
        CloudFault fault;
        const bool faulty = TakeFault(frame[lnk::kOffCommand2], fault);
        // This kind and the next three replace the reply altogether, so they act even when the
        // panel gave no answer.
        if (faulty && fault.kind == CloudFaultKind::Silence) return;
        if (faulty && fault.kind == CloudFaultKind::Close) {
            s->close();
            return;
        }
        if (faulty && fault.kind == CloudFaultKind::CentralIsNull) {
            s->sendTextMessage(QStringLiteral("central is null"));
            return;
        }
        if (faulty && fault.kind == CloudFaultKind::Short) {
            s->sendTextMessage(Text(QByteArray(fault.bytes, '\x11')));
            return;
        }
        // With no answer there is nothing to alter, yet a fault taken above has still been counted
        // as used.
        if (!answer) return;
        const lnk::Envelope reply = lnk::BuildEnvelope(*answer);
        const QByteArray bytes(reinterpret_cast<const char *>(reply.data()), lnk::kEnvelopeSize);
        if (!faulty) {
            s->sendTextMessage(Text(bytes));
            return;
        }
        switch (fault.kind) {
        case CloudFaultKind::Split:
            s->sendTextMessage(Text(bytes.left(131)));
            s->sendTextMessage(Text(bytes.mid(131)));
            break;
        case CloudFaultKind::StrayThenSplit:
            s->sendTextMessage(Text(QByteArray(9, '\x22')));
            s->sendTextMessage(Text(bytes.left(131)));
            s->sendTextMessage(Text(bytes.mid(131)));
            break;
        case CloudFaultKind::OtherPartFirst: {
            // Frames the same data again under the next part number, leaving out the last two
            // bytes of the old frame. A COMMAND1 of 0x02 becomes 0x03, and 0x7F wraps to 0 because
            // the mask keeps seven bits.
            const std::vector<uint8_t> data(answer->begin() + lnk::kOffData, answer->end() - 2);
            const auto other =
                lnk::BuildFrame(data, (*answer)[lnk::kOffCommand2],
                                static_cast<uint8_t>(((*answer)[lnk::kOffCommand1] + 1) & 0x7F), false);
            const lnk::Envelope wrong = lnk::BuildEnvelope(other);
            s->sendTextMessage(
                Text(QByteArray(reinterpret_cast<const char *>(wrong.data()), lnk::kEnvelopeSize)));
            s->sendTextMessage(Text(bytes));
            break;
        }
        case CloudFaultKind::Ping:
            s->ping("cloudtest");
            s->sendTextMessage(Text(bytes));
            break;
        case CloudFaultKind::LateReply: {
            // The socket may be deleted before the timer fires; the QPointer is then null and the
            // reply is dropped.
            QPointer<QWebSocket> target(s);
            QTimer::singleShot(fault.delayMs, this, [target, bytes] {
                if (target) target->sendTextMessage(Text(bytes));
            });
            break;
        }
        default:
            break;
        }
        s->flush();
    }

    void Push(const QString &text)
    {
        for (QWebSocket *s : sockets_)
            s->sendTextMessage(text);
    }

    void CloseAll()
    {
        for (QWebSocket *s : sockets_)
            s->close();
    }

    // ---- From any thread (under the mutex)

    void Record(const SeenUpgrade &seen)
    {
        {
            std::lock_guard lock(mutex_);
            upgrades_.push_back(seen);
        }
        changed_.notify_all();
    }

    // Publishes the size of sockets_ for other threads, which must not read the list itself.
    void SetOpen(int n)
    {
        {
            std::lock_guard lock(mutex_);
            open_ = n;
        }
        changed_.notify_all();
    }

    // Looks only at the front of the queue, so a fault waiting for another step holds back those
    // behind it. A count of 2 drops to 1 and stays, then drops to 0 and is removed; a count of -1
    // is not decremented and stays in front for good.
    bool TakeFault(int step, CloudFault &out)
    {
        std::lock_guard lock(mutex_);
        if (faults_.empty() || (faults_.front().step >= 0 && faults_.front().step != step)) return false;
        out = faults_.front();
        if (faults_.front().count > 0 && --faults_.front().count == 0) faults_.pop_front();
        return true;
    }

    // Returns the predicate's final value, so false means the time ran out. The predicate runs
    // with mutex_ held and must read the fields directly; calling a method that locks, such as
    // Received, would deadlock.
    template <typename P> bool WaitFor(int timeoutMs, P predicate) const
    {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, std::chrono::milliseconds(timeoutMs), predicate);
    }

    emu::PanelEmulator *panel_;
    Options options_;
    QWebSocketServer *ws_ = nullptr;
    QSslServer *raw_ = nullptr;
    QByteArray rawRequest_;
    QList<QWebSocket *> sockets_;
    // Written by Listen and read by Port without the lock; the blocking call in Start puts the
    // write before the read.
    quint16 port_ = 0;

    // Guards faults_, upgrades_, received_ and open_. Code that changes a field some wait depends
    // on must notify changed_ afterwards, or the waiter may sleep until its timeout.
    mutable std::mutex mutex_;
    mutable std::condition_variable changed_;
    std::deque<CloudFault> faults_;
    std::vector<SeenUpgrade> upgrades_;
    QStringList received_;
    int open_ = 0;
};

void CloudTestServer::LimitToTls10(QSslConfiguration &tls)
{
    // The protocol range is set through OpenSSL's own option names, so this depends on Qt's
    // OpenSSL backend. Current OpenSSL rules out TLS 1.0 above security level 0 even when the
    // range admits it, hence the cipher string.
    tls.setProtocol(QSsl::AnyProtocol);
    tls.setBackendConfigurationOption("MinProtocol", QByteArray("TLSv1"));
    tls.setBackendConfigurationOption("MaxProtocol", QByteArray("TLSv1"));
    tls.setBackendConfigurationOption("CipherString", QByteArray("DEFAULT:@SECLEVEL=0"));
}

// The worker has no parent, since moveToThread refuses an object that has one. It is deleted by
// deleteLater when the thread finishes, so no smart pointer may own it.
CloudTestServer::CloudTestServer(emu::PanelEmulator *panel, Options options)
    : thread_(std::make_unique<QThread>()), worker_(new Worker(panel, std::move(options)))
{
    thread_->setObjectName(QStringLiteral("cloudtest"));
    worker_->moveToThread(thread_.get());
    QObject::connect(thread_.get(), &QThread::finished, worker_, &QObject::deleteLater);
    thread_->start();
}

// The order matters: Stop needs a running event loop, and only then may the loop quit. Destroying
// the server from its own thread would deadlock on the blocking call.
CloudTestServer::~CloudTestServer()
{
    Worker *w = worker_;
    QMetaObject::invokeMethod(
        w, [w] { w->Stop(); }, Qt::BlockingQueuedConnection);
    thread_->quit();
    thread_->wait();
}

bool CloudTestServer::Start(QString *error)
{
    bool ok = false;
    Worker *w = worker_;
    // Capturing ok by reference and passing the caller's error pointer is sound because this call
    // does not return before the lambda has finished.
    QMetaObject::invokeMethod(
        w, [w, &ok, error] { ok = w->Listen(error); }, Qt::BlockingQueuedConnection);
    return ok;
}

quint16 CloudTestServer::Port() const
{
    return worker_->port_;
}

// Takes the lock directly instead of queueing to the thread, so it also works before Start. The
// fault can apply to any request that has not yet reached TakeFault.
void CloudTestServer::Inject(const CloudFault &fault)
{
    std::lock_guard lock(worker_->mutex_);
    worker_->faults_.push_back(fault);
}

std::vector<SeenUpgrade> CloudTestServer::Upgrades() const
{
    std::lock_guard lock(worker_->mutex_);
    return worker_->upgrades_;
}

QStringList CloudTestServer::Received() const
{
    std::lock_guard lock(worker_->mutex_);
    return worker_->received_;
}

// The count is the total since construction, not the number of new messages: after three messages,
// waiting for 3 returns at once and waiting for the next one takes 4.
bool CloudTestServer::WaitForMessages(int count, int timeoutMs) const
{
    return worker_->WaitFor(timeoutMs, [this, count] { return worker_->received_.size() >= count; });
}

bool CloudTestServer::WaitForUpgrades(int count, int timeoutMs) const
{
    return worker_->WaitFor(
        timeoutMs, [this, count] { return worker_->upgrades_.size() >= static_cast<std::size_t>(count); });
}

int CloudTestServer::OpenConnections() const
{
    std::lock_guard lock(worker_->mutex_);
    return worker_->open_;
}

// Also true at once when no client has connected yet.
bool CloudTestServer::WaitNoConnections(int timeoutMs) const
{
    return worker_->WaitFor(timeoutMs, [this] { return worker_->open_ == 0; });
}

// The text goes out exactly as given, without an envelope or base64.
void CloudTestServer::Push(const QString &text)
{
    Worker *w = worker_;
    QMetaObject::invokeMethod(
        w, [w, text] { w->Push(text); }, Qt::BlockingQueuedConnection);
}

void CloudTestServer::CloseAll()
{
    Worker *w = worker_;
    QMetaObject::invokeMethod(
        w, [w] { w->CloseAll(); }, Qt::BlockingQueuedConnection);
}

} // namespace cloudtest
