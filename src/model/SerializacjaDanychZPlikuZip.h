#pragma once

#include "SerializacjaDanych.h"

#include <QString>
#include <QStringList>

// The byte stream whose content comes from, or goes to, one named entry of a
// password-protected zip archive. Reads accept traditional PKWARE and WinZip
// AES encryption; entries written with a password are AES-256 encrypted.
//
// An entry is decompressed into a buffer of its own and reaches the stream
// only after it has been read to its end and its checksum held, so a wrong
// password or a damaged entry never leaves partial data in the stream.
class TSerializacjaDanychZPlikuZip : public TSerializacjaDanych {
public:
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

private:
    QString archiveName;
    QByteArray password;
    bool addEncrypt = false;
};
