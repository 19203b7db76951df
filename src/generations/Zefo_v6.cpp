/*
 * Builds generation 6 on top of generation 5, and each table override starts from generation 5's
 * result. SettingsBlock finds the existing flags byte by the parameter 725 in its bit 6, puts the
 * lambda-emulation switch into its bit 7, and then appends the threshold and both demanded
 * corrections. PacketRows adds the emulation and correction writes and sets the CalibrationWrite
 * reply to two bytes. OnDemandedCorrectionsReply, which CreateParameters subscribes to that
 * packet's success, copies those two bytes into 910 and 911.
 */
#include "Zefo_v6.h"

#include "GenerationNumbers.h"
#include "KontrolerMarkiZefo.h"
#include "KontrolerZefo_v6.h"
#include "PacketTable.h"
#include "VZParCodeTable.h"
#include "VirtualZefoHardParameter.h"
#include "WireRequests.h"

#include <algorithm>
#include <iterator>
#include <stdexcept>

namespace {

using zefo::ParameterKind;
using zefo::layout::All;

// Shared by the switch row, the threshold row and the emulation write in PacketRows.
const std::vector<std::uint8_t> kLambdaEmulationRequest{TZefo_v2::kLeadByte, 0x58};
// Shared by both correction rows and the correction write in PacketRows.
const std::vector<std::uint8_t> kDemandedCorrectionRequest{TZefo_v2::kLeadByte, 0x59};

constexpr unsigned kNoOpenLoopInfo = 687;
using zefo::gen::kLambdaEmulationOn;
using zefo::gen::kLambdaEmulationThreshold;
// Index 0 is bank 1 and index 1 is bank 2. The same index selects the reply byte in
// OnDemandedCorrectionsReply.
constexpr unsigned kDemandedCorrections[] = {910, 911};
using zefo::gen::kObdFlagsByte;
// Bit 7 of the OBD flags byte, next to generation 5's 0x40 open-loop bit.
constexpr std::uint8_t kNoOpenLoopInfoMask = 0x80;

using zefo::kYesNo;
// A demanded correction in percent: raw 128 is 0 %.
const zefo::RowExtras kCorrection{.offset = -99.9936};
// An end of an accepted range in whole percent: raw 128 is 0 %.
const zefo::RowExtras kRangeEnd{.offset = -128.0};

// The ±25 % range at 0.7812 per step spans raw 96 to 160. Raw 96 reads 96 × 0.7812 − 99.9936 =
// −24.9984 and raw 160 reads 24.9984.
zefo::ParameterRow Correction(unsigned number, const char* name)
{
    return {number, name, ParameterKind::ByteWithOffset, 0.7812, -25, 25, kDemandedCorrectionRequest, kCorrection};
}

// No request bytes, so no packet writes these rows. Step 1 with offset −128 maps raw 98 to 158
// onto −30 to 30.
zefo::ParameterRow RangeEnd(unsigned number, const char* name)
{
    return {number, name, ParameterKind::ByteWithOffset, 1, -30, 30, {}, kRangeEnd};
}

// The rows are appended in this order after generation 5's. The threshold step 1.25 / 256 is about
// 0.00488 per raw unit.
const zefo::ParameterRow kGeneration6Rows[] = {
    // No. Name                                         Kind                             Step  Min Max Request
    {kNoOpenLoopInfo, "Par_OBD_BrakInfoOPetli", ParameterKind::Bit},
    {kLambdaEmulationOn, "Par_Sonda_EmulacjaLambdaWlaczona", ParameterKind::NamedBit, 0, 0, 0, kLambdaEmulationRequest,
     {.values = &kYesNo}},
    // 256 steps span 0 to 1.25; the top one is held at raw 255.
    {kLambdaEmulationThreshold, "Par_Sonda_ProgEmulacjiSondyLambda", ParameterKind::EmulationThreshold, 1.25 / 256, 0,
     1.25, kLambdaEmulationRequest},
    Correction(kDemandedCorrections[0], "Par_OBD_ZadanaKorekcjaWypadkowa_Bank1"),
    Correction(kDemandedCorrections[1], "Par_OBD_ZadanaKorekcjaWypadkowa_Bank2"),
    RangeEnd(914, "Par_OBD_AkceptowalnyZakres_Min_Bank1"),
    RangeEnd(915, "Par_OBD_AkceptowalnyZakres_Max_Bank1"),
    RangeEnd(916, "Par_OBD_AkceptowalnyZakres_Min_Bank2"),
    RangeEnd(917, "Par_OBD_AkceptowalnyZakres_Max_Bank2"),
};

// The flags byte of the settings, whose bit 7 generations 4 and 5 leave 0.
bool IsFlagsByte(const zefo::layout::TPayloadItem& item)
{
    // The kind is checked first, so bits[1] is only read on a Bits item. bits[0] is bit 7 and
    // bits[1] is bit 6, as in the Flags lists of PacketRows.
    return item.kind == zefo::layout::TPayloadItem::EKind::Bits && item.bits[1].ref.number == 725;
}

} // namespace

