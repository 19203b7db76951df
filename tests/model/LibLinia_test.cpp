/*
 * Tests TLibLinia, a curve with one value per point of an evenly spaced x grid, its values clamped
 * to a y range. It also tests TLibPunktNaLinii, points that attach to free grid positions and take
 * their y from the curve. When moved, a point refills the curve linearly between itself and its
 * attached neighbours. Curve and points report through TNotifyEventList members, whose firing
 * order EventLog records. Chart builds a curve with three detached points, and Anchor resets the
 * values and attaches the points.
 */
#include "LibLinia.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>

namespace {

// Logs "<name>" for every firing of the events it listens to.
struct EventLog {
    std::string text;
    void Listen(TNotifyEventList& event, const std::string& name)
    {
        // tags++ gives every listener its own number, so several listeners on one EventLog stay
        // separate subscribers.
        event.AddNotifyEvent(TNotifyEvent(this, tags++, [this, name](TObject*) { text += name + " "; }));
    }
    std::size_t tags = 0;
};

// A curve of 21 grid points on x 0..2 (xStep 0.1) and y 0..5 in 51 cells
// (yStep 0.1), with three anchor points that start detached.
struct Chart {
    Chart()
    {
        curve.SetResolutionX(21, 0.0, 2.0);
        curve.SetResolutionY(51, 0.0, 5.0);
        for (auto& p : points) {
            p = std::make_unique<TLibPunktNaLinii>();
            // AddPoint only links the point to the curve; it stays detached until SetX places it.
            curve.AddPoint(p.get());
        }
    }
    // Values 1.0 everywhere, anchors at the given grid indices.
    void Anchor(std::initializer_list<int> indices)
    {
        curve.SetValues(std::vector<double>(21, 1.0));
        int n = 0;
        // SetX rounds x to a grid position and returns false if that position is already taken.
        for (int i : indices)
            EXPECT_TRUE(points[n++]->SetX(curve.IndexToX(i)));
    }
    TLibLinia curve;
    std::unique_ptr<TLibPunktNaLinii> points[3];
};

} // namespace

TEST(LibLinia, GridIndexAndPosition)
{
    TLibLinia curve;
    curve.SetResolutionX(256, 0.0, 25.5);
    // 255 steps over 25.5 make a step of 0.1. XToIndex rounds to the nearest index (0.14 to 1,
    // 0.16 to 2) and does not clamp to the grid, so -3 gives -30.
    EXPECT_DOUBLE_EQ(curve.GetXStep(), 0.1);
    EXPECT_EQ(curve.XToIndex(0.14), 1);
    EXPECT_EQ(curve.XToIndex(0.16), 2);
    EXPECT_EQ(curve.XToIndex(-3), -30);
    EXPECT_DOUBLE_EQ(curve.IndexToX(255), 25.5);
    EXPECT_EQ(curve.GetCount(), 256);
    EXPECT_DOUBLE_EQ(curve.GetValue(255), 0.0);
    EXPECT_THROW(curve.GetValue(256), std::out_of_range);
}

// Positions far off the grid saturate instead of overflowing the index, and
// the outer segments still extend to them.
TEST(LibLinia, FarPositionsSaturateAndNoPositionIsRefused)
{
    TLibLinia curve;
    curve.SetResolutionX(3, 0.0, 2.0);
    curve.SetResolutionY(11, 0.0, 10.0);
    curve.SetValues({0.0, 1.0, 3.0});
    // The index saturates at ±1073741823, infinity included; only NaN is refused.
    EXPECT_EQ(curve.XToIndex(1e13), 1073741823);
    EXPECT_EQ(curve.XToIndex(-1e13), -1073741823);
    EXPECT_EQ(curve.XToIndex(INFINITY), 1073741823);
    // Interpolate does not clamp to the y range. Beyond x 2 the last segment (slope 2 through (1,
    // 1)) extends to 1 + 2(1e13 - 1); below 0 the first segment (slope 1 through (0, 0)) gives
    // -1e13.
    EXPECT_DOUBLE_EQ(curve.Interpolate(1e13), 1.0 + 2.0 * (1e13 - 1.0));
    EXPECT_DOUBLE_EQ(curve.Interpolate(-1e13), -1e13);
    EXPECT_EQ(curve.GetPointAt(1e13), nullptr);
    EXPECT_THROW(curve.XToIndex(NAN), std::domain_error);
}

TEST(LibLinia, ACurveOfFewerThanTwoPointsIsRefused)
{
    TLibLinia curve;
    curve.SetResolutionX(3, 0.0, 2.0);
    for (const std::int32_t n : {1, 0, -4}) {
        // A refused resolution keeps the old one: three points, step 1.0, and 1.2 still maps to
        // index 1.
        EXPECT_THROW(curve.SetResolutionX(n, 5.0, 9.0), std::invalid_argument) << n;
        EXPECT_EQ(curve.GetCount(), 3);
        EXPECT_DOUBLE_EQ(curve.GetXStep(), 1.0);
        EXPECT_EQ(curve.XToIndex(1.2), 1);
    }
}

