/*
 * Reads each entry of an opened update archive as a controller image and keeps those that match
 * the connected controller's hardware parameters and the generation limit. ProcessAll clears the
 * list, then runs the base loop, which calls ParseArchive per archive and BuildImageLists and
 * SortImages once at the end. The getters index the resulting sorted list.
 */
#include "CzytnikAktualizacjiZefo.h"

#include "ControllerImageEntry.h"
#include "DialogBox.h"
#include "ExceptionReport.h"
#include "ImageDate.h"
#include "KontrolerAplikacjiMarki.h"
#include "ParameterNumbers.h"
#include "VirtualZefoInterfaces.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <span>
#include <stdexcept>
#include <utility>

namespace {

using zefo::updates::ControllerImageEntry;
using zefo::updates::EEntryKind;

// Model, type and board version of the connected controller.
struct Hardware {
    long model = 0;
    long type = 0;
    long board = 0;

    bool Fits(const ControllerImageEntry& e) const { return e.model == model && e.type == type && e.board == board; }
};

// Nullopt when the parameter is unknown or null; otherwise rounded to the nearest whole number, so
// 44.6 gives 45.
std::optional<long> RoundedValue(TAVirtualZefo& zefo, unsigned number)
{
    TAVirtualZefoScalarParam* param = nullptr;
    if (!zefo.GetScalarParam(number, param) || !param)
        return std::nullopt;
    return std::lround(param->GetValue());
}

std::optional<Hardware> HardwareOf(TAVirtualZefo& zefo)
{
    const std::optional<long> model = RoundedValue(zefo, zefo::par::InfoOBootloader_ModelSterownika);
    const std::optional<long> type = RoundedValue(zefo, zefo::par::InfoOBootloader_TypSterownika);
    const std::optional<long> board = RoundedValue(zefo, zefo::par::InfoOBootloader_WersjaPlytki);
    if (!model || !type || !board)
        return std::nullopt;
    return Hardware{*model, *type, *board};
}

std::optional<QDateTime> DateOf(const ControllerImageEntry& e)
{
    return zefo::updates::ImageDate(e.year, e.month, e.day, e.hour, e.minute, e.second);
}

QString DateError(const ControllerImageEntry& e)
{
    return QStringLiteral("The firmware image %1.%2 carries the date %3-%4-%5 %6:%7:%8, which is no valid date or time.")
        .arg(e.major)
        .arg(e.minor)
        .arg(e.year)
        .arg(e.month)
        .arg(e.day)
        .arg(e.hour)
        .arg(e.minute)
        .arg(e.second);
}

void ShowExtractionFailure()
{
    if (DialogBox)
        DialogBox->Show(1, _LANG(QStringLiteral("1031_1")), zefo::mb::Ok);
}

} // namespace

TCzytnikAktualizacjiZefo::TCzytnikAktualizacjiZefo(int maxGeneration, QString password)
    : TCzytnikAktualizacjiZDysku(std::move(password)), maxGeneration_(maxGeneration)
{
}

bool TCzytnikAktualizacjiZefo::ProcessAll(TAVirtualZefo* zefo)
{
    images_.clear();
    return TCzytnikAktualizacjiZDysku::ProcessAll(zefo);
}

bool TCzytnikAktualizacjiZefo::ParseArchive(TAVirtualZefo* zefo)
{
    // Returning true keeps the archive listed even though none of its entries is read.
    if (!zefo)
        return true;
    const std::optional<Hardware> hardware = HardwareOf(*zefo);
    // The fallback date for images met before any entry of this archive carried a convertible
    // date; it starts afresh for each archive.
    QDateTime date = zefo::updates::NoImageDate();
    try {
        for (const QString& name : EntryNames()) {
            if (!ArchiveStream().LoadFromFile(name)) {
                // ProcessAll runs inside BeginScan/EndScan, so failures there are silent; the
                // dialog appears only for a parse outside a scan.
                if (!IsScanning())
                    ShowExtractionFailure();
                return false;
            }
            const QByteArray bytes = ArchiveStream().GetBytes();
            zefo::updates::ParsedEntry parsed = zefo::updates::ParseControllerImageEntry(
                std::span(reinterpret_cast<const std::uint8_t*>(bytes.constData()), static_cast<std::size_t>(bytes.size())));
            if (parsed.kind == EEntryKind::Other)
                continue;
            ControllerImageEntry& entry = parsed.entry;
            // The date is converted as soon as its fields are read, before
            // the rest of the entry can break it. One that does not convert
            // is reported; the image keeps the last date of this archive
            // that did.
            if (parsed.dated) {
                if (const std::optional<QDateTime> converted = DateOf(entry))
                    date = *converted;
                else
                    zefo::ReportException(DateError(entry));
            }
            // False makes ProcessAll erase this archive from its list.
            if (parsed.kind == EEntryKind::Broken)
                return false;
            // Skipped rather than failed: an image for other hardware, or with a major version
            // above maxGeneration_ (4.x when it is 3), leaves the archive good.
            if (!hardware || !hardware->Fits(entry) || entry.major > maxGeneration_)
                continue;
            images_.push_back({entry.model,
                               QStringLiteral("%1.%2.%3").arg(entry.model).arg(entry.type).arg(entry.board),
                               date, entry.major, entry.minor, std::move(entry.image)});
        }
    } catch (const std::exception&) {
        // Any standard exception while reading the entries counts as a failed archive.
        return false;
    }
    return true;
}

void TCzytnikAktualizacjiZefo::BuildImageLists()
{
    std::vector<sortingStruct> kept;
    for (sortingStruct& image : images_) {
        // Identity text and date alone decide a duplicate, and versions are not compared; the
        // first image met stays. The linear search per image makes this quadratic.
        const bool seen = std::any_of(kept.begin(), kept.end(), [&image](const sortingStruct& k) {
            return k.identityText == image.identityText && k.date == image.date;
        });
        if (!seen)
            kept.push_back(std::move(image));
    }
    images_ = std::move(kept);
}

void TCzytnikAktualizacjiZefo::SortImages()
{
    // Version 2.15 gives 2015 and outranks 1.999 at 1999.
    const auto key = [](const sortingStruct& s) { return s.major * 1000 + s.minor; };
    // The sort is stable, so images equal in version and date keep the order in which archives and
    // entries were read.
    std::stable_sort(images_.begin(), images_.end(), [&key](const sortingStruct& a, const sortingStruct& b) {
        if (key(a) != key(b))
            return key(a) > key(b);
        return a.date > b.date;
    });
}

QString TCzytnikAktualizacjiZefo::GetVersionText(int n) const
{
    const sortingStruct& image = At(n);
    return QStringLiteral("%1.%2").arg(image.major).arg(image.minor);
}

const TCzytnikAktualizacjiZefo::sortingStruct& TCzytnikAktualizacjiZefo::At(int n) const
{
    // A negative index would turn into a huge size_t, so it throws its own message; an index past
    // the end throws from vector::at.
    if (n < 0)
        throw std::out_of_range("TCzytnikAktualizacjiZefo: image index below 0");
    return images_.at(static_cast<std::size_t>(n));
}
