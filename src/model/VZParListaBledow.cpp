/*
 * Decodes the controller's error list from raw bytes into code and flag vectors that stay
 * index-aligned, and builds the texts for each record. Decoding walks the bytes up to 0xFF and
 * skips codes outside the set range. For code 0, and for code 6 once enabled, it reads the next
 * byte as channel flags, and in record format 3 it passes over one more byte. The text accessors
 * then index a fixed table by code. A record's name comes from the translator. Its help comes from
 * a key, from a sensor template naming the owner's manifold-sensor kind, or is empty. Its details
 * are either a fixed label or channel labels built from the flags.
 */
#include "VZParListaBledow.h"

#include "DialogBox.h"
#include "KontrolerAplikacjiMarki.h"

#include <algorithm>
#include <array>
#include <stdexcept>

namespace {

constexpr std::uint8_t EndOfList = 0xFF;
constexpr unsigned CountIndex = 100;
// The manifold pressure sensor kind, whose name the sensor help quotes.
constexpr unsigned ManifoldSensorKind = 164;
// Texts has entries for codes 0..18 only; every text accessor checks this bound before indexing.
constexpr std::uint32_t HighestKnownCode = 18;

enum class Help { None, Key, Sensor };

struct ErrorTexts {
    Help help;
    const char* helpKey;
    // A component label; for the flagged records the prefix of the channel labels.
    const char* label;
    bool perChannel;
};

// Indexed by error code.
constexpr std::array<ErrorTexts, HighestKnownCode + 1> Texts{{
    {Help::Key, "HelpForError_0_17", "GI-", true},
    {Help::None, "", "", false},
    {Help::None, "", "", false},
    {Help::None, "", "", false},
    {Help::None, "", "", false},
    {Help::None, "", "", false},
    {Help::Key, "HelpForError_6", "PI-", true},
    {Help::None, "", "", false},
    {Help::None, "", "", false},
    {Help::None, "", "", false},
    {Help::None, "", "", false},
    {Help::None, "", "", false},
    {Help::Sensor, "", "PS-002 ", false},
    {Help::Sensor, "", "PS-001 ", false},
    {Help::Key, "HelpForError_15", "CS-001 ", false},
    {Help::Sensor, "", "PS-003 ", false},
    {Help::Key, "HelpForError_0_17", "GI-005 ", false},
    {Help::Key, "HelpForError_18_19", "RS-001 ", false},
    {Help::Key, "HelpForError_18_19", "OS-001 ", false},
}};

// Channels 1 to 4 have labels; the error view lists all eight by number.
constexpr int LabelledChannels = 4;

template <typename T>
const T& RecordAt(const std::vector<T>& records, int index)
{
    // The signed index is checked at both ends, so a negative one throws instead of converting to
    // a huge size_t.
    if (index < 0 || static_cast<std::size_t>(index) >= records.size())
        throw std::out_of_range("vector");
    return records[static_cast<std::size_t>(index)];
}

std::vector<bool> ChannelFlags(std::uint8_t flagByte)
{
    std::vector<bool> flags(8);
    for (int k = 0; k < 8; ++k)
        flags[static_cast<std::size_t>(k)] = (flagByte & (1u << k)) == 0;
    return flags;
}

QString ChannelLabels(const char* prefix, const std::vector<bool>& flags)
{
    QString labels;
    // Only the first four of the eight decoded flags get labels.
    const int count = std::min<int>(LabelledChannels, static_cast<int>(flags.size()));
    for (int k = 0; k < count; ++k) {
        if (flags[static_cast<std::size_t>(k)])
            labels += QString::fromLatin1(prefix) + QStringLiteral("00%1 ").arg(k + 1);
    }
    if (labels.endsWith(QLatin1Char(' ')))
        labels.chop(1);
    return labels;
}

} // namespace

TVZPar_templateListaBledow::TVZPar_templateListaBledow(std::int32_t byteCount)
    : TVirtualZefoScalarParam(nullptr), byteCount_(std::max<std::int32_t>(byteCount, 0))
{
    rawBytes.assign(static_cast<std::size_t>(byteCount_), 0);
}

bool TVZPar_templateListaBledow::IsValidCode(std::uint8_t code) const
{
    return code >= lowestCode_ && code <= highestCode_;
}

bool TVZPar_templateListaBledow::HasFlagByte(std::uint8_t code) const
{
    return code == 0 || (code == 6 && code6HasFlags_ == 1);
}

