#pragma once

#include "SerializacjaDanych.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>

// The byte stream whose content comes from, or goes to, one named entry of a
// password-protected zip archive. Reads accept traditional PKWARE and WinZip
// AES encryption; entries written with a password are AES-256 encrypted.
//
// An entry is decompressed into a buffer of its own and reaches the stream
// only after it has been read to its end and its checksum held, so a wrong
// password or a damaged entry never leaves partial data in the stream.
// Archives come from users: an entry larger than MaxEntryBytes is refused
// before it is unpacked.
class TSerializacjaDanychZPlikuZip : public TSerializacjaDanych {
public:
    // Far above the largest image read from an archive (a controller image
    // of at most 1,000,000 bytes and its header).
    static constexpr std::int64_t MaxEntryBytes = 16 * 1024 * 1024;

    TSerializacjaDanychZPlikuZip();
    ~TSerializacjaDanychZPlikuZip() override;

    // entryName: the name of the entry inside the selected archive.
    bool SaveToFile(const QString& entryName) override;
    bool LoadFromFile(const QString& entryName) override;

    // An empty password means none. Once a password was given, entries added
    // later are encrypted even after a later call without one.
    virtual void OpenArchive(const QString& archiveFileName, const QString& password);
    virtual QString GetArchiveName();
    virtual QStringList ListEntries();
    // The entry names, or nullopt when the selected archive cannot be opened
    // as a zip archive (ListEntries gives an empty list for both). None of
    // the archive operations throws: a zip library that cannot be loaded
    // opens no archive, and one that fails part way through a listing leaves
    // the names read so far.
    std::optional<QStringList> TryListEntries();
    // Why the last LoadFromFile returned false; empty after one that loaded.
    QString GetLastError() const { return lastError; }

private:
    QString archiveName;
    QString lastError;
    QByteArray password;
    bool addEncrypt = false;
};
