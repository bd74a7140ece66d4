/*
 * Seals text for the current user with libsodium's secretbox under a 32-byte key kept in a file in
 * the application-data folder. protect may create the key and throws if it cannot get one;
 * unprotect never creates a key and returns an empty string on any failure. A protected value is
 * "dp1:" followed by the base64 of the nonce, then the MAC and the ciphertext. sodium_init runs
 * once, on the first key load.
 */
#include "platform/data_protection.h"

#include <sodium.h>
#include <sys/stat.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>
#include <optional>
#include <stdexcept>

Q_LOGGING_CATEGORY(lcDataProtection, "lumeno.platform.dataprotection")

namespace {
// Version tag: unprotect returns "" for any value lacking it.
const QByteArray kPrefix = "dp1:";

bool sodiumReady() {
    // A function-static, so sodium_init runs once and its result is reused; it also returns 1 when
    // already initialised, which counts as ready.
    static const bool ready = sodium_init() >= 0;
    return ready;
}

std::optional<QByteArray> readKey(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
    QByteArray key = file.readAll();
    // A file of any other length counts as no key; with create it is then overwritten by a new
    // one.
    if (key.size() != crypto_secretbox_KEYBYTES) return std::nullopt;
    return key;
}

// The user's key; made on first use. Without `create` a missing key gives none.
std::optional<QByteArray> loadKey(bool create) {
    if (!sodiumReady()) return std::nullopt;
    const QString path = DataProtection::keyFilePath();
    if (auto key = readKey(path)) return key;
    if (!create) return std::nullopt;
    if (QFileInfo::exists(path)) {
        qCWarning(lcDataProtection) << "key file has the wrong size, a new key replaces it";
    }
    // Creates the application-data folder on first use.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QByteArray key(crypto_secretbox_KEYBYTES, Qt::Uninitialized);
    randombytes_buf(key.data(), static_cast<size_t>(key.size()));
    // QSaveFile writes to a temporary file and renames it on commit, so an interrupted write
    // leaves no partial key under the key's name.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return std::nullopt;
    // Private before the key is written into it.
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    file.write(key);
    // A failed commit yields no key, which makes protect throw.
    if (!file.commit()) return std::nullopt;
    ::chmod(QFile::encodeName(path).constData(), S_IRUSR | S_IWUSR);
    return key;
}
}  // namespace

QString DataProtection::keyFilePath() {
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) +
           QStringLiteral("/data_protection.key");
}

QString DataProtection::protect(const QString& text) {
    const auto key = loadKey(true);
    if (!key) throw std::runtime_error("data protection: the user's key cannot be read or made");
    const QByteArray plain = text.toUtf8();
    // Layout is nonce (24) + MAC (16) + ciphertext; for "abc" that is 24 + 16 + 3 = 43 bytes.
    QByteArray sealed(crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES + plain.size(),
                      Qt::Uninitialized);
    auto* nonce = reinterpret_cast<unsigned char*>(sealed.data());
    // A fresh random nonce per call, so protecting the same text twice gives different strings.
    randombytes_buf(nonce, crypto_secretbox_NONCEBYTES);
    // Writes the MAC and the ciphertext right after the nonce, filling the rest of the buffer.
    crypto_secretbox_easy(nonce + crypto_secretbox_NONCEBYTES,
                          reinterpret_cast<const unsigned char*>(plain.constData()),
                          static_cast<unsigned long long>(plain.size()), nonce,
                          reinterpret_cast<const unsigned char*>(key->constData()));
    // Base64 is pure ASCII, so the Latin-1 conversion is lossless.
    return QString::fromLatin1(kPrefix + sealed.toBase64());
}

QString DataProtection::unprotect(const QString& protectedText) {
    const QByteArray text = protectedText.toLatin1();
    if (!text.startsWith(kPrefix)) return {};
    // false: a missing key means nothing was ever protected on this account, so no key is created
    // just to fail decryption.
    const auto key = loadKey(false);
    if (!key) return {};
    const QByteArray sealed = QByteArray::fromBase64(text.mid(kPrefix.size()));
    // Fewer than 40 bytes cannot hold the nonce and the MAC; exactly 40 is a sealed empty string.
    if (sealed.size() < static_cast<qsizetype>(crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES))
        return {};
    const auto* nonce = reinterpret_cast<const unsigned char*>(sealed.constData());
    // For the 43-byte example: cipherSize = 43 - 24 = 19, so plain gets 19 - 16 = 3 bytes.
    const qsizetype cipherSize = sealed.size() - crypto_secretbox_NONCEBYTES;
    QByteArray plain(cipherSize - crypto_secretbox_MACBYTES, Qt::Uninitialized);
    // A nonzero result means the MAC did not verify, because of another key or an altered byte,
    // and gives "".
    if (crypto_secretbox_open_easy(reinterpret_cast<unsigned char*>(plain.data()),
                                   nonce + crypto_secretbox_NONCEBYTES,
                                   static_cast<unsigned long long>(cipherSize), nonce,
                                   reinterpret_cast<const unsigned char*>(key->constData())) != 0) {
        return {};
    }
    return QString::fromUtf8(plain);
}
