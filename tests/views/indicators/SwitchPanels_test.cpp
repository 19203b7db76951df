/*
 * Tests the switch replica and the car-state panel against StubZefo, with no line to a controller.
 * The test sets stub parameters 1100, 1300, 1310 and 1312 and marks them changed, as a decoded
 * reply would, and then calls Process as one tick. A manual clock, installed in SetUp and reset in
 * TearDown, drives the blink period. Mouse events from testinput check the writes to 1310 and the
 * threshold-dialog callback.
 */
#include "StubZefo.h"

#include "Clock.h"
#include "FrameCentralka.h"
#include "FrameStanSamochoduPanel.h"
#include "GuiCentralka.h"
#include "InputEvents.h"
#include "KoloShape.h"
#include "QMZefoImage.h"
#include "QMZefoLabel.h"
#include "QMZefoLangTranslator.h"

#include <QLabel>

#include <gtest/gtest.h>

namespace {

class SwitchPanel : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The manual clock is installed before the frame is attached, so every blink time the
        // frame reads comes from it.
        zefo::SetClock(clock_);
        car->Add(1100, 3.0);
        car->Add(1300, 0.0);
        car->Add(1310, 0.0);
        car->Add(1312, 0.0);
        // The parameters are added before the attach because the stub's lookup gives null for a
        // number it lacks.
        frame.SetVirtualZefo(car);
        ASSERT_TRUE(testinput::ShowActive(frame));
    }
    void TearDown() override { zefo::ResetClock(); }

    void Report(double ignition, double valve, double automatic)
    {
        // Clearing every flag first means that only the four parameters set below count as changed
        // in this cycle.
        car->EndCycle();
        car->At(1300).Report(ignition);
        car->At(1310).Report(valve);
        car->At(1312).Report(automatic);
        car->At(1100).changed = true; // every report carries the level step
        frame.Process();
    }
    zefo::TColor FuelLed() const { return frame.LedRodzajPaliwa->GetBrushColor(); }
    // The segments lit: reserve first, then levels 1 to 4.
    std::vector<bool> Lit() const
    {
        // Pictures are compared as images. The reserve counts as lit when it shows its below
        // picture, a level segment when it shows its above picture.
        std::vector<bool> lit{frame.LED0Rezerwa->GetPicture().toImage() ==
                              frame.LED0Rezerwa->GetBelowPicture().toImage()};
        for (const TQMZefoImage* led : frame.LED)
            lit.push_back(led->GetPicture().toImage() == led->GetAbovePicture().toImage());
        return lit;
    }
    void BlinkPeriod()
    {
        // The clock moves one millisecond past the blink period, and no parameter is marked
        // changed, so any change to the LED comes from the blink alone.
        clock_->Advance(TGuiCentralka::kBlinkMs + 1);
        car->EndCycle();
        frame.Process();
    }

    std::shared_ptr<zefo::ManualClock> clock_ = std::make_shared<zefo::ManualClock>(5000);
    TFrameCentralka frame;
    std::shared_ptr<StubZefo> car = std::make_shared<StubZefo>();
};

TEST_F(SwitchPanel, FuelLedAndLevelFollowIgnitionValveAndAutomaticOperation)
{
    const struct {
        double ignition, valve, automatic;
        zefo::TColor led;
        bool blinking;
        bool levelOn;
    } cases[] = {
        {0, 1, 0, TGuiCentralka::kOff, false, false},  // ignition off with the valve reported open
        {1, 1, 0, TGuiCentralka::kGreen, false, true},
        {1, 0, 0, TGuiCentralka::kOff, false, false}, // a level step alone lights nothing
        {1, 0, 1, TGuiCentralka::kOff, true, true},   // waiting: keeps its colour and blinks
        {1, 1, 1, TGuiCentralka::kGreen, false, true},
    };
    // All rows run in order on one frame, so a row that keeps its colour keeps the one the row
    // before it left.
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.ignition << " " << c.valve << " " << c.automatic);
        Report(c.ignition, c.valve, c.automatic);
        EXPECT_EQ(FuelLed(), c.led);
        EXPECT_EQ(frame.Gui().IsBlinking(), c.blinking);
        // Level step 3 lights segments 1 to 3 and leaves the reserve and segment 4 dark.
        EXPECT_EQ(Lit(), c.levelOn ? (std::vector<bool>{false, true, true, true, false})
                                   : (std::vector<bool>{false, false, false, false, false}));
    }
    // A value other than 0 or 1 where it decides leaves the LED as it was.
    Report(1, 0.5, 0);
    // The last row left the LED green, and a valve of 0.5 keeps it green.
    EXPECT_EQ(FuelLed(), TGuiCentralka::kGreen);
    car->At(1100).Report(0.0);
    // This report marks 1100 changed again, now holding step 0.
    Report(1, 1, 0);
    EXPECT_EQ(Lit(), (std::vector<bool>{true, false, false, false, false})) << "step 0 lights the reserve";
}

