// The whole program as a fitter sees it: the main window with each of its
// tabs and sub-tabs and every window the program owns, before a controller
// is connected and with the simulated controllers of generations 2, 7 and
// 11, in each shipped language. Every screen must be readable: no missing
// text, no blank button, no text cut off, nothing out of reach.

#include "ScreenCheck.h"
#include "WholeProgram.h"

#include <QSize>

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <tuple>

namespace {

// 0 stands for the start-up placeholder: no controller connected. The
// window at a common laptop screen's size.
using Case = std::tuple<int, const char*, QSize>;

class WholeProgramCheck : public ::testing::TestWithParam<Case> {};

TEST_P(WholeProgramCheck, EveryScreenIsReadable)
{
    const auto [generation, language, window] = GetParam();
    whole::ProgramSetup setup;
    setup.window = window;
    if (generation != 0)
        setup.generation = generation;
    setup.language = QString::fromLatin1(language);
    setup.programFolder = QStringLiteral(ZEFO_PROGRAM_DIR);
    whole::WholeProgram program(setup);
    ASSERT_TRUE(program.Failure().isEmpty()) << program.Failure().toStdString();

    // Each fault once.
    QStringList faults;
    QStringList screens;
    program.Tour([&](const QString& name, QWidget& shown) {
        screens.append(name);
        for (const QString& fault : whole::FaultsOn(shown)) {
            if (!faults.contains(fault))
                faults.append(fault);
        }
    });
    EXPECT_GT(screens.size(), 5) << screens.join(QLatin1Char(' ')).toStdString();
    EXPECT_TRUE(faults.isEmpty()) << faults.size() << " faults on the screens " << screens.join(QLatin1Char(' ')).toStdString()
                                  << ":\n" << faults.join(QLatin1Char('\n')).toStdString();
}

std::string CaseName(const ::testing::TestParamInfo<Case>& info)
{
    const auto [generation, language, window] = info.param;
    return (generation == 0 ? std::string("StartUp") : "Generation" + std::to_string(generation)) + language
        + std::to_string(window.width()) + "x" + std::to_string(window.height());
}

INSTANTIATE_TEST_SUITE_P(Screens, WholeProgramCheck,
                         ::testing::Combine(::testing::Values(0, 2, 7, 11),
                                            ::testing::Values("English", "Polish", "Russian"),
                                            ::testing::Values(QSize(1366, 768))),
                         CaseName);

} // namespace
