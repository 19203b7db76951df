/*
 * Extends the generation-4 definition with generation 5's parameters and wire tables. Each table
 * override first takes generation 4's result, then adds the adaptation threshold to the settings
 * block and to its write packet, the open-loop bit to the live-data rows, and the generation-5
 * rows to the MapsAndStates group. CreateParameters adds literal codes to the parameters the base
 * created. Initialize installs the generation-5 marki controller only when none is set yet, and
 * then runs the base initialization.
 */
#include "Zefo_v5.h"

#include "GenerationNumbers.h"
#include "KontrolerMarkiZefo.h"
#include "KontrolerZefo_v5.h"
#include "PacketTable.h"
#include "VZParCodeTable.h"
#include "VZParCzujnikPoziomuGazu_Rodzaj.h"

#include <iterator>

namespace {

using zefo::ParameterKind;

// The parameter rows and the write packet built in PacketRows share these request bytes, so both
// refer to the same request.
const std::vector<std::uint8_t> kAdaptationThresholdRequest{TZefo_v2::kLeadByte, 0x55};

using zefo::gen::kOpenLoop;
using zefo::gen::kAdaptationThreshold;
using zefo::gen::kObdFlagsByte;
// Bit 6 of the OBD flags byte; generation 6 uses bit 7 (0x80) of the same byte for another flag.
constexpr std::uint8_t kOpenLoopMask = 0x40;

// A value is raw times Step plus the row's offset, which is 0 here. Raw 19 reads 19 × 0.7812 ≈
// 14.84, the highest raw value inside Max 15. Both threshold rows name the same request.
const zefo::ParameterRow kGeneration5Rows[] = {
    // No. Name                                            Kind                        Step    Min Max Request
    {kAdaptationThreshold, "Par_Sterownik_ProgWlaczeniaAdaptacji", ParameterKind::ByteWithOffset, 0.7812, 0, 15,
     kAdaptationThresholdRequest},
    // Without a step every value encodes to raw 0 and reads 0.
    {731, "Par_Sterownik_ProgWlaczeniaAdaptacji_Disabled", ParameterKind::ByteWithOffset, 0, 0, 0,
     kAdaptationThresholdRequest},
    {kOpenLoop, "Par_OBD_PetlaOtwarta", ParameterKind::Bit},
};

} // namespace

TZefo_v5::TZefo_v5(std::shared_ptr<TVirtualZefoCommPort> port, const QString& languageFile)
    : TZefo_v4(std::move(port), languageFile)
{
}

void TZefo_v5::CreateParameters()
{
    // The base runs first, so SetGenerationNumber leaves 5 in place of generation 4's number, and
    // the codes below are added to the already created code tables.
    TZefo_v4::CreateParameters();
    SetGenerationNumber(kGeneration);
    // Gas-injector types.
    AddLiteralCodes<TVZPar_template1ByteCustomStringParam>(112, {{15, 15.0, "VALTEK TYPE 34"},
                                                                 {16, 16.0, "AEB INJR4 I-PLUS"}});
    // Reducer-temperature sensor kinds.
    AddLiteralCodes<TVZPar_template1ByteCustomStringParam>(161, {{8, 8.0, "QM TYP K07"}});
    // Gas-level sensor kinds.
    AddLiteralCodes<TVZPar_CzujnikPoziomuGazu_Rodzaj>(160, {{59, 10.0, "TAA MSG352370 CNG"}, {67, 11.0, "AEB 806 CNG"}});
}

zefo::layout::Items TZefo_v5::SettingsBlock() const
{
    zefo::layout::Items items = TZefo_v4::SettingsBlock();
    // The threshold comes after every generation-4 settings item, which is the order the settings
    // image and the settings write use.
    items.push_back(zefo::layout::All(kAdaptationThreshold));
    return items;
}

zefo::PacketRows TZefo_v5::PacketRows() const
{
    zefo::PacketRows rows = TZefo_v4::PacketRows();
    // The 0xF0 0x55 write carries only the threshold's bytes.
    zefo::PutRow(rows, zefo::WritePacket(kAdaptationThresholdRequest, {zefo::layout::All(kAdaptationThreshold)}));
    return rows;
}

zefo::layout::DecodeRows TZefo_v5::LiveDataRows() const
{
    zefo::layout::DecodeRows rows = TZefo_v4::LiveDataRows();
    // The open-loop flag is read from bit 6 of the OBD flags byte of each live frame.
    rows.push_back(zefo::layout::BitRow(kObdFlagsByte, kOpenLoop, kOpenLoopMask));
    return rows;
}

void TZefo_v5::ExtendParameterRows(zefo::ParameterGroup group, zefo::ParameterRows& rows) const
{
    TZefo_v4::ExtendParameterRows(group, rows);
    // Behind every earlier parameter, in their own order.
    if (group == zefo::ParameterGroup::MapsAndStates)
        rows.insert(rows.end(), std::begin(kGeneration5Rows), std::end(kGeneration5Rows));
}

void TZefo_v5::Initialize(zefo::DefinitionFactory* recogniser)
{
    // A controller set earlier is kept. When TZefo_v6::Initialize has already set its own, the
    // check here finds it and skips the generation-5 one.
    if (!GetMarki())
        SetMarki(std::make_unique<TKontrolerMarkiZefo_v5>());
    TZefo_v4::Initialize(recogniser);
}

// Returns the generation-5 controller; generations 6 and 7 override this again.
std::unique_ptr<TKontrolerZefo_v2> TZefo_v5::MakeKontroler() { return std::make_unique<TKontrolerZefo_v5>(); }
