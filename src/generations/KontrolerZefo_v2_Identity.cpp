/*
 * Turns the boot loader's identity parameters into a firmware record and a numeric hardware type,
 * writes an identity into the parameters while no controller is linked, and builds the model name,
 * description, production date and serial text from them. The action methods write parameter
 * values or send the current-errors request through the definition. The work-time methods compute
 * petrol and gas time since the last connection once per link and then copy the totals into the
 * last-connection counters. The map methods copy live-data points of two 2D parameters into
 * per-cell arrays sized by ResetCollectedMaps, which must run before the first
 * UpdateCollectedMaps.
 */
#include "KontrolerZefo_v2.h"

#include "DateTimeText.h"
#include "GenerationNumbers.h"
#include "KontrolerMarkiZefo.h"
#include "ParameterNumbers.h"
#include "ParameterRules.h"
#include "VZParByte.h"
#include "VZTransmissionCombinedPacket_v2.h"
#include "VirtualZefoScalarParam.h"
#include "VirtualZefoTransmissionQueue.h"
#include "WireRequests.h"
#include "Zefo_v2.h"

#include <cmath>
#include <stdexcept>

namespace {

constexpr unsigned kSerialNumber = 13;
constexpr unsigned kWorkTimeReadout = 600;
constexpr unsigned kLpgValveOpen = zefo::par::ZaworLPG_Otwarty;
using zefo::gen::kRpmCorrectionMap;

// Boot loader's identity: model, type, board, cylinder variant; firmware
// version: major, minor.
constexpr unsigned kModel = zefo::par::InfoOBootloader_ModelSterownika;
constexpr unsigned kType = zefo::par::InfoOBootloader_TypSterownika;
constexpr unsigned kBoard = zefo::par::InfoOBootloader_WersjaPlytki;
constexpr unsigned kCylinderVariant = zefo::par::InfoOBootloader_WykonanieIloscCylindrow;
constexpr unsigned kMajorVersion = zefo::par::InfoOBootloader_MajorFirmwareVersion;
constexpr unsigned kMinorVersion = zefo::par::InfoOBootloader_MinorFirmwareVersion;
// The firmware's own identity, set alike when there is no link.
constexpr unsigned kFirmwareModel = zefo::par::InfoOFirmware_ModelSterownika;
constexpr unsigned kFirmwareType = zefo::par::InfoOFirmware_TypSterownika;
constexpr unsigned kFirmwareBoard = zefo::par::InfoOFirmware_WersjaPlytki;
constexpr unsigned kFirmwareMajorVersion = zefo::par::InfoOFirmware_MajorFirmwareVersion;
constexpr unsigned kFirmwareMinorVersion = zefo::par::InfoOFirmware_MinorFirmwareVersion;
constexpr unsigned kFirmwareBuildYear = zefo::par::InfoOFirmware_CzasKompilacjiFirmware_Rok;
constexpr unsigned kFirmwareBuildMonth = zefo::par::InfoOFirmware_CzasKompilacjiFirmware_Miesiac;
constexpr unsigned kFirmwareBuildDay = zefo::par::InfoOFirmware_CzasKompilacjiFirmware_Dzien;

constexpr std::uint8_t kFileModeType = 8;
constexpr int kSecondsPerHour = 3600;
constexpr int kSecondsPerMinute = 60;
// Steps after the link came up before the delay counter starts.
constexpr int kWorkTimeMinTicks = 10;
constexpr double kWorkTimeDelaySeconds = 2.0;
// Work-time counters: A petrol and B gas in total, C petrol and D gas up to
// the last connection.
constexpr std::size_t kPetrolTotal = 0;
constexpr std::size_t kGasTotal = 1;
constexpr std::size_t kPetrolAtLastConnection = 2;
constexpr std::size_t kGasAtLastConnection = 3;

// Map points per live-data frame; points whose first cell lies strictly
// between 0 and this limit count as new.
constexpr unsigned kMapPoints = 5;
constexpr double kNewPointsLimit = 5.0;
constexpr unsigned kMapSources[2] = {1200, 1202};
constexpr unsigned kMapCollectedSources[2] = {1201, 1203};

constexpr int kBaseYear = 2000;
const QDate kNoProductionDate(1900, 1, 1);

using zefo::rules::ValueOf;

// A number the definition does not have is skipped without error, so WriteIdentity and ClearErrors
// only touch parameters that exist.
void SetValueOf(const TZefo_v2& definition, unsigned number, double value)
{
    if (auto* parameter = definition.FindParameter<TVirtualZefoScalarParam>(number))
        parameter->SetValue(value);
}

} // namespace

