/*
 * Checks the placement helpers. FitOnto moves a rectangle onto an area and shrinks it only along a
 * side where it is larger. KeepOnScreen brings a shown window's frame wholly onto its screen's
 * available area. CentredOn centres a size in an area. The first and last are rectangle
 * arithmetic, while the middle one needs a real primary screen.
 */
#include "WindowPlace.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <gtest/gtest.h>

TEST(WindowPlace, APlaceOffTheAreaIsMovedOntoItAndOneOnItStays)
{
    const QRect screen(0, 0, 800, 600);
    const struct {
        const char* what;
        QRect place, area, fitted;
    } cases[] = {
        {"inside", {100, 50, 400, 300}, screen, {100, 50, 400, 300}},
        {"filling the area", screen, screen, screen},
        {"100 px past the right edge", {500, 40, 400, 300}, screen, {400, 40, 400, 300}},
        {"past the bottom edge", {100, 400, 400, 300}, screen, {100, 300, 400, 300}},
        {"past the right and bottom edges", {700, 500, 400, 300}, screen, {400, 300, 400, 300}},
        {"left of and above the area", {-50, -20, 400, 300}, screen, {0, 0, 400, 300}},
        {"wholly right of the area, where a larger screen ended", {1000, 100, 400, 300}, screen, {400, 100, 400, 300}},
        {"wider than the area", {300, 50, 1000, 300}, screen, {0, 50, 800, 300}},
        {"taller than the area", {100, 200, 400, 700}, screen, {100, 0, 400, 600}},
        {"larger than the area both ways", {-10, 30, 1366, 768}, screen, screen},
        {"under a panel along the top", {100, 0, 400, 300}, {0, 24, 800, 576}, {100, 24, 400, 300}},
        {"on a second screen to the right", {1400, 100, 400, 300}, {1366, 0, 800, 600}, {1400, 100, 400, 300}},
        {"past the second screen's right edge", {1900, 100, 400, 300}, {1366, 0, 800, 600}, {1766, 100, 400, 300}},
    };
    // An overhang is shifted back: {500,40,400,300} ends at 900, 100 past 800, so x becomes 400. A
    // side larger than the area is cut to the area and starts at its edge, so a width of 1000 at x
    // 300 becomes 800 at x 0.
    for (const auto& c : cases)
        EXPECT_EQ(zefo::FitOnto(c.place, c.area), c.fitted) << c.what;
}

TEST(WindowPlace, AWindowPastItsScreensEdgeComesWhollyOntoItAndOneOnItStaysWhereItIs)
{
    // The available geometry leaves out panels, so the expectations follow the machine's own
    // screen.
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    QWidget window;
    window.resize(area.width() / 2, area.height() / 2);
    const QPoint inside = area.topLeft() + QPoint(area.width() / 4, area.height() / 8);
    window.move(inside);
    window.show();
    zefo::KeepOnScreen(window);
    EXPECT_EQ(window.frameGeometry().topLeft(), inside);
    EXPECT_EQ(window.size(), QSize(area.width() / 2, area.height() / 2));

    // Placed a quarter from the right and bottom edges, the half-size window overhangs by a
    // quarter and must move back without changing size.
    window.move(area.right() - area.width() / 4, area.bottom() - area.height() / 4);
    zefo::KeepOnScreen(window);
    EXPECT_TRUE(area.contains(window.frameGeometry())) << "the whole window is on its screen";
    EXPECT_EQ(window.size(), QSize(area.width() / 2, area.height() / 2)) << "and keeps its size";
}

TEST(WindowPlace, ACentredWindowHasEqualMarginsToAPixelAndOneLargerThanTheAreaStartsAtItsEdge)
{
    const struct {
        const char* what;
        QSize size;
        QRect area, place;
    } cases[] = {
        {"even sizes", {300, 200}, {0, 0, 800, 600}, {250, 200, 300, 200}},
        {"odd sizes under a panel along the top", {301, 201}, {0, 24, 800, 576}, {249, 211, 301, 201}},
        {"on a second screen to the right", {400, 300}, {1366, 0, 800, 600}, {1566, 150, 400, 300}},
        {"wider than the area", {1000, 300}, {0, 0, 800, 600}, {0, 150, 800, 300}},
    };
    // For odd sizes, (800−301)/2 = 249.5 gives x 249, and 24 + (576−201)/2 = 211.5 gives y 211, so
    // the spare pixel falls to the right and below.
    for (const auto& c : cases)
        EXPECT_EQ(zefo::CentredOn(c.size, c.area), c.place) << c.what;
}
