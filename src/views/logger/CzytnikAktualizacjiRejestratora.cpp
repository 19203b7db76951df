/*
 * Collects logger firmware images from an update archive. ProcessAll empties the image list and
 * then runs the disk reader's processing. ParseArchive turns each archive entry into an image with
 * a version, a date and its bytes. BuildImageLists keeps one image per major.minor.build version.
 * SortImages puts the newest version first.
 */
#include "CzytnikAktualizacjiRejestratora.h"

#include "DialogBox.h"
#include "ImageDate.h"
#include "KontrolerAplikacjiMarki.h"
#include "LoggerImageEntry.h"
#include "MessageBoxPresenter.h"

#include <algorithm>
#include <tuple>

using zefo::logger::ELoggerEntryKind;

TCzytnikAktualizacjiRejestratora::TCzytnikAktualizacjiRejestratora(QString password)
    : TCzytnikAktualizacjiZDysku(std::move(password))
{
}

bool TCzytnikAktualizacjiRejestratora::ProcessAll(TAVirtualZefo* zefo)
{
    // Clearing first keeps a second run from adding to the images of an earlier one.
    images_.clear();
    return TCzytnikAktualizacjiZDysku::ProcessAll(zefo);
}

bool TCzytnikAktualizacjiRejestratora::ParseArchive(TAVirtualZefo*)
{
    for (const QString& name : EntryNames()) {
        // The stream holds an entry only once it was read whole and its CRC held.
        if (!ArchiveStream().LoadFromFile(name)) {
            // Any unreadable entry stops the whole parse. The message appears only outside
            // scanning and when a dialog presenter exists.
            if (!IsScanning() && DialogBox)
                DialogBox->Show(1, _LANG(QStringLiteral("1031_1")), zefo::mb::Ok);
            return false;
        }
        const QByteArray bytes = ArchiveStream().GetBytes();
        const std::span entry(reinterpret_cast<const std::uint8_t*>(bytes.constData()), static_cast<std::size_t>(bytes.size()));
        const zefo::logger::ParsedLoggerEntry parsed = zefo::logger::ParseLoggerImageEntry(entry);
        // A broken logger entry fails the parse. Entries of any other kind are skipped.
        if (parsed.kind == ELoggerEntryKind::Broken)
            return false;
        if (parsed.kind == ELoggerEntryKind::Other)
            continue;
        const zefo::logger::LoggerImageEntry& image = parsed.entry;
        // The name reads like "2.5.17". A missing date is stored as NoImageDate. The entry's bytes
        // are copied into a shared immutable vector.
        images_.push_back({QStringLiteral("%1.%2.%3").arg(image.major).arg(image.minor).arg(image.build), image.major,
                           image.minor, image.build, image.date.value_or(zefo::updates::NoImageDate()),
                           std::make_shared<const std::vector<std::uint8_t>>(entry.begin(), entry.end())});
    }
    return true;
}

void TCzytnikAktualizacjiRejestratora::BuildImageLists()
{
    std::vector<dataStruct> unique;
    for (dataStruct& image : images_) {
        // The first image of each version is kept and later repeats are dropped, in the original
        // order.
        const bool known = std::any_of(unique.begin(), unique.end(), [&](const dataStruct& kept) {
            return kept.major == image.major && kept.minor == image.minor && kept.build == image.build;
        });
        if (!known)
            unique.push_back(std::move(image));
    }
    images_ = std::move(unique);
}

void TCzytnikAktualizacjiRejestratora::SortImages()
{
    std::sort(images_.begin(), images_.end(), [](const dataStruct& a, const dataStruct& b) {
        // std::tie compares major, then minor, then build, and ">" sorts descending. So 3.0.0
        // comes before 2.9.9, and 2.10.1 before 2.10.0.
        return std::tie(a.major, a.minor, a.build) > std::tie(b.major, b.minor, b.build);
    });
}