TZefo_v6::TZefo_v6(std::shared_ptr<TVirtualZefoCommPort> port, const QString& languageFile)
    : TZefo_v5(std::move(port), languageFile)
{
}

void TZefo_v6::CreateParameters()
{
    // Runs generation 5's setup first, so the generation number set here is the one that stays.
    TZefo_v5::CreateParameters();
    SetGenerationNumber(kGeneration);
    // Gas-injector types.
    AddLiteralCodes<TVZPar_template1ByteCustomStringParam>(112, {{17, 17.0, "VALTEK TYPE 30 BFC (2 Ohm)"},
                                                                 {18, 18.0, "VALTEK TYPE 30 BFC (3 Ohm)"},
                                                                 {19, 19.0, "QM-V05"},
                                                                 {20, 20.0, "QM-V05 BFC"}});
    // Every successful CalibrationWrite reply refreshes the two correction parameters, bound to
    // this object.
    Packet(zefo::request::CalibrationWrite).SuccessEvent.Add(this, &TZefo_v6::OnDemandedCorrectionsReply);
}

void TZefo_v6::OnDemandedCorrectionsReply()
{
    const Bytes data = Packet(zefo::request::CalibrationWrite).GetReplyData();
    // Both banks or neither.
    if (data.size() < std::size(kDemandedCorrections))
        return;
    // data[0] goes to 910 and data[1] to 911, and bytes past the second are ignored. A bank whose
    // parameter is not found is skipped while the other bank is still updated.
    for (std::size_t bank = 0; bank < std::size(kDemandedCorrections); ++bank) {
        if (auto* const correction = FindParameter<TVirtualZefoHardParameter>(kDemandedCorrections[bank]))
            correction->SetRawByte(0, data[bank]);
    }
}

zefo::layout::Items TZefo_v6::SettingsBlock() const
{
    zefo::layout::Items items = TZefo_v5::SettingsBlock();
    // Searching by content, not by position, keeps the search working whatever generation 5
    // appended after the flags byte.
    const auto flags = std::find_if(items.begin(), items.end(), IsFlagsByte);
    if (flags == items.end())
        throw std::logic_error("TZefo_v6: settings block without its flags byte");
    // Bit 7, left 0 by generations 4 and 5, now carries the emulation switch.
    flags->bits[0] = {zefo::layout::Par(kLambdaEmulationOn), 0};
    // The three new items follow generation 5's threshold in this order.
    for (const unsigned number : {kLambdaEmulationThreshold, kDemandedCorrections[0], kDemandedCorrections[1]})
        items.push_back(All(number));
    return items;
}

zefo::PacketRows TZefo_v6::PacketRows() const
{
    zefo::PacketRows rows = TZefo_v5::PacketRows();
    // The emulation write is the threshold's bytes followed by one flags byte, with the switch in
    // bit 7 and bits 6 to 0 sent as 0.
    zefo::PutRow(rows, zefo::WritePacket(kLambdaEmulationRequest,
                                         {All(kLambdaEmulationThreshold),
                                          zefo::layout::Flags({kLambdaEmulationOn, 0, 0, 0, 0, 0, 0, 0})}));
    zefo::PutRow(rows, zefo::WritePacket(kDemandedCorrectionRequest,
                                         {All(kDemandedCorrections[0]), All(kDemandedCorrections[1])}));
    // Two reply bytes, one per bank. RowOf edits the CalibrationWrite row already in the inherited
    // table.
    zefo::RowOf(rows, zefo::request::CalibrationWrite).replyLength =
        static_cast<std::int32_t>(std::size(kDemandedCorrections));
    return rows;
}

zefo::layout::DecodeRows TZefo_v6::LiveDataRows() const
{
    zefo::layout::DecodeRows rows = TZefo_v5::LiveDataRows();
    // The no-open-loop flag comes from bit 7 of the byte whose bit 6 generation 5 decodes.
    rows.push_back(zefo::layout::BitRow(kObdFlagsByte, kNoOpenLoopInfo, kNoOpenLoopInfoMask));
    return rows;
}

void TZefo_v6::ExtendParameterRows(zefo::ParameterGroup group, zefo::ParameterRows& rows) const
{
    TZefo_v5::ExtendParameterRows(group, rows);
    // The generation-6 rows follow all of generation 5's.
    if (group == zefo::ParameterGroup::MapsAndStates)
        rows.insert(rows.end(), std::begin(kGeneration6Rows), std::end(kGeneration6Rows));
}

void TZefo_v6::Initialize(zefo::DefinitionFactory* recogniser)
{
    // Same pattern as generation 5: a generation-7 Initialize that has already set its controller
    // keeps it.
    if (!GetMarki())
        SetMarki(std::make_unique<TKontrolerMarkiZefo_v6>());
    TZefo_v5::Initialize(recogniser);
}

std::unique_ptr<TKontrolerZefo_v2> TZefo_v6::MakeKontroler() { return std::make_unique<TKontrolerZefo_v6>(); }
