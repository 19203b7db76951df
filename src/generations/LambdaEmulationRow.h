#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

class TVirtualZefoHardParameter;

// From generation 11 on a board may emulate the lambda probe. The
// emulation's 26 settings then take the place of the RPM correction map's
// first row (its raw bytes 0 to 25): the settings image and the settings
// write carry them there, and so does a settings file saved on such a board.
namespace zefo::lambda {

inline constexpr int kFirstEmulatingGeneration = 11;
inline constexpr std::size_t kSettingsRowCells = 26;

// Whether a board of hardware type `hardwareType` and board version
// `boardVersion` emulates the probe, on a generation that offers it and
// where the brand allows it.
bool IsEmulatingBoard(std::uint8_t hardwareType, double boardVersion);

using SettingsRow = std::array<std::uint8_t, kSettingsRowCells>;
// The raw bytes of the first row's place of the RPM correction map `map`.
SettingsRow FirstRowOf(const TVirtualZefoHardParameter& map);
void PutFirstRow(TVirtualZefoHardParameter& map, const SettingsRow& row);

} // namespace zefo::lambda
