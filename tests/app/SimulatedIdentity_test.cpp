// The identities the simulator tool gives its controllers, as the program
// reads them over the wire: a model the brand names, with the features of
// its generation, or the model with the OBD adapter.

#include "Gen2Controller.h"
#include "KontrolerMarkiZefo.h"
#include "KontrolerZefo_v2.h"
#include "SimulatedRecognitionTestSupport.h"

#include <gtest/gtest.h>

#include <QLocale>
#include <QScopeGuard>

#include <map>
#include <string>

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

// What the status bar says of each generation's four-cylinder Velmor, in
// English: type 0 and its board, then the version and build day of the
// running firmware that its tables report.
const std::map<int, std::string> kDescriptions = {
    {2, "Nolar Velmor IV  0.4  v2.5  14/03/2008"},   {3, "Nolar Velmor IV  0.4  v3.1  22/06/2009"},
    {4, "Nolar Velmor IV  0.4  v4.2  08/02/2011"},   {5, "Nolar Velmor IV  0.4  v5.2  14/03/2012"},
    {6, "Nolar Velmor IV  0.4  v6.1  02/09/2013"},   {7, "Nolar Velmor IV  0.4  v7.5  20/05/2014"},
    {8, "Nolar Velmor IV  0.4  v8.7  14/03/2016"},   {9, "Nolar Velmor IV  0.4  v9.2  05/06/2018"},
    {10, "Nolar Velmor IV  0.4  v10.1  11/02/2020"}, {11, "Nolar Velmor IV  0.2  v11.2  05/09/2019"},
};

TEST(SimulatedIdentity, EveryGenerationIsANamedVelmorWithItsGenerationsFeatures)
{
    const QLocale previous;
    QLocale::setDefault(QLocale(QStringLiteral("en_GB")));
    const auto restore = qScopeGuard([&previous] { QLocale::setDefault(previous); });
    for (const int generation : zefo::KnownGenerations()) {
        SCOPED_TRACE(generation);
        apptest::SimulatedRecognition run{generation, {.hardware = zefo::SimulatedHardware::Velmor}};
        Identified identified;
        ASSERT_NO_FATAL_FAILURE(ReadWhole(run, identified));
        TKontrolerZefo_v2& kontroler = *identified.kontroler;
        EXPECT_EQ(kontroler.GetHardwareType(), kVelmorType);
        EXPECT_EQ(kontroler.GetModelName(), QStringLiteral("Nolar Velmor"));
        EXPECT_EQ(kontroler.GetFullModelName(), QStringLiteral("Nolar Velmor IV"));
        EXPECT_EQ(kontroler.GetControllerDescription().toStdString(), kDescriptions.at(generation));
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
