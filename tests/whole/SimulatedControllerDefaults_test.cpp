#include "Gen11Controller.h"
#include "Gen9Controller.h"

#include <gtest/gtest.h>

// Generation 11 keeps the half-sequence enleanment under 703 instead of 702;
// a simulated controller of it starts with the setting the earlier ones hold,
// not with raw 0 (100 % enleanment) at its new number.
TEST(SimulatedControllerDefaults, Generation11HoldsTheEarlierHalfSequenceEnleanmentUnderItsNewNumber)
{
    const zefo::Gen10Controller generation10;
    const int earlier = generation10.Setting(702);
    ASSERT_NE(earlier, 0);
    for (const bool variant : {false, true}) {
        const zefo::Gen11Controller generation11(1, variant);
        EXPECT_EQ(static_cast<int>(generation11.Setting(703)), earlier) << "variant " << variant;
    }
}