// --- Identity ---

TInfoOFirmware TKontrolerZefo_v2::GetFirmwareInfo() const
{
    TInfoOFirmware record;
    if (!definition_)
        return record;
    // The four identity parameters are decoded from their raw bytes before being read; the two
    // version numbers are taken as they stand.
    for (const unsigned number : {kModel, kType, kBoard, kCylinderVariant}) {
        if (auto* parameter = definition_->FindParameter<TVirtualZefoScalarParam>(number))
            parameter->DecodeRawData();
    }
    // The cast truncates toward zero, so a value of 3.7 becomes 3.
    const auto field = [this](unsigned number) { return static_cast<std::int32_t>(ValueOf(*definition_, number)); };
    record.model = field(kModel);
    record.type = field(kType);
    record.board = field(kBoard);
    record.cylinderVariant = field(kCylinderVariant);
    record.generation = field(kMajorVersion);
    record.subVersion = field(kMinorVersion);
    return record;
}

std::uint8_t TKontrolerZefo_v2::GetHardwareType() const
{
    // Once file mode is set, the type is 8 whatever the identity parameters hold.
    return fileMode_ ? kFileModeType : ClassifyFirmware(GetFirmwareInfo());
}

std::uint8_t TKontrolerZefo_v2::ClassifyFirmware(const TInfoOFirmware& record) const
{
    // Worked cases: type 1 with model 6 gives 6, type 1 with model 3 gives 0, and any type other
    // than 0 or 1 gives 0.
    if (record.type != 0) {
        if (record.type == 1 && (record.model == 6 || record.model == 7))
            return static_cast<std::uint8_t>(record.model);
        return 0;
    }
    switch (record.model) {
    case 1:
        // Board 9 to 12 inclusive gives 2, so model 1 with board 10 is type 2 and with board 8 is
        // type 1.
        return record.board >= 9 && record.board <= 12 ? 2 : 1;
    case 2:
        return 1;
    case 3:
    case 4:
        return 3;
    case 5:
        return 4;
    case 6:
        return 6;
    case 7:
        return 7;
    case 8:
        return 5;
    default:
        return 0;
    }
}

void TKontrolerZefo_v2::SetFirmwareInfo(const TInfoOFirmware& record)
{
    // Identity is only written with no link, and only when the definition's hooks support the
    // record's classified type; without hooks nothing is written.
    if (!definition_ || IsLinkUp())
        return;
    const TKontrolerMarkiZefo_v2* const hooks = definition_->GetMarki();
    if (!hooks || !hooks->IsHardwareTypeSupported(ClassifyFirmware(record)))
        return;
    WriteIdentity(record);
}

void TKontrolerZefo_v2::WriteIdentity(const TInfoOFirmware& record)
{
    // Model, type and board go to both the firmware and the boot-loader parameters, the cylinder
    // variant only to the boot-loader one; versions and build date are not written.
    const struct {
        unsigned number;
        std::int32_t value;
    } fields[] = {
        {kFirmwareModel, record.model}, {kModel, record.model}, {kFirmwareType, record.type},
        {kType, record.type},           {kFirmwareBoard, record.board}, {kBoard, record.board},
        {kCylinderVariant, record.cylinderVariant},
    };
    for (const auto& field : fields)
        SetValueOf(*definition_, field.number, field.value);
    OnFirmwareInfoChanged();
}

void TKontrolerZefo_v2::EnterFileMode()
{
    // File mode can only be entered without a link.
    if (IsLinkUp())
        return;
    fileMode_ = true;
    OnFirmwareInfoChanged();
}