TEST(LibLinia, InterpolateExtendsTheOuterSegments)
{
    TLibLinia curve;
    curve.SetResolutionX(3, 0.0, 2.0);
    curve.SetResolutionY(11, -100, 100);
    curve.SetValues({0.0, 10.0, 30.0});
    // 0.25 lies a quarter of the way along the segment from 0 to 10, giving 2.5. 3.0 extends the
    // last segment, 30 plus slope 20, to 50.
    EXPECT_DOUBLE_EQ(curve.Interpolate(0.25), 2.5);
    EXPECT_DOUBLE_EQ(curve.Interpolate(1.0), 10.0);
    EXPECT_DOUBLE_EQ(curve.Interpolate(1.5), 20.0);
    EXPECT_DOUBLE_EQ(curve.Interpolate(-1.0), -10.0);
    EXPECT_DOUBLE_EQ(curve.Interpolate(3.0), 50.0);
}

TEST(LibLinia, SetValuesClampsAndAttachedPointsFollow)
{
    Chart c;
    c.Anchor({0, 10, 20});
    EventLog log;
    log.Listen(c.curve.OnValuesChanged, "changed");
    log.Listen(c.curve.OnValuesReplaced, "replaced");
    log.Listen(c.points[1]->OnChanged, "point");
    std::vector<double> v(21, 2.0);
    v[0] = -7;
    v[10] = 99;
    // Values are clamped to 0..5, so -7 becomes 0 and 99 becomes 5; the anchors at indices 0, 10
    // and 20 then read 0, 5 and 2.
    c.curve.SetValues(v);
    // The points subscribed before the log did, so they answer first.
    EXPECT_EQ(log.text, "changed point replaced ");
    EXPECT_DOUBLE_EQ(c.curve.GetValue(0), 0.0);
    EXPECT_DOUBLE_EQ(c.curve.GetValue(10), 5.0);
    EXPECT_DOUBLE_EQ(c.points[0]->GetY(), 0.0);
    EXPECT_DOUBLE_EQ(c.points[1]->GetY(), 5.0);
    EXPECT_DOUBLE_EQ(c.points[2]->GetY(), 2.0);

    try {
        // Twenty values for 21 grid points are refused, and the curve keeps its values.
        c.curve.SetValues(std::vector<double>(20, 1.0));
        ADD_FAILURE();
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "Error in TLibLinia");
    }
    EXPECT_DOUBLE_EQ(c.curve.GetValue(10), 5.0);
}

TEST(LibLinia, ShiftsOnlyWhenEveryValueStaysInRange)
{
    Chart c;
    c.Anchor({0, 20});
    std::vector<double> v(21, 1.0);
    v[5] = 4.95;
    c.curve.SetValues(v);
    EventLog log;
    log.Listen(c.curve.OnValuesChanged, "changed");
    log.Listen(c.curve.OnValuesReplaced, "replaced");
    // Shifts go in y steps of 0.1: one step up would take 4.95 to 5.05, past 5.0, so nothing
    // changes and nothing fires.
    c.curve.ShiftUp(1);
    EXPECT_EQ(log.text, "");
    EXPECT_DOUBLE_EQ(c.curve.GetValue(5), 4.95);
    // Three steps down keep every value in range: 1.0 becomes 0.7, and the anchor at index 20
    // follows.
    c.curve.ShiftDown(3);
    EXPECT_EQ(log.text, "changed replaced ");
    EXPECT_NEAR(c.curve.GetValue(0), 0.7, 1e-12);
    EXPECT_NEAR(c.points[1]->GetY(), 0.7, 1e-12);
}

TEST(LibLinia, SetYPutsTheValueInTheMiddleOfItsCell)
{
    TLibLinia curve;
    // Eleven cells over 0..1 are 0.1 wide, and a set value moves to the middle of its cell: 0.73
    // becomes 0.75 and 0.33 becomes 0.35.
    curve.SetResolutionX(11, 0.0, 1.0);
    curve.SetResolutionY(11, 0.0, 1.0);
    TLibPunktNaLinii point;
    curve.AddPoint(&point);
    point.SetY(0.5); // detached: ignored
    EXPECT_DOUBLE_EQ(point.GetY(), 0.0);
    ASSERT_TRUE(point.SetX(0.5));
    EventLog log;
    log.Listen(point.OnYRose, "rose");
    log.Listen(point.OnYChanged, "y");
    log.Listen(point.OnChanged, "changed");
    point.SetY(0.73);
    EXPECT_DOUBLE_EQ(point.GetY(), 0.75);
    point.SetY(1.2);
    point.SetY(-0.1);
    EXPECT_DOUBLE_EQ(point.GetY(), 0.75);
    point.SetY(0.33);
    EXPECT_DOUBLE_EQ(point.GetY(), 0.35);
    // Only the rise to 0.75 is logged, OnYRose before OnYChanged. The later fall to 0.35 adds
    // nothing here, and SetY never fires OnChanged.
    EXPECT_EQ(log.text, "rose y ");
}

