/*
 * Verifies the stored authentication code of a WinZip AES entry. Keys are derived from the
 * password and the salt. A mismatch in the 2-byte password check rejects the password early.
 * Otherwise the code is compared with the first 10 bytes of an HMAC-SHA1 over the cipher text.
 */
#include "ZipAesAuthentication.h"

#include <QCryptographicHash>
#include <QMessageAuthenticationCode>

namespace zefo {

namespace {

constexpr int PasswordCheckBytes = 2;
constexpr int CodeBytes = 10;
constexpr int KeyIterations = 1000;

// PBKDF2 with HMAC-SHA1, as WinZip AES derives its keys.
QByteArray DeriveKeys(const QByteArray& password, const QByteArray& salt, int length)
{
    QByteArray keys;
    // Each block yields 20 bytes; for keyBytes 32 the request is 66 bytes, so four blocks (80
    // bytes) are made and cut to 66.
    for (quint32 block = 1; keys.size() < length; ++block) {
        // The 1-based block number is appended to the salt as a big-endian 32-bit value.
        QByteArray index(4, '\0');
        index[0] = static_cast<char>(block >> 24);
        index[1] = static_cast<char>(block >> 16);
        index[2] = static_cast<char>(block >> 8);
        index[3] = static_cast<char>(block);
        QByteArray u = QMessageAuthenticationCode::hash(salt + index, password, QCryptographicHash::Sha1);
        QByteArray t = u;
        for (int i = 1; i < KeyIterations; ++i) {
            u = QMessageAuthenticationCode::hash(u, password, QCryptographicHash::Sha1);
            for (qsizetype j = 0; j < t.size(); ++j)
                t[j] = static_cast<char>(t[j] ^ u[j]);
        }
        keys += t;
    }
    return keys.left(length);
}

} // namespace

bool WinZipAesAuthentic(const QByteArray& raw, int keyBytes, const QByteArray& password)
{
    // The salt is half the key length, 8 bytes for AES-128 and 16 for AES-256, so AES-128 data
    // needs at least 8+2+10 = 20 bytes.
    const int saltBytes = keyBytes / 2;
    if (raw.size() < saltBytes + PasswordCheckBytes + CodeBytes)
        return false;
    const QByteArray salt = raw.left(saltBytes);
    // The derived bytes are the encryption key, then the authentication key, then the password
    // check; only the last two are used here.
    const QByteArray keys = DeriveKeys(password, salt, 2 * keyBytes + PasswordCheckBytes);
    if (keys.right(PasswordCheckBytes) != raw.mid(saltBytes, PasswordCheckBytes))
        return false;
    const QByteArray cipherText =
        raw.mid(saltBytes + PasswordCheckBytes, raw.size() - saltBytes - PasswordCheckBytes - CodeBytes);
    const QByteArray code =
        QMessageAuthenticationCode::hash(cipherText, keys.mid(keyBytes, keyBytes), QCryptographicHash::Sha1);
    return code.left(CodeBytes) == raw.right(CodeBytes);
}

} // namespace zefo
