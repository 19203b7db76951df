/*
 * Extends generation 8's controller for generation 9. After identification it sends a read of the
 * highest injector code. It then pumps the transmission queue until the read leaves it or a
 * worst-case time runs out. OnMaxInjectorIndexChanged trims the type list against that value, and
 * firmware-info changes run it again. Type changes add the presets of codes 31 to 34. A loaded
 * file whose code the list lacks is shown as type 27. Curves of codes 40 to 63 are read from added
 * bitmaps.
 */
#include "KontrolerZefo_v9.h"

#include "BoundedWait.h"
#include "GenerationNumbers.h"
#include "ParameterRules.h"
#include "VZParCodeTable.h"
#include "VZTransmissionCombinedPacket_v2.h"
#include "VirtualZefoTransmissionQueue.h"
#include "WireRequests.h"
#include "Zefo_v9.h"

#include <algorithm>
#include <cmath>

namespace {

using zefo::request::Request;

using zefo::gen::kInjectorType;
using zefo::gen::kMaxInjectorIndex;
// ReadParameterBlocks sets this when the loaded code is not in the type list.
constexpr double kUnknownInjectorType = 27.0;

constexpr TKontrolerZefo_v5::TInjectorPreset kV9InjectorPresets[] = {
    {31, {0.0, 2.5, 30.0, 1.0}},
    {32, {0.0, 3.5, 35.0, 1.0}},
    {33, {0.0, 3.5, 35.0, 1.0}},
    {34, {0.0, 3.8, 35.0, 1.0}},
};

// Codes 40 to 63 in three more bitmaps.
using zefo::gen::kFirstAddedBitmap;
// Indexes 40 to 63 are answered here, and any other index goes to generation 8.
constexpr int kFirstAddedIndex = 40;
constexpr int kIndexes = 64;

// The longest a read may take: every send waits its time-out and pause.
std::uint32_t WorstCaseMs(const TVZTransmissionCombinedPacket_v2& packet)
{
    constexpr std::uint32_t kFrameMs = 50;
    // A negative reply time-out counts as 0. With a 200 ms time-out and pauses of 100 and 50, a
    // send takes 200+100+50+50 = 400 ms.
    const auto perSend = static_cast<std::uint32_t>(std::max(packet.GetReplyTimeout(), 0)) + packet.GetTimeoutPause()
        + packet.GetAnswerPause() + kFrameMs;
    // At least one send is counted: three retries at 400 ms give 1200 ms.
    return perSend * static_cast<std::uint32_t>(std::max(packet.GetMaxRetries(), 1));
}

} // namespace

void TKontrolerZefo_v9::OnFirmwareInfoChanged()
{
    TKontrolerZefo_v8::OnFirmwareInfoChanged();
    // The list is trimmed again after generation 8's handling.
    OnMaxInjectorIndexChanged();
}

void TKontrolerZefo_v9::OnControllerIdentified()
{
    TKontrolerZefo_v8::OnControllerIdentified();
    TZefo_v2* const definition = GetDefinition();
    TVZTransmissionCombinedPacket_v2* const read = definition ? definition->FindPacket(zefo::request::ReadMaxInjectorIndex) : nullptr;
    // A firmware update identifies the boot loader it has just called up: a
    // request of the running firmware would make the controller leave it.
    if (!read || !IsLinkUp() || IsFirmwareUpdateRunning())
        return;
    read->Send();
    TVirtualZefoTransmissionQueue& queue = definition->GetQueue();
    // Each round polls and processes the queue while the read is still queued or in flight, and
    // gives up after WorstCaseMs.
    zefo::WaitWhile([&queue, read] { return queue.Contains(read) || queue.IsInFlight(read); },
                    [&queue] {
                        queue.Poll();
                        queue.Process();
                    },
                    WorstCaseMs(*read));
}

void TKontrolerZefo_v9::OnMaxInjectorIndexChanged()
{
    TZefo_v2* const definition = GetDefinition();
    const auto* const maximum = definition ? definition->FindParameter<TVirtualZefoScalarParam>(kMaxInjectorIndex) : nullptr;
    auto* const types = definition ? definition->FindParameter<TVZPar_template1ByteCustomStringParam>(kInjectorType) : nullptr;
    // A maximum of 0, which SetDefaults gives, leaves the list whole.
    if (!maximum || !types || maximum->GetValue() == 0.0)
        return;
    std::vector<std::uint8_t> codes;
    std::vector<double> values;
    types->GetValueTable(codes, values);
    // Every code above the maximum is removed by its value: with a maximum of 34, codes 35 and up
    // go. Nothing here adds them back.
    for (std::size_t i = 0; i < codes.size(); ++i) {
        if (maximum->GetValue() < codes[i]) {
            types->RemoveValue(values[i]);
            types->RemoveValueName(values[i]);
        }
    }
    types->ForceUpdate();
}

void TKontrolerZefo_v9::OnInjectorTypeChanged()
{
    TKontrolerZefo_v8::OnInjectorTypeChanged();
    ApplyInjectorPreset(kV9InjectorPresets);
}

void TKontrolerZefo_v9::ReadParameterBlocks(TSerializacjaDanych& stream, std::uint8_t generation,
                                            const TInfoOFirmware& fileFirmware)
{
    TKontrolerZefo_v8::ReadParameterBlocks(stream, generation, fileFirmware);
    auto* const types = GetDefinition()->FindParameter<TVZPar_template1ByteCustomStringParam>(kInjectorType);
    if (!types)
        return;
    std::vector<std::uint8_t> codes;
    std::vector<double> values;
    types->GetValueTable(codes, values);
    // A raw code missing from the list, including one trimmed away, is shown as type 27.
    if (std::find(codes.begin(), codes.end(), types->GetRawByte(0)) == codes.end())
        types->SetValue(kUnknownInjectorType);
}

void TKontrolerZefo_v9::SetDefaults()
{
    TKontrolerZefo_v8::SetDefaults();
    TZefo_v2* const definition = GetDefinition();
    if (!definition)
        return;
    const zefo::rules::QueueAcceptingAsSuccess accepting(definition->GetQueue());
    // 0 stands until the controller's value is read, so the list stays untrimmed until then.
    const zefo::rules::Default defaults[] = {{kMaxInjectorIndex, 0.0}};
    zefo::rules::ApplyDefaults(*definition, defaults);
}

bool TKontrolerZefo_v9::IsInjectorCurveAvailable(int index) const
{
    if (index < kFirstAddedIndex || index >= kIndexes)
        return TKontrolerZefo_v8::IsInjectorCurveAvailable(index);
    const int added = index - kFirstAddedIndex;
    // For index 45, added is 5, giving bit 5 of kFirstAddedBitmap. For index 58, added is 18,
    // giving bit 2 of kFirstAddedBitmap+2.
    return RawBitOf(kFirstAddedBitmap + static_cast<unsigned>(added / 8), added % 8);
}
