/*
 * Holds constants only, each inline constexpr, so every unit that includes the header shares one
 * definition and no value can differ between units.
 */
#pragma once

// Parameter numbers and wire constants that several generation units name.

#include "ParameterNumbers.h"
#include "Zefo_v2.h"

#include <cstddef>
#include <cstdint>

namespace zefo::gen {

inline constexpr std::size_t kObdFlagsByte = 69;
inline constexpr std::uint32_t kQueueWaitMs = 15000;
inline constexpr std::uint32_t kReleaseMs = 100;
inline constexpr std::uint32_t kSettleMs = 500;
// Taken from TZefo_v2 rather than written out, so this lead byte always matches the definition's.
inline constexpr std::uint8_t kLead = TZefo_v2::kLeadByte;

// Parameter numbers; those that code outside the generations names come from
// ParameterNumbers.h.
inline constexpr unsigned kAccelerationEnleanment = 2208;
// A renumbering in ParameterNumbers.h reaches the aliases below without an edit here; the bare
// numbers must be changed in this file.
inline constexpr unsigned kAdaptation3D = par::Mapa_Adaptacja3dWlaczona;
inline constexpr unsigned kAdaptationAssistant = 813;
inline constexpr unsigned kAdaptationOn = par::Sterownik_StanAdaptacji_Wlaczony;
inline constexpr unsigned kAdaptationThreshold = 730;
inline constexpr unsigned kBoardVersion = par::InfoOBootloader_WersjaPlytki;
inline constexpr unsigned kFirstAddedBitmap = 2106;
inline constexpr unsigned kFirstCurveBitmap = 2101;
inline constexpr unsigned kFirstLambdaEmulationSetting = 2400;
inline constexpr unsigned kGasLevelKind = 160;
inline constexpr unsigned kGasMap3D = 1221;
inline constexpr unsigned kGasOnly = 2206;
inline constexpr unsigned kGasValveOpen = par::ZaworLPG_Otwarty;
inline constexpr unsigned kHalfSequenceEnleanment = 703;
// One setting, two numbers: generation 4 names it 702, while kHalfSequenceEnleanment is 703, so
// the caller has to pick by generation.
inline constexpr unsigned kHalfSequenceEnleanmentOfGeneration4 = 702;
inline constexpr unsigned kIgnition = 1300;
inline constexpr unsigned kInjectionSequence = 2240;
inline constexpr unsigned kInjectorType = par::Wtrysk_RodzajWtr;
inline constexpr unsigned kLambdaEmulationMap = 905;
inline constexpr unsigned kLambdaEmulationOn = 900;
inline constexpr unsigned kLambdaEmulationThreshold = 901;
inline constexpr unsigned kLambdaProbeKind = 120;
inline constexpr unsigned kMaxInjectorIndex = 2301;
inline constexpr unsigned kObdActive = 680;
inline constexpr unsigned kOpenLoop = 686;
inline constexpr unsigned kPetrolMap3D = 1220;
inline constexpr unsigned kPetrolTimeGeneral = 1010;
inline constexpr unsigned kPressureRelease = 1320;
inline constexpr unsigned kRpm = 1030;
inline constexpr unsigned kRpmCorrectionMap = 1210;
inline constexpr unsigned kServiceTime = 604;
inline constexpr unsigned kStoredErrorList = 80;
inline constexpr unsigned kTurbo = 173;
// The four LED thresholds of the gas-level display.
inline constexpr unsigned kLedThresholdNumbers[] = {150, 151, 152, 153};

} // namespace zefo::gen