TEST(LibLinia, MoveUpRefillsBetweenNeighboursAndFiresCurveFirst)
{
    Chart c;
    c.Anchor({0, 10});
    c.points[1]->MoveUp(10); // 1.0 -> 2.0
    EventLog log;
    log.Listen(c.curve.OnValuesChanged, "curve");
    log.Listen(c.points[1]->OnChanged, "point");
    c.points[1]->MoveUp(10);
    EXPECT_EQ(log.text, "curve point ");
    EXPECT_NEAR(c.points[1]->GetY(), 3.0, 1e-12);
    // The refill runs from 1.0 at index 0 to 3.0 at the anchor at index 10, adding 0.2 per index;
    // past the last anchor nothing changes.
    for (int i = 0; i <= 10; ++i)
        EXPECT_NEAR(c.curve.GetValue(i), 1.0 + 0.2 * i, 1e-12) << i;
    for (int i = 11; i < 21; ++i)
        EXPECT_DOUBLE_EQ(c.curve.GetValue(i), 1.0) << i;
    c.points[1]->MoveUp(100);
    EXPECT_DOUBLE_EQ(c.points[1]->GetY(), 5.0);
    c.points[1]->MoveDown(100);
    EXPECT_DOUBLE_EQ(c.points[1]->GetY(), 0.0);
    // With the anchor clamped at 0.0, index 5 sits halfway between 1.0 and 0.0.
    EXPECT_DOUBLE_EQ(c.curve.GetValue(5), 0.5);
}

TEST(LibLinia, HorizontalMovesStopNextToTheNeighbour)
{
    Chart c;
    c.Anchor({0, 3, 20});
    std::vector<double> v(21);
    for (int i = 0; i < 21; ++i)
        v[i] = i * 0.1;
    c.curve.SetValues(v);
    EventLog log;
    log.Listen(c.points[1]->OnMovedLeft, "left");
    log.Listen(c.points[1]->OnChanged, "changed");
    // With values i * 0.1, the anchor at index 3 moved five to the left stops at index 1, next to
    // the anchor at 0, and reads 0.1.
    c.points[1]->MoveLeft(5);
    EXPECT_DOUBLE_EQ(c.points[1]->GetX(), c.curve.IndexToX(1));
    EXPECT_DOUBLE_EQ(c.points[1]->GetY(), 0.1);
    c.points[1]->MoveLeft(1); // no room: stays, still reports
    EXPECT_DOUBLE_EQ(c.points[1]->GetX(), c.curve.IndexToX(1));
    EXPECT_EQ(log.text, "left changed left changed ");
    c.points[1]->MoveRight(30);
    // Thirty to the right stops at index 19, next to the anchor at 20.
    EXPECT_DOUBLE_EQ(c.points[1]->GetX(), c.curve.IndexToX(19));
    // An end anchor lacks a neighbour and does not move.
    c.points[0]->MoveRight(2);
    EXPECT_DOUBLE_EQ(c.points[0]->GetX(), 0.0);
}

TEST(LibLinia, DetachKeepsTheEndAnchorsAndRelinksTheMiddle)
{
    Chart c;
    c.Anchor({0, 10, 20});
    c.points[1]->SetDetachedPosition(-1.0, -2.0);
    EventLog log;
    for (auto& p : c.points) {
        log.Listen(p->OnDetached, "detached");
        log.Listen(p->OnChanged, "changed");
    }
    // End anchors refuse to detach and fire nothing.
    c.points[0]->Detach();
    c.points[2]->Detach();
    EXPECT_EQ(log.text, "");
    EXPECT_TRUE(c.points[0]->IsAttached());

    c.points[1]->Detach();
    EXPECT_EQ(log.text, "detached changed ");
    EXPECT_FALSE(c.points[1]->IsAttached());
    EXPECT_DOUBLE_EQ(c.points[1]->GetX(), -1.0);
    EXPECT_DOUBLE_EQ(c.points[1]->GetY(), -2.0);
    // The outer anchors are neighbours now: raising the last refills all.
    c.points[2]->MoveUp(20);
    // Twenty steps take the last anchor from 1.0 to 3.0, so index 10, halfway from 1.0 at index 0,
    // becomes 2.0.
    EXPECT_NEAR(c.curve.GetValue(10), 2.0, 1e-12);
    // A detached point ignores moves.
    c.points[1]->MoveUp(5);
    EXPECT_DOUBLE_EQ(c.points[1]->GetY(), -2.0);
}

