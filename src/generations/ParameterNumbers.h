#pragma once

// Numbers of the parameters that code outside a generation's own tables asks
// for by number (the recogniser, the application and brand controllers, the
// main window). Named after the parameters' registered names.
namespace zefo::par {

inline constexpr unsigned Wersja = 1;
inline constexpr unsigned InfoOFirmware_ModelSterownika = 30;
inline constexpr unsigned InfoOFirmware_TypSterownika = 31;
inline constexpr unsigned InfoOFirmware_WersjaPlytki = 32;
inline constexpr unsigned InfoOFirmware_MajorFirmwareVersion = 41;
inline constexpr unsigned InfoOFirmware_MinorFirmwareVersion = 42;

} // namespace zefo::par
