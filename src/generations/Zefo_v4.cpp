/*
 * Builds generation 4 on top of generation 3. CreateParameters finishes generation 3's set-up,
 * then adds the codes, the adaptation clear request and the adapter packets. Each packet is
 * created before FinishAdapterPackets configures it and before the update run refers to it. The
 * table hooks each take generation 3's result and extend it with the gen4 tables, and the settings
 * section's size is recomputed from the extended block.
 */
#include "Zefo_v4.h"

#include "KontrolerMarkiZefo.h"
#include "KontrolerZefo_v4.h"
#include "WireRequests.h"
#include "Zefo_v4_Layout.h"

#include <algorithm>

// Construction of generation 4: its tables on top of generation 3's, the
// adaptation clear request and the codes it adds to generation 3's lists.

namespace zefo::gen4 {

namespace {

using layout::All;
using layout::Flags;
using layout::LowBit;

} // namespace

const layout::Items& AddedSettings()
{
    // Built once on first call. The order here is the order in which the settings are appended to
    // the block, and the sizes 256 and 61 match the value counts of 705 and 706.
    static const layout::Items items = {
        All(700),
        All(701),
        All(705, 256),
        All(710),
        All(702),
        All(706, 61),
        All(723),
        Flags({2018, 2017, 2016, 2015, 2014, 2013, 2012, 2011}),
        All(721, 2),
    };
    return items;
}

const std::vector<TWritePacket>& WritePackets()
{
    // In PacketRows each command follows the lead byte. 715, 720 and 725 are written here as
    // single low bits, while in the settings block they sit inside the widened flag byte.
    static const std::vector<TWritePacket> packets = {
        {0x46, {All(700)}},
        {0x47, {All(701)}},
        {0x48, {All(705, 256)}},
        {0x49, {All(710)}},
        {0x4A, {All(702)}},
        {0x4B, {All(706, 61)}},
        {0x4C, {LowBit(715)}},
        {0x4D, {LowBit(720)}},
        {0x4E, {All(723)}},
        {0x50, {LowBit(725)}},
        {0x51, {Flags({2018, 2017, 2016, 2015, 2014, 2013, 2012, 2011})}},
        {0x53, {All(721, 2)}},
    };
    return packets;
}

} // namespace zefo::gen4

namespace {

constexpr std::uint8_t kAdaptationClearData = 0xFF;

// Generation 2's flag byte of the settings block, which generation 4 widens
// by the three flags 725, 720 and 715.
bool IsWidenedFlagByte(const zefo::layout::TPayloadItem& item)
{
    // Matches by the parameter of the fifth bit. The replacement also keeps 224 fifth.
    return item.kind == zefo::layout::TPayloadItem::EKind::Bits && item.bits[4].ref.number == 224;
}

} // namespace

TZefo_v4::TZefo_v4(std::shared_ptr<TVirtualZefoCommPort> port, const QString& languageFile)
    : TZefo_v3(std::move(port), languageFile)
{
}

TZefo_v4::~TZefo_v4()
{
    // The controllers leave the adapter packets' events while those exist.
    SetKontroler(nullptr);
    SetMarki(nullptr);
}

void TZefo_v4::CreateParameters()
{
    TZefo_v3::CreateParameters();
    SetGenerationNumber(kGeneration);
    AddGeneration4Codes();
    CreateAdaptationClearRequest();
    CreateAdapterPackets();
    FinishAdapterPackets();
    SetUpUpdateTransmission();
}

zefo::layout::SettingsImageLayout TZefo_v4::GetSettingsImageLayout() const
{
    zefo::layout::SettingsImageLayout layout = TZefo_v3::GetSettingsImageLayout();
    // The size is taken from the extended block, so both the widened flag byte and the appended
    // settings are counted.
    layout.sectionSizes[static_cast<std::size_t>(zefo::layout::ESection::Settings)] =
        static_cast<std::int32_t>(zefo::layout::PayloadSize(SettingsBlock()));
    return layout;
}

zefo::layout::Items TZefo_v4::SettingsBlock() const
{
    zefo::layout::Items items = TZefo_v3::SettingsBlock();
    // The byte is replaced in place, so the items after it keep their offsets.
    std::replace_if(items.begin(), items.end(), IsWidenedFlagByte,
                    zefo::layout::Flags({0, 725, 720, 715, 224, 170, 221, 220}));
    const zefo::layout::Items& added = zefo::gen4::AddedSettings();
    items.insert(items.end(), added.begin(), added.end());
    return items;
}

zefo::PacketRows TZefo_v4::PacketRows() const
{
    zefo::PacketRows rows = TZefo_v3::PacketRows();
    // Both live-data packets, the second queue's and the main queue's.
    for (zefo::PacketRow& row : rows) {
        if (row.request == zefo::request::LiveData)
            row.replyLength = static_cast<std::int32_t>(kLiveDataSize);
    }
    for (const zefo::gen4::TWritePacket& write : zefo::gen4::WritePackets())
        zefo::PutRow(rows, zefo::WritePacket({kLeadByte, write.command}, write.payload));
    return rows;
}

void TZefo_v4::ExtendParameterRows(zefo::ParameterGroup group, zefo::ParameterRows& rows) const
{
    TZefo_v3::ExtendParameterRows(group, rows);
    // Behind every earlier parameter, in their own order.
    if (group == zefo::ParameterGroup::MapsAndStates) {
        const std::vector<zefo::ParameterRow>& added = Generation4Rows();
        rows.insert(rows.end(), added.begin(), added.end());
    }
}

void TZefo_v4::CreateAdaptationClearRequest()
{
    TVZTransmissionCombinedPacket_v2& clear = *AddPacket(zefo::request::AdaptationClear);
    // Variable length and the reply handler are set before the bytes are added. Finish closes the
    // packet after the request bytes and the 0xFF data byte.
    clear.SetVariableLength(true);
    clear.SuccessEvent.Add(this, &TZefo_v4::OnAdaptationClearReply);
    for (const std::uint8_t byte : zefo::request::AdaptationClear)
        clear.AddByte(byte);
    clear.AddByte(kAdaptationClearData);
    clear.Finish();
}

void TZefo_v4::ClearAdaptation() { Packet(zefo::request::AdaptationClear).Send(); }

void TZefo_v4::Initialize(zefo::DefinitionFactory* recogniser)
{
    if (!GetKontrolerZefo())
        SetKontroler(MakeKontroler());
    if (!GetMarki())
        SetMarki(std::make_unique<TKontrolerMarkiZefo_v4>());
    TZefo_v3::Initialize(recogniser);
}

std::unique_ptr<TKontrolerZefo_v2> TZefo_v4::MakeKontroler() { return std::make_unique<TKontrolerZefo_v4>(); }
