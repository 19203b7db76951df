#include "Zefo_v4.h"

#include "KontrolerMarkiZefo.h"
#include "KontrolerZefo_v3.h"
#include "Zefo_v4_Layout.h"

// Construction of generation 4: the parameters and the controller packets
// on top of generation 3's tables.

namespace zefo::gen4 {

namespace {

using gen2::All;
using gen2::Flags;
using gen2::LowBit;
using Items = std::vector<TPayloadItem>;

bool IsGeneration2FlagByte(const TPayloadItem& item)
{
    return item.kind == TPayloadItem::EKind::Bits && item.bits[4].ref.number == 224;
}

} // namespace

const std::vector<TPayloadItem>& SettingsBlock()
{
    static const Items block = [] {
        Items items = gen2::SettingsBlock();
        for (TPayloadItem& item : items) {
            if (IsGeneration2FlagByte(item))
                item = Flags({0, 725, 720, 715, 224, 170, 221, 220});
        }
        const Items added = {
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
        items.insert(items.end(), added.begin(), added.end());
        return items;
    }();
    return block;
}

const std::vector<TWritePacket>& WritePackets()
{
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

const TZefo_v2::Bytes kAdaptationClearRequest{TZefo_v2::kLeadByte, 0x4F};
constexpr std::uint8_t kAdaptationClearData = 0xFF;
constexpr std::int32_t kSettingsWriteTimeoutMs = 500;

TZefo_v2::Bytes RequestOf(std::uint8_t command) { return {TZefo_v2::kLeadByte, command}; }

// The generation-2 requests whose replies grow with generation 4.
const TZefo_v2::Bytes kLiveDataRequest{0xF0, 0x01, 0x01};
const TZefo_v2::Bytes kImageRequests[] = {{0xF0, 0x05, 0x00}, {0xF0, 0x26}, {0xF0, 0x0C, 0x00}, {0xF0, 0x0C, 0x01}};
const TZefo_v2::Bytes kSettingsWriteRequest{0xF0, 0x1A};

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
    CreateGeneration4Packets();
    CreateAdapterPackets();
    CreateGeneration4Parameters();
    LengthenGeneration2Replies();
    RebuildSettingsWrite();
    FinishGeneration4Packets();
    FinishAdapterPackets();
    SetUpUpdateTransmission();
}

void TZefo_v4::CreateGeneration4Packets()
{
    for (const zefo::gen4::TWritePacket& write : zefo::gen4::WritePackets()) {
        // The adaptation clear request comes in command order.
        if (write.command == 0x50)
            AddPacket(kAdaptationClearRequest);
        AddPacket(RequestOf(write.command));
    }
}

void TZefo_v4::LengthenGeneration2Replies()
{
    const auto lengthen = [](TVZTransmissionCombinedPacket_v2& packet, std::size_t length) {
        packet.SetReplyLength(static_cast<std::int32_t>(length));
        packet.BuildFrame();
    };
    lengthen(*GetLiveDataPacket(), kLiveDataSize);
    lengthen(Packet(kLiveDataRequest), kLiveDataSize);
    for (const Bytes& request : kImageRequests)
        lengthen(Packet(request), kSettingsImageSize);
}

void TZefo_v4::RebuildSettingsWrite()
{
    TVZTransmissionCombinedPacket_v2& write = Packet(kSettingsWriteRequest);
    write.ClearPayload();
    for (const std::uint8_t byte : kSettingsWriteRequest)
        write.AddByte(byte);
    BindPayload(write, zefo::gen4::SettingsBlock(), kSettingsWriteRequest);
    write.SetReplyTimeout(kSettingsWriteTimeoutMs);
    write.Finish();
}

void TZefo_v4::FinishGeneration4Packets()
{
    for (const zefo::gen4::TWritePacket& write : zefo::gen4::WritePackets()) {
        if (write.command == 0x50)
            FinishAdaptationClearRequest();
        const Bytes request = RequestOf(write.command);
        TVZTransmissionCombinedPacket_v2& packet = Packet(request);
        for (const std::uint8_t byte : request)
            packet.AddByte(byte);
        BindPayload(packet, write.payload, request);
        packet.Finish();
    }
}

void TZefo_v4::FinishAdaptationClearRequest()
{
    TVZTransmissionCombinedPacket_v2& clear = Packet(kAdaptationClearRequest);
    clear.SetVariableLength(true);
    clear.SuccessEvent.Add(this, &TZefo_v4::OnAdaptationClearReply);
    for (const std::uint8_t byte : kAdaptationClearRequest)
        clear.AddByte(byte);
    clear.AddByte(kAdaptationClearData);
    clear.Finish();
}

void TZefo_v4::Initialize(zefo::DefinitionFactory* recogniser)
{
    if (!GetKontrolerZefo())
        SetKontroler(MakeKontroler());
    if (!GetMarki())
        SetMarki(std::make_unique<TKontrolerMarkiZefo_v4>());
    TZefo_v3::Initialize(recogniser);
}

std::unique_ptr<TKontrolerZefo_v2> TZefo_v4::MakeKontroler() { return std::make_unique<TKontrolerZefo_v3>(); }
