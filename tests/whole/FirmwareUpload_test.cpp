#include "WholeProgram.h"

#include "ControllerIdentity.h"
#include "DialogBox.h"
#include "FormAktualizacjaSter.h"
#include "FpgFixtures.h"
#include "Gen11Controller.h"
#include "Gen2Controller.h"
#include "InputEvents.h"
#include "KontrolerAplikacjiMarkiOgolny.h"
#include "MessageBoxPresenter.h"

#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

// Says yes to every question of the update and keeps the texts shown.
class YesPresenter : public zefo::MessageBoxPresenter {
public:
    int Present(const QString& text, const QString&, std::uint32_t style) override
    {
        texts << text;
        return (style & zefo::mb::ButtonsMask) == zefo::mb::Ok ? zefo::mb::IdOk : zefo::mb::IdYes;
    }
    QString ApplicationTitle() const override { return QStringLiteral("Quorvantel Nolar"); }

    QStringList texts;
};

// An update archive in the program's Firmware folder with one image for the
// simulated controller of `generation`, and the program connected to it with
// its engine standing.
class UpdatableProgram {
public:
    explicit UpdatableProgram(int generation)
    {
        if (!folders_.isValid()) {
            failure_ = QStringLiteral("no temporary folder");
            return;
        }
        const QString programFolder = folders_.path();
        if (!whole::MakeProgramFolder(programFolder)) {
            failure_ = QStringLiteral("no program folder");
            return;
        }
        const zefo::ControllerIdentity identity = zefo::IdentityOf(generation, zefo::SimulatedHardware::Velmor);
        entry_.major = generation;
        entry_.minor = 7;
        entry_.model = identity.model;
        entry_.type = identity.type;
        entry_.board = identity.board;
        entry_.image = std::vector<std::uint8_t>(zefo::Gen2Bootloader::kDefaultFlashSegments
                                                 * zefo::Gen2Bootloader::kSegmentData);
        for (std::size_t i = 0; i < entry_.image.size(); ++i)
            entry_.image[i] = static_cast<std::uint8_t>(i * 7);
        updatestest::WriteArchive(programFolder + QStringLiteral("/Firmware/update.fpg"), QString(),
                                  {{QStringLiteral("image"), entry_.Bytes()}});

        whole::ProgramSetup setup = whole::InEnglish(generation, programFolder);
        setup.engineStopped = true;
        setup.settings.push_back(
            {QStringLiteral("ProgramOptions"), QStringLiteral("AlertAboutNewVersion"), QStringLiteral("0")});
        program_ = std::make_unique<whole::WholeProgram>(setup);
        failure_ = program_->Failure();
        if (failure_.isEmpty())
            DialogBox->SetPresenter(presenter_);
    }

    QString Failure() const { return failure_; }
    whole::WholeProgram& Program() const { return *program_; }
    zefo::Gen2Controller& Controller() const { return dynamic_cast<zefo::Gen2Controller&>(*program_->Controller()); }
    const std::vector<std::uint8_t>& Image() const { return entry_.image; }
    YesPresenter& Presenter() const { return *presenter_; }

    // What the fitter does: opens the update window, picks the image and
    // presses the update button; returns once the upload has ended.
    void Update()
    {
        auto* const form = qobject_cast<TFormAktualizacjaSter*>(
            BrandController()->Views().Widget(zefo::EBrandView::FormAktualizacjaSter));
        ASSERT_NE(form, nullptr);
        ASSERT_EQ(form->Gui().Reader().GetImageCount(), 1);
        ASSERT_TRUE(testinput::ShowActive(*form));
        whole::WholeProgram::Pump(50);
        testinput::ClickCell(*form->DrawGrid2, 0, 0);
        ASSERT_TRUE(form->ButtonAktualizuj->isEnabled());
        testinput::Click(*form->ButtonAktualizuj);
        whole::WholeProgram::PumpUntil([form] { return !form->Gui().UpdateTimer().GetEnabled(); }, 20000, 20);
    }

private:
    QTemporaryDir folders_;
    updatestest::ImageEntry entry_;
    std::unique_ptr<whole::WholeProgram> program_;
    std::shared_ptr<YesPresenter> presenter_ = std::make_shared<YesPresenter>();
    QString failure_;
};

class FirmwareUpload : public ::testing::TestWithParam<int> {};

// The fitter opens the update window on a controller whose engine stands and
// sends it the image of an archive in the program's Firmware folder: every
// segment reaches the controller's boot loader and its new firmware starts.
// No request of the running firmware may come between the boot loader's
// identification and the first segment: the controller would leave its boot
// loader for it.
TEST_P(FirmwareUpload, TheImageReachesTheBootLoaderAndTheNewFirmwareStarts)
{
    UpdatableProgram updatable(GetParam());
    ASSERT_EQ(updatable.Failure(), QString());
    updatable.Update();
    EXPECT_EQ(updatable.Controller().Bootloader().FirmwareStarts(), 1);
    EXPECT_EQ(updatable.Controller().Bootloader().Firmware(), updatable.Image());
    const QStringList& texts = updatable.Presenter().texts;
    EXPECT_TRUE(texts.contains(_LANG(QStringLiteral("1031_3")))) << texts.join(QLatin1Char('\n')).toStdString();
}

INSTANTIATE_TEST_SUITE_P(, FirmwareUpload, ::testing::Values(9, 11),
                         [](const ::testing::TestParamInfo<int>& info) { return "Generation" + std::to_string(info.param); });

// A generation-11 controller that reports a reserved status bit, updated and
// connected again with its settings backed up: the settings are read at the
// new connection and once more by the restore before the backup is written
// back. Each reading asks for the reserved flags, and each report is shown
// once, from a later refresh.
TEST(FirmwareUploadOfGeneration11, EachReadingOfTheSettingsAfterTheUpdateShowsTheReservedStatusOnce)
{
    UpdatableProgram updatable(11);
    ASSERT_EQ(updatable.Failure(), QString());
    auto& controller = dynamic_cast<zefo::Gen11Controller&>(updatable.Controller());
    controller.SetReservedFlags(0x01);
    whole::WholeProgram& program = updatable.Program();

    updatable.Update();
    ASSERT_EQ(controller.Bootloader().FirmwareStarts(), 1);
    QStringList& texts = updatable.Presenter().texts;
    ASSERT_TRUE(texts.contains(_LANG(QStringLiteral("1031_3")))) << texts.join(QLatin1Char('\n')).toStdString();
    texts.clear();
    const auto before = static_cast<std::ptrdiff_t>(program.ControllerRequests().size());

    // The program's 20 ms steps: the new connection, the restore and a while after.
    whole::WholeProgram::ProcessTicks(250);

    using Bytes = std::vector<std::uint8_t>;
    const std::vector<Bytes> requests = program.ControllerRequests();
    const auto since = requests.begin() + before;
    const auto image = std::find(since, requests.end(), Bytes{0xF0, 0x0C, 0x00, 0xFC});
    const auto allSettings = std::find(since, requests.end(), Bytes{0xF0, 0x26, 0x16});
    ASSERT_NE(image, requests.end());
    ASSERT_NE(allSettings, requests.end());
    const Bytes reservedFlagsRead{0xF0, 0x80, 0x00, 0x70};
    EXPECT_EQ(std::count(image, allSettings, reservedFlagsRead), 1);
    EXPECT_EQ(std::count(allSettings, requests.end(), reservedFlagsRead), 1);
    EXPECT_EQ(texts.count(_LANG(QStringLiteral("815"))), 2) << texts.join(QLatin1Char('\n')).toStdString();
}

} // namespace
