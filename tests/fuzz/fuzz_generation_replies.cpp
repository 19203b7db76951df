// The reply handlers and decoders of every generation on arbitrary replies:
// every packet a port-less definition sends (settings image, live data, the
// other reads and writes) and the OBD-adapter requests the controller relays.
// Byte 0 picks the generation, byte 1 the packet; bit 0 of byte 2 frames the
// rest as a well-formed reply (the packet's header, the data cut or filled to
// the reply's length, the adapter's echo, the checksum), bit 1 makes the
// frame as long as the data instead. A reply the packet takes is handed to it
// as the port would, then the definition runs its decoding pass.

#include "FuzzGenerations.h"
#include "PacketTable.h"
#include "VZAdapterOBDPacket.h"
#include "Zefo_v4.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

// Reads a generation's packet rows, which only the definition itself uses.
struct RowsOf : TZefo_v2 {
    static zefo::PacketRows Of(const TZefo_v2& zefo) { return (zefo.*(&RowsOf::PacketRows))(); }
};

std::vector<TVZTransmissionCombinedPacket_v2*> FindPackets(TZefo_v2& zefo)
{
    std::vector<TVZTransmissionCombinedPacket_v2*> packets;
    for (const zefo::PacketRow& row : RowsOf::Of(zefo)) {
        if (row.queue == zefo::PacketQueue::Second)
            packets.push_back(zefo.GetLiveDataPacket());
        else if (TVZTransmissionCombinedPacket_v2* packet = zefo.FindPacket(row.request))
            packets.push_back(packet);
    }
    if (auto* withAdapter = dynamic_cast<TZefo_v4*>(&zefo)) {
        for (const auto& adapter : {
                 withAdapter->GetOpeningPacket(), withAdapter->GetSelectionPacket(), withAdapter->GetClosingPacket(),
                 withAdapter->GetAdapterInfoPacket(), withAdapter->GetUpdateModeRequest(),
                 withAdapter->GetUpdateModeSelectionPacket(), withAdapter->GetUpdateStartPacket(),
                 withAdapter->GetAdapterRequest4(), withAdapter->GetFaultCodePacket3(),
                 withAdapter->GetFaultCodePacket7(), withAdapter->GetAdapterRequest49()}) {
            if (adapter)
                packets.push_back(adapter.get());
        }
    }
    for (TVZTransmissionCombinedPacket_v2* packet : packets)
        packet->BuildFrame();
    return packets;
}

const std::vector<TVZTransmissionCombinedPacket_v2*>& PacketsOf(std::uint32_t generation)
{
    static std::map<std::uint32_t, std::vector<TVZTransmissionCombinedPacket_v2*>> packets;
    auto found = packets.find(generation);
    if (found == packets.end())
        found = packets.emplace(generation, FindPackets(fuzz::DefinitionOf(generation))).first;
    return found->second;
}

Bytes Frame(TVZTransmissionCombinedPacket_v2& packet, const std::uint8_t* data, std::size_t size, bool asLongAsData)
{
    const Bytes header = packet.GetReplyHeader();
    const std::size_t length = asLongAsData ? size + 5 : static_cast<std::size_t>(header[1] << 8 | header[2]);
    Bytes reply(std::max<std::size_t>(length, 5), 0);
    std::copy(data, data + std::min(size, reply.size() - 5), reply.begin() + 4);
    reply[0] = header[0];
    reply[1] = static_cast<std::uint8_t>(reply.size() >> 8);
    reply[2] = static_cast<std::uint8_t>(reply.size());
    reply[3] = header[3];
    if (const auto* adapter = dynamic_cast<const TVZAdapterOBDPacket*>(&packet); adapter && reply.size() > 6)
        reply[5] = static_cast<std::uint8_t>(adapter->subCommand | 0x80);
    reply.back() = packet.ComputeChecksum(Bytes(reply.begin(), reply.end() - 1));
    return reply;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    fuzz::MakeApplication(argc, argv);
    fuzz::BuildAllDefinitions();
    const zefo::GenerationRegistry& registry = zefo::GenerationRegistry::BuiltIn();
    for (std::uint32_t generation = registry.Oldest(); generation <= registry.Newest(); ++generation)
        PacketsOf(generation);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 3)
        return 0;
    const std::uint32_t generation = fuzz::GenerationFrom(data[0]);
    const std::vector<TVZTransmissionCombinedPacket_v2*>& packets = PacketsOf(generation);
    TVZTransmissionCombinedPacket_v2& packet = *packets[data[1] % packets.size()];
    const Bytes reply = data[2] & 1 ? Frame(packet, data + 3, size - 3, data[2] & 2) : Bytes(data + 3, data + size);
    if (!packet.IsReplyValid(reply))
        return 0;
    packet.CompleteWithReply(reply);
    fuzz::DefinitionOf(generation).Process();
    return 0;
}
