// Windows that open in the middle of the screen do so on the screen the main
// window stands on: a laptop with a monitor beside it, as two screens of the
// offscreen platform, in an executable of its own.
#include "AppControllerTestSupport.h"
#include "FormAboutBox.h"
#include "FormAutoSearch.h"
#include "FormKorekcjeWtr.h"
#include "IniFile.h"
#include "MainWindowTestSupport.h"

#include <QApplication>
#include <QMainWindow>
#include <QScreen>
#include <QTest>

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>

namespace {

// The window's frame in the middle of the screen's available area: the left
// margin as wide as the right one, the top as the bottom, to a pixel.
void ExpectCentredOn(const QRect& frame, const QScreen& screen)
{
    const QRect area = screen.availableGeometry();
    ASSERT_TRUE(area.contains(frame)) << "on " << screen.name().toStdString();
    EXPECT_LE(std::abs((frame.left() - area.left()) - (area.right() - frame.right())), 1) << screen.name().toStdString();
    EXPECT_LE(std::abs((frame.top() - area.top()) - (area.bottom() - frame.bottom())), 1) << screen.name().toStdString();
}

class TwoScreens : public apptest::ApplicationFixture {
protected:
    void SetUp() override
    {
        ASSERT_EQ(QGuiApplication::screens().size(), 2) << "the platform was not given the two screens";
        laptop = QGuiApplication::screens()[0];
        monitor = QGuiApplication::screens()[1];
        ASSERT_NE(laptop->availableGeometry().size(), monitor->availableGeometry().size());
        mainWindow.resize(400, 300);
        mainWindow.show();
    }

    // The main window, moved by the fitter onto a screen.
    void MoveMainWindowOnto(QScreen* screen)
    {
        mainWindow.move(screen->availableGeometry().topLeft() + QPoint(40, 30));
        QTRY_COMPARE(mainWindow.screen(), screen);
    }

    // Shows the window as the program does, takes its frame and closes it again.
    static QRect FrameWhenShown(QWidget& window, const std::function<void()>& close)
    {
        window.show();
        const QRect frame = window.frameGeometry();
        close();
        return frame;
    }

    QScreen* laptop = nullptr;
    QScreen* monitor = nullptr;
    QMainWindow mainWindow;
};

TEST_F(TwoScreens, TheAboutBoxOpensInTheMiddleOfTheScreenTheMainWindowWasMovedTo)
{
    TFormAboutBox about(&mainWindow);
    for (QScreen* screen : {laptop, monitor, laptop}) {
        MoveMainWindowOnto(screen);
        ExpectCentredOn(FrameWhenShown(about, [&about] { about.reject(); }), *screen);
    }
}

TEST_F(TwoScreens, ThePortSearchWindowOpensInTheMiddleOfTheScreenTheMainWindowWasMovedTo)
{
    Started();
    TFormAutoSearch search(*application, &mainWindow);
    search.SetVirtualZefo(application->GetVirtualZefo());
    for (QScreen* screen : {monitor, laptop, monitor}) {
        MoveMainWindowOnto(screen);
        ExpectCentredOn(FrameWhenShown(search, [&search] { search.close(); }), *screen);
    }
}

TEST_F(TwoScreens, TheInjectorSettingsWindowOpensInTheMiddleOfTheScreenTheMainWindowWasMovedTo)
{
    TFormKorekcjeWtr corrections(&mainWindow);
    for (QScreen* screen : {monitor, laptop, monitor}) {
        MoveMainWindowOnto(screen);
        ExpectCentredOn(FrameWhenShown(corrections, [&corrections] { corrections.close(); }), *screen);
    }
}

class MainWindowOnTwoScreens : public apptest::MainWindowFixture {};

// Kept un-maximised by the settings, the main window opens in the middle of
// the screen it is made on, the first; shown again after the fitter moved it
// to the other screen, it stays there.
TEST_F(MainWindowOnTwoScreens, OpensUnmaximisedInTheMiddleOfItsScreenAndShownAgainStaysWhereItWasMoved)
{
    apptest::UniqueBrand& brand = MakeBrand<apptest::UniqueBrand>();
    zefo::IniFile settings(brand.GetSettingsFileName());
    // No search of this machine's ports at the start.
    settings.WriteBool(QStringLiteral("Port"), QStringLiteral("AutoSearch"), false);
    settings.WriteInteger(QStringLiteral("Main"), QStringLiteral("WindowState"), 0);
    apptest::ProgramWithMainWindow program(brand);
    TFormMain& window = program.Window();
    ASSERT_EQ(program.Start(), TKontrolerAplikacji::EStart::Started);
    ASSERT_TRUE(window.isVisible());
    ASSERT_FALSE(window.isMaximized());
    QScreen* const first = QGuiApplication::primaryScreen();
    ASSERT_LT(window.frameGeometry().width(), first->availableGeometry().width()) << "room to be centred in";
    ExpectCentredOn(window.frameGeometry(), *first);

    QScreen* const other = QGuiApplication::screens().back();
    ASSERT_NE(other, first);
    const QPoint moved = other->availableGeometry().topLeft();
    window.move(moved);
    window.hide();
    window.show();
    EXPECT_EQ(window.frameGeometry().topLeft(), moved);
}

} // namespace

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" ZEFO_TWO_SCREENS_CONFIG);
    QApplication application(argc, argv);
    return RUN_ALL_TESTS();
}
