/*
 * Decodes a controller's identification reply and builds controller definitions.
 * DecodeInfoOFirmware loads the reply's data into a throwaway port-less TZefo_v2 that this object
 * has set up, reads five info parameters from it and sets the recognition flags. CreateZefo builds
 * a definition of a record's generation through the registry, and the file definition is built
 * through it. The placeholder and playback definitions are of the registry's newest generation. A
 * placeholder prepared ahead is kept together with its language file and handed over only while
 * that file still matches.
 */
#include "InicjalizatorWersji.h"

#include "KontrolerZefo_v2.h"
#include "ParameterNumbers.h"
#include "SettingsFileIdentity.h"
#include "VirtZefoParamBucket.h"
#include "VirtualZefoInterfaces.h"
#include "WireRequests.h"
#include "Zefo_v2.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace {


namespace par = zefo::par;

// Generation 10, subversion 4 only raises the excluded-version flag; decoding still succeeds.
constexpr std::int32_t kExcludedGeneration = 10;
constexpr std::int32_t kExcludedSubVersion = 4;

TAVirtualZefoScalarParam& Scalar(TZefo_v2& zefo, unsigned number)
{
    TAVirtualZefoScalarParam* scalar = nullptr;
    // A parameter that is missing, or that is not given as a scalar, throws instead of yielding a
    // null reference.
    if (!zefo.GetScalarParam(number, scalar) || !scalar)
        throw std::runtime_error("error! TInicjalizatorWersji");
    return *scalar;
}

// The parameter's value as its raw bytes now say, truncated toward zero.
std::int32_t DecodedValue(TZefo_v2& zefo, unsigned number)
{
    // Parameters that keep raw bytes are decoded first, so GetValue reflects the image just
    // loaded. Truncation turns 7.9 into 7 and -1.5 into -1.
    if (auto* object = zefo.FindParameter<TVirtualZefoInternalParam>(number))
        object->DecodeRawData();
    return static_cast<std::int32_t>(std::trunc(Scalar(zefo, number).GetValue()));
}

// The update-required versions: 8.0, 8.1 and 10.2 to 10.255.
std::vector<TInfoOFirmware> UpdateRequiredTable()
{
    std::vector<TInfoOFirmware> table;
    // The table holds 256 entries: two of generation 8 and 254 of generation 10 (subversions 2 to
    // 255).
    table.reserve(256);
    const auto add = [&table](std::int32_t generation, std::int32_t subVersion) {
        TInfoOFirmware entry;
        entry.generation = generation;
        entry.subVersion = subVersion;
        table.push_back(entry);
    };
    add(8, 0);
    add(8, 1);
    for (std::int32_t subVersion = 2; subVersion <= 255; ++subVersion)
        add(10, subVersion);
    return table;
}

// The identity recordings are replayed as.
TInfoOFirmware PlaybackRecord()
{
    TInfoOFirmware record;
    // Only the model and cylinder variant are set; every other field keeps TInfoOFirmware's
    // defaults.
    record.model = 7;
    record.cylinderVariant = 8;
    return record;
}

} // namespace

TInicjalizatorWersji::TInicjalizatorWersji(zefo::GenerationRegistry generations)
    : updateRequired_(UpdateRequiredTable()), generations_(std::move(generations))
{
    // Fails here rather than at the first placeholder.
    static_cast<void>(generations_.Newest());
}

void TInicjalizatorWersji::SetGenerations(zefo::GenerationRegistry generations)
{
    // Newest is asked before the swap, so if it throws, the current registry stays in place.
    static_cast<void>(generations.Newest());
    generations_ = std::move(generations);
    // The prepared placeholder was built from the old registry, so it is dropped.
    preparedPlaceholder_.reset();
}

TInicjalizatorWersji::~TInicjalizatorWersji() = default;

std::uint32_t TInicjalizatorWersji::GetRecognisedGeneration() const
{
    return static_cast<std::uint32_t>(record_.generation);
}

bool TInicjalizatorWersji::IsUpdateRequired(const TInfoOFirmware& record) const
{
    return std::any_of(updateRequired_.begin(), updateRequired_.end(), [&record](const TInfoOFirmware& entry) {
        return entry.generation == record.generation && entry.subVersion == record.subVersion;
    });
}

