#pragma once

#include <QByteArray>

namespace zefo {

// Checks the authentication code of a WinZip AES entry against its raw
// stored data (salt, password check, cipher text, 10-byte code) and the
// password. keyBytes is 16, 24 or 32 for AES-128, -192 or -256.
//
// Entries in the AE-2 form (as 7-Zip writes them) store no CRC: the code is
// their only integrity check, and libzip 1.7 still compares a CRC of 0.
bool WinZipAesAuthentic(const QByteArray& raw, int keyBytes, const QByteArray& password);

} // namespace zefo
