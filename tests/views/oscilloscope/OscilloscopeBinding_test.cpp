/*
 * Tests how SetVirtualZefo binds the view's channel keepers to a controller's parameters.
 * SecondGeneration builds a fake controller with a fixed set of parameter numbers, and DrawnAt
 * reads the single point a channel draws from it. The tests cover unit-dependent scales, offsets
 * for channels that have no parameter, gaps for other keeper kinds, OBD and adaptation gating, and
 * which panel choices survive a binding made again.
 */
#include "FrameOscyloskop.h"

#include "ChannelColours.h"
#include "ChartSeries.h"
#include "FakeController.h"
#include "GuiOscyloskop.h"
#include "OscilloscopeChart.h"
#include "QMZefoBitBtn.h"
#include "SeriesColours.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using osctest::kBlue;
using osctest::kGreen;

// A generation-2 controller: the basic sensors, injection times and switches, no OBD, no adaptation.
std::shared_ptr<FakeController> SecondGeneration()
{
    auto controller = std::make_shared<FakeController>();
    // Only these four parameters carry metric and imperial units; the others have default units.
    controller->Add(1050, 1.0, FakeScalarParam::Metric(TValueUnits::Bar, TValueUnits::Psi));
    controller->Add(1051, 0.5, FakeScalarParam::Metric(TValueUnits::Bar, TValueUnits::Psi));
    controller->Add(1111, 20.0, FakeScalarParam::Metric(TValueUnits::Celsius, TValueUnits::Fahrenheit));
    controller->Add(1110, 20.0, FakeScalarParam::Metric(TValueUnits::Celsius, TValueUnits::Fahrenheit));
    for (const unsigned number : {1040u, 1041u, 1080u, 1030u, 1310u, 225u})
        controller->Add(number, 1.0);
    // Cylinders use numbers 1001 to 1008 and 1021 to 1028, with values 3.0 and 4.0.
    for (unsigned cylinder = 0; cylinder < 8; ++cylinder) {
        controller->Add(1001 + cylinder, 3.0);
        controller->Add(1021 + cylinder, 4.0);
    }
    return controller;
}

double DrawnAt(TGuiOscyloskop& view, EKanal channel)
{
    zefo::ChartSeries& series = *view.Keeper(channel).Series;
    // Cleared first, so the new point is always at index 0.
    series.Clear();
    view.Keeper(channel).AddPoint(0);
    // A gap is returned as NaN so that callers can test for it with isnan.
    return series.IsNull(0) ? std::numeric_limits<double>::quiet_NaN() : series.YValue(0);
}

} // namespace

TEST(OscilloscopeBinding, PressureAndTemperatureScalesFollowTheGuiUnitSystem)
{
    for (const bool imperial : {false, true}) {
        const ScopedImperialUnits units(imperial);
        // A fresh frame per pass, because the view takes its UnitSystem at binding.
        TFrameOscyloskop frame;
        frame.Gui().SetVirtualZefo(SecondGeneration());
        // 1 bar is 14.50377 psi, drawn at a scale of 0.1 in imperial units; metric draws 1 bar as
        // 1.0.
        EXPECT_NEAR(DrawnAt(frame.Gui(), EKanal::CisnGazu), imperial ? 1.450377 : 1.0, 1e-12);
        // Imperial: 20 C is 68 F, times 0.02 gives 1.36. Metric: 20 at 1.0 implies a scale of
        // 0.05.
        EXPECT_NEAR(DrawnAt(frame.Gui(), EKanal::TempGazu), imperial ? 1.36 : 1.0, 1e-12);
        EXPECT_EQ(frame.Gui().UnitSystem, imperial ? TValueUnits::Imperial : TValueUnits::Metric);
    }
}

TEST(OscilloscopeBinding, SecondGenerationControllerDrawsOffsetsForMissingValuesAndGapsForOtherSources)
{
    TFrameOscyloskop frame;
    TGuiOscyloskop& view = frame.Gui();
    view.SetVirtualZefo(SecondGeneration());
    // Channels with no parameter in this controller draw their offsets: 0, 10 and 5 here.
    EXPECT_EQ(DrawnAt(view, EKanal::Obciazenie), 0.0);
    EXPECT_EQ(DrawnAt(view, EKanal::OproznianieWlaczone), 10.0);
    EXPECT_EQ(DrawnAt(view, EKanal::PracaNaGazie), 5.0);
    EXPECT_DOUBLE_EQ(DrawnAt(view, EKanal::RPM), 0.001);
    // Parameter 1232 is absent, so no VLM2 validity parameter is bound.
    EXPECT_EQ(view.Vlm2ValidityParam, nullptr);
    for (const ChannelRow& row : ChannelTable()) {
        // Every non-plain kind needs validity or adapter data that this controller lacks, so each
        // draws a gap.
        if (KindOf(row.channel) != EKeeperKind::Plain) {
            EXPECT_TRUE(std::isnan(DrawnAt(view, row.channel))) << row.name;
        }
    }
    // All keepers share the FakeLine series as their reference for positions.
    for (TOpiekunWykresu* keeper : view.Keepers)
        EXPECT_EQ(keeper->ReferenceSeries, view.Keeper(EKanal::FakeLine).Series);
}