bool TInicjalizatorWersji::DecodeInfoOFirmware(const Bytes& reply, TInfoOFirmware& record)
{
    TZefo_v2 decoder(nullptr, languageFile_);
    decoder.Setup(this);
    TVZTransmissionCombinedPacket_v2& imagePacket = decoder.Packet(zefo::request::SettingsImage);
    // An invalid header clears these three flags but leaves `record` and excludedVersion_ as they
    // were.
    if (!imagePacket.IsReplyHeaderValid(reply)) {
        unsupportedGeneration_ = false;
        otherFamily_ = false;
        highSpeedDevice_ = false;
        return false;
    }

    // A short identification block is enough: what it lacks stays zero.
    Bytes data(static_cast<std::size_t>(std::max(0, imagePacket.GetReplyLength())), 0);
    constexpr std::size_t kHeaderSize = 4;
    // Copies the data after the 4-byte header, at most the packet's reply length. For example, a
    // 20-byte reply into a 100-byte buffer copies 16 bytes and leaves 84 zero.
    const std::size_t available = std::min(data.size(), reply.size() - kHeaderSize);
    std::copy_n(reply.begin() + kHeaderSize, available, data.begin());
    if (!decoder.DecodeSettingsImage(data))
        throw std::runtime_error("error! TInicjalizatorWersji");

    record.generation = DecodedValue(decoder, par::InfoOFirmware_MajorFirmwareVersion);
    record.subVersion = DecodedValue(decoder, par::InfoOFirmware_MinorFirmwareVersion);
    record.model = DecodedValue(decoder, par::InfoOFirmware_ModelSterownika);
    record.type = DecodedValue(decoder, par::InfoOFirmware_TypSterownika);
    record.board = DecodedValue(decoder, par::InfoOFirmware_WersjaPlytki);

    otherFamily_ = false;
    highSpeedDevice_ = false;
    // A generation above maxGeneration_ is flagged and returns false, although `record` has
    // already been filled.
    if (!IsGenerationSupported(static_cast<std::uint32_t>(record.generation))) {
        unsupportedGeneration_ = true;
        return false;
    }
    unsupportedGeneration_ = false;
    // excludedVersion_ is only ever set here; Recognise clears it when it starts.
    if (record.generation == kExcludedGeneration && record.subVersion == kExcludedSubVersion)
        excludedVersion_ = true;
    return true;
}

std::unique_ptr<TZefo_v2> TInicjalizatorWersji::CreateZefo(TInfoOFirmware record,
                                                          std::shared_ptr<TVirtualZefoCommPort> port, bool setUp)
{
    // A negative generation has no unsigned registry number, so no definition is made.
    if (record.generation < 0)
        return nullptr;
    // Construct may return null for a generation with no definition; in that case nothing is set
    // up and null is returned.
    auto zefo = generations_.Construct(static_cast<std::uint32_t>(record.generation),
                                       {std::move(port), languageFile_, variantFlag_});
    if (zefo && setUp) {
        zefo->Setup(this);
        zefo->GetKontrolerZefo()->SetFirmwareInfo(record);
    }
    return zefo;
}

std::unique_ptr<TZefo_v2> TInicjalizatorWersji::CreatePortlessNewest(const QString& languageFile)
{
    auto zefo = generations_.Construct(generations_.Newest(), {nullptr, languageFile, false});
    zefo->Setup(this);
    return zefo;
}

std::unique_ptr<TZefo_v2> TInicjalizatorWersji::MakePlaceholderZefo(const QString& languageFile)
{
    auto zefo = CreatePortlessNewest(languageFile);
    zefo->GetKontrolerZefo()->SetDefaults();
    // The placeholder shows firmware <newest>.0; for example, a newest generation of 12 gives
    // major 12 and minor 0.
    Scalar(*zefo, par::InfoOFirmware_MajorFirmwareVersion).SetValue(static_cast<double>(generations_.Newest()));
    Scalar(*zefo, par::InfoOFirmware_MinorFirmwareVersion).SetValue(0.0);
    return zefo;
}

void TInicjalizatorWersji::PreparePlaceholderZefo(const QString& languageFile)
{
    preparedPlaceholder_ = MakePlaceholderZefo(languageFile);
    preparedLanguageFile_ = languageFile;
}

std::unique_ptr<TZefo_v2> TInicjalizatorWersji::CreatePlaceholderZefo()
{
    // The prepared placeholder is moved out first, so it is used at most once. If its language
    // file no longer matches, it is destroyed and a fresh one is made.
    std::unique_ptr<TZefo_v2> prepared = std::move(preparedPlaceholder_);
    if (prepared && preparedLanguageFile_ == languageFile_)
        return prepared;
    return MakePlaceholderZefo(languageFile_);
}

std::unique_ptr<TZefo_v2> TInicjalizatorWersji::CreatePlaybackZefo()
{
    auto zefo = CreatePortlessNewest(languageFile_);
    zefo->GetKontrolerZefo()->SetFirmwareInfo(PlaybackRecord());
    zefo->GetKontrolerZefo()->MarkAsPlayback();
    return zefo;
}

std::unique_ptr<TZefo_v2> TInicjalizatorWersji::CreateFileZefo(const zefo::file::SettingsFileIdentity& identity)
{
    TInfoOFirmware record = identity.firmware;
    // The file's definition generation replaces the generation in its firmware record.
    record.generation = static_cast<std::int32_t>(identity.DefinitionGeneration());
    auto zefo = CreateZefo(record, nullptr, true);
    // A null result from CreateZefo is returned without any identity being given.
    if (zefo)
        zefo->GetKontrolerZefo()->TakeFileIdentity(identity);
    return zefo;
}
