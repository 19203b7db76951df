#include "WholeProgram.h"

#include "ControllerIdentity.h"
#include "DialogBox.h"
#include "FormAktualizacjaSter.h"
#include "FpgFixtures.h"
#include "Gen2Controller.h"
#include "KontrolerAplikacjiMarkiOgolny.h"
#include "MessageBoxPresenter.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>

#include <gtest/gtest.h>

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

class FirmwareUpload : public ::testing::TestWithParam<int> {};

// The fitter opens the update window on a controller whose engine stands and
// sends it the image of an archive in the program's Firmware folder: every
// segment reaches the controller's boot loader and its new firmware starts.
// No request of the running firmware may come between the boot loader's
// identification and the first segment: the controller would leave its boot
// loader for it.
TEST_P(FirmwareUpload, TheImageReachesTheBootLoaderAndTheNewFirmwareStarts)
{
    const int generation = GetParam();
    QTemporaryDir folders;
    ASSERT_TRUE(folders.isValid());
    const QString programFolder = folders.path();
    ASSERT_TRUE(QFile::link(QStringLiteral(ZEFO_PROGRAM_DIR "/Lang"), programFolder + QStringLiteral("/Lang")));
    ASSERT_TRUE(QDir(programFolder).mkdir(QStringLiteral("Firmware")));
    const zefo::ControllerIdentity identity = zefo::IdentityOf(generation, zefo::SimulatedHardware::Velmor);
    updatestest::ImageEntry entry;
    entry.major = generation;
    entry.minor = 7;
    entry.model = identity.model;
    entry.type = identity.type;
    entry.board = identity.board;
    entry.image = std::vector<std::uint8_t>(zefo::Gen2Bootloader::kDefaultFlashSegments * zefo::Gen2Bootloader::kSegmentData);
    for (std::size_t i = 0; i < entry.image.size(); ++i)
        entry.image[i] = static_cast<std::uint8_t>(i * 7);
    updatestest::WriteArchive(programFolder + QStringLiteral("/Firmware/update.fpg"), QString(),
                              {{QStringLiteral("image"), entry.Bytes()}});

    whole::ProgramSetup setup;
    setup.generation = generation;
    setup.engineStopped = true;
    setup.language = QStringLiteral("English");
    setup.programFolder = programFolder;
    setup.settings.push_back({QStringLiteral("ProgramOptions"), QStringLiteral("AlertAboutNewVersion"), QStringLiteral("0")});
    whole::WholeProgram program(setup);
    ASSERT_EQ(program.Failure(), QString());
    auto* const controller = dynamic_cast<zefo::Gen2Controller*>(program.Controller());
    ASSERT_NE(controller, nullptr);
    auto presenter = std::make_shared<YesPresenter>();
    DialogBox->SetPresenter(presenter);

    auto* const form = qobject_cast<TFormAktualizacjaSter*>(BrandController()->Views().Widget(zefo::EBrandView::FormAktualizacjaSter));
    ASSERT_NE(form, nullptr);
    ASSERT_EQ(form->Gui().Reader().GetImageCount(), 1);
    form->show();
    whole::WholeProgram::Pump(50);
    form->DrawGrid2->selectRow(0);
    ASSERT_TRUE(form->ButtonAktualizuj->isEnabled());
    form->ButtonAktualizuj->click();

    QElapsedTimer waited;
    waited.start();
    while (form->Gui().UpdateTimer().GetEnabled() && waited.elapsed() < 20000)
        whole::WholeProgram::Pump(20);
    EXPECT_EQ(controller->Bootloader().FirmwareStarts(), 1);
    EXPECT_EQ(controller->Bootloader().Firmware(), entry.image);
    EXPECT_TRUE(presenter->texts.contains(_LANG(QStringLiteral("1031_3")))) << presenter->texts.join(QLatin1Char('\n')).toStdString();
}

INSTANTIATE_TEST_SUITE_P(, FirmwareUpload, ::testing::Values(9, 11),
                         [](const ::testing::TestParamInfo<int>& info) { return "Generation" + std::to_string(info.param); });

} // namespace
