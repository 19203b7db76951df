#pragma once

// Numbers of the parameters that code outside a generation's own tables asks
// for by number (the recogniser, the application-side and brand controllers,
// the application and the main window). Named after the parameters'
// registered names without their "Par_" prefix.
namespace zefo::par {

inline constexpr unsigned Wersja = 1;
inline constexpr unsigned Sterownik_IloscResetowOdOstatniegoPolaczenia = 15;
inline constexpr unsigned Sterownik_KodPolaczenia = 20;
inline constexpr unsigned Sterownik_KodPolaczeniaStartowy = 21;

// The running firmware's identity (settings-image bytes 0..11).
inline constexpr unsigned InfoOFirmware_ModelSterownika = 30;
inline constexpr unsigned InfoOFirmware_TypSterownika = 31;
inline constexpr unsigned InfoOFirmware_WersjaPlytki = 32;
inline constexpr unsigned InfoOFirmware_CzasKompilacjiFirmware_Rok = 35;
inline constexpr unsigned InfoOFirmware_CzasKompilacjiFirmware_Miesiac = 36;
inline constexpr unsigned InfoOFirmware_CzasKompilacjiFirmware_Dzien = 37;
inline constexpr unsigned InfoOFirmware_MajorFirmwareVersion = 41;
inline constexpr unsigned InfoOFirmware_MinorFirmwareVersion = 42;

// The boot loader's identity.
inline constexpr unsigned InfoOBootloader_ModelSterownika = 45;
inline constexpr unsigned InfoOBootloader_TypSterownika = 46;
inline constexpr unsigned InfoOBootloader_WersjaPlytki = 47;
inline constexpr unsigned InfoOBootloader_WykonanieIloscCylindrow = 48;
inline constexpr unsigned InfoOBootloader_MajorFirmwareVersion = 56;
inline constexpr unsigned InfoOBootloader_MinorFirmwareVersion = 57;

inline constexpr unsigned Wtrysk_RodzajWtr = 112;
inline constexpr unsigned Sterownik_StanAdaptacji_Wlaczony = 720;
inline constexpr unsigned Mapa_Adaptacja3dWlaczona = 1232;
inline constexpr unsigned Silnik_Pracuje = 1301;
inline constexpr unsigned ZaworLPG_Otwarty = 1310;
inline constexpr unsigned Bledy_BladBrakPrzegladu = 1511;

} // namespace zefo::par
