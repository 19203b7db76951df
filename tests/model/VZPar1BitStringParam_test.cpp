/*
 * Checks that a named one-bit parameter picks its name from the decoded value in both senses: raw
 * bit 1 reads "Yes" normally and "No" inverted, and setting the opposite value clears the bit.
 */
#include "VZPar1BitStringParam.h"
#include "VirtZefoLangTranslator.h"

#include <gtest/gtest.h>

TEST(OneBitWithNames, TheNameFollowsTheBitInEitherSense)
{
    TVirtZefoLangTranslator translator{"missing.lng"};
    for (const std::uint8_t inverted : {std::uint8_t{0}, std::uint8_t{1}}) {
        SCOPED_TRACE(int(inverted));
        TVZPar_template1BitStringParam turbo(nullptr, inverted, translator);
        turbo.AddValueName(0.0, "No");
        turbo.AddValueName(1.0, "Yes");
        turbo.SetRawBitValue(0, 1);
        turbo.DecodeRawData();
        EXPECT_EQ(turbo.GetCurrentValueName(), inverted ? "No" : "Yes");
        turbo.SetValue(inverted ? 1.0 : 0.0);
        EXPECT_EQ(turbo.GetRawBit(0), 0);
        EXPECT_EQ(turbo.GetCurrentValueName(), inverted ? "Yes" : "No");
    }
}
