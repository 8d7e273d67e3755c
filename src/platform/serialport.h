#pragma once

#include "platform/clock.h"

#include <QSerialPort>
#include <QString>

#include <cstdint>
#include <memory>

namespace platform {

// The serial port as the panel link uses it: blocking sends and timed receives over QSerialPort,
// used from one thread (the user-interface thread, inside a runner tick). It never raises; every
// failure leaves a code in LastError and a text in LastErrorDesc (in Spanish, naming the port and the
// system's reason: "No se pudo abrir el puerto "ttyUSB0": permiso denegado ...").
class TBlockSerial
{
  public:
    explicit TBlockSerial(Clock *clock = nullptr);
    ~TBlockSerial();
    TBlockSerial(const TBlockSerial &) = delete;
    TBlockSerial &operator=(const TBlockSerial &) = delete;

    // Opens the port: a system name ("ttyUSB0") or a device path ("/dev/pts/3").
    void Connect(const QString &portName);
    // Line settings: speed, data bits, parity ('N', 'E', 'O'), stop bits and flow control.
    void Config(int baud, int bits, char parity, int stop, bool softflow, bool hardflow);
    void SetSizeRecvBuffer(int size);
    void CloseSocket();
    bool IsOpen() const;
    QString PortName() const { return portName_; }

    // Writes the bytes and waits until they have left; returns the count written (0 = failure).
    int SendBuffer(const uint8_t *buffer, int length);
    // Collects received bytes until `length` are in or `timeoutMs` have passed; returns the count.
    int RecvBufferEx(uint8_t *buffer, int length, int timeoutMs);
    // Waits until the output queue has been written.
    void Flush();
    // Drops everything received and not yet read (in our buffer and in the driver's).
    void Purge();

    int LastError() const { return lastError_; }
    QString LastErrorDesc() const { return lastErrorDesc_; }
    void SetSynaError(int code);

    // Remembers the current tick as the start of a reply window.
    void SetTimeout_RC();
    // True when more than `timeoutMs` have passed since SetTimeout_RC (wrap-safe).
    bool GetTimeOut_RC(uint32_t timeoutMs);

    Clock &clock() { return *clock_; }

  private:
    // Keeps the failure: a Spanish text that names the port and the reason.
    void Record(QSerialPort::SerialPortError error, bool opening = false, int errnum = 0);

    Clock *clock_;
    std::unique_ptr<QSerialPort> port_;
    QString portName_;
    uint32_t FTi_RC = 0;
    int lastError_ = 0;
    QString lastErrorDesc_;
};

} // namespace platform
