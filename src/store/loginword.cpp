/*
 * Turns a login word into a text record that carries its own scheme, round count and salt, and
 * checks words against such records with OpenSSL. Making and checking share derive(), so the same
 * word, salt and rounds give the same bytes. Stored text passes through parse() before it is used,
 * and checking takes the rounds from the record, so a record made with another round count still
 * verifies.
 */
#include "store/loginword.h"

#include <QByteArray>
#include <QStringList>

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <optional>

namespace {

const QString Scheme = QStringLiteral("PBKDF2-SHA256");
constexpr int SaltBytes = 16;
constexpr int HashBytes = 32;
// A record with more rounds than this is treated as damaged rather than spending minutes on it.
constexpr int MaxIterations = 10'000'000;

std::optional<QByteArray> derive(const QString &word, const QByteArray &salt, int iterations)
{
    // Changing this encoding would make existing records of words with non-ASCII characters fail
    // to verify.
    const QByteArray secret = word.toUtf8();
    QByteArray out(HashBytes, '\0');
    if (PKCS5_PBKDF2_HMAC(secret.constData(), int(secret.size()),
                          reinterpret_cast<const unsigned char *>(salt.constData()), int(salt.size()),
                          iterations, EVP_sha256(), HashBytes,
                          reinterpret_cast<unsigned char *>(out.data())) != 1)
        return std::nullopt;
    return out;
}

struct Record
{
    int iterations = 0;
    QByteArray salt;
    QByteArray hash;
};

std::optional<QByteArray> strictBase64(const QString &text)
{
    // Qt skips illegal base64 characters by default; this flag makes them an error, so a damaged
    // record is rejected instead of decoding to other bytes.
    const auto decoded =
        QByteArray::fromBase64Encoding(text.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded) return std::nullopt;
    return decoded.decoded;
}

std::optional<Record> parse(const QString &record)
{
    // The base64 alphabet has no '$', so a well-formed record splits into exactly four parts.
    const QStringList parts = record.split(QLatin1Char('$'));
    if (parts.size() != 4 || parts[0] != Scheme) return std::nullopt;
    bool ok = false;
    Record r;
    r.iterations = parts[1].toInt(&ok);
    if (!ok || r.iterations < 1 || r.iterations > MaxIterations) return std::nullopt;
    const auto salt = strictBase64(parts[2]);
    const auto hash = strictBase64(parts[3]);
    // The exact hash length matters to VerifyLoginWord, which compares HashBytes bytes without
    // checking the size again.
    if (!salt || !hash || salt->size() < 8 || hash->size() != HashBytes) return std::nullopt;
    r.salt = *salt;
    r.hash = *hash;
    return r;
}

} // namespace

// An empty result means failure, and the caller must not store it as a record.
QString HashLoginWord(const QString &word)
{
    QByteArray salt(SaltBytes, '\0');
    if (RAND_bytes(reinterpret_cast<unsigned char *>(salt.data()), SaltBytes) != 1)
        return QString(); // no randomness: store nothing rather than a weak record
    const std::optional<QByteArray> hash = derive(word, salt, LoginHashIterations);
    if (!hash) return QString();
    return Scheme + QLatin1Char('$') + QString::number(LoginHashIterations) + QLatin1Char('$') +
           QString::fromLatin1(salt.toBase64()) + QLatin1Char('$') + QString::fromLatin1(hash->toBase64());
}

bool IsLoginWordHash(const QString &record)
{
    return parse(record).has_value();
}

bool VerifyLoginWord(const QString &word, const QString &record)
{
    const std::optional<Record> r = parse(record);
    if (!r) return false;
    const std::optional<QByteArray> hash = derive(word, r->salt, r->iterations);
    // CRYPTO_memcmp takes the same time wherever the bytes differ, unlike memcmp.
    return hash && CRYPTO_memcmp(hash->constData(), r->hash.constData(), HashBytes) == 0;
}

NewLoginWordCheck CheckNewLoginWord(const QString &word, const QString &repeated)
{
    // The order decides what is reported: an empty word repeated as "abc" gives Empty, not
    // Mismatch.
    if (word.isEmpty()) return NewLoginWordCheck::Empty;
    if (word.size() > MaxLoginWordLength) return NewLoginWordCheck::TooLong;
    if (word != repeated) return NewLoginWordCheck::Mismatch;
    return NewLoginWordCheck::Ok;
}
