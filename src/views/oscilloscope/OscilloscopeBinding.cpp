/*
 * Holds the table that binds each oscilloscope channel to a controller parameter number, a scale
 * per unit system, an optional offset and a name template. It also turns a name template into
 * display text. Two helpers build the rows, and a compile-time check keeps them in channel order,
 * so the table can be indexed by channel.
 */
#include "OscilloscopeBinding.h"

#include "KontrolerAplikacjiMarki.h"
#include "ValueUnits.h"

#include <array>

namespace {
using enum EKanal;

// Uses one scale for both unit systems; the offset is passed on only when given.
constexpr BindingRow Same(EKanal channel, std::int32_t param, double scale, const char* name,
                          std::optional<double> offset = std::nullopt)
{
    return {channel, param, scale, scale, offset, name};
}

// Takes separate metric and imperial scales and no offset, so the keeper keeps its constructed
// offset.
constexpr BindingRow ByUnits(EKanal channel, std::int32_t param, double metric, double imperial, const char* name)
{
    return {channel, param, metric, imperial, std::nullopt, name};
}

// Flags draw above the value band: 1 at 5.0, 0 at 10.0.
constexpr double kFlagScale = -5.0;
constexpr double kFlagOffset = 10.0;
// Trims of -100..100 % draw around the band's middle.
constexpr double kTrimScale = 0.025;
// A trim of -100 draws at 0.0, 0 at 2.5 and 100 at 5.0.
constexpr double kTrimOffset = 2.5;

// One row per channel, in channel order; FakeLine has parameter number 0 and an empty name. The
// 5.0 and 4.9 of OBD_PetlaZamknieta draw 0 at 4.9 and 1 at 9.9. OBD_Aktywnosc charts parameter
// 680, the same number as kObdValidityParam.
constexpr std::array<BindingRow, kChannelCount> kBinding{{
    ByUnits(CisnGazu, 1050, 1.0, 0.1, "{601} {602}"),
    ByUnits(CisnMAP, 1051, 1.0, 0.1, "{601} {603}"),
    Same(Lambda1, 1040, 1.0, "{630} {631}"),
    Same(Lambda2, 1041, 1.0, "{630} {632}"),
    ByUnits(TempGazu, 1111, 0.05, 0.02, "{625} {626}"),
    Same(Zasilanie, 1080, 0.1, "{630} {633}"),
    ByUnits(TempReduktora, 1110, 0.05, 0.02, "{625} {627}"),
    Same(RPM, 1030, 0.001, "{640}"),
    Same(Obciazenie, 719, 0.05, "{660} [%]"),
    Same(FakeLine, 0, 0.0, ""),
    Same(PracaNaGazie, 1310, kFlagScale, "{1564}", kFlagOffset),
    Same(CzasBenz1, 1001, 0.1, "{610} {611_V0} 1"), Same(CzasBenz2, 1002, 0.1, "{610} {611_V0} 2"),
    Same(CzasBenz3, 1003, 0.1, "{610} {611_V0} 3"), Same(CzasBenz4, 1004, 0.1, "{610} {611_V0} 4"),
    Same(CzasBenz5, 1005, 0.1, "{610} {611_V0} 5"), Same(CzasBenz6, 1006, 0.1, "{610} {611_V0} 6"),
    Same(CzasBenz7, 1007, 0.1, "{610} {611_V0} 7"), Same(CzasBenz8, 1008, 0.1, "{610} {611_V0} 8"),
    Same(CzasGaz1, 1021, 0.1, "{610} {612_V0} 1"), Same(CzasGaz2, 1022, 0.1, "{610} {612_V0} 2"),
    Same(CzasGaz3, 1023, 0.1, "{610} {612_V0} 3"), Same(CzasGaz4, 1024, 0.1, "{610} {612_V0} 4"),
    Same(CzasGaz5, 1025, 0.1, "{610} {612_V0} 5"), Same(CzasGaz6, 1026, 0.1, "{610} {612_V0} 6"),
    Same(CzasGaz7, 1027, 0.1, "{610} {612_V0} 7"), Same(CzasGaz8, 1028, 0.1, "{610} {612_V0} 8"),
    Same(PodgrzewanieWlaczone, 225, kFlagScale, "{62}", kFlagOffset),
    Same(OproznianieWlaczone, 1340, kFlagScale, "{64}", kFlagOffset),
    Same(OBD_Aktywnosc, 680, 1.0, "{1900} - {1925_1}", 0.0),
    Same(OBD_IloscBledow, 651, 1.0, "{1900} - {1910}", 0.0),
    Same(OBD_PetlaZamknieta, 686, 5.0, "{1900} - {1930_1}", 4.9),
    Same(OBD_STFT_B1, 653, kTrimScale, "{1900} - {1911} {1915_1}1", kTrimOffset),
    Same(OBD_LTFT_B1, 654, kTrimScale, "{1900} - {1912} {1915_1}1", kTrimOffset),
    Same(OBD_KorekcjaWypadkowa_B1, 665, 1.0, "{1900} - {1914} {1915_1}1", 0.0),
    Same(OBD_STFT_B2, 660, kTrimScale, "{1900} - {1911} {1915_1}2", kTrimOffset),
    Same(OBD_LTFT_B2, 661, kTrimScale, "{1900} - {1912} {1915_1}2", kTrimOffset),
    Same(OBD_KorekcjaWypadkowa_B2, 666, 1.0, "{1900} - {1914} {1915_1}2", 0.0),
    Same(OBD_Obroty, 655, 0.001, "{1900} - {1913}", 0.0),
    Same(STFT_B1, 800, kTrimScale, "{1911} {1915_1}1", kTrimOffset),
    Same(LTFT_B1, 801, kTrimScale, "{1912} {1915_1}1", kTrimOffset),
    Same(STFT_B2, 803, kTrimScale, "{1911} {1915_1}2", kTrimOffset),
    Same(LTFT_B2, 804, kTrimScale, "{1912} {1915_1}2", kTrimOffset),
    Same(VLM2_STFT, 806, kTrimScale, "{1812} - {1911}", kTrimOffset),
    Same(VLM2_Odchylka, 807, kTrimScale, "{1812} - {1823}", kTrimOffset),
    Same(VLM2_WymuszonaPracaNaBenzynie, 811, kFlagScale, "{1812} - {1835}", kFlagOffset),
    Same(VLM2_wTrybieOpenLoop, 821, 1.0, "{1812} - M2", 0.0),
    Same(VLM2_OczekiwanieNaRozgrzanieSilnika, 827, 1.0, "{1812} - {1916}", 0.0),
    Same(VLM2_OdchylkaPoprawna, 808, 1.0, "", 0.0),
}};

// Fails the build when a row is added, dropped or moved out of channel order.
static_assert(RowsInChannelOrder(kBinding));
} // namespace

std::span<const BindingRow> BindingTable() { return kBinding; }

double ScaleFor(const BindingRow& row, std::uint8_t unitSystem)
{
    // Any system other than Imperial, including None, takes the metric scale.
    return unitSystem == TValueUnits::Imperial ? row.imperialScale : row.metricScale;
}

QString BuildChannelName(const char* nameTemplate)
{
    // The template is read as Latin-1.
    const QString source = QString::fromLatin1(nameTemplate);
    QString name;
    qsizetype at = 0;
    // Copies the text up to each '{', hands the key between the braces to _LANG and resumes after
    // the '}'. For example, "{610} {611_V0} 1" becomes the texts of 610 and 611_V0 with a space
    // between them and " 1" at the end. A '{' without a closing '}' is copied as it stands,
    // together with everything after it; an empty template gives an empty name.
    while (at < source.size()) {
        const qsizetype open = source.indexOf(QLatin1Char('{'), at);
        const qsizetype close = open < 0 ? -1 : source.indexOf(QLatin1Char('}'), open);
        if (close < 0) {
            name += source.mid(at);
            break;
        }
        name += source.mid(at, open - at);
        name += _LANG(source.mid(open + 1, close - open - 1));
        at = close + 1;
    }
    return name;
}
