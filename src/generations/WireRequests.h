#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Request bytes (lead byte first) of the packets that code outside the
// packet table finds by request: the packet table files each packet under
// these bytes, and everyone else asks for it with the same constant, never
// with bytes of its own. A packet is filed under its command and the request
// bytes that tell it from its siblings, not always under all it sends.
namespace zefo::request {

using Request = std::vector<std::uint8_t>;

// Generation 2.
// Live data; the second queue's packet carries the same bytes.
inline const Request LiveData{0xF0, 0x01, 0x01};
inline const Request CalibrationWrite{0xF0, 0x02};
inline const Request CalibrationAbort{0xF0, 0x05, 0x00};
inline const Request BootloaderInfo{0xF0, 0x08, 0x08};
inline const Request SettingsImage{0xF0, 0x0C, 0x00};
inline const Request SettingsImagePart1{0xF0, 0x0C, 0x01};
inline const Request CurrentErrors{0xF0, 0x10, 0x00};
inline const Request CalibrationValues{0xF0, 0x19};
inline const Request SettingsWrite{0xF0, 0x1A};
inline const Request CalibrationStart{0xF0, 0x25};
inline const Request AllSettings{0xF0, 0x26};
// Clearing the collected petrol and gas maps.
inline const Request ClearPetrolMap{0xF0, 0x2A, 0x01};
inline const Request ClearGasMap{0xF0, 0x2A, 0x02};
inline const Request InformationWrite{0xF0, 0x3B};
inline const Request WriteRpmCorrectionMap{0xF0, 0x3E};

// Generation 4.
// Clearing the controller's adaptation: filed under its command alone, it
// sends F0 4F FF.
inline const Request AdaptationClear{0xF0, 0x4F};

// Generation 7.
inline const Request ReadPetrolMap3D{0xF0, 0x5A, 0x01};
inline const Request ReadGasMap3D{0xF0, 0x5A, 0x02};
inline const Request WritePetrolMap3D{0xF0, 0x5B};
inline const Request WriteGasMap3D{0xF0, 0x5C};
inline const Request ReadRpmCorrectionMap{0xF0, 0x5D};
inline const Request ReadAdaptationLocks{0xF0, 0x5E};
inline const Request ReadAdaptationLimits{0xF0, 0x69, 0x00};
inline const Request ResetEmergencyStarts{0xF0, 0x6A, 0x01};
inline const Request ReadEmergencyStarts{0xF0, 0x6B, 0x00};
inline const Request AdaptationLedSwitch{0xF0, 0x6D};
inline const Request ReadLedThresholds{0xF0, 0x6E, 0x00};

// Generation 8.
inline const Request ReadOpenLoopCorrectionMap{0xF0, 0x6F, 0x00};
inline const Request ReadLambdaVoltageThreshold{0xF0, 0x71, 0x00};
inline const Request ReadAvailableCurves{0xF0, 0x76, 0x00};
inline const Request WriteOpenLoopCorrectionMap{0xF0, 0x78};
inline const Request Request79{0xF0, 0x79, 0x01};
inline const Request ReadOptionFlags{0xF0, 0x7A, 0x00};
inline const Request GasInjectionLimitWrite{0xF0, 0x7B};

// Generation 9.
inline const Request ReadMaxInjectorIndex{0xF0, 0x7D, 0x00};

// Generation 11.
inline const Request ReadReservedFlags{0xF0, 0x80, 0x00};
inline const Request ReadErrorsAndFreezeFrame{0xF0, 0x82, 0x00};
inline const Request ReadLambdaEmulationMap{0xF0, 0xB5, 0x00};
inline const Request WriteLambdaEmulationSettings{0xF0, 0xB6};

// Every request above with the first generation whose definition files it;
// every later generation files it too.
struct FiledSince {
    const Request* request;
    int generation;
};
inline const FiledSince Filed[] = {
    {&LiveData, 2}, {&CalibrationWrite, 2}, {&CalibrationAbort, 2}, {&BootloaderInfo, 2}, {&SettingsImage, 2},
    {&SettingsImagePart1, 2}, {&CurrentErrors, 2}, {&CalibrationValues, 2}, {&SettingsWrite, 2},
    {&CalibrationStart, 2}, {&AllSettings, 2}, {&ClearPetrolMap, 2}, {&ClearGasMap, 2}, {&InformationWrite, 2},
    {&WriteRpmCorrectionMap, 2},
    {&AdaptationClear, 4},
    {&ReadPetrolMap3D, 7}, {&ReadGasMap3D, 7}, {&WritePetrolMap3D, 7}, {&WriteGasMap3D, 7},
    {&ReadRpmCorrectionMap, 7}, {&ReadAdaptationLocks, 7}, {&ReadAdaptationLimits, 7}, {&ResetEmergencyStarts, 7},
    {&ReadEmergencyStarts, 7}, {&AdaptationLedSwitch, 7}, {&ReadLedThresholds, 7},
    {&ReadOpenLoopCorrectionMap, 8}, {&ReadLambdaVoltageThreshold, 8}, {&ReadAvailableCurves, 8},
    {&WriteOpenLoopCorrectionMap, 8}, {&Request79, 8}, {&ReadOptionFlags, 8}, {&GasInjectionLimitWrite, 8},
    {&ReadMaxInjectorIndex, 9},
    {&ReadReservedFlags, 11}, {&ReadErrorsAndFreezeFrame, 11}, {&ReadLambdaEmulationMap, 11},
    {&WriteLambdaEmulationSettings, 11},
};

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
