#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Request bytes (lead byte first) of the packets that code outside the
// packet table finds by request: the packet table files each packet under
// these bytes, and everyone else asks for it with the same constant.
namespace zefo::request {

using Request = std::vector<std::uint8_t>;

// Live data; the second queue's packet carries the same bytes.
inline const Request LiveData{0xF0, 0x01, 0x01};
inline const Request CalibrationAbort{0xF0, 0x05, 0x00};
inline const Request BootloaderInfo{0xF0, 0x08, 0x08};
inline const Request SettingsImage{0xF0, 0x0C, 0x00};
inline const Request SettingsImagePart1{0xF0, 0x0C, 0x01};
inline const Request SettingsWrite{0xF0, 0x1A};
inline const Request AllSettings{0xF0, 0x26};
inline const Request InformationWrite{0xF0, 0x3B};
// Clearing the collected petrol and gas maps.
inline const Request ClearPetrolMap{0xF0, 0x2A, 0x01};
inline const Request ClearGasMap{0xF0, 0x2A, 0x02};
inline const Request WritePetrolMap3D{0xF0, 0x5B};
// Clearing the controller's adaptation: filed under its command alone, it
// sends F0 4F FF.
inline const Request AdaptationClear{0xF0, 0x4F};
inline const Request GasInjectionLimitWrite{0xF0, 0x7B};
inline const Request ReadAvailableCurves{0xF0, 0x76, 0x00};
inline const Request ReadMaxInjectorIndex{0xF0, 0x7D, 0x00};

// The four reads whose reply is the settings image.
inline const Request* const ImageReads[] = {&SettingsImage, &SettingsImagePart1, &AllSettings, &CalibrationAbort};

// The request's bytes as spaced hex ("F0 01 01"), for fault messages.
inline std::string Describe(const Request& request)
{
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string text;
    for (const std::uint8_t byte : request) {
        text += text.empty() ? "" : " ";
        text += kDigits[byte >> 4];
        text += kDigits[byte & 0x0F];
    }
    return text;
}

} // namespace zefo::request
