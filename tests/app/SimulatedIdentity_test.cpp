// The identities the simulator tool gives its controllers, as the program
// reads them over the wire: a model the brand names, with the features of
// its generation, or the model with the OBD adapter.

#include "Gen2Controller.h"
#include "KontrolerMarkiZefo.h"
#include "KontrolerZefo_v2.h"
#include "SimulatedRecognitionTestSupport.h"

#include <gtest/gtest.h>

namespace {

constexpr unsigned k3DAdaptationSwitch = 1232;
constexpr std::uint8_t kVelmorType = 3;
constexpr std::uint8_t kObdAdapterType = 7;

struct Identified {
    std::shared_ptr<TZefo_v2> zefo;
    TKontrolerZefo_v2* kontroler = nullptr;
    const TKontrolerMarkiZefo_v2* hooks = nullptr;
};

void ReadWhole(apptest::SimulatedRecognition& run, Identified& identified)
{
    ASSERT_NE(run.zefo, nullptr);
    ASSERT_TRUE(run.zefo->ReadAllSettingsAndWait());
    run.zefo->Refresh();
    identified.zefo = run.zefo;
    identified.kontroler = run.zefo->GetKontrolerZefo();
    identified.hooks = run.zefo->GetMarki();
    ASSERT_NE(identified.kontroler, nullptr);
    ASSERT_NE(identified.hooks, nullptr);
}

TEST(SimulatedIdentity, EveryGenerationIsANamedVelmorWithItsGenerationsFeatures)
{
    for (const int generation : zefo::KnownGenerations()) {
        SCOPED_TRACE(generation);
        apptest::SimulatedRecognition run{generation, {.hardware = zefo::SimulatedHardware::Velmor}};
        Identified identified;
        ASSERT_NO_FATAL_FAILURE(ReadWhole(run, identified));
        TKontrolerZefo_v2& kontroler = *identified.kontroler;
        EXPECT_EQ(kontroler.GetHardwareType(), kVelmorType);
        EXPECT_EQ(kontroler.GetModelName(), QStringLiteral("Nolar Velmor"));
        EXPECT_EQ(kontroler.GetFullModelName(), QStringLiteral("Nolar Velmor IV"));
        // "Nolar Velmor  0.4  v7.5": the running firmware's version, not the boot loader's.
        const QString description = kontroler.GetControllerDescription();
        EXPECT_TRUE(description.startsWith(QStringLiteral("Nolar Velmor  0.")) &&
                    description.contains(QStringLiteral("  v%1.").arg(generation)))
            << description.toStdString();
        EXPECT_TRUE(kontroler.HasRpmCorrection());
        EXPECT_TRUE(kontroler.HasTemperatureCorrection());
        // The VLM2 adaptation and its 3D switch from generation 7 on.
        EXPECT_EQ(identified.zefo->HasParameter(k3DAdaptationSwitch), generation >= 7);
        if (generation >= 7) {
            EXPECT_TRUE(static_cast<const TKontrolerMarkiZefo_v7*>(identified.hooks)->HasVlm2());
        }
    }
}

TEST(SimulatedIdentity, TheObdAdapterModelOffersTheAdapterInsteadOfVlm2)
{
    for (const int generation : {4, 7, 11}) {
        SCOPED_TRACE(generation);
        apptest::SimulatedRecognition run{generation, {.hardware = zefo::SimulatedHardware::ObdAdapter}};
        Identified identified;
        ASSERT_NO_FATAL_FAILURE(ReadWhole(run, identified));
        EXPECT_EQ(identified.kontroler->GetHardwareType(), kObdAdapterType);
        // A generation-N definition holds the hooks of generation N.
        EXPECT_TRUE(static_cast<const TKontrolerMarkiZefo_v4*>(identified.hooks)->HasObdAdapter());
        if (generation >= 7) {
            EXPECT_FALSE(static_cast<const TKontrolerMarkiZefo_v7*>(identified.hooks)->HasVlm2());
        }
    }
}

TEST(SimulatedIdentity, AStoppedEngineStandsWhateverTimePasses)
{
    const std::unique_ptr<zefo::SimulatedController> controller
        = zefo::MakeController(7, 1, {.hardware = zefo::SimulatedHardware::Velmor, .engineStopped = true});
    auto& simulated = dynamic_cast<zefo::Gen2Controller&>(*controller);
    for (int second = 0; second < 120; ++second) {
        simulated.Advance(1000);
        ASSERT_FALSE(simulated.Live().running) << second;
        ASSERT_EQ(simulated.Live().rpm, 0);
    }
}

} // namespace
