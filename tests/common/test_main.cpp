// Shared main of the test executables: a Qt application object exists for the
// whole run, so timers, event loops and widgets work inside tests.
#ifdef ZEFO_TEST_GUI
#include <QApplication>
using TestApplication = QApplication;
#else
#include <QCoreApplication>
using TestApplication = QCoreApplication;
#endif

#ifdef ZEFO_TEST_SIMULATORS
#include "UntakenReports.h"

#include <string>
#include <vector>
#endif

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
#ifdef ZEFO_TEST_GUI
    // Widget tests never need a screen; the build also runs this to list the tests.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
#endif
#ifdef ZEFO_TEST_SIMULATORS
    // A simulator is strict: whatever it found wrong on its line and the test
    // did not take and judge itself fails the test that owned it.
    zefo::SetUntakenReportsSink([](const std::vector<std::string>& reports) {
        std::string text;
        for (const std::string& report : reports)
            text += "\n  " + report;
        ADD_FAILURE() << "the simulator reported what it found wrong on its line:" << text;
    });
#endif
    TestApplication application(argc, argv);
    return RUN_ALL_TESTS();
}
