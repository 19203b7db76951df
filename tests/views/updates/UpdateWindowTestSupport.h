#pragma once

#include "BrandTestSupport.h"
#include "CommPortRS232.h"
#include "DialogBox.h"
#include "ExceptionReport.h"
#include "FirmwareUpdateHost.h"
#include "FirmwareUploadTestSupport.h"
#include "FormAktualizacjaSter.h"
#include "FpgFixtures.h"
#include "Gen2Controller.h"
#include "Gen2SettingsImage.h"
#include "GenerationsTestSupport.h"
#include "RecordingPresenter.h"
#include "SerializacjaDanych.h"
#include "WireRequests.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <chrono>
#include <memory>

namespace updatestest {

inline const QString kArchivePassword = QStringLiteral("workshop");
// The simulated controller: model 3, type 0, board 1 (hardware that has the
// lambda-probe kind 120), firmware 2.5 built 2008-03-14; its flash takes
// two segments.
constexpr int kModel = 3;
constexpr int kType = 0;
constexpr int kBoard = 1;
constexpr std::size_t kFlashSegments = 2;

// The application as the update window sees it: every call recorded.
class RecordingHost : public zefo::FirmwareUpdateHost {
public:
    explicit RecordingHost(QString folder) : folder_(std::move(folder)) {}

    void Connect() override { calls << QStringLiteral("Connect"); }
    void Disconnect() override { calls << QStringLiteral("Disconnect"); }
    void SuspendTimers() override { calls << QStringLiteral("SuspendTimers"); }
    void ResumeTimers() override { calls << QStringLiteral("ResumeTimers"); }
    bool SaveSettingsFile(const QString& path) override
    {
        calls << QStringLiteral("SaveSettingsFile");
        if (saveFails || !definition)
            return false;
        TSerializacjaDanych stream;
        definition->GetKontrolerZefo()->SaveSettings(stream);
        return stream.SaveToFile(path);
    }
    QString SettingsFolder() const override { return folder_ + QStringLiteral("/settings/"); }
    QString FirmwareFolder() const override { return folder_ + QStringLiteral("/Firmware/"); }
    int MaxGeneration() const override { return 11; }

    QStringList calls;
    TZefo_v2* definition = nullptr;
    bool saveFails = false;

private:
    QString folder_;
};

// The update window bound to a simulated controller over a pseudo-terminal,
// with the application, the message box, the wall clock and the program
// clock in the test's hands. The definition is of the controller's
// generation, with its application side watched.
template <typename Controller, typename Zefo>
class UpdateWindowFixtureOn : public ::testing::Test {
protected:
    UpdateWindowFixtureOn()
    {
        KontrolerAplikacjiMarki = std::make_unique<TestBrand>();
        DialogBox = std::make_shared<TDialogBox>(presenter);
        previousReporter_ = zefo::SetExceptionReporter([this](const QString& text) { reports << text; });
        QDir().mkpath(host->SettingsFolder());
        QDir().mkpath(host->FirmwareFolder());
        gentest::UseProgramClock(controller.Simulator());
        controller.Bootloader().SetFlashSegments(kFlashSegments);
        // Model, type and board of the running firmware and of the boot loader.
        for (const std::size_t at : {zefo::Gen2SettingsImage::kFirmwareInfo + 9, zefo::Gen2SettingsImage::kBootloaderInfo + 9}) {
            controller.SetImageByte(at, kModel);
            controller.SetImageByte(at + 1, kType);
            controller.SetImageByte(at + 2, kBoard);
        }
        controller.StartThread();
        port->SetPortName(controller.PortName());
        port->SetBaud(57600);
        Gui().SetHost(host);
        Gui().SetArchivePassword(kArchivePassword);
        Gui().SetWallClock([this] { return wallClock; });
    }
    ~UpdateWindowFixtureOn() override
    {
        form.SetVirtualZefo(nullptr);
        zefo.reset();
        controller.StopThread();
        gentest::ExpectNoLineFaults(controller.Simulator());
        zefo::SetExceptionReporter(previousReporter_);
        DialogBox.reset();
        KontrolerAplikacjiMarki.reset();
    }

    TGuiAktualizacjaSter& Gui() { return form.Gui(); }
    auto& Kontroler() { return *zefo->watched; }

