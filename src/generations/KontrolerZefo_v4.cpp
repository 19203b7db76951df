/*
 * Generation-4 controller built on the generation-3 rules. Attach takes the definition as a
 * generation-4 one and subscribes to the adapter's update-mode and info packets and to local
 * writes of the trims. Each Process pass runs the base pass, keeps some settings consistent and
 * drives the adapter work. definitionV4_ is set by Attach; while it is null, Process stops after
 * the base pass, CombineLocallySetTrims does nothing and the adaptation queries report false. The
 * axis methods convert between axis values and the address tables 705 and 706.
 */
#include "KontrolerZefo_v4.h"

#include "CorrectionMapAxes.h"
#include "GenerationNumbers.h"
#include "VZAdapterOBDPacket.h"
#include "VirtualZefoScalarParam.h"
#include "VirtualZefoTransmissionQueue.h"
#include "Zefo_v4.h"

namespace {

constexpr unsigned kCalibrated = 174;
constexpr unsigned kInjectionTimeTable = 705;
constexpr unsigned kRpmTable = 706;
using zefo::gen::kAdaptationOn;

// Two trims and the resulting correction they are combined into.
struct TTrimPair {
    unsigned shortTerm;
    unsigned longTerm;
    unsigned combined;
};
// Trims 653 and 654 combine into 665, and 660 and 661 combine into 666; Attach hooks every short
// and long trim listed here.
constexpr TTrimPair kLocallySetTrims[] = {{653, 654, 665}, {660, 661, 666}};

} // namespace

TKontrolerZefo_v4::TKontrolerZefo_v4() = default;

TKontrolerZefo_v4::~TKontrolerZefo_v4() = default;

void TKontrolerZefo_v4::Attach(TZefo_v2* definition, zefo::DefinitionFactory* recogniser)
{
    TKontrolerZefo_v3::Attach(definition, recogniser);
    // Null when the definition is not a generation-4 one. The adapter hooks are then skipped,
    // while the trim hooks below are still added and CombineLocallySetTrims returns at once.
    definitionV4_ = dynamic_cast<TZefo_v4*>(definition);
    if (definitionV4_) {
        TVZAdapterOBDPacket& request = *definitionV4_->GetUpdateModeRequest();
        Hook(request.SuccessEvent, static_cast<THandler>(&TKontrolerZefo_v4::OnAdapterUpdateModeAccepted));
        Hook(request.FailureEvent, static_cast<THandler>(&TKontrolerZefo_v4::OnAdapterUpdateModeRejected));
        // Subscribed for good and guarded by the pending flag: a handler
        // that left the event while it fires would make the event skip the
        // next subscriber, the queue's own report among them.
        TVZAdapterOBDPacket& info = *definitionV4_->GetAdapterInfoPacket();
        Hook(info.SuccessEvent, static_cast<THandler>(&TKontrolerZefo_v4::OnAdapterInfoRequestDone));
        Hook(info.FailureEvent, static_cast<THandler>(&TKontrolerZefo_v4::OnAdapterInfoRequestDone));
    }
    // A trim written here, not one a reply brought, changes the resulting
    // correction at once.
    for (const TTrimPair& pair : kLocallySetTrims) {
        for (const unsigned trim : {pair.shortTerm, pair.longTerm})
            HookParameter(trim, true, static_cast<THandler>(&TKontrolerZefo_v4::CombineLocallySetTrims));
    }
}

void TKontrolerZefo_v4::Process()
{
    TKontrolerZefo_v3::Process();
    if (!definitionV4_)
        return;
    // The settings are kept consistent wherever they are worked on, a file
    // opened without a controller too: there the corrections reach the values
    // shown and the file saved from them. A recording carries no settings (its
    // calibration would read as missing) and is shown as it was recorded.
    if (!IsPlayback()) {
        KeepFirstInjectionTimeEntryZero();
        KeepAdaptationOffUncalibrated();
    }
    // The queue is driven here only while an adapter upload is being prepared.
    if (adapterUploadPreparing_)
        definitionV4_->GetQueue().Process();
    if (adapterModeRequested_)
        AdapterUpdateModeTick();
    adapterInfoSettled_ = true;
    WysylajSegmentyFirmwareNa1Wire();
}

void TKontrolerZefo_v4::KeepFirstInjectionTimeEntryZero()
{
    auto* const table = definitionV4_->FindParameter<TVirtualZefoScalarParam>(kInjectionTimeTable);
    // After a change, entry 0 is put back to 0 whenever the value read is nonzero; an unchanged
    // table is left alone.
    if (table && table->IsChanged() && table->GetValue() != 0.0)
        table->SetValueAt(0, 0.0);
}

void TKontrolerZefo_v4::KeepAdaptationOffUncalibrated()
{
    auto* const adaptation = definitionV4_->FindParameter<TVirtualZefoScalarParam>(kAdaptationOn);
    auto* const calibrated = definitionV4_->FindParameter<TVirtualZefoScalarParam>(kCalibrated);
    if (!adaptation || !calibrated || !(adaptation->IsChanged() || calibrated->IsChanged()))
        return;
    // A change of either parameter triggers the check: adaptation 1 with calibrated 0 becomes
    // adaptation 0, so adaptation switched on before calibration is turned off again.
    if (adaptation->GetValue() == 1.0 && calibrated->GetValue() == 0.0)
        adaptation->SetValue(0.0);
}