QString TKontrolerZefo_v2::GetModelName()
{
    const TKontrolerMarkiZefo_v2* const hooks = definition_ ? definition_->GetMarki() : nullptr;
    return hooks ? hooks->GetModelName(GetHardwareType()) : QStringLiteral("???");
}

QString TKontrolerZefo_v2::GetControllerDescription()
{
    if (!definition_)
        return {};
    // The boot loader names the hardware; the version and its build day are
    // the running firmware's, which the start-up placeholder is given too.
    const TInfoOFirmware record = GetFirmwareInfo();
    const auto whole = [this](unsigned number) {
        return static_cast<int>(zefo::rules::DecodedValueOf(*definition_, number));
    };
    // Gives for example "Name  0.11  v2.5": model name, type.board from the boot loader, then the
    // firmware's major.minor version.
    QString description = QStringLiteral("%1  %2.%3  v%4.%5")
                              .arg(GetFullModelName())
                              .arg(record.type)
                              .arg(record.board)
                              .arg(whole(kFirmwareMajorVersion))
                              .arg(whole(kFirmwareMinorVersion));
    // A build date of zeros or an impossible day makes the QDate invalid, and the date is then
    // left off.
    const QDate built(whole(kFirmwareBuildYear), whole(kFirmwareBuildMonth), whole(kFirmwareBuildDay));
    if (built.isValid())
        description += QStringLiteral("  ") + zefo::DateText(built);
    return description;
}

QString TKontrolerZefo_v2::GetFullModelName() const
{
    const TKontrolerMarkiZefo_v2* const hooks = definition_ ? definition_->GetMarki() : nullptr;
    return hooks ? hooks->GetFullModelName() : QStringLiteral("???");
}

bool TKontrolerZefo_v2::HasCylinderVariants() const
{
    const std::uint8_t type = GetHardwareType();
    return type == 2 || type == 3 || type == 6 || type == 7;
}

bool TKontrolerZefo_v2::HasRpmCorrection() const
{
    const TKontrolerMarkiZefo_v2* const hooks = definition_ ? definition_->GetMarki() : nullptr;
    return hooks && hooks->HasRpmCorrection();
}

bool TKontrolerZefo_v2::HasTemperatureCorrection() const
{
    const TKontrolerMarkiZefo_v2* const hooks = definition_ ? definition_->GetMarki() : nullptr;
    return hooks && hooks->HasTemperatureCorrection();
}

bool TKontrolerZefo_v2::HasInjectorHeater() const
{
    const TKontrolerMarkiZefo_v2* const hooks = definition_ ? definition_->GetMarki() : nullptr;
    return hooks && hooks->HasInjectorHeater();
}

// Two decimal digits packed one per nibble, so 0x23 gives 2 * 10 + 3 = 23.
int TKontrolerZefo_v2::BcdToInt(std::uint8_t byte) const { return (byte >> 4) * 10 + (byte & 0x0F); }

QDate TKontrolerZefo_v2::GetProductionDate() const
{
    const auto* serial = definition_ ? definition_->FindParameter<TVirtualZefoHardParameter>(kSerialNumber) : nullptr;
    // Bytes 2, 3 and 4 of the serial number carry year past 2000, month and day in BCD; fewer than
    // five bytes or an impossible date gives kNoProductionDate.
    if (!serial || serial->GetRawByteCount() < 5)
        return kNoProductionDate;
    const QDate date(kBaseYear + BcdToInt(serial->GetRawByte(2)), BcdToInt(serial->GetRawByte(3)),
                     BcdToInt(serial->GetRawByte(4)));
    return date.isValid() ? date : kNoProductionDate;
}

QString TKontrolerZefo_v2::GetSerialNumberText() const
{
    const auto* serial = definition_ ? definition_->FindParameter<TVirtualZefoHardParameter>(kSerialNumber) : nullptr;
    QByteArray bytes;
    for (int i = 0; serial && i < serial->GetRawByteCount(); ++i)
        bytes.append(static_cast<char>(serial->GetRawByte(static_cast<unsigned>(i))));
    // Every raw byte as two upper-case hex digits, so bytes 0x0A and 0xB1 give "0AB1"; with no
    // serial parameter the text is empty.
    return QString::fromLatin1(bytes.toHex().toUpper());
}

