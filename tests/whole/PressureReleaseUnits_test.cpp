// The pressure release edits of the advanced parameters in the fitter's
// units, against the simulated generation-7 controller: metric with the
// English language file, imperial with one named USA.lng, as a fitter in the
// USA has it. The controller's limits hold in its own units whichever the
// edits show.
#include "FormMain.h"
#include "Gen2Controller.h"
#include "InputEvents.h"
#include "QMZefoRXSpinEdit.h"
#include "ValueUnits.h"
#include "WholeProgram.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTabWidget>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

namespace pressure_release_units {

using Bytes = std::vector<std::uint8_t>;

constexpr int kSettleMs = 500;
constexpr std::uint8_t kLead = 0xF0;
constexpr std::uint8_t kReleasePressureWrite = 0x61;
constexpr int kReleasePressure = 1320;
constexpr int kReleaseRate = 1330;

// A program folder with the built program's language files and, beside
// them, the English one again under the name `name`.
bool MakeProgramFolderWithLanguage(const QString& folder, const QString& name)
{
    const QDir dir(folder);
    const QDir built(QStringLiteral(ZEFO_PROGRAM_DIR "/Lang"));
    if (!dir.mkdir(QStringLiteral("Lang")) || !dir.mkdir(QStringLiteral("Firmware")))
        return false;
    for (const QString& file : built.entryList(QDir::Files))
        if (!QFile::link(built.filePath(file), folder + QStringLiteral("/Lang/") + file))
            return false;
    const QString named = folder + QStringLiteral("/Lang/") + name + QStringLiteral(".lng");
    return QFileInfo::exists(named) || QFile::copy(built.filePath(QStringLiteral("English.lng")), named);
}

template <typename Control>
Control& Named(QWidget& window, const char* name)
{
    auto* const control = window.findChild<Control*>(QString::fromLatin1(name));
    if (!control)
        throw std::runtime_error(std::string("no ") + name);
    return *control;
}

// The advanced page of the parameters, shown.
void ShowAdvancedPage(TFormMain& window)
{
    ASSERT_TRUE(window.SelectPage(window.PageControl1, window.Tab(TFormMain::ETab::Parametry)));
    QWidget& advanced = Named<QWidget>(window, "TabZaawansowane");
    for (QTabWidget* pages : window.findChildren<QTabWidget*>())
        if (pages->indexOf(&advanced) >= 0)
            pages->setCurrentWidget(&advanced);
}

// The controller holds the release at 2.0 bar (raw 50: 1.5 bar and 0.01 bar
// a step) and its rate at 10 a second (raw 10: 100 / raw), the rate's upper
// limit. Each case gives, by hand from the unit factors (bar to psi
// 14.50377, psi to bar 0.068948), what the edits show, the range the
// pressure edit keeps and what one click on its up arrow writes.
struct UnitCase {
    const char* language;
    std::uint8_t system;
    double shownPressure;
    double lowestPressure;
    double highestPressure;
    // The write of one step of 0.1 up from what is shown: F0 61, the raw
    // byte, and the sum of the three as the check byte.
    Bytes writeAfterUp;
    double shownAfterUp;
    double shownRate;
    double highestRate;
};

const UnitCase kCases[] = {
    // 2.0 bar + 0.1 = 2.1 bar: raw 60 (0x3C); F0 + 61 + 3C = 0x18D.
    {"English", TValueUnits::Metric, 2.0, 1.6, 2.5, {0xF0, 0x61, 0x3C, 0x8D}, 2.1, 10.0, 100.0},
    // 2.0 bar = 29.00754 psi, shown 29.0; the limits 1.6 and 2.5 bar are
    // 23.206 and 36.259 psi (23.2 and 36.3 at one decimal). 29.1 psi =
    // 2.0063868 bar, raw 50.64: 51 (0x33), that is 2.01 bar = 29.1526 psi;
    // F0 + 61 + 33 = 0x184. The rate of 10 is 145.0377 in the shown unit,
    // its cap of 100 1450.377 (two decimals).
    {"USA", TValueUnits::Imperial, 29.0, 23.2, 36.3, {0xF0, 0x61, 0x33, 0x84}, 29.2, 145.04, 1450.38},
};

void PrintTo(const UnitCase& c, std::ostream* os) { *os << c.language; }

class PressureReleaseUnits : public ::testing::TestWithParam<UnitCase> {};

TEST_P(PressureReleaseUnits, TheEditsShowTheControllersLimitsAndOneStepUpWritesTheValueItShows)
{
    const UnitCase& c = GetParam();
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid() && MakeProgramFolderWithLanguage(folder.path(), QString::fromLatin1(c.language)));
    whole::ProgramSetup setup = whole::InEnglish(7, folder.path());
    setup.language = QString::fromLatin1(c.language);
    setup.controllerSettings = {{kReleasePressure, 50}, {kReleaseRate, 10}};
    whole::WholeProgram program(setup);
    ASSERT_TRUE(program.Failure().isEmpty()) << program.Failure().toStdString();
    EXPECT_EQ(TValueUnits::GetGuiUnitSystem(), c.system) << "chosen by the language file's name";

    TFormMain& window = program.MainWindow();
    ShowAdvancedPage(window);
    auto& pressure = Named<TQMZefoRXSpinEdit>(window, "RXSpinEditOproznianieCisnienia_Prog");
    auto& rate = Named<TQMZefoRXSpinEdit>(window, "RXSpinEditOproznianieCisnienia_Intensywnosc");
    ASSERT_TRUE(program.Drive(kSettleMs));
    ASSERT_TRUE(pressure.isVisible() && pressure.isEnabled()) << "the release is switched on";
    EXPECT_DOUBLE_EQ(pressure.value(), c.shownPressure);
    EXPECT_DOUBLE_EQ(pressure.minimum(), c.lowestPressure);
    EXPECT_DOUBLE_EQ(pressure.maximum(), c.highestPressure);
    EXPECT_DOUBLE_EQ(rate.value(), c.shownRate);
    EXPECT_DOUBLE_EQ(rate.maximum(), c.highestRate);

    ASSERT_TRUE(testinput::ShowActive(window));
    const std::size_t seen = program.ControllerRequests().size();
    testinput::Click(pressure, testinput::UpArrowOf(pressure));
    ASSERT_TRUE(program.Drive(kSettleMs));
    const std::vector<Bytes> requests = program.ControllerRequests();
    std::vector<Bytes> writes;
    for (std::size_t i = seen; i < requests.size(); ++i)
        if (requests[i].size() > 1 && requests[i][0] == kLead && requests[i][1] == kReleasePressureWrite)
            writes.push_back(requests[i]);
    ASSERT_FALSE(writes.empty());
    for (const Bytes& write : writes)
        EXPECT_EQ(write, c.writeAfterUp);
    auto& controller = dynamic_cast<zefo::Gen2Controller&>(*program.Controller());
    EXPECT_EQ(controller.Setting(kReleasePressure), c.writeAfterUp[2]);
    EXPECT_DOUBLE_EQ(pressure.value(), c.shownAfterUp);
}

INSTANTIATE_TEST_SUITE_P(Languages, PressureReleaseUnits, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<UnitCase>& info) { return std::string(info.param.language); });

} // namespace pressure_release_units
