#include "SerializacjaDanychZPlikuZip.h"

#include "ZipAesAuthentication.h"
#include "ZipLibrary.h"

#include <QFile>
#include <QFileInfo>


#include <cstdint>
#include <exception>
#include <memory>
#include <optional>

namespace {

using zefo::Zip;

struct ArchiveDiscard {
    void operator()(zip_t* archive) const { Zip().discard(archive); }
};
using Archive = std::unique_ptr<zip_t, ArchiveDiscard>;

struct EntryClose {
    void operator()(zip_file_t* file) const { Zip().fclose(file); }
};
using Entry = std::unique_ptr<zip_file_t, EntryClose>;

Archive OpenZip(const QString& fileName, int flags)
{
    int error = 0;
    return Archive(Zip().open(QFile::encodeName(fileName).constData(), flags, &error));
}

struct ReadResult {
    QByteArray bytes;
    int error = ZIP_ER_OK;
    bool tooLarge = false;
};

// Reads an opened entry until a read returns 0 (its end) or fails; the bytes
// read before a failure are kept for the caller to judge. An entry that
// unpacks to more than the bound is cut off there, whatever its directory
// entry claimed.
ReadResult ReadAll(zip_file_t* file, std::int64_t bound)
{
    ReadResult result;
    char chunk[16384];
    for (;;) {
        if (result.bytes.size() > bound) {
            result.tooLarge = true;
            return result;
        }
        const zip_int64_t got = Zip().fread(file, chunk, sizeof chunk);
        if (got < 0) {
            result.error = Zip().error_code_zip(Zip().file_get_error(file));
            return result;
        }
        if (got == 0)
            return result;
        result.bytes.append(chunk, static_cast<qsizetype>(got));
    }
}

int AesKeyBytes(zip_uint16_t method)
{
    switch (method) {
    case ZIP_EM_AES_128: return 16;
    case ZIP_EM_AES_192: return 24;
    case ZIP_EM_AES_256: return 32;
    default: return 0;
    }
}

// An AE-2 entry stores a CRC of 0, which libzip 1.7 still compares; its
// authentication code, checked here over the raw stored data, stands in.
bool AuthenticAe2Entry(zip_t* archive, const zip_stat_t& stat, const QByteArray& password)
{
    const int keyBytes = AesKeyBytes(stat.encryption_method);
    if (keyBytes == 0 || stat.crc != 0)
        return false;
    const Entry raw(Zip().fopen_index(archive, stat.index, ZIP_FL_ENCRYPTED));
    if (!raw)
        return false;
    // The raw read of a stored entry ends in the same CRC complaint; what
    // counts is that every stored byte arrived.
    const QByteArray bytes = ReadAll(raw.get(), static_cast<std::int64_t>(stat.comp_size)).bytes;
    return static_cast<zip_uint64_t>(bytes.size()) == stat.comp_size &&
           zefo::WinZipAesAuthentic(bytes, keyBytes, password);
}

// The entry's bytes, or why there are none.
struct EntryResult {
    std::optional<QByteArray> bytes;
    QString error;
};

EntryResult Refused(const QString& error) { return {std::nullopt, error}; }

QString TooLarge(const QString& name, const QString& size)
{
    return QStringLiteral("The entry \"%1\" is %2; entries above %3 bytes are refused.")
        .arg(name, size)
        .arg(TSerializacjaDanychZPlikuZip::MaxEntryBytes);
}

// Reads an entry to its end. libzip checks the entry's CRC (and, for AES,
// its authentication code) only when a read reaches the end, so the bytes are
// handed out only after a read has returned 0.
EntryResult ReadEntry(zip_t* archive, const QString& name, const QByteArray& password)
{
    constexpr std::int64_t bound = TSerializacjaDanychZPlikuZip::MaxEntryBytes;
    const zip_int64_t index = Zip().name_locate(archive, name.toUtf8().constData(), 0);
    zip_stat_t stat;
    if (index < 0 || Zip().stat_index(archive, static_cast<zip_uint64_t>(index), 0, &stat) != 0)
        return Refused(QStringLiteral("The archive has no entry \"%1\".").arg(name));
    if ((stat.valid & ZIP_STAT_SIZE) != 0 && stat.size > static_cast<zip_uint64_t>(bound))
        return Refused(TooLarge(name, QStringLiteral("%1 bytes").arg(stat.size)));
    const Entry entry(password.isEmpty()
                          ? Zip().fopen_index(archive, stat.index, 0)
                          : Zip().fopen_index_encrypted(archive, stat.index, 0, password.constData()));
    const QString unreadable =
        QStringLiteral("The entry \"%1\" cannot be read: wrong password or damaged.").arg(name);
    if (!entry)
        return Refused(unreadable);
    ReadResult read = ReadAll(entry.get(), bound);
    if (read.tooLarge)
        return Refused(TooLarge(name, QStringLiteral("more than %1 bytes").arg(bound)));
    if (read.error == ZIP_ER_OK)
        return {std::move(read.bytes), {}};
    // A CRC complaint about an AE-2 entry: the bytes are the whole entry, and
    // they count only if the authentication code holds.
    if (read.error == ZIP_ER_CRC && !password.isEmpty() &&
        static_cast<zip_uint64_t>(read.bytes.size()) == stat.size && AuthenticAe2Entry(archive, stat, password))
        return {std::move(read.bytes), {}};
    return Refused(unreadable);
}

bool AddEntry(zip_t* archive, const QString& name, const QByteArray& bytes, const QByteArray& password)
{
    // The buffer is read during zip_close; the caller keeps `bytes` alive till then.
    zip_source_t* source = Zip().source_buffer(archive, bytes.constData(), static_cast<zip_uint64_t>(bytes.size()), 0);
    if (!source)
        return false;
    const zip_int64_t index =
        Zip().file_add(archive, name.toUtf8().constData(), source, ZIP_FL_OVERWRITE | ZIP_FL_ENC_UTF_8);
    if (index < 0) {
        Zip().source_free(source);
        return false;
    }
    if (password.isNull())
        return true;
    return Zip().file_set_encryption(archive, static_cast<zip_uint64_t>(index), ZIP_EM_AES_256, password.constData()) == 0;
}

} // namespace

