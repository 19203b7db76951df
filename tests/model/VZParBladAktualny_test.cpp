/*
 * Checks two bit-driven parameter kinds. The current-error flag is decoded from one raw bit and
 * carries a translated name and help. The gas level sensor kind tests a single bit of an eight-bit
 * code.
 */
#include "BrandTestSupport.h"
#include "ModelTestSupport.h"
#include "VZParBladAktualny.h"
#include "VZParCzujnikPoziomuGazu_Rodzaj.h"
#include "VirtZefoLangTranslator.h"

#include <gtest/gtest.h>

TEST(CurrentError, AClearBitIsAPresentError)
{
    TVirtZefoLangTranslator translator{"missing.lng"};
    TVZPar_templateBladAktualny error(nullptr, 1, translator);
    // The sequence 0, 1, 0 shows that each decode follows the current bit in both directions: a
    // clear bit reads 1.0 and a set bit reads 0.0.
    for (const auto& [bit, value] : {std::pair{0, 1.0}, std::pair{1, 0.0}, std::pair{0, 1.0}}) {
        error.SetRawBitValue(0, static_cast<std::uint8_t>(bit));
        error.DecodeRawData();
        EXPECT_EQ(error.GetValue(), value) << "raw bit " << bit;
    }
}

TEST(CurrentError, NameAndHelpFollowTheLanguageAndTheInfoTextStaysAsSet)
{
    ScopedTestBrand brand;
    brand->AddLanguage("en", {{"Par1500_V1", "Injector error"}, {"HelpForError_0_17", "Check the wiring."}});
    brand->AddLanguage("pl", {{"Par1500_V1", "Blad wtryskiwacza"}, {"HelpForError_0_17", "Sprawdz przewody."}});
    brand->SetLanguageFile("en");
    TVirtZefoLangTranslator translator{"missing.lng"};
    TVZPar_templateBladAktualny error(nullptr, 1, translator);
    EXPECT_EQ(error.GetInfoText(), "");
    error.SetNameKey("Par1500_V1");
    error.SetHelpKey("HelpForError_0_17");
    error.SetInfoText("Par1500_V1");

    // Name and help are looked up through the brand's current language on each call, so switching
    // to "pl" changes them. The info text comes back exactly as set, even though it matches a name
    // key.
    EXPECT_EQ(error.GetName(), "Injector error");
    EXPECT_EQ(error.GetHelp(), "Check the wiring.");
    brand->SetLanguageFile("pl");
    EXPECT_EQ(error.GetName(), "Blad wtryskiwacza");
    EXPECT_EQ(error.GetHelp(), "Sprawdz przewody.");
    EXPECT_EQ(error.GetInfoText(), "Par1500_V1");

    TVZPar_templateBladAktualny withoutHelp(nullptr, 1, translator);
    // A parameter given no help key reads as the translation-error marker rather than an empty
    // string.
    EXPECT_EQ(withoutHelp.GetHelp(), " -Err in transl.");
}

TEST(GasLevelSensorKind, BitOneOfTheCodeChoosesTheComparison)
{
    TVirtZefoLangTranslator translator{"missing.lng"};
    TVZPar_CzujnikPoziomuGazu_Rodzaj kind(nullptr, 8, translator);
    for (const auto& [code, clear] : {std::pair{0, true}, std::pair{1, true}, std::pair{2, false},
                                      std::pair{3, false}, std::pair{13, true}, std::pair{0xFE, false}}) {
        for (unsigned bit = 0; bit < 8; ++bit)
            kind.SetRawBit(bit, static_cast<std::uint8_t>(code), static_cast<std::uint8_t>(1u << bit));
        // Only bit 1 (value 2) of the code decides the result. 13 is 1101 in binary, so bit 1 is
        // clear and the answer is true. 0xFE has bit 1 set, so the answer is false.
        EXPECT_EQ(kind.IsBit1Clear(), clear) << "code " << code;
    }
}