// --- Actions ---

void TKontrolerZefo_v2::ClearErrors()
{
    // Zeroes parameters 1500 to 1511 and 1521 to 1528, then sends the current-errors request so
    // the values are read back.
    for (unsigned number = 1500; number <= 1511; ++number)
        SetValueOf(*definition_, number, 0);
    for (unsigned number = 1521; number <= 1528; ++number)
        SetValueOf(*definition_, number, 0);
    if (TVZTransmissionCombinedPacket_v2* const request = definition_->FindPacket(zefo::request::CurrentErrors))
        request->Send();
}

void TKontrolerZefo_v2::ToggleGasPetrol()
{
    if (auto* valve = definition_->FindParameter<TVirtualZefoScalarParam>(kLpgValveOpen))
        valve->SetValue(valve->GetValue() == 0 ? 1 : 0);
}

void TKontrolerZefo_v2::ClearRpmCorrectionMap()
{
    if (auto* map = definition_->FindParameter<TVirtualZefoScalarParam>(kRpmCorrectionMap))
        map->SetEveryValue(0);
}

// --- Work times ---

TKontrolerZefo_v2::TWorkTime TKontrolerZefo_v2::SplitSeconds(int seconds)
{
    TWorkTime time;
    // 3725 seconds split into 1 hour, 2 minutes, 5 seconds; integer division truncates toward
    // zero, so -65 gives 0, -1, -5.
    time.hours = seconds / kSecondsPerHour;
    time.minutes = (seconds - time.hours * kSecondsPerHour) / kSecondsPerMinute;
    time.seconds = seconds - time.hours * kSecondsPerHour - time.minutes * kSecondsPerMinute;
    return time;
}

void TKontrolerZefo_v2::UpdateWorkTimeCounters()
{
    if (!IsLinkUp()) {
        // Clearing the flag lets the next connection compute and mark again.
        workTimesMarked_ = false;
        return;
    }
    const auto counter = [this](std::size_t index) {
        const auto* value = definition_->GetWorkTimeCounter(index);
        return value ? value->GetValue() : 0.0;
    };
    const auto* readout = definition_->FindParameter<TVirtualZefoScalarParam>(kWorkTimeReadout);
    // Durations are total minus the value at the last connection, e.g. 7200 - 3600 gives 1 hour;
    // this runs only before marking, since afterwards the two counters are equal and would give
    // zero.
    if (readout && readout->IsChanged() && !workTimesMarked_) {
        petrolWorkTime_ = SplitSeconds(static_cast<int>(counter(kPetrolTotal) - counter(kPetrolAtLastConnection)));
        gasWorkTime_ = SplitSeconds(static_cast<int>(counter(kGasTotal) - counter(kGasAtLastConnection)));
    }
    if (workTimesMarked_)
        return;
    ++workTimeTicks_;
    // The delay starts on the eleventh step after the link came up and then runs two seconds
    // before marking is possible.
    if (workTimeTicks_ > kWorkTimeMinTicks && !workTimeDelay_.IsStarted()) {
        workTimeDelay_.SetInterval(kWorkTimeDelaySeconds);
        workTimeDelay_.Start();
    }
    TVirtualZefoTransmissionQueue& queue = definition_->GetQueue();
    // Marking also waits until the main queue has no exchange in progress and nothing waiting.
    if (workTimeDelay_.IsExpired() && !queue.Poll() && queue.IsEmpty())
        MarkWorkTimes();
}

void TKontrolerZefo_v2::MarkWorkTimes()
{
    // The flag is set before the counters are looked up, so it is set even if one of them is
    // missing.
    workTimesMarked_ = true;
    TVZPar_template4ByteParam* const petrolTotal = definition_->GetWorkTimeCounter(kPetrolTotal);
    TVZPar_template4ByteParam* const gasTotal = definition_->GetWorkTimeCounter(kGasTotal);
    TVZPar_template4ByteParam* const petrolMarked = definition_->GetWorkTimeCounter(kPetrolAtLastConnection);
    TVZPar_template4ByteParam* const gasMarked = definition_->GetWorkTimeCounter(kGasAtLastConnection);
    if (!petrolTotal || !gasTotal || !petrolMarked || !gasMarked)
        return;
    gasMarked->SetValue(gasTotal->GetValue());
    petrolMarked->SetValue(petrolTotal->GetValue());
}

