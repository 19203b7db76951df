/*
 * Defines how every oscilloscope channel looks at start-up: list position, colour, pen style and
 * width, and whether it is active, visible and searchable. It also sorts the channels into plain,
 * OBD and VLM2 keepers by their index. Two helpers build the table, a compile-time check holds it
 * to the channel order, and ChannelTable or RowOf reads it.
 */
#include "OscilloscopeChannels.h"

namespace {
using zefo::TColor;

// Red goes in the low byte, green in the next and blue in the third, so ColourOf(255, 128, 64) is
// 0x4080FF.
constexpr TColor ColourOf(int red, int green, int blue)
{
    return TColor(red) | (TColor(green) << 8) | (TColor(blue) << 16);
}

constexpr TColor clGreen = ColourOf(0, 128, 0);
constexpr TColor clOlive = ColourOf(128, 128, 0);
constexpr TColor clFuchsia = ColourOf(255, 0, 255);
constexpr TColor clPurple = ColourOf(128, 0, 128);
constexpr TColor clMaroon = ColourOf(128, 0, 0);
constexpr TColor clRed = ColourOf(255, 0, 0);
constexpr TColor clTeal = ColourOf(0, 128, 128);
constexpr TColor clBlack = ColourOf(0, 0, 0);
constexpr TColor clBlue = ColourOf(0, 0, 255);
constexpr TColor kYellow = ColourOf(232, 232, 0);

constexpr Qt::PenStyle Solid = Qt::SolidLine;
constexpr Qt::PenStyle Dash = Qt::DashLine;
constexpr Qt::PenStyle Dot = Qt::DotLine;
// A channel whose line is switched off keeps its points (for the cursor and the search) but draws nothing.
constexpr Qt::PenStyle Hidden = Qt::NoPen;

// A channel starts visible and searchable unless stated otherwise.
constexpr ChannelRow Row(EKanal channel, const char* name, std::size_t position, TColor colour, Qt::PenStyle style,
                         int width, bool active, bool visible = true, bool searchable = true)
{
    return {channel, name, position, colour, style, width, active, visible, searchable};
}

// The channel and its list position both advance with the cylinder: Cylinder(CzasBenz1, 3,
// "CzasBenz4", 11) is channel CzasBenz4 at position 14, drawn red, solid, 1 pixel wide and active.
constexpr ChannelRow Cylinder(EKanal first, int cylinder, const char* name, std::size_t firstPosition)
{
    return Row(static_cast<EKanal>(static_cast<std::size_t>(first) + cylinder), name, firstPosition + cylinder, clRed,
               Solid, 1, true);
}

using enum EKanal;
// List positions do not follow channel order everywhere. TempGazu and Zasilanie take 5 and 4, and
// OBD_Aktywnosc takes 38, so the OBD channels from OBD_IloscBledow to OBD_Obroty take 29 to 37.
constexpr std::array<ChannelRow, kChannelCount> kChannels{{
    Row(CisnGazu, "CisnGazu", 0, clGreen, Solid, 1, true),
    Row(CisnMAP, "CisnMAP", 1, clOlive, Solid, 1, true),
    Row(Lambda1, "Lambda1", 2, clFuchsia, Solid, 1, true),
    Row(Lambda2, "Lambda2", 3, clPurple, Solid, 1, true),
    Row(TempGazu, "TempGazu", 5, clMaroon, Solid, 1, true),
    Row(Zasilanie, "Zasilanie", 4, clOlive, Solid, 1, true),
    Row(TempReduktora, "TempReduktora", 6, ColourOf(255, 128, 64), Solid, 1, true),
    Row(RPM, "RPM", 7, clRed, Solid, 1, true),
    Row(Obciazenie, "Obciazenie", 8, clTeal, Solid, 1, false),
    Row(FakeLine, "FakeLine", 9, clBlack, Hidden, 1, true, true, false),
    Row(PracaNaGazie, "PracaNaGazie", 10, clGreen, Solid, 8, true),
    Cylinder(CzasBenz1, 0, "CzasBenz1", 11), Cylinder(CzasBenz1, 1, "CzasBenz2", 11),
    Cylinder(CzasBenz1, 2, "CzasBenz3", 11), Cylinder(CzasBenz1, 3, "CzasBenz4", 11),
    Cylinder(CzasBenz1, 4, "CzasBenz5", 11), Cylinder(CzasBenz1, 5, "CzasBenz6", 11),
    Cylinder(CzasBenz1, 6, "CzasBenz7", 11), Cylinder(CzasBenz1, 7, "CzasBenz8", 11),
    Cylinder(CzasGaz1, 0, "CzasGaz1", 19), Cylinder(CzasGaz1, 1, "CzasGaz2", 19),
    Cylinder(CzasGaz1, 2, "CzasGaz3", 19), Cylinder(CzasGaz1, 3, "CzasGaz4", 19),
    Cylinder(CzasGaz1, 4, "CzasGaz5", 19), Cylinder(CzasGaz1, 5, "CzasGaz6", 19),
    Cylinder(CzasGaz1, 6, "CzasGaz7", 19), Cylinder(CzasGaz1, 7, "CzasGaz8", 19),
    Row(PodgrzewanieWlaczone, "PodgrzewanieWlaczone", 27, clRed, Solid, 5, true),
    Row(OproznianieWlaczone, "OproznianieWlaczone", 28, clBlue, Solid, 3, true),
    Row(OBD_Aktywnosc, "OBD_Aktywnosc", 38, kYellow, Dash, 1, false, false),
    Row(OBD_IloscBledow, "OBD_IloscBledow", 29, clRed, Dot, 2, false),
    Row(OBD_PetlaZamknieta, "OBD_PetlaZamknieta", 30, ColourOf(254, 223, 10), Dot, 4, false),
    Row(OBD_STFT_B1, "OBD_STFT_B1", 31, ColourOf(150, 150, 150), Dash, 1, false),
    Row(OBD_LTFT_B1, "OBD_LTFT_B1", 32, clBlack, Dash, 1, false),
    Row(OBD_KorekcjaWypadkowa_B1, "OBD_KorekcjaWypadkowa_B1", 33, clBlack, Dash, 1, false),
    Row(OBD_STFT_B2, "OBD_STFT_B2", 34, clRed, Dash, 1, false),
    Row(OBD_LTFT_B2, "OBD_LTFT_B2", 35, clRed, Dash, 1, false),
    Row(OBD_KorekcjaWypadkowa_B2, "OBD_KorekcjaWypadkowa_B2", 36, clRed, Dash, 1, false),
    Row(OBD_Obroty, "OBD_Obroty", 37, ColourOf(255, 128, 0), Dash, 1, false),
    Row(STFT_B1, "STFT_B1", 39, kYellow, Dash, 1, false),
    Row(LTFT_B1, "LTFT_B1", 40, ColourOf(198, 198, 0), Dash, 1, false),
    Row(STFT_B2, "STFT_B2", 41, clRed, Dash, 1, false),
    Row(LTFT_B2, "LTFT_B2", 42, clRed, Dash, 1, false),
    Row(VLM2_STFT, "VLM2_STFT", 43, kYellow, Dash, 1, false),
    Row(VLM2_Odchylka, "VLM2_Odchylka", 44, kYellow, Dash, 1, false),
    Row(VLM2_WymuszonaPracaNaBenzynie, "VLM2_WymuszonaPracaNaBenzynie", 45, kYellow, Solid, 8, true),
    Row(VLM2_wTrybieOpenLoop, "VLM2_wTrybieOpenLoop", 46, clBlack, Hidden, 1, false, false),
    Row(VLM2_OczekiwanieNaRozgrzanieSilnika, "VLM2_OczekiwanieNaRozgrzanieSilnika", 47, clBlack, Hidden, 1, false),
    Row(VLM2_OdchylkaPoprawna, "VLM2_OdchylkaPoprawna", 48, clBlack, Hidden, 1, false, false),
}};

// Fails the build when a row is out of channel order, which lets RowOf index by channel.
static_assert(RowsInChannelOrder(kChannels));
} // namespace

EKeeperKind KindOf(EKanal channel)
{
    const auto index = static_cast<std::size_t>(channel);
    // Indices 0 to 28 are plain and 29 to 42 are OBD; the OBD run covers OBD_Aktywnosc to LTFT_B2,
    // including the four trims without the OBD_ prefix. Index 43 and above is VLM2, and Count
    // itself would count as VLM2.
    if (index < kPlainChannelCount)
        return EKeeperKind::Plain;
    return index < kPlainChannelCount + kObdChannelCount ? EKeeperKind::Obd : EKeeperKind::Vlm2;
}

const std::array<ChannelRow, kChannelCount>& ChannelTable() { return kChannels; }

// at throws std::out_of_range for EKanal::Count or any value past the table.
const ChannelRow& RowOf(EKanal channel) { return kChannels.at(static_cast<std::size_t>(channel)); }
