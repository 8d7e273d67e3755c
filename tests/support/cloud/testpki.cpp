/*
 * Builds a throwaway certificate authority with OpenSSL and issues server certificates from it as
 * Qt objects. TestPki makes a P-256 key and a self-signed certificate once and keeps both, and
 * Issue signs a new key's certificate with them. MakeCertificate does the work for both cases, and
 * results pass from OpenSSL to Qt as PEM text. Failures are reported through null certificates and
 * keys, not exceptions.
 */
#include "cloud/testpki.h"

#include <QFile>

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <atomic>

namespace cloudtest {

namespace {

// Shared by every authority in the process, so no two certificates made here carry the same serial
// number.
std::atomic<long> nextSerial{1};

QByteArray BioText(BIO *bio)
{
    char *data = nullptr;
    const long n = BIO_get_mem_data(bio, &data);
    // The bytes belong to the BIO, so they are copied here before the caller frees it.
    return QByteArray(data, static_cast<qsizetype>(n));
}

QByteArray CertificatePem(X509 *x)
{
    BIO *bio = BIO_new(BIO_s_mem());
    PEM_write_bio_X509(bio, x);
    QByteArray pem = BioText(bio);
    BIO_free(bio);
    return pem;
}

QByteArray KeyPem(EVP_PKEY *key)
{
    BIO *bio = BIO_new(BIO_s_mem());
    // The null cipher writes the key unencrypted, so Qt can load it without a passphrase.
    PEM_write_bio_PrivateKey(bio, key, nullptr, nullptr, 0, nullptr, nullptr);
    QByteArray pem = BioText(bio);
    BIO_free(bio);
    return pem;
}

bool AddExtension(X509 *x, X509 *issuer, int nid, const char *value)
{
    X509V3_CTX ctx;
    X509V3_set_ctx_nodb(&ctx);
    // The context lets values refer to the certificates: "hash" is computed from the subject's
    // public key and "keyid:always" is read from the issuer. The key must therefore be set on x
    // before this is called.
    X509V3_set_ctx(&ctx, issuer, x, nullptr, nullptr, 0);
    X509_EXTENSION *ext = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value);
    if (!ext) return false;
    const bool ok = X509_add_ext(x, ext, -1) == 1;
    // X509_add_ext stores a copy, so the extension is freed whether or not adding it worked.
    X509_EXTENSION_free(ext);
    return ok;
}

// A certificate for `key` named `commonName`; self-signed when `issuer` is null.
X509 *MakeCertificate(EVP_PKEY *key, const QByteArray &commonName, X509 *issuer, EVP_PKEY *issuerKey)
{
    X509 *x = X509_new();
    // Versions count from zero, so 2 means X.509 v3, which extensions require.
    X509_set_version(x, 2);
    ASN1_INTEGER_set(X509_get_serialNumber(x), nextSerial++);
    // Starting an hour back keeps the certificate valid for a peer whose clock runs slightly
    // behind.
    X509_gmtime_adj(X509_getm_notBefore(x), -3600);
    X509_gmtime_adj(X509_getm_notAfter(x), 30L * 24 * 3600);
    X509_set_pubkey(x, key);
    X509_NAME *name = X509_get_subject_name(x);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_UTF8,
                               reinterpret_cast<const unsigned char *>(commonName.constData()), -1, -1, 0);
    X509_set_issuer_name(x, issuer ? X509_get_subject_name(issuer) : name);
    X509 *signer = issuer ? issuer : x;
    // The authority needs this identifier as well, because the certificates it issues copy it into
    // their authority key identifier.
    bool ok = AddExtension(x, signer, NID_subject_key_identifier, "hash");
    if (!issuer) {
        ok = ok && AddExtension(x, signer, NID_basic_constraints, "critical,CA:TRUE");
        ok = ok && AddExtension(x, signer, NID_key_usage, "critical,keyCertSign,cRLSign");
    } else {
        const QByteArray san = "DNS:" + commonName + ",IP:127.0.0.1";
        ok = ok && AddExtension(x, signer, NID_authority_key_identifier, "keyid:always");
        ok = ok && AddExtension(x, signer, NID_basic_constraints, "critical,CA:FALSE");
        ok = ok && AddExtension(x, signer, NID_key_usage, "critical,digitalSignature");
        ok = ok && AddExtension(x, signer, NID_ext_key_usage, "serverAuth");
        ok = ok && AddExtension(x, signer, NID_subject_alt_name, san.constData());
    }
    // Signing comes last because the signature covers everything set above. The caller owns the
    // returned certificate.
    if (!ok || X509_sign(x, issuer ? issuerKey : key, EVP_sha256()) == 0) {
        X509_free(x);
        return nullptr;
    }
    return x;
}

} // namespace

// Owns both OpenSSL objects. The free functions accept null, so a half-built pair is released
// correctly.
struct TestPki::Keys
{
    EVP_PKEY *key = nullptr;
    X509 *cert = nullptr;
    ~Keys()
    {
        X509_free(cert);
        EVP_PKEY_free(key);
    }
};

TestPki::TestPki(const QString &name) : keys_(std::make_unique<Keys>())
{
    keys_->key = EVP_EC_gen("P-256");
    if (!keys_->key) return;
    keys_->cert = MakeCertificate(keys_->key, name.toUtf8(), nullptr, nullptr);
    // Set only after both key and certificate exist, so IsValid() also tells Issue that it can
    // sign.
    if (keys_->cert) ca_ = QSslCertificate(CertificatePem(keys_->cert), QSsl::Pem);
}

TestPki::~TestPki() = default;

TestCertificate TestPki::Issue(const QString &host) const
{
    TestCertificate out;
    if (!IsValid()) return out;
    EVP_PKEY *key = EVP_EC_gen("P-256");
    if (!key) return out;
    if (X509 *x = MakeCertificate(key, host.toUtf8(), keys_->cert, keys_->key)) {
        out.certificate = QSslCertificate(CertificatePem(x), QSsl::Pem);
        out.key = QSslKey(KeyPem(key), QSsl::Ec, QSsl::Pem, QSsl::PrivateKey);
        X509_free(x);
    }
    // The certificate held its own reference to the key, so this one is released on success and
    // failure alike.
    EVP_PKEY_free(key);
    return out;
}

bool TestPki::WriteCaFile(const QString &path) const
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
    const QByteArray pem = ca_.toPem();
    return file.write(pem) == pem.size() && file.flush();
}

TestPki &SharedTestPki()
{
    static TestPki pki;
    return pki;
}

} // namespace cloudtest
