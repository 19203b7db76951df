// Controllers of generations 3 to 6 recognised end to end: the recogniser on
// a real serial port against the simulated controller of that generation.

#include "CommPortRS232.h"
#include "ControllerFactory.h"
#include "InicjalizatorWersji.h"
#include "RecogniserTestSupport.h"
#include "SimulatedRecognitionTestSupport.h"
#include "SimulatedController.h"
#include "VirtualZefoScalarParam.h"
#include "Zefo_v3.h"
#include "VirtualZefoHardParameter.h"
#include "Zefo_v4.h"
#include "Zefo_v5.h"
#include "Zefo_v6.h"

#include <gtest/gtest.h>

namespace {

using apptest::Flags;
using apptest::kMajorVersion;
using apptest::ValueOf;

// The raw byte a simulated controller keeps in the last setting its
// generation adds to the image.
struct TLastSetting {
    std::uint32_t generation;
    unsigned number;
    std::uint8_t raw;
};
constexpr TLastSetting kLastSettings[] = {{5, 730, 6}, {6, 911, 128}};

TEST(RecogniseLaterGenerations, ControllersOfGenerations3To6GetTheirOwnDefinition)
{
    for (const std::uint32_t generation : {3u, 4u, 5u, 6u}) {
        SCOPED_TRACE(generation);
        apptest::SimulatedRecognition run{static_cast<int>(generation)};
        const std::shared_ptr<TZefo_v2>& zefo = run.zefo;
        const std::shared_ptr<TCommPort_RS232>& port = run.port;
        TInicjalizatorWersji& recogniser = run.recogniser;
        ASSERT_NE(zefo, nullptr);
        EXPECT_EQ(Flags::Of(recogniser), Flags {.recognised = true});
        EXPECT_EQ(recogniser.GetRecognisedGeneration(), generation);
        EXPECT_TRUE(port->IsOpen());
        EXPECT_EQ(zefo->GetPort(), port);
        // The reply became the definition's first settings image.
        zefo->Refresh();
        EXPECT_EQ(ValueOf(*zefo, kMajorVersion), double(generation));
        EXPECT_NE(dynamic_cast<TZefo_v3*>(zefo.get()), nullptr);
        EXPECT_EQ(dynamic_cast<TZefo_v4*>(zefo.get()) != nullptr, generation >= 4);
        EXPECT_EQ(dynamic_cast<TZefo_v5*>(zefo.get()) != nullptr, generation >= 5);
        EXPECT_EQ(dynamic_cast<TZefo_v6*>(zefo.get()) != nullptr, generation == 6);
        for (const TLastSetting& last : kLastSettings) {
            if (last.generation != generation)
                continue;
            const auto* const setting = zefo->FindParameter<TVirtualZefoHardParameter>(last.number);
            ASSERT_NE(setting, nullptr) << last.number;
            EXPECT_EQ(setting->GetRawByte(0), last.raw) << last.number;
        }
        if (generation == 4) {
            // Read from the definition itself: the application side hides 710
            // on hardware without the engine-load limit.
            const auto* const loadLimit = zefo->FindParameter<TVirtualZefoScalarParam>(710);
            ASSERT_NE(loadLimit, nullptr);
            EXPECT_EQ(loadLimit->GetValue(), 90.0) << "a setting beyond generation 2's image";
        }
    }
}

} // namespace
