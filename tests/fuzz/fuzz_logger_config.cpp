// The data logger's CONFIG.DAT record on arbitrary bytes: a record is
// accepted only whole, with its signature and a CRC that holds, and then
// gives the offset stored at byte 9.

#include "FuzzDefinition.h"
#include "LoggerProtocol.h"

#include <cstddef>
#include <cstdint>
#include <span>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::span<const std::uint8_t> bytes(data, size);
    const auto config = zefo::logger::ParseConfig(bytes);
    if (!config)
        return 0;
    fuzz::Check(size >= zefo::logger::kConfigSize);
    fuzz::Check(data[1] == 0x55 && data[2] == 0xAA && data[3] == 0xAC && data[4] == 0xAC);
    fuzz::Check(zefo::logger::ComputeCrc(bytes.first(13)) == static_cast<std::uint16_t>(data[13] | data[14] << 8));
    fuzz::Check(config->replyOffset == (static_cast<std::uint32_t>(data[9]) | static_cast<std::uint32_t>(data[10]) << 8
                                        | static_cast<std::uint32_t>(data[11]) << 16 | static_cast<std::uint32_t>(data[12]) << 24));
    return 0;
}
