#include "InicjalizatorWersji.h"

#include "KontrolerZefo_v2.h"
#include "VirtZefoParamBucket.h"
#include "VirtualZefoInterfaces.h"
#include "Zefo_v2.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace {

const TZefo_v2::Bytes kSettingsImageRequest {0xF0, 0x0C, 0x00};

constexpr unsigned kModelParameter = 30;
constexpr unsigned kTypeParameter = 31;
constexpr unsigned kBoardParameter = 32;
constexpr unsigned kMajorVersionParameter = 41;
constexpr unsigned kMinorVersionParameter = 42;

constexpr std::int32_t kExcludedGeneration = 10;
constexpr std::int32_t kExcludedSubVersion = 4;

TAVirtualZefoScalarParam& Scalar(TZefo_v2& zefo, unsigned number)
{
    TAVirtualZefoScalarParam* scalar = nullptr;
    if (!zefo.GetScalarParam(number, scalar) || !scalar)
        throw std::runtime_error("error! TInicjalizatorWersji");
    return *scalar;
}

// The parameter's value as its raw bytes now say, truncated toward zero.
std::int32_t DecodedValue(TZefo_v2& zefo, unsigned number)
{
    if (auto* object = zefo.FindParameter<TVirtualZefoInternalParam>(number))
        object->DecodeRawData();
    return static_cast<std::int32_t>(std::trunc(Scalar(zefo, number).GetValue()));
}

// The update-required versions: 8.0, 8.1 and 10.2 to 10.255.
std::vector<TInfoOFirmware> UpdateRequiredTable()
{
    std::vector<TInfoOFirmware> table;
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

} // namespace

TInicjalizatorWersji::TInicjalizatorWersji() : updateRequired_(UpdateRequiredTable()) {}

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
    TVZTransmissionCombinedPacket_v2& imagePacket = decoder.Packet(kSettingsImageRequest);
    if (!imagePacket.IsReplyHeaderValid(reply)) {
        unsupportedGeneration_ = false;
        otherFamily_ = false;
        highSpeedDevice_ = false;
        return false;
    }

    // A short identification block is enough: what it lacks stays zero.
    Bytes data(static_cast<std::size_t>(std::max(0, imagePacket.GetReplyLength())), 0);
    constexpr std::size_t kHeaderSize = 4;
    const std::size_t available = std::min(data.size(), reply.size() - kHeaderSize);
    std::copy_n(reply.begin() + kHeaderSize, available, data.begin());
    if (!decoder.DecodeSettingsImage(data))
        throw std::runtime_error("error! TInicjalizatorWersji");

    record.generation = DecodedValue(decoder, kMajorVersionParameter);
    record.subVersion = DecodedValue(decoder, kMinorVersionParameter);
    record.model = DecodedValue(decoder, kModelParameter);
    record.type = DecodedValue(decoder, kTypeParameter);
    record.board = DecodedValue(decoder, kBoardParameter);

    otherFamily_ = false;
    highSpeedDevice_ = false;
    if (!IsGenerationSupported(static_cast<std::uint32_t>(record.generation))) {
        unsupportedGeneration_ = true;
        return false;
    }
    unsupportedGeneration_ = false;
    if (record.generation == kExcludedGeneration && record.subVersion == kExcludedSubVersion)
        excludedVersion_ = true;
    return true;
}

std::unique_ptr<TZefo_v2> TInicjalizatorWersji::CreateZefo(TInfoOFirmware record,
                                                          std::shared_ptr<TVirtualZefoCommPort> port, bool setUp)
{
    // Later generations join this table as their definitions come.
    if (record.generation != 2)
        return nullptr;
    auto zefo = std::make_unique<TZefo_v2>(std::move(port), languageFile_);
    if (setUp) {
        zefo->Setup(this);
        zefo->GetKontrolerZefo()->SetFirmwareInfo(record);
    }
    return zefo;
}

std::unique_ptr<TZefo_v2> TInicjalizatorWersji::CreatePlaceholderZefo()
{
    auto zefo = std::make_unique<TZefo_v2>(nullptr, languageFile_);
    zefo->Setup(this);
    zefo->GetKontrolerZefo()->SetDefaults();
    Scalar(*zefo, kMajorVersionParameter).SetValue(static_cast<double>(kNewestBuiltGeneration));
    Scalar(*zefo, kMinorVersionParameter).SetValue(0.0);
    return zefo;
}

QString TInicjalizatorWersji::NotServedMessage(std::uint32_t generation)
{
    return QStringLiteral("A controller of generation %1 answered. This version of the program does not serve "
                          "that generation yet.")
        .arg(generation);
}
