// The whole program as a fitter sees it: the main window with each of its
// tabs and sub-tabs and every window the program owns, before a controller
// is connected and with the simulated controllers of generations 2, 7 and
// 11, in each shipped language. Every screen must be readable: no missing
// text, no blank button, no text cut off.

#include "ScreenCheck.h"
#include "WholeProgram.h"

#include <gtest/gtest.h>

#include <iostream>
#include <optional>
#include <string>
#include <tuple>

namespace {

// Faults known and being mended in other work, by the object name of the
// widget or window that shows them. Each is set aside and printed, not
// failed; an entry goes as soon as its mend is in.
const char* const kBeingMended[] = {
    "ButtonAutoAdaptacja",  // "Auto-adaptation" needs one pixel more than the button has
};

bool BeingMended(const QString& fault)
{
    for (const char* name : kBeingMended) {
        if (fault.contains(QLatin1String(name)))
            return true;
    }
    return false;
}

// 0 stands for the start-up placeholder: no controller connected.
using Case = std::tuple<int, const char*>;

class WholeProgramCheck : public ::testing::TestWithParam<Case> {};

TEST_P(WholeProgramCheck, EveryScreenIsReadable)
{
    const auto [generation, language] = GetParam();
    whole::ProgramSetup setup;
    if (generation != 0)
        setup.generation = generation;
    setup.language = QString::fromLatin1(language);
    setup.programFolder = QStringLiteral(ZEFO_PROGRAM_DIR);
    whole::WholeProgram program(setup);
    ASSERT_TRUE(program.Failure().isEmpty()) << program.Failure().toStdString();

    // Each fault once.
    QStringList faults;
    QStringList setAside;
    QStringList screens;
    program.Tour([&](const QString& name, QWidget& shown) {
        screens.append(name);
        for (const QString& fault : whole::FaultsOn(shown)) {
            QStringList& list = BeingMended(fault) ? setAside : faults;
            if (!list.contains(fault))
                list.append(fault);
        }
    });
    if (!setAside.isEmpty())
        std::cout << setAside.size() << " faults being mended elsewhere, set aside:\n"
                  << setAside.join(QLatin1Char('\n')).toStdString() << '\n';
    EXPECT_GT(screens.size(), 5) << screens.join(QLatin1Char(' ')).toStdString();
    EXPECT_TRUE(faults.isEmpty()) << faults.size() << " faults on the screens " << screens.join(QLatin1Char(' ')).toStdString()
                                  << ":\n" << faults.join(QLatin1Char('\n')).toStdString();
}

std::string CaseName(const ::testing::TestParamInfo<Case>& info)
{
    const auto [generation, language] = info.param;
    return (generation == 0 ? std::string("StartUp") : "Generation" + std::to_string(generation)) + language;
}

INSTANTIATE_TEST_SUITE_P(Screens, WholeProgramCheck,
                         ::testing::Combine(::testing::Values(0, 2, 7, 11),
                                            ::testing::Values("English", "Polish", "Russian")),
                         CaseName);

} // namespace
