/*
 * Builds the identity group (1 to 80) from one table and keeps parameter 1 by role. The group goes
 * through CreateGroup, so a later generation adds or replaces rows here via ExtendParameterRows.
 * The numbers must match those that the decoding rows store into; for example, the firmware
 * identity bytes feed 41, 42, 37, 36, 35, 38, 39, 40, 30, 31 and 32 in that order.
 */
#include "Zefo_v2.h"

#include "VZParByte.h"

// Identity and firmware-information parameters (1 to 80). None has a packet:
// the replies fill them and the program never writes them to the controller.

namespace {

using zefo::ParameterKind;

// Every model byte decodes to its own number; the name comes from the brand.
const zefo::ValueList kModelCodes = zefo::IdentityCodes(0, 255);

// Row 1 starts at 2.0, generation 2's own number. Both years are two-byte values because the
// decoding stores two bytes into them. The counts 16 and 40 must match the 16 serial bytes and 40
// error bytes that the image rows store into 13 and 80. Rows 30 and 45 name 32 and 47 as the
// numbers they follow, and take their values from kModelCodes, which maps every byte 0 to 255 to
// itself.
const zefo::ParameterRow kIdentityRows[] = {
    // No., name, kind, step, minimum, maximum; no request.
    {1, "Wersja TVirtualZefo", ParameterKind::Byte, 1, 0, 255, {}, {.initialValue = 2.0}},
    {13, "Par_Sterownik_NumerSeryjny", ParameterKind::MultiByte, 1, 0, 255, {}, {.count = 16}},
    {15, "Par_Sterownik_IloscResetowOdOstatniegoPolaczenia", ParameterKind::Byte, 1, 0, 255},
    {20, "Par_Sterownik_KodPolaczenia", ParameterKind::Byte, 1, 0, 255},
    {21, "Par_Sterownik_KodPolaczeniaStartowy", ParameterKind::Byte, 1, 0, 255},
    {30, "Par_InfoOFirmware_ModelSterownika", ParameterKind::ModelCode, 0, 0, 0, {},
     {.followedNumber = 32, .values = &kModelCodes}},
    {31, "Par_InfoOFirmware_TypSterownika", ParameterKind::Byte, 1, 0, 255},
    {32, "Par_InfoOFirmware_WersjaPlytki", ParameterKind::Byte, 1, 0, 255},
    {35, "Par_InfoOFirmware_CzasKompilacjiFirmware_Rok", ParameterKind::TwoByte, 1, 0, 5000},
    {36, "Par_InfoOFirmware_CzasKompilacjiFirmware_Miesiac", ParameterKind::Byte, 1, 1, 12},
    {37, "Par_InfoOFirmware_CzasKompilacjiFirmware_Dzien", ParameterKind::Byte, 1, 1, 31},
    {38, "Par_InfoOFirmware_CzasKompilacjiFirmware_Godzina", ParameterKind::Byte, 1, 1, 24},
    {39, "Par_InfoOFirmware_CzasKompilacjiFirmware_Minuta", ParameterKind::Byte, 1, 0, 60},
    {40, "Par_InfoOFirmware_CzasKompilacjiFirmware_Sekunda", ParameterKind::Byte, 1, 0, 60},
    {41, "Par_InfoOFirmware_MajorFirmwareVersion", ParameterKind::Byte, 1, 0, 255},
    {42, "Par_InfoOFirmware_MinorFirmwareVersion", ParameterKind::Byte, 1, 0, 255},
    {45, "Par_InfoOBootloader_ModelSterownika", ParameterKind::ModelCode, 0, 0, 0, {},
     {.followedNumber = 47, .values = &kModelCodes}},
    {46, "Par_InfoOBootloader_TypSterownika", ParameterKind::Byte, 1, 0, 255},
    {47, "Par_InfoOBootloader_WersjaPlytki", ParameterKind::Byte, 1, 0, 255},
    {48, "Par_InfoOBootloader_WykonanieIloscCylindrow", ParameterKind::Byte, 1, 0, 255},
    {50, "Par_InfoOBootloader_CzasKompilacjiFirmware_Rok", ParameterKind::TwoByte, 1, 0, 5000},
    {51, "Par_InfoOBootloader_CzasKompilacjiFirmware_Miesiac", ParameterKind::Byte, 1, 1, 12},
    {52, "Par_InfoOBootloader_CzasKompilacjiFirmware_Dzien", ParameterKind::Byte, 1, 1, 31},
    {53, "Par_InfoOBootloader_CzasKompilacjiFirmware_Godzina", ParameterKind::Byte, 1, 1, 24},
    {54, "Par_InfoOBootloader_CzasKompilacjiFirmware_Minuta", ParameterKind::Byte, 1, 1, 60},
    {55, "Par_InfoOBootloader_CzasKompilacjiFirmware_Sekunda", ParameterKind::Byte, 1, 1, 60},
    {56, "Par_InfoOBootloader_MajorFirmwareVersion", ParameterKind::Byte, 1, 0, 255},
    {57, "Par_InfoOBootloader_MinorFirmwareVersion", ParameterKind::Byte, 1, 0, 255},
    {58, "Par_InfoOBootloader_RequiredWinMajorVersion", ParameterKind::Byte, 1, 0, 255},
    {80, "Par_Bledy_ListaBledowZarejestrowanychWczesniej", ParameterKind::ErrorList, 0, 0, 0, {}, {.count = 40}},
};

} // namespace

// The returned objects reflect any rows a later generation added or replaced, not just this table.
void TZefo_v2::CreateIdentityParameters()
{
    const zefo::TableObjects made = CreateGroup(zefo::ParameterGroup::Identity, kIdentityRows);
    // Read from the built objects rather than the table, so par1_ follows a row 1 that a later
    // generation puts in place.
    par1_ = made.Get<TVZPar_template1ByteParam>(1);
}
