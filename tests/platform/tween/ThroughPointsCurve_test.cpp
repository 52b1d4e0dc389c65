/*
 * Checks the shape of a curve laid through given points, then its use as a path for the tween
 * engine. The shape tests run over one table of curves and use two ways of addressing a point:
 * pointAtParameter counts in given points, while pointAt takes a fraction of the total length. The
 * difference matters for pace, because segments have different lengths. The last two tests let the
 * engine write x and y from the curve and compare them with the curve itself.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "platform/core/Clock.h"
#include "platform/tween/PropertyTweener.h"
#include "platform/tween/ThroughPointsCurve.h"
#include "support/tween/FakeTweenTarget.h"

using namespace platform::tween;
using platform::core::ManualClock;
using support::tween::FakeTweenTarget;
using P = ThroughPointsCurve::Point;

namespace {

double distance(P a, P b) {
    return std::hypot(a.x - b.x, a.y - b.y);
}

struct CurveCase {
    const char* name;
    std::vector<P> points;
    // Zero gives straight chords between the points, and larger values swing the curve wider
    // around them.
    double curviness;
};

// The polyline shows why equal fractions need care: its segments are 50 and 60 long, 110 in all,
// so fraction 0.5 lies 55 along, at (30, 45), and not on the middle point.
const CurveCase CURVES[] = {
    {"three points, the middle pushed sideways", {{0, 0}, {60, 300}, {0, 600}}, 1.7},
    {"a key's flight up and left", {{540, 900}, {290, 470}, {100, 80}}, 1.7},
    {"four points, Catmull-Rom", {{0, 0}, {100, 0}, {100, 100}, {300, 120}}, 1},
    {"straight polyline", {{0, 0}, {30, 40}, {30, 100}}, 0},
    {"two points", {{10, 10}, {410, -290}}, 1.7},
};

}  // namespace

TEST(ThroughPointsCurve, PassesThroughEveryPointAndEndsAtTheLast) {
    for (const auto& c : CURVES) {
        SCOPED_TRACE(c.name);
        ThroughPointsCurve curve(c.points, c.curviness);
        for (std::size_t i = 0; i < c.points.size(); ++i) {
            // A whole number i as parameter lands on point i, whatever the segment lengths are.
            const P p = curve.pointAtParameter(static_cast<double>(i));
            EXPECT_NEAR(p.x, c.points[i].x, 1e-9);
            EXPECT_NEAR(p.y, c.points[i].y, 1e-9);
        }
        EXPECT_NEAR(distance(curve.pointAt(0), c.points.front()), 0, 1e-9);
        EXPECT_NEAR(distance(curve.pointAt(1), c.points.back()), 0, 1e-9);
        // A curve is never shorter than the chords through its points.
        double chords = 0;
        for (std::size_t i = 1; i < c.points.size(); ++i)
            chords += distance(c.points[i - 1], c.points[i]);
        // For straight cases the length equals the chords, so a small allowance keeps rounding in
        // the sums from failing the comparison.
        EXPECT_GE(curve.length(), chords - 1e-6);
    }
}

TEST(ThroughPointsCurve, EqualFractionsAreEqualDistancesAlongTheCurve) {
    for (const auto& c : CURVES) {
        SCOPED_TRACE(c.name);
        ThroughPointsCurve curve(c.points, c.curviness);
        constexpr int STEPS = 40;
        const double expected = curve.length() / STEPS;
        // Measure each step's own arc finely, apart from the table the curve uses.
        for (int i = 0; i < STEPS; ++i) {
            double arc = 0;
            P last = curve.pointAt(static_cast<double>(i) / STEPS);
            for (int k = 1; k <= 50; ++k) {
                // Splits step i into 50 pieces: for i = 3 and k = 25 the fraction is 3.5 / 40 =
                // 0.0875. Short pieces keep the chord sum close to the true arc.
                const P p = curve.pointAt((i + k / 50.0) / STEPS);
                arc += distance(last, p);
                last = p;
            }
            // The tolerance is 2% of a step, so it scales with the size of each curve.
            EXPECT_NEAR(arc, expected, expected * 0.02) << "step " << i;
        }
    }
}

TEST(ThroughPointsCurve, CurvinessSwingsTheCurveWiderAndZeroIsTheStraightLine) {
    const std::vector<P> pts{{0, 0}, {50, 300}, {0, 600}};
    // Starts below any length so the first round passes; from then on each curve must be strictly
    // longer than the one before.
    double last = -1;
    for (double c : {0.0, 0.5, 1.0, 1.7}) {
        ThroughPointsCurve curve(pts, c);
        if (c == 0) {
            // The middle point is equally far from both ends, so the straight path is twice one
            // chord, about 2 * 304.14.
            EXPECT_NEAR(curve.length(), 2 * distance(pts[0], pts[1]), 1e-6);
        }
        EXPECT_GT(curve.length(), last);
        last = curve.length();
    }
}

TEST(ThroughPointsCurve, DegenerateInputsStayPut) {
    // No points give length 0 and the origin; one point is returned for any fraction.
    ThroughPointsCurve none({});
    EXPECT_DOUBLE_EQ(none.length(), 0);
    EXPECT_DOUBLE_EQ(none.pointAt(0.5).x, 0);
    ThroughPointsCurve one({{7, 8}});
    EXPECT_DOUBLE_EQ(one.pointAt(0.3).x, 7);
    EXPECT_DOUBLE_EQ(one.pointAt(0.3).y, 8);
    // Equal points make a curve of zero length, where a fraction of the length picks out no place,
    // yet the result must be the point and not NaN.
    ThroughPointsCurve same({{5, 5}, {5, 5}}, 1.7);
    EXPECT_DOUBLE_EQ(same.pointAt(0.7).y, 5);
    // A NaN fraction gives the start, even when curviness is NaN too, and a fraction above 1 is
    // held at the end.
    ThroughPointsCurve wild({{0, 0}, {10, 0}}, std::nan(""));
    EXPECT_DOUBLE_EQ(wild.pointAt(std::nan("")).x, 0);
    EXPECT_DOUBLE_EQ(wild.pointAt(2).x, 10);
}

TEST(ThroughPointsCurve, TheEngineMovesATargetAlongItAtConstantPace) {
    auto clock = std::make_shared<ManualClock>();
    PropertyTweener engine{clock};
    auto curve =
        std::make_shared<ThroughPointsCurve>(std::vector<P>{{0, 0}, {80, 200}, {0, 400}}, 1.7);
    auto target = FakeTweenTarget::create({{"x", 0}, {"y", 0}});
    int done = 0;
    engine.tweenThroughPoints(target, 1.0, curve, {.onComplete = [&] { ++done; }});
    P last{0, 0};
    std::vector<double> arcs;
    bool passedMiddle = false;
    // 20 frames of 50 ms fill the tween's one second exactly, so the last frame is also the
    // completion.
    for (int frame = 1; frame <= 20; ++frame) {
        clock->advanceMs(50);
        engine.update();
        const P now{target->get("x"), target->get("y")};
        arcs.push_back(distance(last, now));
        // Remembers a hit from any frame. The points are symmetric about y = 200, so half the
        // length, fraction 0.5, is the middle point itself.
        passedMiddle = passedMiddle || distance(now, {80, 200}) < 1e-6;
        last = now;
    }
    EXPECT_TRUE(passedMiddle);  // frame 10 lands on the middle point
    EXPECT_NEAR(last.x, 0, 1e-9);
    EXPECT_NEAR(last.y, 400, 1e-9);
    EXPECT_EQ(done, 1);
    // Chords of equal time slices: equal within the bend's chord-vs-arc shortfall.
    for (double a : arcs)
        EXPECT_NEAR(a, curve->length() / 20, curve->length() / 20 * 0.03);
}

TEST(ThroughPointsCurve, AnEngineTweenOfXTakesTheCurvesXAndRemovalStopsIt) {
    auto clock = std::make_shared<ManualClock>();
    PropertyTweener engine{clock};
    auto curve =
        std::make_shared<ThroughPointsCurve>(std::vector<P>{{0, 0}, {100, 100}, {0, 200}}, 1.7);
    auto target = FakeTweenTarget::create({{"x", 0}, {"y", 0}});
    engine.tweenThroughPoints(target, 1.0, curve);
    clock->advanceMs(200);
    engine.update();
    // Starts at 200 ms, from the x the curve had given by then. Only x changes hands; the curve
    // tween keeps its own timing for y.
    engine.tween(target, 1.0, {{"x", -50}});  // takes x away, y stays on the curve
    clock->advanceMs(300);
    engine.update();
    // 200 + 300 ms is half of the curve tween's second, so y must match fraction 0.5 as if x had
    // not been taken.
    EXPECT_NEAR(target->get("y"), curve->pointAt(0.5).y, 1e-9);
    EXPECT_NE(target->get("x"), curve->pointAt(0.5).x);
    // Removes both the curve tween and the x tween, since they share the target as key. The y read
    // next must then stay fixed.
    engine.removeTweens(target);
    const double y = target->get("y");
    clock->advanceMs(300);
    engine.update();
    EXPECT_DOUBLE_EQ(target->get("y"), y);
}
