#pragma once

#include "BrandTestSupport.h"
#include "Clock.h"
#include "DialogBox.h"
#include "LoggerSimulator.h"
#include "LoggerStatusCycle.h"
#include "RecordingPresenter.h"

#include <QDir>
#include <QString>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace loggertest {

inline std::vector<zefo::logger::LoggerVolume> VolumesOf(const zefo::LoggerSimulator& sim)
{
    std::vector<zefo::logger::LoggerVolume> volumes;
    for (const auto& v : sim.Volumes())
        volumes.push_back({QString::fromStdString(v.root), QString::fromStdString(v.label), QString::fromStdString(v.device)});
    return volumes;
}

// A simulated logger on its own thread, the program's clock stepped by the
// waits of the mailbox (each wait first lets the logger take what was
// written), translations that give back their keys and a presenter that
// records every box. A test fails on any report of the simulator.
class LoggerFixture : public ::testing::Test {
protected:
    LoggerFixture()
        : sim(dir.path().toStdString())
    {
        zefo::SetClock(clock);
        auto brand = std::make_unique<TestBrand>();
        brand->AddLanguage({}, {{QStringLiteral("559"), QStringLiteral("%device: %reason")}});
        KontrolerAplikacjiMarki = std::move(brand);
        DialogBox = std::make_shared<TDialogBox>(presenter);
        sim.StartThread();
    }

    ~LoggerFixture() override
    {
        sim.StopThread();
        DialogBox.reset();
        KontrolerAplikacjiMarki.reset();
        zefo::ResetClock();
    }

    void TearDown() override { EXPECT_EQ(sim.TakeReports(), std::vector<std::string>{}); }

    // A status cycle that sees the simulated volume while `attached`.
    std::unique_ptr<TLoggerStatusCycle> MakeCycle()
    {
        auto cycle = std::make_unique<TLoggerStatusCycle>([this] {
            return attached ? VolumesOf(sim) : std::vector<zefo::logger::LoggerVolume>{};
        });
        cycle->Mailbox().SetPause([this](std::uint32_t ms) {
            sim.WaitIdle();
            clock->Advance(ms);
        });
        cycle->Now = [] { return QDateTime(QDate(2014, 3, 5), QTime(14, 7, 9)); };
        return cycle;
    }

    // Ticks until the logger is found: the volume list must stay unchanged 10 s.
    void FindLogger(TLoggerStatusCycle& cycle)
    {
        cycle.Tick();
        clock->Advance(10001);
        cycle.Tick();
        ASSERT_TRUE(cycle.IsPresent());
    }

    QString SettingsFile(const char* name) const { return QDir(QString::fromStdString(sim.SettingsFolder().string())).filePath(QString::fromLatin1(name)); }

    static QString Key(const char* key) { return QString::fromLatin1(key) + QStringLiteral(" -Err in transl."); }

    QTemporaryDir dir;
    std::shared_ptr<zefo::ManualClock> clock = std::make_shared<zefo::ManualClock>(1000);
    std::shared_ptr<apptest::RecordingPresenter> presenter =
        std::make_shared<apptest::RecordingPresenter>(QStringLiteral("Test"), zefo::mb::CautiousAnswer);
    zefo::LoggerSimulator sim;
    bool attached = true;
};

} // namespace loggertest
