// Windows that open in the middle of the screen do so on the screen the main
// window stands on: a laptop with a monitor beside it, as two screens of the
// offscreen platform, in an executable of its own.
#include "AppControllerTestSupport.h"
#include "FormAboutBox.h"
#include "FormAutoSearch.h"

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

} // namespace

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" ZEFO_TWO_SCREENS_CONFIG);
    QApplication application(argc, argv);
    return RUN_ALL_TESTS();
}
