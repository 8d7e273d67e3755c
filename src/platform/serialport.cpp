/*
 * Turns QSerialPort's queued reads and writes into calls that wait until bytes have moved or a
 * time limit has run out. Connect opens the port, and Config has an effect only after that. A
 * failure worth keeping goes through Record, which stores a code and a Spanish sentence and then
 * clears the port's own error. Both stay until a later failure or SetSynaError changes them; a
 * successful call does not reset them.
 */
#include "platform/serialport.h"

#include "platform/safefile.h"

#include <QDir>
#include <QElapsedTimer>

#include <algorithm>
#include <cerrno>

namespace platform {

namespace {

// How long a send or a flush may take before the port is taken to be stuck.
constexpr int kWriteTimeoutMs = 2000;

// The reason of a port failure in the program's language: the system's own (errno) when the port
// layer left one, otherwise what the port layer's kind of failure means.
QString portReason(QSerialPort::SerialPortError error, int errnum, const QString &systemText)
{
    // EINTR only says that a call was interrupted, so the port layer's kind of failure explains
    // more. Connect alone passes Record an errno; for the other failures it is 0 and the switch
    // decides.
    if (errnum != 0 && errnum != EINTR) return SystemReason(errnum);
    switch (error) {
    case QSerialPort::DeviceNotFoundError:
        return SystemReason(ENOENT);
    case QSerialPort::PermissionError:
        return QStringLiteral("permiso denegado o el puerto está en uso por otro programa");
    case QSerialPort::OpenError:
        return QStringLiteral("el puerto ya está abierto");
    case QSerialPort::WriteError:
        return QStringLiteral("no se pudo escribir en el puerto");
    case QSerialPort::ReadError:
        return QStringLiteral("no se pudo leer del puerto");
    case QSerialPort::ResourceError:
        return QStringLiteral("el dispositivo ya no está disponible");
    case QSerialPort::UnsupportedOperationError:
        return QStringLiteral("el dispositivo no admite esta operación");
    case QSerialPort::TimeoutError:
        return QStringLiteral("se agotó el tiempo de espera");
    case QSerialPort::NotOpenError:
        return QStringLiteral("el puerto no está abierto");
    default:
        return systemText.isEmpty() ? QStringLiteral("error %1").arg(int(error)) : systemText;
    }
}

} // namespace

TBlockSerial::TBlockSerial(Clock *clock)
    : clock_(clock ? clock : &SystemClock::Instance()), port_(std::make_unique<QSerialPort>())
{
}

TBlockSerial::~TBlockSerial()
{
    CloseSocket();
}

void TBlockSerial::Record(QSerialPort::SerialPortError error, bool opening, int errnum)
{
    // Ignoring NoError lets callers hand over port_->error() unchecked without wiping an earlier
    // failure.
    if (error == QSerialPort::NoError) return;
    lastError_ = static_cast<int>(error);
    const QString name = QDir::toNativeSeparators(portName_);
    const QString reason = portReason(error, errnum, port_->errorString());
    lastErrorDesc_ = opening ? QStringLiteral("No se pudo abrir el puerto \"%1\": %2.").arg(name, reason)
                             : QStringLiteral("Error en el puerto \"%1\": %2.").arg(name, reason);
    port_->clearError();
}

void TBlockSerial::Connect(const QString &portName)
{
    if (port_->isOpen()) port_->close();
    portName_ = portName;
    port_->setPortName(portName);
    // A value left in errno by earlier work must not pass for the reason of this failure. It is
    // copied right after open(), before Record's calls can change it.
    errno = 0;
    if (!port_->open(QIODevice::ReadWrite)) {
        const int errnum = errno;
        Record(port_->error(), true, errnum);
    }
}

void TBlockSerial::Config(int baud, int bits, char parity, int stop, bool softflow, bool hardflow)
{
    if (!port_->isOpen()) return;
    // Each setter stands before `&& ok`, so the remaining settings are still tried after one
    // fails. Data bits are held to 5..8: a 9 becomes 8.
    bool ok = port_->setBaudRate(baud);
    ok = port_->setDataBits(static_cast<QSerialPort::DataBits>(std::clamp(bits, 5, 8))) && ok;
    QSerialPort::Parity p = QSerialPort::NoParity;
    if (parity == 'E' || parity == 'e')
        p = QSerialPort::EvenParity;
    else if (parity == 'O' || parity == 'o')
        p = QSerialPort::OddParity;
    ok = port_->setParity(p) && ok;
    ok = port_->setStopBits(stop == 2 ? QSerialPort::TwoStop : QSerialPort::OneStop) && ok;
    QSerialPort::FlowControl flow = QSerialPort::NoFlowControl;
    // Hardware flow control wins when both flags are set.
    if (hardflow)
        flow = QSerialPort::HardwareControl;
    else if (softflow)
        flow = QSerialPort::SoftwareControl;
    ok = port_->setFlowControl(flow) && ok;
    if (!ok) Record(port_->error());
}

void TBlockSerial::SetSizeRecvBuffer(int size)
{
    port_->setReadBufferSize(size);
}

void TBlockSerial::CloseSocket()
{
    if (port_ && port_->isOpen()) port_->close();
}

bool TBlockSerial::IsOpen() const
{
    return port_->isOpen();
}

int TBlockSerial::SendBuffer(const uint8_t *buffer, int length)
{
    if (!port_->isOpen() || length <= 0) return 0;
    const qint64 queued = port_->write(reinterpret_cast<const char *>(buffer), length);
    if (queued <= 0) {
        Record(port_->error());
        return 0;
    }
    // Flush returns nothing, so the bytes still queued tell whether the send was complete: with 10
    // queued and 4 left, a timeout is recorded, the 4 are dropped and 6 is returned.
    Flush();
    const qint64 left = port_->bytesToWrite();
    if (left > 0) {
        // Whatever did not leave is dropped so that it cannot go out with the next request.
        Record(QSerialPort::TimeoutError);
        port_->clear(QSerialPort::Output);
    }
    return static_cast<int>(std::max<qint64>(0, queued - left));
}

int TBlockSerial::RecvBufferEx(uint8_t *buffer, int length, int timeoutMs)
{
    if (!port_->isOpen() || length <= 0) return 0;
    // One timer covers the whole call, so waiting for early bytes uses up time for later ones.
    // With a timeout of 0 the loop still takes what is already buffered.
    QElapsedTimer elapsed;
    elapsed.start();
    int got = 0;
    for (;;) {
        if (port_->bytesAvailable() > 0) {
            const qint64 n = port_->read(reinterpret_cast<char *>(buffer) + got, length - got);
            if (n > 0) got += static_cast<int>(n);
        }
        if (got >= length) break;
        const qint64 remaining = timeoutMs - elapsed.elapsed();
        if (remaining <= 0) break;
        if (!port_->waitForReadyRead(static_cast<int>(remaining))) {
            const auto error = port_->error();
            // Silence is not recorded as a failure: the caller learns of it from a count below
            // `length`. Other errors end the wait, but the bytes collected so far are still
            // returned.
            if (error == QSerialPort::TimeoutError) {
                port_->clearError();
            } else if (error != QSerialPort::NoError) {
                Record(error);
                break;
            }
        }
    }
    return got;
}

void TBlockSerial::Flush()
{
    if (!port_->isOpen()) return;
    QElapsedTimer elapsed;
    elapsed.start();
    while (port_->bytesToWrite() > 0 && elapsed.elapsed() < kWriteTimeoutMs) {
        if (!port_->waitForBytesWritten(static_cast<int>(kWriteTimeoutMs - elapsed.elapsed()))) {
            if (port_->error() == QSerialPort::TimeoutError)
                port_->clearError();
            else
                break;
        }
    }
}

void TBlockSerial::Purge()
{
    if (!port_->isOpen()) return;
    // Pick up what the driver already holds, then drop it together with the driver's queue.
    port_->waitForReadyRead(0);
    // A zero wait that finds nothing leaves a timeout error, which a later check must not take for
    // a failure.
    port_->clearError();
    port_->readAll();
    port_->clear(QSerialPort::Input);
}

void TBlockSerial::SetSynaError(int code)
{
    lastError_ = code;
    if (code == 0) lastErrorDesc_.clear();
}

void TBlockSerial::SetTimeout_RC()
{
    FTi_RC = clock_->TickMs();
}

bool TBlockSerial::GetTimeOut_RC(uint32_t timeoutMs)
{
    // Reaching the limit is not yet a timeout: with 100, a difference of 100 gives false and 101
    // gives true. Before the first SetTimeout_RC the window counts from tick 0.
    return TickDiff(clock_->TickMs(), FTi_RC) > timeoutMs;
}

} // namespace platform
