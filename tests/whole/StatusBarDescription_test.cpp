// The controller's description in the main window's status bar, as the
// fitter reads it: the start-up placeholder's before any connection, then
// the connected controller's full model name, its type and board, the
// running firmware's version and the day that firmware was built, written
// as the chosen language writes a date.

#include "WholeProgram.h"

#include "FormMain.h"

#include <QLabel>

#include <gtest/gtest.h>

#include <string>

namespace {

std::string Description(const whole::WholeProgram& program)
{
    return program.MainWindow().PanelStatus2->text().toStdString();
}

} // namespace

TEST(StatusBarDescription, BeforeAnyConnectionThePlaceholderShowsTheNewestFirmwareVersionAndNoBuildDay)
{
    whole::WholeProgram program(whole::InEnglish());
    ASSERT_TRUE(program.Failure().isEmpty()) << program.Failure().toStdString();
    // The placeholder is a four-cylinder Velmor on type 0, board 0; its
    // firmware is the newest generation's, 11.0, with no build day.
    EXPECT_EQ(Description(program), "Nolar Velmor IV  0.0  v11.0");
}

TEST(StatusBarDescription, AFourCylinderControllerReadsIVAndItsFirmwaresBuildDayInEachLanguage)
{
    whole::WholeProgram program(whole::InEnglish(2));
    ASSERT_TRUE(program.Failure().isEmpty()) << program.Failure().toStdString();
    // The generation-2 controller's firmware 2.5 was built on 14 March 2008.
    EXPECT_EQ(Description(program), "Nolar Velmor IV  0.4  v2.5  14/03/2008");
    for (const char* language : {"Polish", "Russian"}) {
        ASSERT_TRUE(program.SwitchLanguage(QString::fromLatin1(language))) << language;
        EXPECT_EQ(Description(program), "Nolar Velmor IV  0.4  v2.5  14.03.2008") << language;
    }
}

TEST(StatusBarDescription, ASixCylinderControllerReadsVI)
{
    whole::ProgramSetup setup = whole::InEnglish(11);
    setup.cylinderVariant = 6;
    whole::WholeProgram program(setup);
    ASSERT_TRUE(program.Failure().isEmpty()) << program.Failure().toStdString();
    // The generation-11 controller sits on board 2; its firmware 11.2 was
    // built on 5 September 2019.
    EXPECT_EQ(Description(program), "Nolar Velmor VI  0.2  v11.2  05/09/2019");
}
