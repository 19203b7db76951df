/*
 * Keeps a sorted set of archive paths, filled by ScanDirectory and OpenArchive. ProcessAll opens
 * each path in order and hands it to the subclass's ParseArchive, erasing every path that fails to
 * open or parse. The archive opened last and its entry names are what the subclass reads through
 * ArchiveStream and EntryNames.
 */
#include "CzytnikAktualizacjiZDysku.h"

#include <QDir>
#include <QFileInfo>

#include <utility>

TCzytnikAktualizacjiZDysku::TCzytnikAktualizacjiZDysku(QString password) : password_(std::move(password)) {}

TCzytnikAktualizacjiZDysku::~TCzytnikAktualizacjiZDysku() = default;

TCzytnikAktualizacjiZDysku::ArchiveKey TCzytnikAktualizacjiZDysku::KeyOf(const QString& path)
{
    // The folded spelling leads, so reading order ignores case; the original spelling settles ties
    // and keeps distinct spellings apart.
    return {path.toCaseFolded(), path};
}

void TCzytnikAktualizacjiZDysku::Insert(const QString& path) { archives_.insert(KeyOf(path)); }

void TCzytnikAktualizacjiZDysku::ScanDirectory(const QString& folder)
{
    const QDir dir(folder);
    const QFileInfoList found = dir.entryInfoList(
        {mask_}, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    for (const QFileInfo& entry : found)
        Insert(dir.filePath(entry.fileName()));
}

bool TCzytnikAktualizacjiZDysku::OpenArchive(const QString& fileName)
{
    if (!QFileInfo(fileName).isFile())
        return false;
    archive_.OpenArchive(fileName, password_);
    std::optional<QStringList> names = archive_.TryListEntries();
    if (!names)
        return false;
    entryNames_ = std::move(*names);
    // Inserting a path already in the set leaves the set unchanged, so ProcessAll's iterator stays
    // valid while it reopens each path.
    Insert(fileName);
    return true;
}

bool TCzytnikAktualizacjiZDysku::ProcessAll(TAVirtualZefo* zefo)
{
    BeginScan();
    for (auto it = archives_.begin(); it != archives_.end();) {
        // Copied: a parse may not touch the set, but the name must outlive
        // the erase below.
        const QString path = it->path;
        if (OpenArchive(path) && ParseArchive(zefo))
            ++it;
        else
            it = archives_.erase(it);
    }
    BuildImageLists();
    SortImages();
    EndScan();
    return true;
}

QStringList TCzytnikAktualizacjiZDysku::GetArchiveNames() const
{
    QStringList names;
    for (const ArchiveKey& key : archives_)
        names << key.path;
    return names;
}