void TVZPar_templateListaBledow::DecodeRawData()
{
    if (!HasNewData())
        return;
    // The flag is cleared before the lists are rebuilt, so each batch of new data is decoded once.
    SetNewData(false);
    codes_.clear();
    flags_.clear();
    for (std::int32_t i = 0; i < byteCount_; ++i) {
        const std::uint8_t code = rawBytes.at(static_cast<std::size_t>(i));
        if (code == EndOfList)
            break;
        // A code outside the range is skipped on its own, and the next byte is read as the next
        // code.
        if (!IsValidCode(code))
            continue;
        codes_.push_back(code);
        if (!HasFlagByte(code)) {
            // Records without flags still get an empty flag vector, which keeps flags_ aligned
            // with codes_ by index.
            flags_.emplace_back();
            continue;
        }
        ++i;
        // If the flag byte would fall past the block, the record gets empty flags.
        flags_.push_back(i < byteCount_ ? ChannelFlags(rawBytes.at(static_cast<std::size_t>(i))) : std::vector<bool>{});
        // Example in format 3: bytes {0, 0xFE, x, 12, 0xFF} give record 0 with channel 1 flagged
        // and record 12 with no flags. The byte x is passed over.
        if (recordFormat_ == 3)
            ++i;
    }
    FinishDecode();
}

double TVZPar_templateListaBledow::GetValueAt(unsigned index) const
{
    if (index == CountIndex)
        return static_cast<double>(codes_.size());
    // An index past the records reads 0.0, the same as code 0.
    return index < codes_.size() ? static_cast<double>(codes_[index]) : 0.0;
}

void TVZPar_templateListaBledow::SetValueAt(unsigned index, double value)
{
    if (index != 0 || value != 0.0)
        return;
    codes_.assign(1, 0);
    // The record left behind gets flags of its own, so that every record can
    // be read in full until the next decode.
    flags_.assign(1, {});
    std::fill(rawBytes.begin(), rawBytes.end(), EndOfList);
}

unsigned TVZPar_templateListaBledow::GetErrorCode(int index) const { return RecordAt(codes_, index); }

std::vector<bool> TVZPar_templateListaBledow::GetErrorFlags(int index) const { return RecordAt(flags_, index); }

void TVZPar_templateListaBledow::SetCodeRange(std::int32_t lowest, std::int32_t highest)
{
    lowestCode_ = lowest;
    highestCode_ = highest;
}

QString TVZPar_templateListaBledow::GetErrorTextKey(int index) const
{
    const std::uint32_t code = GetErrorCode(index);
    if (code > HighestKnownCode)
        return QStringLiteral("Unknown error");
    // A known code looks up "Par80_V" followed by the code, so code 12 uses Par80_V12. An unknown
    // code returns its text untranslated.
    return _LANG(QStringLiteral("Par80_V%1").arg(code));
}

QString TVZPar_templateListaBledow::SensorHelp() const
{
    TAVirtualZefoParamWithString* sensorKind = nullptr;
    // GetOwner is used without a check, since GetErrorHelpKey has already returned for a missing
    // owner. Without a kind parameter the name stays empty.
    const QString kindName =
        GetOwner()->GetParamWithString(ManifoldSensorKind, sensorKind) ? sensorKind->GetCurrentValueName() : QString();
    TDynamicAnsiString help(_LANG(QStringLiteral("HelpForError_13_14_16")));
    help.SetPattern(help.ReplaceText(QStringLiteral("%s"), kindName));
    return help.ReplaceText(QStringLiteral("%s"), kindName);
}

QString TVZPar_templateListaBledow::GetErrorHelpKey(int index) const
{
    if (!GetOwner())
        return {};
    const std::uint32_t code = GetErrorCode(index);
    if (code > HighestKnownCode)
        return {};
    const ErrorTexts& texts = Texts[code];
    switch (texts.help) {
    case Help::Key:
        return _LANG(QString::fromLatin1(texts.helpKey));
    case Help::Sensor:
        return SensorHelp();
    case Help::None:
        break;
    }
    return {};
}

QString TVZPar_templateListaBledow::GetErrorDetails(int index) const
{
    const std::vector<bool> flags = GetErrorFlags(index);
    const std::uint32_t code = GetErrorCode(index);
    if (code > HighestKnownCode)
        return {};
    const ErrorTexts& texts = Texts[code];
    // Codes 0 and 6 build labels from the record's flags; the others return a fixed label, so code
    // 14 gives "CS-001 ".
    return texts.perChannel ? ChannelLabels(texts.label, flags) : QString::fromLatin1(texts.label);
}