void TKontrolerZefo_v4::CombineLocallySetTrims()
{
    if (!definitionV4_)
        return;
    for (const TTrimPair& pair : kLocallySetTrims) {
        auto* const shortTerm = definitionV4_->FindParameter<TVirtualZefoScalarParam>(pair.shortTerm);
        auto* const longTerm = definitionV4_->FindParameter<TVirtualZefoScalarParam>(pair.longTerm);
        auto* const combined = definitionV4_->FindParameter<TVirtualZefoScalarParam>(pair.combined);
        if (!shortTerm || !longTerm || !combined)
            continue;
        // Only a write requested on this side recomputes the combined byte, as
        // TZefo_v4::CombinedTrimRaw of raw byte 0 of the short and long trim. A pair with a
        // missing parameter is skipped.
        if (shortTerm->IsWriteRequested() || longTerm->IsWriteRequested())
            combined->SetRawByte(0, TZefo_v4::CombinedTrimRaw(shortTerm->GetRawByte(0), longTerm->GetRawByte(0)));
    }
}

void TKontrolerZefo_v4::OnTransmissionFailed()
{
    TVirtualZefoTransmissionPacket* const failed = GetDefinition()->GetQueue().GetCurrentPacket();
    // A failed adapter OBD packet restarts the link watchdog instead of going through the
    // generation-3 failure handling; any other packet goes to that handling.
    if (dynamic_cast<TVZAdapterOBDPacket*>(failed))
        RestartLinkWatchdog();
    else
        TKontrolerZefo_v3::OnTransmissionFailed();
}

bool TKontrolerZefo_v4::IsHardwareType6Or7()
{
    // Reads the type as reported; unlike the generation-2 rules, no out-of-range type is folded to
    // 0 here.
    const std::uint8_t type = GetHardwareType();
    return type == 6 || type == 7;
}

bool TKontrolerZefo_v4::IsAdaptationEnabled()
{
    auto* const adaptation =
        definitionV4_ ? definitionV4_->FindParameter<TVirtualZefoScalarParam>(kAdaptationOn) : nullptr;
    // Any nonzero value counts as on; a missing parameter or definition reads as off.
    return adaptation && adaptation->GetValue() != 0.0;
}

bool TKontrolerZefo_v4::HasAdaptationStateChanged()
{
    auto* const adaptation =
        definitionV4_ ? definitionV4_->FindParameter<TVirtualZefoScalarParam>(kAdaptationOn) : nullptr;
    return adaptation && adaptation->IsChanged();
}

// --- Correction-map axes ---

namespace {

void WriteAddressTable(TZefo_v2* definition, unsigned number, std::vector<double> axis,
                       const zefo::axes::TAddressTableShape& shape)
{
    auto* const table = definition ? definition->FindParameter<TVirtualZefoScalarParam>(number) : nullptr;
    if (!table)
        return;
    // The conversion is sized to the table's own entry count; a missing table leaves nothing
    // written.
    const std::vector<int> entries =
        zefo::axes::AddressTableFromAxis(std::move(axis), shape, static_cast<std::size_t>(table->GetValueCount()));
    table->SetValues(std::vector<double>(entries.begin(), entries.end()));
}

std::vector<double> ReadAxis(TZefo_v2* definition, unsigned number, const zefo::axes::TAddressTableShape& shape)
{
    auto* const table = definition ? definition->FindParameter<TVirtualZefoScalarParam>(number) : nullptr;
    std::vector<double> entries;
    // Without the table the loop reads nothing, and the conversion gets an empty entry list.
    for (int i = 0; table && i < table->GetValueCount(); ++i)
        entries.push_back(table->GetValueAt(static_cast<unsigned>(i)));
    return zefo::axes::AxisFromAddressTable(entries, shape);
}

} // namespace

void TKontrolerZefo_v4::SetInjectionTimeAxisTable(std::vector<double> axis)
{
    WriteAddressTable(GetDefinition(), kInjectionTimeTable, std::move(axis), zefo::axes::kInjectionTime);
}

std::vector<double> TKontrolerZefo_v4::GetInjectionTimeAxis()
{
    return ReadAxis(GetDefinition(), kInjectionTimeTable, zefo::axes::kInjectionTime);
}

void TKontrolerZefo_v4::SetRpmAxisTable(std::vector<double> axis)
{
    WriteAddressTable(GetDefinition(), kRpmTable, std::move(axis), zefo::axes::kRpm);
}

// Reads table 706 with the kRpm shape, as the injection-time axis reads 705 with kInjectionTime.
std::vector<double> TKontrolerZefo_v4::GetRpmAxis() { return ReadAxis(GetDefinition(), kRpmTable, zefo::axes::kRpm); }
