// A certificate authority made at test time, and the server certificates it signs.
//
//   TestPki pki;                                   // a fresh CA key and certificate
//   auto leaf = pki.Issue("localhost");            // for localhost and 127.0.0.1
//   pki.WriteCaFile(dir + "/ca.pem");              // what the client is told to trust
#pragma once

#include <QSslCertificate>
#include <QSslKey>
#include <QString>

#include <memory>

namespace cloudtest {

struct TestCertificate
{
    QSslCertificate certificate;
    QSslKey key;
};

class TestPki
{
  public:
    explicit TestPki(const QString &name = QStringLiteral("Tarnovelle Test CA"));
    ~TestPki();
    TestPki(const TestPki &) = delete;
    TestPki &operator=(const TestPki &) = delete;

    bool IsValid() const { return !ca_.isNull(); }
    QSslCertificate Ca() const { return ca_; }
    // A server certificate for the DNS name `host` (and 127.0.0.1), signed by this CA.
    TestCertificate Issue(const QString &host) const;
    bool WriteCaFile(const QString &path) const;

  private:
    struct Keys;
    std::unique_ptr<Keys> keys_;
    QSslCertificate ca_;
};

// One CA for a whole test program (made on first use).
TestPki &SharedTestPki();

} // namespace cloudtest
