#pragma once

#include "SerializacjaDanychZPlikuZip.h"

#include <QString>
#include <QStringList>

#include <set>
#include <tuple>

class TAVirtualZefo;

// Finds the update archives of a folder (password-protected zip files),
// opens them one by one and hands each to the subclass to parse; the
// subclass then de-duplicates and sorts what it collected. Everything runs
// synchronously on the calling thread.
//
// Archive paths keep their own spelling: on a case-sensitive file system two
// paths that differ only in case are two archives, and both are read. Only the
// same path found twice counts once. Archives are read in the order of their
// case-folded paths; paths that fold alike keep the order of their spellings.
class TCzytnikAktualizacjiZDysku {
public:
    // `password` opens every archive; an empty one means none.
    explicit TCzytnikAktualizacjiZDysku(QString password = {});
    virtual ~TCzytnikAktualizacjiZDysku();
    TCzytnikAktualizacjiZDysku(const TCzytnikAktualizacjiZDysku&) = delete;
    TCzytnikAktualizacjiZDysku& operator=(const TCzytnikAktualizacjiZDysku&) = delete;

    void SetPassword(const QString& password) { password_ = password; }

    virtual void BeginScan() { scanning_ = true; }
    virtual void EndScan() { scanning_ = false; }
    // The pattern ScanDirectory matches names against ("*.*" at first); case
    // is ignored.
    virtual void SetMask(const QString& mask) { mask_ = mask; }
    // Adds the matching entries of `folder` (sub-folders too: the next
    // ProcessAll drops them) to the archives to read; earlier ones stay.
    virtual void ScanDirectory(const QString& folder);
    // Opens one archive and reads its entry names; on success the archive
    // joins the ones to read. False for a missing file or one that is no
    // readable zip archive; nothing is reported.
    bool OpenArchive(const QString& fileName);
    // Opens and parses every archive in order, drops each that fails, then
    // builds and sorts the subclass's lists. `zefo` goes to ParseArchive
    // unchanged. Always true.
    virtual bool ProcessAll(TAVirtualZefo* zefo);

    // The archives to read, in reading order.
    QStringList GetArchiveNames() const;

protected:
    // Parses every entry of the archive opened last; false drops the archive.
    virtual bool ParseArchive(TAVirtualZefo* zefo) = 0;
    virtual void BuildImageLists() = 0;
    virtual void SortImages() = 0;

    TSerializacjaDanychZPlikuZip& ArchiveStream() { return archive_; }
    const QStringList& EntryNames() const { return entryNames_; }
    bool IsScanning() const { return scanning_; }

private:
    // Reading order: the case-folded path first, then the path itself, which
    // is also what makes an archive unique.
    struct ArchiveKey {
        QString folded;
        QString path;
        bool operator<(const ArchiveKey& other) const
        {
            return std::tie(folded, path) < std::tie(other.folded, other.path);
        }
    };
    using ArchiveSet = std::set<ArchiveKey>;
    static ArchiveKey KeyOf(const QString& path);
    void Insert(const QString& path);

    TSerializacjaDanychZPlikuZip archive_;
    QStringList entryNames_;
    bool scanning_ = false;
    QString mask_ = QStringLiteral("*.*");
    ArchiveSet archives_;
    QString password_;
};
