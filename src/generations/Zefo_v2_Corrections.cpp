/*
 * Builds the parameters numbered 300 to 640 from two row tables, plus five work-time counters
 * built by hand between them. CreateCorrectionParameters builds the correction table, then the
 * counters, then the information-area table, so the registry fills in ascending number order. The
 * counters are kept but never registered; only their converters 600 to 604 carry numbers. The
 * counters and most information-area rows write through the information-write packet, so
 * CreatePacketSet must already have made it.
 */
#include "Zefo_v2.h"

#include "VZParByte.h"
#include "VZParDate.h"
#include "WireRequests.h"

#include <iterator>

// Injector corrections, multiplier map and information area (300 to 640).

namespace {

using zefo::ParameterKind;

// All eight corrections name one request, so one packet carries their writes; the same holds for
// the ten map points. Worked ranges: map 405 holds 256 bytes at step 0.01, so raw 255 gives 2.55;
// points at step 0.1 reach 25.5 from raw 255.
const zefo::ParameterRow kCorrectionRows[] = {
    // No., name, kind, step, minimum, maximum, request, extras. The corrections
    // hold their limits themselves (decoding -100..100, writes -25..25).
    {300, "Par_Wtrysk_KorekcjaWtrGazowego1", ParameterKind::InjectorCorrection, 0, 0, 0, {0xF0, 0x35}},
    {301, "Par_Wtrysk_KorekcjaWtrGazowego2", ParameterKind::InjectorCorrection, 0, 0, 0, {0xF0, 0x35}},
    {302, "Par_Wtrysk_KorekcjaWtrGazowego3", ParameterKind::InjectorCorrection, 0, 0, 0, {0xF0, 0x35}},
    {303, "Par_Wtrysk_KorekcjaWtrGazowego4", ParameterKind::InjectorCorrection, 0, 0, 0, {0xF0, 0x35}},
    {304, "Par_Wtrysk_KorekcjaWtrGazowego5", ParameterKind::InjectorCorrection, 0, 0, 0, {0xF0, 0x35}},
    {305, "Par_Wtrysk_KorekcjaWtrGazowego6", ParameterKind::InjectorCorrection, 0, 0, 0, {0xF0, 0x35}},
    {306, "Par_Wtrysk_KorekcjaWtrGazowego7", ParameterKind::InjectorCorrection, 0, 0, 0, {0xF0, 0x35}},
    {307, "Par_Wtrysk_KorekcjaWtrGazowego8", ParameterKind::InjectorCorrection, 0, 0, 0, {0xF0, 0x35}},
    {405, "Par_MapaMnoznika", ParameterKind::MultiByte, 0.01, 0, 2.55, {0xF0, 0x0B}, {.count = 256}},
    {450, "Par_MapaMnoznikaPunkt1", ParameterKind::Byte, 0.1, 0, 25.5, {0xF0, 0x20}},
    {451, "Par_MapaMnoznikaPunkt2", ParameterKind::Byte, 0.1, 0, 25.5, {0xF0, 0x20}},
    {452, "Par_MapaMnoznikaPunkt3", ParameterKind::Byte, 0.1, 0, 25.5, {0xF0, 0x20}},
    {453, "Par_MapaMnoznikaPunkt4", ParameterKind::Byte, 0.1, 0, 25.5, {0xF0, 0x20}},
    {454, "Par_MapaMnoznikaPunkt5", ParameterKind::Byte, 0.1, 0, 25.5, {0xF0, 0x20}},
    {455, "Par_MapaMnoznikaPunkt6", ParameterKind::Byte, 0.1, 0, 25.5, {0xF0, 0x20}},
    {456, "Par_MapaMnoznikaPunkt7", ParameterKind::Byte, 0.1, 0, 25.5, {0xF0, 0x20}},
    {457, "Par_MapaMnoznikaPunkt8", ParameterKind::Byte, 0.1, 0, 25.5, {0xF0, 0x20}},
    {458, "Par_MapaMnoznikaPunkt9", ParameterKind::Byte, 0.1, 0, 25.5, {0xF0, 0x20}},
    {459, "Par_MapaMnoznikaPunkt10", ParameterKind::Byte, 0.1, 0, 25.5, {0xF0, 0x20}},
};

// The converters 600 to 604, each on a counter of its own (A to E).
const char* const kWorkTimeNames[] = {
    "Par_Sterownik_CzasPracyBenzyna - format HHMMSS",
    "Par_Sterownik_CzasPracyGaz - format HHMMSS",
    "Par_Sterownik_CzasPracyBenzynaDoOstPol - format HHMMSS",
    "Par_Sterownik_CzasPracyGazDoOstPol - format HHMMSS",
    "Par_Sterownik_CzasPrzegladu - format HHMMSS",
};
// Converter i is registered as 600 + i, so counter E (i = 4) appears as 604.
constexpr unsigned kFirstWorkTimeNumber = 600;
// One raw count is half a second: a raw 7200 reads as 3600 s.
constexpr double kCounterStep = 0.5;
// The most a counter's four bytes hold, in seconds: 0xFFFFFFFF half-seconds.
// The converters accept up to 2^32 s; the counter brings such a write down to
// what it can store, so the converter shows the time that was written.
constexpr double kCounterMaximum = 4294967295.0 * kCounterStep;

// Row 631 has no request, so no write packet carries it; every other row here writes through the
// information write.
const zefo::ParameterRow kInformationAreaRows[] = {
    {610, "Par_Sterownik_DataPierwszegoTestu", ParameterKind::TimeArea, 0, 0, 0, zefo::request::InformationWrite},
    {611, "Par_Sterownik_DataOstatniegoTestu", ParameterKind::TimeArea, 0, 0, 0, zefo::request::InformationWrite},
    {612, "Par_Sterownik_DataPierwszegoPolZPC", ParameterKind::TimeArea, 0, 0, 0, zefo::request::InformationWrite},
    {613, "Par_Sterownik_DataOstatniegoPolZPC", ParameterKind::TimeAreaReadOnce, 0, 0, 0,
     zefo::request::InformationWrite},
    {614, "Par_Sterownik_DataPierwszejModUst", ParameterKind::TimeArea, 0, 0, 0, zefo::request::InformationWrite},
    {615, "Par_Sterownik_NieznanaModUst", ParameterKind::TimeArea, 0, 0, 0, zefo::request::InformationWrite},
    {620, "Par_Sterownik_ListModUstawien_Modyfikacja1", ParameterKind::TimeArea, 0, 0, 0,
     zefo::request::InformationWrite},
    {621, "Par_Sterownik_ListModUstawien_Modyfikacja2", ParameterKind::TimeArea, 0, 0, 0,
     zefo::request::InformationWrite},
    {622, "Par_Sterownik_ListModUstawien_Modyfikacja3", ParameterKind::TimeArea, 0, 0, 0,
     zefo::request::InformationWrite},
    {623, "Par_Sterownik_ListModUstawien_Modyfikacja4", ParameterKind::TimeArea, 0, 0, 0,
     zefo::request::InformationWrite},
    {624, "Par_Sterownik_ListModUstawien_Modyfikacja5", ParameterKind::TimeArea, 0, 0, 0,
     zefo::request::InformationWrite},
    {630, "Par_Sterownik_CzasPrzegladu_Wlaczony", ParameterKind::Bit, 0, 0, 0, zefo::request::InformationWrite},
    {631, "Par_Sterownik_BylBladObszaruInfo", ParameterKind::Bit, 0, 0, 0, {}},
    {640, "Par_Sterownik_KodMarki", ParameterKind::Byte, 1, 0, 255, zefo::request::InformationWrite},
};

} // namespace