TEST_F(SwitchPanel, BlinkingFuelLedTogglesOnlyWhileThePortIsOpen)
{
    Report(1, 0, 1);
    ASSERT_TRUE(frame.Gui().IsBlinking());
    const zefo::TColor before = FuelLed();
    BlinkPeriod();
    EXPECT_EQ(FuelLed(), before) << "port closed: the LED keeps its colour";
    // IsPortOpen returns this field, which the frame checks before it toggles a blinking LED.
    car->portOpen = true;
    BlinkPeriod();
    EXPECT_NE(FuelLed(), before);
    BlinkPeriod();
    EXPECT_EQ(FuelLed(), before);
    Report(1, 1, 1);
    EXPECT_EQ(FuelLed(), TGuiCentralka::kGreen);
    EXPECT_FALSE(frame.Gui().IsBlinking());
}

TEST_F(SwitchPanel, APressOfAnyMouseButtonOnTheButtonOrItsPrintSwapsTheFuel)
{
    const struct {
        double valve;
        double written;
        Qt::MouseButton button;
    } cases[] = {{1.0, 0.0, Qt::LeftButton}, {0.0, 1.0, Qt::RightButton}, {0.5, 1.0, Qt::MiddleButton}};
    for (const auto& c : cases) {
        for (QWidget* pressed : {static_cast<QWidget*>(frame.PrzyciskShape), static_cast<QWidget*>(frame.PrzyciskNadrukLabel)}) {
            car->At(1310).Report(c.valve);
            // The log is cleared, so the assertion below counts only this press's write.
            car->At(1310).writes.clear();
            testinput::PressButton(*pressed, testinput::kCorner, c.button);
            testinput::ReleaseButton(*pressed, testinput::kCorner, c.button);
            // Each press and release pair makes exactly one write to 1310.
            ASSERT_EQ(car->At(1310).writes.size(), 1u) << c.valve << " " << c.button;
            EXPECT_EQ(car->At(1310).writes[0].second, c.written) << c.valve << " " << c.button;
        }
    }
}

TEST_F(SwitchPanel, LevelLedClickAsksForTheThresholdDialog)
{
    int asked = 0;
    // The callback is replaced by a counter. The two left clicks count, and the right click on
    // LED[3] does not, which gives 2.
    frame.Gui().ShowLedThresholds = [&asked] { ++asked; };
    testinput::Click(*frame.LED0Rezerwa);
    testinput::Click(*frame.LED[2]);
    testinput::Click(*frame.LED[3], Qt::RightButton);
    EXPECT_EQ(asked, 2);
}

// This fixture has no set-up of its own; each test adds its parameters to the stub before the
// attach.
class CarStatePanel : public ::testing::Test {
protected:
    std::shared_ptr<StubZefo> car = std::make_shared<StubZefo>();
    TFrameStanSamochoduPanel frame;

    QString Text(const char* key) { return frame.LangTranslator->Translate(QString::fromLatin1(key)); }
    zefo::TColor Background() const { return zefo::FromQColor(frame.Panel1->palette().color(QPalette::Window)); }
};

TEST_F(CarStatePanel, ShowsIgnitionOffPetrolOrGasOnlyOnExactValues)
{
    car->Add(1300, 1.0).changed = true;
    car->Add(1310, 1.0).changed = true;
    frame.SetVirtualZefo(car);
    // The attach alone, with both parameters at 1 and marked changed, paints green before any
    // Process.
    EXPECT_EQ(Background(), 0x8000u) << "the attach itself shows the state";
    const struct {
        double ignition, valve;
        const char* key;
        zefo::TColor colour;
    } cases[] = {{0, 1, "720_1", 0x808080}, {1, 0, "720_2", 0xFF0000}, {1, 0.5, "720_2", 0xFF0000},
                 {1, 1, "720_3", 0x8000}, {0.5, 0, "720_3", 0x8000}};
    for (const auto& c : cases) {
        car->At(1300).Report(c.ignition);
        car->At(1310).Report(c.valve);
        frame.Process();
        EXPECT_EQ(frame.Panel1->text(), Text(c.key)) << c.ignition << " " << c.valve;
        EXPECT_EQ(Background(), c.colour) << c.ignition << " " << c.valve;
        // The flags are cleared after each row, so the next row's changes are the only ones
        // present.
        car->EndCycle();
    }
    car->At(1300).Report(0.0);
    // The ignition is set to 0, but the flag is cleared before Process, so the panel sees no
    // change and stays green.
    car->EndCycle();
    frame.Process();
    EXPECT_EQ(Background(), 0x8000u) << "no change reported: nothing redrawn";
}

} // namespace