void TKontrolerZefo_v2::GetPetrolWorkTime(int& hours, int& minutes, int& seconds) const
{
    hours = petrolWorkTime_.hours;
    minutes = petrolWorkTime_.minutes;
    seconds = petrolWorkTime_.seconds;
}

void TKontrolerZefo_v2::GetGasWorkTime(int& hours, int& minutes, int& seconds) const
{
    hours = gasWorkTime_.hours;
    minutes = gasWorkTime_.minutes;
    seconds = gasWorkTime_.seconds;
}

// --- Map collection ---

void TKontrolerZefo_v2::ResetCollectedMaps()
{
    for (std::size_t i = 0; i < maps_.size(); ++i) {
        TCollectedMap& map = maps_[i];
        // Map i reads its points from parameter kMapSources[i] and its collected flag from
        // kMapCollectedSources[i]; a missing parameter leaves the pointer null, which the later
        // methods treat as nothing to collect or not collected.
        map.newPoints = true;
        if (!definition_->Get2DParam(kMapSources[i], map.source))
            map.source = nullptr;
        if (!definition_->GetScalarParam(kMapCollectedSources[i], map.collectedSource))
            map.collectedSource = nullptr;
        // Both arrays get kMapCells zeros; CollectPoints indexes them by cell, so this must come
        // first.
        map.cells.assign(kMapCells, 0.0);
        map.values.assign(kMapCells, 0.0);
    }
}

void TKontrolerZefo_v2::CollectPoints(TCollectedMap& map)
{
    if (!map.source || !map.source->IsChanged())
        return;
    // Each point's X is truncated to a cell index: X 12.6 stores its Y in values[12] and 12.6 in
    // cells[12]. An X outside 0 to kMapCells throws, leaving the points before it already stored.
    for (unsigned i = 0; i < kMapPoints; ++i) {
        const double x = map.source->GetX(i);
        const double cell = std::trunc(x);
        if (!(cell >= 0 && cell < static_cast<double>(kMapCells)))
            throw std::out_of_range("vector");
        const auto index = static_cast<std::size_t>(cell);
        map.values[index] = map.source->GetY(i);
        map.cells[index] = x;
    }
    const double first = map.source->GetX(0);
    // Only sets the flag: a first X of 3.2 marks new points, while 0 or 5 does not, and nothing
    // here clears it.
    if (first > 0 && first < kNewPointsLimit)
        map.newPoints = true;
}

void TKontrolerZefo_v2::UpdateCollectedMaps()
{
    for (TCollectedMap& map : maps_)
        CollectPoints(map);
}

bool TKontrolerZefo_v2::IsCollected(const TCollectedMap& map)
{
    // Collected means the flag parameter's value is exactly 1; a missing parameter counts as not
    // collected.
    return map.collectedSource && map.collectedSource->GetValue() == 1;
}

bool TKontrolerZefo_v2::IsMap1Collected() const { return IsCollected(maps_[0]); }

bool TKontrolerZefo_v2::IsMap2Collected() const { return IsCollected(maps_[1]); }

void TKontrolerZefo_v2::Take(TCollectedMap& map, std::vector<double>& values, std::vector<double>& cells)
{
    // Copies the arrays out and marks the map taken; the stored points stay in place.
    map.taken = true;
    values = map.values;
    cells = map.cells;
}

void TKontrolerZefo_v2::TakeMapPoints1(std::vector<double>& values, std::vector<double>& cells)
{
    Take(maps_[0], values, cells);
}

void TKontrolerZefo_v2::TakeMapPoints2(std::vector<double>& values, std::vector<double>& cells)
{
    Take(maps_[1], values, cells);
}
