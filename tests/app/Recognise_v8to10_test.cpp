// Controllers of generations 8 to 10 recognised end to end and read whole:
// the recogniser on a real serial port against the simulated controller of
// that generation, then the definition's full read.

#include "RecogniserTestSupport.h"
#include "SimulatedRecognitionTestSupport.h"
#include "VirtualZefoHardParameter.h"
#include "Zefo_v8.h"

#include <gtest/gtest.h>

namespace {

using apptest::Flags;
using apptest::kMajorVersion;
using apptest::ValueOf;

TEST(RecogniseLaterGenerations, ControllersOfGenerations8To10AreRecognisedAndReadWhole)
{
    for (const std::uint32_t generation : {8u, 9u, 10u}) {
        SCOPED_TRACE(generation);
        apptest::SimulatedRecognition run{static_cast<int>(generation)};
        const std::shared_ptr<TZefo_v2>& zefo = run.zefo;
        ASSERT_NE(zefo, nullptr);
        EXPECT_EQ(Flags::Of(run.recogniser), Flags {.recognised = true});
        EXPECT_EQ(run.recogniser.GetRecognisedGeneration(), generation);
        zefo->Refresh();
        EXPECT_EQ(ValueOf(*zefo, kMajorVersion), double(generation));
        EXPECT_NE(dynamic_cast<TZefo_v8*>(zefo.get()), nullptr);
        EXPECT_EQ(ValueOf(*zefo, 1), double(generation)) << "the definition's own generation";

        ASSERT_TRUE(zefo->ReadAllSettingsAndWait());
        zefo->Refresh();
        // The last settings of the image: the calibration pressure and the
        // option flags (hot start on).
        const auto* const pressure = zefo->FindParameter<TVirtualZefoHardParameter>(194);
        ASSERT_NE(pressure, nullptr);
        EXPECT_EQ(pressure->GetRawByte(0), 98);
        EXPECT_EQ(ValueOf(*zefo, 1400), 1.0);
    }
}

} // namespace