void TZefo_v2::CreateCorrectionParameters()
{
    // Keeps the name table and the counter array the same length, so adding a counter without a
    // name does not compile.
    static_assert(std::size(kWorkTimeNames) == std::tuple_size_v<decltype(workTimeCounters_)>);
    // Built first so that 300 to 459 register before the converters' 600 to 604.
    CreateGroup(zefo::ParameterGroup::Corrections, kCorrectionRows);
    // Throws std::out_of_range when CreatePacketSet made no information-write packet; looked up
    // once and shared by all five counters.
    TVirtualZefoTransmissionPacket* const informationArea = &Packet(zefo::request::InformationWrite);
    for (std::size_t i = 0; i < workTimeCounters_.size(); ++i) {
        auto& counter = workTimeCounters_[i];
        // Keep only: the counter is owned in objects_ but has no number, so FindParameter never
        // returns it.
        counter = Keep(std::make_shared<TVZPar_template4ByteParam>(informationArea, 0.0, kCounterMaximum,
                                                                   kCounterStep));
        // The converter holds a raw pointer to its counter; both live in objects_ for the
        // definition's lifetime.
        Register(std::make_shared<TVZParConv_SekNaHHMMSS>(counter.get(), 0),
                 kFirstWorkTimeNumber + static_cast<unsigned>(i), kWorkTimeNames[i]);
    }
    // Built after the converters so that 610 to 640 follow 604 in the registry.
    CreateGroup(zefo::ParameterGroup::InformationArea, kInformationAreaRows);
}