TEST(OscilloscopeBinding, ObdChannelsDrawWhileTheAdapterIsActiveAndAdaptationChannelsWhileItIsOn)
{
    auto controller = SecondGeneration();
    FakeScalarParam& active = controller->Add(680, 1.0);
    controller->Add(686, 1.0);
    controller->Add(653, 0.0);
    FakeScalarParam& adaptation = controller->Add(1232, 0.0);
    controller->Add(806, 40.0);
    TFrameOscyloskop frame;
    TGuiOscyloskop& view = frame.Gui();
    view.SetVirtualZefo(controller);
    EXPECT_DOUBLE_EQ(DrawnAt(view, EKanal::OBD_PetlaZamknieta), 9.9);
    EXPECT_EQ(DrawnAt(view, EKanal::OBD_STFT_B1), 2.5);
    EXPECT_EQ(DrawnAt(view, EKanal::OBD_Aktywnosc), 1.0);
    // A gap while the adaptation parameter reads 0.
    EXPECT_TRUE(std::isnan(DrawnAt(view, EKanal::VLM2_STFT)));
    // The view binds parameter 1232 as the VLM2 validity.
    EXPECT_EQ(view.Vlm2ValidityParam, &adaptation);
    adaptation.Set(1.0);
    // Once it reads 1, the VLM2 channels draw points.
    EXPECT_DOUBLE_EQ(DrawnAt(view, EKanal::VLM2_STFT), 3.5);
    EXPECT_EQ(DrawnAt(view, EKanal::VLM2_wTrybieOpenLoop), 0.0);
    active.Set(0.0);
    // With the adapter parameter 680 at 0, even the activity channel is a gap.
    EXPECT_TRUE(std::isnan(DrawnAt(view, EKanal::OBD_Aktywnosc)));
}

TEST(OscilloscopeBinding, FirstBindingAppliesTheDefaultInjectionChoiceOnceAndLaterBindingsKeepThePanels)
{
    TFrameOscyloskop frame;
    TGuiOscyloskop& view = frame.Gui();
    view.SetVirtualZefo(SecondGeneration());
    EXPECT_TRUE(view.Attached);
    const auto gas = zefo::CylinderShades(kGreen);
    const auto petrol = zefo::CylinderShades(kBlue);
    EXPECT_EQ(view.GetCzasGazColors(), std::vector<zefo::TColor>(gas.begin(), gas.end()));
    EXPECT_EQ(view.GetCzasBenzColors(), std::vector<zefo::TColor>(petrol.begin(), petrol.end()));
    // Visible in the button's own flags and not just hidden by its parent.
    EXPECT_FALSE(frame.ButtonLupka->isVisibleTo(&frame));
    EXPECT_FALSE(frame.ButtonZmniejsz->isEnabled());

    view.SetCzasGazSeries(std::vector<bool>(8, false), kBlue);
    // Activated on the series directly rather than through the panel; the next binding sets it
    // inactive again.
    view.Keeper(EKanal::OBD_KorekcjaWypadkowa_B1).Series->SetActive(true);
    view.SetVirtualZefo(SecondGeneration());
    // The panel's recolouring to blue survives the second binding, which does not apply the
    // default again.
    EXPECT_EQ(view.GetCzasGazColors(), std::vector<zefo::TColor>(petrol.begin(), petrol.end()));
    EXPECT_FALSE(view.Keeper(EKanal::CzasGaz1).Series->Active());
    EXPECT_FALSE(view.Keeper(EKanal::OBD_KorekcjaWypadkowa_B1).Series->Active());
    // A channel with no parameter is left unsearchable and unnamed.
    EXPECT_FALSE(view.Keeper(EKanal::VLM2_OdchylkaPoprawna).Searchable);
    EXPECT_TRUE(view.Keeper(EKanal::VLM2_OdchylkaPoprawna).Name.isEmpty());
    EXPECT_FALSE(view.Keeper(EKanal::CisnGazu).Name.isEmpty());
}

TEST(OscilloscopeBinding, PanelChoiceBeforeTheFirstBindingStays)
{
    TFrameOscyloskop frame;
    TGuiOscyloskop& view = frame.Gui();
    // A panel choice made before any binding counts as a choice, so the first binding does not
    // overwrite it.
    view.SetCzasBenzSeries(std::vector<bool>(8, false), kGreen);
    view.SetVirtualZefo(SecondGeneration());
    EXPECT_FALSE(view.Keeper(EKanal::CzasBenz1).Series->Active());
    EXPECT_EQ(view.GetCzasBenzColors().front(), kGreen);
    // The gas group was not chosen by the panel either, and stays as the frame built it.
    EXPECT_EQ(view.GetCzasGazColors().front(), 0x000000FFu);
}