TSerializacjaDanychZPlikuZip::TSerializacjaDanychZPlikuZip() = default;

TSerializacjaDanychZPlikuZip::~TSerializacjaDanychZPlikuZip() = default;

void TSerializacjaDanychZPlikuZip::OpenArchive(const QString& archiveFileName, const QString& newPassword)
{
    if (!newPassword.isEmpty())
        addEncrypt = true;
    password = newPassword.toUtf8();
    archiveName = archiveFileName;
}

QString TSerializacjaDanychZPlikuZip::GetArchiveName() { return archiveName; }

QStringList TSerializacjaDanychZPlikuZip::ListEntries() { return TryListEntries().value_or(QStringList()); }

std::optional<QStringList> TSerializacjaDanychZPlikuZip::TryListEntries()
{
    // A failure of the zip library, its loading included, is an archive that
    // cannot be opened or, once one is open, the names read so far.
    std::optional<QStringList> names;
    try {
        const Archive archive = OpenZip(archiveName, ZIP_RDONLY);
        if (!archive)
            return std::nullopt;
        const zip_int64_t count = Zip().get_num_entries(archive.get(), 0);
        names.emplace();
        for (zip_int64_t i = 0; i < count; ++i)
            *names << QString();
        for (zip_int64_t i = 0; i < count; ++i) {
            const char* name = Zip().get_name(archive.get(), static_cast<zip_uint64_t>(i), 0);
            if (!name)
                break; // the names read so far, empty ones after them
            (*names)[static_cast<qsizetype>(i)] = QString::fromUtf8(name);
        }
    } catch (...) {
    }
    return names;
}

bool TSerializacjaDanychZPlikuZip::LoadFromFile(const QString& entryName)
{
    try {
        const Archive archive = OpenZip(archiveName, ZIP_RDONLY);
        if (!archive) {
            lastError = QStringLiteral("The archive \"%1\" cannot be opened.").arg(archiveName);
            return false;
        }
        const EntryResult entry = ReadEntry(archive.get(), entryName, password);
        lastError = entry.error;
        if (!entry.bytes)
            return false;
        SetBytes(*entry.bytes);
        return true;
    } catch (const std::exception& error) {
        lastError = QString::fromLocal8Bit(error.what());
        return false;
    } catch (...) {
        lastError = QStringLiteral("The entry \"%1\" cannot be read.").arg(entryName);
        return false;
    }
}

bool TSerializacjaDanychZPlikuZip::SaveToFile(const QString& entryName)
{
    try {
        const QFileInfo onDisk(entryName);
        if (onDisk.exists() && !onDisk.isWritable())
            return false;
        // An archive marked for encryption is never written in the clear,
        // even when the password has since been taken away.
        if (addEncrypt && password.isEmpty())
            return false;
        Archive archive = OpenZip(archiveName, ZIP_CREATE);
        if (!archive)
            return false;
        const QByteArray bytes = GetBytes();
        if (!AddEntry(archive.get(), entryName, bytes, addEncrypt ? password : QByteArray()))
            return false;
        // libzip writes a temporary file beside the archive and renames it
        // over the archive only when everything was written; a failed close
        // leaves the archive open, and the discard drops the changes.
        if (Zip().close(archive.get()) != 0)
            return false;
        archive.release();
        return true;
    } catch (...) {
        return false;
    }
}