TEST(LibLinia, AttachPointAtTakesAFreeGridPositionOnly)
{
    Chart c;
    c.Anchor({0, 20});
    EventLog log;
    log.Listen(c.curve.OnPointAttached, "attached");
    EXPECT_EQ(c.curve.AttachPointAt(0.02), nullptr); // grid x 0 is taken
    EXPECT_EQ(c.curve.AttachPointAt(2.5), nullptr);  // outside
    EXPECT_EQ(log.text, "");
    // 0.52 rounds to index 5 and takes the one detached point left.
    TLibPunktNaLinii* p = c.curve.AttachPointAt(0.52);
    ASSERT_EQ(p, c.points[2].get());
    EXPECT_EQ(log.text, "attached ");
    EXPECT_DOUBLE_EQ(p->GetX(), c.curve.IndexToX(5));
    EXPECT_EQ(c.curve.AttachPointAt(1.0), nullptr); // none detached left
    // The new anchor splits the curve: moving it refills both sides.
    p->MoveUp(10);
    // Index 5 rises to 2.0. Index 15 lies 10 of 15 steps along from 2.0 at index 5 towards 1.0 at
    // index 20, and index 1 lies a fifth of the way from 1.0 to 2.0.
    EXPECT_NEAR(c.curve.GetValue(15), 2.0 - 10.0 / 15.0, 1e-12);
    EXPECT_NEAR(c.curve.GetValue(1), 1.2, 1e-12);
}

TEST(LibLinia, SetXRefusesTakenPositionsAndNeedsACurve)
{
    TLibPunktNaLinii lonely;
    try {
        // A point never added to a curve throws instead of returning false.
        lonely.SetX(1.0);
        ADD_FAILURE();
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "Error! TLibPunktNaLinii. You didnt use SetLineSource()");
    }
    Chart c;
    c.Anchor({4});
    EventLog log;
    log.Listen(c.points[0]->OnChanged, "self");
    log.Listen(c.points[1]->OnChanged, "other");
    // 0.41 and 0.39 both round to index 4. Refusing the point's own position still fires its
    // OnChanged; refusing a position held by another point fires nothing.
    EXPECT_FALSE(c.points[0]->SetX(0.41)); // its own position
    EXPECT_FALSE(c.points[1]->SetX(0.39)); // taken by another
    EXPECT_EQ(log.text, "self ");
}

TEST(LibLinia, NearestPoint)
{
    TLibLinia curve; // grid step 0.25, exact in binary
    curve.SetResolutionX(9, 0.0, 2.0);
    curve.SetResolutionY(11, 0.0, 1.0);
    TLibPunktNaLinii a, b, spare;
    for (auto* p : {&a, &b, &spare})
        curve.AddPoint(p);
    // No point is attached yet, so there is no nearest one.
    EXPECT_EQ(curve.GetNearestPoint(1.0), nullptr);
    ASSERT_TRUE(a.SetX(0.5));
    ASSERT_TRUE(b.SetX(1.5));
    struct Case { double x; TLibPunktNaLinii* expected; };
    // At 1.0, equally far from both, the right-hand point b wins; positions beyond either end go
    // to the nearer end point.
    const Case cases[] = {{-1.0, &a}, {0.6, &a}, {0.9, &a}, {1.0, &b}, {1.1, &b}, {1.9, &b}, {9.0, &b}};
    for (const auto& k : cases)
        EXPECT_EQ(curve.GetNearestPoint(k.x), k.expected) << k.x;
}

// The owner may destroy a point or the curve first without leaving dangling
// links behind.
TEST(LibLinia, EitherSideMayBeDestroyedFirst)
{
    {
        Chart c;
        c.Anchor({0, 10, 20});
        c.points[1].reset();
        c.curve.SetValues(std::vector<double>(21, 2.0)); // no call into the dead point
        c.points[2]->MoveUp(10);                          // its left neighbour is the first point now
        // The refill runs from 2.0 at index 0 to 3.0 at index 20, so index 10 reads 2.5.
        EXPECT_NEAR(c.curve.GetValue(10), 2.5, 1e-12);
    }
    {
        auto curve = std::make_unique<TLibLinia>();
        curve->SetResolutionX(3, 0, 2);
        curve->SetResolutionY(11, 0, 1);
        TLibPunktNaLinii point;
        curve->AddPoint(&point);
        ASSERT_TRUE(point.SetX(1.0));
        curve.reset();
        // Destroying the curve clears the point's link to it.
        EXPECT_EQ(point.GetLineSource(), nullptr);
        point.MoveUp(1); // nothing to refill, no crash
    }
}
