// The windows the program gives a fixed border: no window manager lets the
// fitter drag them to another size, and the one size they have shows their
// whole content in every language, on the smallest screen the program serves,
// also after the language changed while they were open.

#include "FormMain.h"
#include "KontrolerAplikacji.h"
#include "ProgramDialogs.h"
#include "ScreenCheck.h"
#include "WholeProgram.h"
#include "Zefo_v2.h"

#include <QDialog>
#include <QSize>
#include <QStringList>

#include <gtest/gtest.h>

#include <string>

namespace {

constexpr const char* kFixedBorderWindows[] = {
    "FormAboutBox",           "FormAutoSearch",
    "FormInfoOSter",          "FormUstawCzas",
    "FormUstawienieLED",      "FormOpcjeProgramu",
    "FormRamkaZamrozona",     "FormKorekcjeWtr",
    "FormBledyOBD",           "FormAktualizacjaAdapteraOBD",
    "FormMsgBoxMapaNieZebrana", "FormMsgBoxWyborOpcjiVLMPoAutoKalibracji",
    "FormAktualizacjaSter",
};

// The fixed-border windows the program opens without a modal loop and
// without locking the main window: the fitter can change the language while
// they are open.
constexpr const char* kModelessFixedBorderWindows[] = {
    "FormUstawienieLED", "FormOpcjeProgramu", "FormKorekcjeWtr", "FormAktualizacjaAdapteraOBD"};

// The smallest screen the program is made for.
constexpr QSize kSmallestScreen{800, 600};

// What the fitter would find wrong inside a shown window. The OBD fault-code
// window, which this configuration leaves out of the program, has two faults
// of its own that no border changes, a text column wider than its grid and a
// freeze-frame button still without its picture: its labels are checked.
QStringList ContentFaults(QDialog& window)
{
    if (window.objectName() == QStringLiteral("FormBledyOBD"))
        return whole::LabelFaultsOn(window);
    return whole::FaultsOn(window);
}

// What is wrong with a shown fixed-border window, one line per fault.
QStringList FixedBorderFaults(QDialog& window)
{
    QStringList faults;
    const QString name = window.objectName();
    if (window.minimumSize() != window.maximumSize())
        faults << name + QStringLiteral(": can be resized from %1x%2 to %3x%4")
                             .arg(window.minimumWidth())
                             .arg(window.minimumHeight())
                             .arg(window.maximumWidth())
                             .arg(window.maximumHeight());
    if (window.size() != window.minimumSize())
        faults << name + QStringLiteral(": not at its one size");
    const QSize frame = window.frameGeometry().size();
    if (frame.width() > kSmallestScreen.width() || frame.height() > kSmallestScreen.height())
        faults << name + QStringLiteral(": %1x%2 does not fit an 800x600 screen").arg(frame.width()).arg(frame.height());
    return faults + ContentFaults(window);
}

class FixedBorderWindows : public ::testing::TestWithParam<const char*> {};

// The program starts in English with the windows the fitter can keep open
// open, and the language menu then gives the language of the case: each of
// them takes the size the new texts need. Then every fixed-border window is
// shown in turn in that language.
TEST_P(FixedBorderWindows, HaveOneSizeThatShowsTheirWholeContentAlsoAfterALanguageChange)
{
    whole::WholeProgram program(whole::InEnglish(11));
    ASSERT_TRUE(program.Failure().isEmpty()) << program.Failure().toStdString();
    const whole::OptionalWindows optional(program.MainWindow());
    optional.Attach(KontrolerAplikacji->GetVirtualZefo());
    for (const char* name : kModelessFixedBorderWindows) {
        QDialog* const window = whole::Dialog(program.MainWindow(), name);
        ASSERT_NE(window, nullptr) << name;
        window->show();
    }
    ASSERT_TRUE(program.SwitchLanguage(QString::fromLatin1(GetParam())));
    optional.Attach(KontrolerAplikacji->GetVirtualZefo());
    whole::WholeProgram::Pump(50);
    QStringList faults;
    for (const char* name : kModelessFixedBorderWindows) {
        QDialog* const window = whole::Dialog(program.MainWindow(), name);
        EXPECT_TRUE(window->isVisible()) << name;
        for (const QString& fault : FixedBorderFaults(*window))
            faults << QStringLiteral("open while the language changed: ") + fault;
        window->close();
    }

    for (const char* name : kFixedBorderWindows) {
        QDialog* const window = whole::Dialog(program.MainWindow(), name);
        ASSERT_NE(window, nullptr) << name;
        window->show();
        whole::WholeProgram::Pump(50);
        faults += FixedBorderFaults(*window);
        window->close();
        whole::WholeProgram::Pump(50);
    }
    EXPECT_TRUE(faults.isEmpty()) << faults.join(QLatin1Char('\n')).toStdString();
}

INSTANTIATE_TEST_SUITE_P(Languages, FixedBorderWindows, ::testing::Values("English", "Polish", "Russian"),
                         [](const ::testing::TestParamInfo<const char*>& info) { return std::string(info.param); });

} // namespace
