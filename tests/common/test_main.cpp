// Shared main of the test executables: a Qt application object exists for the
// whole run, so timers, event loops and widgets work inside tests.
#ifdef ZEFO_TEST_GUI
#include <QApplication>
using TestApplication = QApplication;
#else
#include <QCoreApplication>
using TestApplication = QCoreApplication;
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
    TestApplication application(argc, argv);
    return RUN_ALL_TESTS();
}
