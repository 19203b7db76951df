/*
 * Lists the oscilloscope's channels and declares the per-channel start-up table, the lookup of a
 * channel's keeper kind, and a compile-time check that a table lists the channels in order.
 */
#pragma once

#include "TColor.h"

#include <Qt>

#include <array>
#include <cstddef>

// The oscilloscope's channels in the order the view declares their keepers.
enum class EKanal : std::size_t {
    CisnGazu, CisnMAP, Lambda1, Lambda2, TempGazu, Zasilanie, TempReduktora, RPM, Obciazenie, FakeLine,
    PracaNaGazie,
    CzasBenz1, CzasBenz2, CzasBenz3, CzasBenz4, CzasBenz5, CzasBenz6, CzasBenz7, CzasBenz8,
    CzasGaz1, CzasGaz2, CzasGaz3, CzasGaz4, CzasGaz5, CzasGaz6, CzasGaz7, CzasGaz8,
    PodgrzewanieWlaczone, OproznianieWlaczone,
    OBD_Aktywnosc, OBD_IloscBledow, OBD_PetlaZamknieta, OBD_STFT_B1, OBD_LTFT_B1, OBD_KorekcjaWypadkowa_B1,
    OBD_STFT_B2, OBD_LTFT_B2, OBD_KorekcjaWypadkowa_B2, OBD_Obroty, STFT_B1, LTFT_B1, STFT_B2, LTFT_B2,
    VLM2_STFT, VLM2_Odchylka, VLM2_WymuszonaPracaNaBenzynie, VLM2_wTrybieOpenLoop,
    VLM2_OczekiwanieNaRozgrzanieSilnika, VLM2_OdchylkaPoprawna,
    Count
};

inline constexpr std::size_t kChannelCount = static_cast<std::size_t>(EKanal::Count);
// The three counts split the enum into consecutive runs that KindOf reads: 29 plain channels, then
// 14 OBD, then 6 VLM2. The assert fails when they no longer add up to Count.
inline constexpr std::size_t kPlainChannelCount = 29;
inline constexpr std::size_t kObdChannelCount = 14;
inline constexpr std::size_t kVlm2ChannelCount = 6;
static_assert(kPlainChannelCount + kObdChannelCount + kVlm2ChannelCount == kChannelCount);

enum class EKeeperKind { Plain, Obd, Vlm2 };

// One row of the channel table: how the channel's keeper and graph start out.
struct ChannelRow {
    EKanal channel;
    const char* name;
    // Kept apart from the channel index, and need not match it.
    std::size_t listPosition;
    zefo::TColor colour;
    Qt::PenStyle style;
    int width;
    bool activeAtStart;
    bool visibleAtStart;
    bool searchable;
};

// True when row i of a per-channel table describes channel i.
template <typename Rows> constexpr bool RowsInChannelOrder(const Rows& rows)
{
    for (std::size_t i = 0; i < rows.size(); ++i)
        if (static_cast<std::size_t>(rows[i].channel) != i)
            return false;
    // A table with every row in place but the wrong length also fails, and an empty table never
    // passes.
    return rows.size() == kChannelCount;
}

EKeeperKind KindOf(EKanal channel);
const std::array<ChannelRow, kChannelCount>& ChannelTable();
const ChannelRow& RowOf(EKanal channel);