    // Images for the simulated controller, each
    // of the flash's size unless given, in one archive of the folder.
    void OfferImages(std::vector<ImageEntry> images, const QString& name = QStringLiteral("update.fpg"))
    {
        Entries entries;
        for (ImageEntry& image : images) {
            image.model = kModel;
            image.type = kType;
            image.board = kBoard;
            if (image.image.size() == 272)
                image.image = gentest::MakeFirmwareImage(kFlashSegments, static_cast<std::uint8_t>(image.minor));
            entries.emplace_back(QStringLiteral("image%1.bin").arg(entries.size()), image.Bytes());
        }
        WriteArchive(host->FirmwareFolder() + name, kArchivePassword, entries);
    }

    // A new definition on the controller's line that has read its settings
    // image, handed to the window as after a recognition; the application
    // then reports the connection.
    void Connect()
    {
        form.SetVirtualZefo(nullptr);
        zefo.reset();
        if (!port->IsOpen()) {
            ASSERT_TRUE(port->Open()) << port->GetLastError().toStdString();
        }
        zefo = std::make_shared<Zefo>(port);
        ASSERT_TRUE(zefo->ReadSettingsImageAndWait());
        host->definition = zefo.get();
        form.SetVirtualZefo(zefo);
        Gui().OnConnected();
        Gui().OnConnectionChanged();
    }

    // The update window's timer until the upload ends, at most `limit` ticks.
    void RunUpload(int limit = 3000)
    {
        for (int i = 0; i < limit && Gui().UpdateTimer().GetEnabled(); ++i)
            gentest::StepUpload(Kontroler(), *clock, [this] { Gui().OnUpdateTimer(); }, 60);
        EXPECT_FALSE(Gui().UpdateTimer().GetEnabled()) << "the upload did not end";
    }

    // Ticks until `done`, at most `limit` ticks of 60 ms.
    template <typename Done>
    bool RunUploadUntil(Done done, int limit = 3000)
    {
        for (int i = 0; i < limit && !done(); ++i)
            gentest::StepUpload(Kontroler(), *clock, [this] { Gui().OnUpdateTimer(); }, 60);
        return done();
    }

    // The view refresh, with the definition's own steps, until `done`; false
    // when it does not hold within `patience` of real time.
    template <typename Done>
    bool RefreshUntil(Done done, std::chrono::milliseconds patience = std::chrono::seconds(10))
    {
        const auto until = std::chrono::steady_clock::now() + patience;
        while (!done() && std::chrono::steady_clock::now() < until) {
            zefo->GetQueue().Poll();
            zefo->GetSecondQueue().Poll();
            zefo->Process();
            Gui().Process();
        }
        return done();
    }

    // The keys of the messages shown so far (the test brand answers a key
    // with itself and a miss mark).
    QStringList Keys() const
    {
        QStringList keys;
        for (const QString& text : presenter->Texts())
            keys << text.section(QLatin1Char(' '), 0, 0);
        return keys;
    }
    bool Exists(const QString& path) const { return QFile::exists(path); }
    bool BothBackupsExist()
    {
        return Exists(Gui().SettingsBackupPath()) && Exists(Gui().IdentityBackupPath());
    }
    bool NoBackupExists()
    {
        return !Exists(Gui().SettingsBackupPath()) && !Exists(Gui().IdentityBackupPath());
    }

    std::shared_ptr<gentest::SkippingClock> clock = std::make_shared<gentest::SkippingClock>();
    gentest::ScopedClock installedClock{clock};
    QTemporaryDir folder;
    std::shared_ptr<RecordingHost> host = std::make_shared<RecordingHost>(folder.path());
    std::shared_ptr<apptest::RecordingPresenter> presenter = std::make_shared<apptest::RecordingPresenter>(
        QStringLiteral("Test"), [](std::uint32_t style) { return zefo::mb::DefaultAnswer(style); });
    QStringList reports;
    QDateTime wallClock = QDateTime(QDate(2024, 5, 6), QTime(10, 0));
    Controller controller;
    std::shared_ptr<TCommPort_RS232> port = std::make_shared<TCommPort_RS232>();
    std::shared_ptr<Zefo> zefo;
    TFormAktualizacjaSter form;

private:
    zefo::ExceptionReporter previousReporter_;
};

using UpdateWindowFixture = UpdateWindowFixtureOn<zefo::Gen2Controller, gentest::UploadZefo>;

} // namespace updatestest
