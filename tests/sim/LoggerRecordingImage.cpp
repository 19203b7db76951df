/*
 * Assembles a logger recording in memory: the magic text, the version and header bytes, the first
 * 16 bytes of the controller's identification reply, then one full live-data reply frame per
 * record. Before each record the optional callback runs and the controller advances by 100 ms, so
 * record 0 already shows the engine 100 ms in.
 */
#include "LoggerRecordingImage.h"

#include "Gen2Controller.h"

#include <string_view>

namespace zefo {
namespace {
constexpr std::string_view kMagic = "Plik rejestratora";
constexpr std::uint8_t kVersionAndHeader[] = {0x01, 0x00, 0xa1, 0xa2, 0xa3, 0xa4, 0xa5, 0xa6};
constexpr std::size_t kIdentificationBytes = 16;
constexpr std::uint32_t kRecordSpacingMs = 100;
} // namespace

Bytes LoggerRecordingImage(Gen2Controller& controller, int records, const std::function<void(int)>& beforeRecord)
{
    const Bytes identification = ControllerSimulator::ReplyFrame(0xF0, 0x0C, controller.Image());
    Bytes image;
    image.reserve(kMagic.size() + sizeof(kVersionAndHeader) + kIdentificationBytes);
    image.insert(image.end(), kMagic.begin(), kMagic.end());
    image.insert(image.end(), std::begin(kVersionAndHeader), std::end(kVersionAndHeader));
    image.insert(image.end(), identification.begin(), identification.begin() + kIdentificationBytes);
    for (int i = 0; i < records; ++i) {
        if (beforeRecord)
            beforeRecord(i);
        controller.Advance(kRecordSpacingMs);
        const Bytes frame = ControllerSimulator::ReplyFrame(0xF0, 0x01, controller.LiveFrame());
        image.insert(image.end(), frame.begin(), frame.end());
    }
    return image;
}

} // namespace zefo
