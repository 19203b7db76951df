#pragma once

#include "BrandTestSupport.h"
#include "DefinitionOnWireTestSupport.h"
#include "RecordingPresenter.h"
#include "SteppedWireTestSupport.h"

#include "DialogBox.h"
#include "GuiAutoKalibracja.h"
#include "KontrolerZefo_v2.h"
#include "WireRequests.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>

namespace calibrationtest {

// Calibration commands of the controller that end a run: done, or broken off.
inline constexpr std::uint8_t kEnd = 0x02;
inline constexpr std::uint8_t kAbort = 0x05;

// The key a text shown in a box was looked up with.
inline QString KeyOf(const QString& text) { return text.section(QLatin1Char(' '), 0, 0); }

// A brand controller that counts the menu locks.
class MenuBrand : public TestBrand {
public:
    void EnableMainMenus() override { ++unlocks; }
    void DisableMainMenus() override { ++locks; }
    int locks = 0;
    int unlocks = 0;
};

// The calibration procedure on its panel, attached to a definition of
// generation Z on the line to its simulated controller C, on a clock the
// test steps: every cycle moves the clock and the engine, asks for live
// data and runs the program's refresh.
template <typename Z, typename C>
class CalibrationOnWire : protected gentest::ClockHolder<zefo::ManualClock>, public gentest::OnWire<Z, C> {
protected:
    using OnWire = gentest::OnWire<Z, C>;
    static constexpr std::uint32_t kCycleMs = 150;

    void SetUp() override
    {
        auto brand = std::make_unique<MenuBrand>();
        brand_ = brand.get();
        KontrolerAplikacjiMarki = std::move(brand);
        ASSERT_NO_FATAL_FAILURE(OnWire::SetUp());
        this->controller_.SetRpm(800);
        this->controller_.SetIgnition(true);
        this->controller_.SetReducerTemperature(60.0);
        this->controller_.StartThread();
        ASSERT_NO_FATAL_FAILURE(ReadAllSettings());
        DialogBox = std::make_shared<TDialogBox>(presenter_);
        AttachProcedure();
        // Until the live data report the idling engine.
        for (int i = 0; i < 400 && this->Value(1030) < 500.0; ++i)
            ASSERT_NO_FATAL_FAILURE(Cycle());
        ASSERT_GE(this->Value(1030), 500.0);
    }
    void TearDown() override
    {
        DialogBox.reset();
        OnWire::TearDown();
        KontrolerAplikacjiMarki.reset();
    }

    // The procedure the fixture steps: its own on the fixture's controls,
    // unless a fixture brings the one of a panel.
    virtual TGuiAutoKalibracja& Procedure() { return gui_; }
    virtual void AttachProcedure()
    {
        gui_.SetLabels(&info_, &status_, &progress_);
        gui_.SetButtons(&start_, &stop_);
        gui_.SetOptions(&allInjectors_, &options_);
        gui_.SetVirtualZefo(Attached());
    }
    std::shared_ptr<TAVirtualZefo> Attached() { return {std::shared_ptr<void>(), &this->zefo_}; }

    // The whole settings image, read with program time following real time.
    void ReadAllSettings()
    {
        TVZTransmissionCombinedPacket_v2* const all = this->zefo_.FindPacket(zefo::request::AllSettings);
        ASSERT_NE(all, nullptr);
        all->Send();
        ASSERT_TRUE(maptest::RunOnSteppedClock(*this->clock_, this->zefo_, 0, [this] { this->RunOnce(); }));
        ASSERT_TRUE(all->WasSuccessful());
    }
    // One refresh of the program: time, the engine, the link, the procedure.
    void Cycle()
    {
        this->controller_.Advance(kCycleMs);
        if (!this->zefo_.GetSecondQueue().IsBusy())
            this->zefo_.RequestLiveData();
        ASSERT_TRUE(maptest::RunOnSteppedClock(*this->clock_, this->zefo_, kCycleMs, [this] { Refresh(); }));
    }
    // The program's refresh, which never runs inside itself (a box opened
    // inside it holds it), then what the event loop runs after it.
    void Refresh()
    {
        if (!refreshing_) {
            refreshing_ = true;
            this->RunOnce();
            Procedure().Process();
            refreshing_ = false;
        }
        RunPosted();
    }
    // The procedure's own refresh and what it posted, without the link.
    void ProcessProcedure()
    {
        Procedure().Process();
        RunPosted();
    }
    static void RunPosted() { QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall); }
    // Cycles until the run (or the stop without one) has ended; false when
    // it lasts beyond `seconds` of the stepped clock.
    bool RunToEnd(double seconds = 600.0)
    {
        for (double t = 0.0; t < seconds; t += kCycleMs / 1000.0) {
            Cycle();
            if (::testing::Test::HasFatalFailure())
                return false;
            if (!Procedure().IsRunning() && !Procedure().IsStopping())
                return maptest::RunOnSteppedClock(*this->clock_, this->zefo_, 1000, [this] { this->RunOnce(); });
        }
        return false;
    }
    // Starts a run and cycles it until step `index` is under way.
    void RunInto(std::int32_t index)
    {
        Procedure().ButtonStartClick();
        ASSERT_TRUE(Procedure().IsRunning()) << Keys().join(QLatin1Char(',')).toStdString();
        for (int i = 0; i < 1000 && Procedure().List().GetIndex() < index; ++i)
            ASSERT_NO_FATAL_FAILURE(Cycle());
        ASSERT_EQ(Procedure().List().GetIndex(), index);
    }
    std::vector<std::vector<std::uint8_t>> Requests(std::uint8_t command, int sub = -1)
    {
        std::vector<std::vector<std::uint8_t>> found;
        for (const auto& request : this->controller_.Simulator().Requests())
            if (request.size() > 1 && request[1] == command && (sub < 0 || (request.size() > 2 && request[2] == sub)))
                found.push_back(request);
        return found;
    }
    QStringList Keys() const
    {
        QStringList keys;
        for (const QString& text : presenter_->Texts())
            keys << KeyOf(text);
        return keys;
    }

    MenuBrand* brand_ = nullptr;
    // Set while the program's refresh runs.
    bool refreshing_ = false;
    // Questions are answered Yes unless a test scripts otherwise.
    std::shared_ptr<apptest::RecordingPresenter> presenter_ = std::make_shared<apptest::RecordingPresenter>(
        QString(), [](std::uint32_t style) {
            return (style & zefo::mb::ButtonsMask) == zefo::mb::YesNo ? zefo::mb::IdYes : zefo::mb::IdOk;
        });
    QLabel info_;
    QLabel status_;
    QProgressBar progress_;
    QPushButton start_;
    QPushButton stop_;
    QCheckBox allInjectors_;
    QWidget options_;
    TGuiAutoKalibracja gui_;
};

} // namespace calibrationtest
