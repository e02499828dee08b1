/*
 * Checks the function that maps a tween's progress, 0 to 1, to an eased fraction. Every listed
 * curve must meet the same end points, some are compared with values worked out by hand, and one
 * must leave the 0 to 1 range.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Math.h"
#include "engine/tween/Ease.h"

using engine::Ease;
using engine::EaseValue;

namespace {

// Kept by hand: a curve added to Ease is covered by the end-point test only once it is listed
// here.
constexpr Ease kAll[] = {
    Ease::Linear,    Ease::InSine,     Ease::OutSine,      Ease::InOutSine,  Ease::InQuad,     Ease::OutQuad,
    Ease::InOutQuad, Ease::InCubic,    Ease::OutCubic,     Ease::InOutCubic, Ease::InQuart,    Ease::OutQuart,
    Ease::InOutQuart, Ease::InQuint,   Ease::OutQuint,     Ease::InOutQuint, Ease::InExpo,     Ease::OutExpo,
    Ease::InOutExpo, Ease::InCirc,     Ease::OutCirc,      Ease::InOutCirc,  Ease::InBack,     Ease::OutBack,
    Ease::InOutBack, Ease::InElastic,  Ease::OutElastic,   Ease::InOutElastic, Ease::InBounce, Ease::OutBounce,
    Ease::InOutBounce};

struct Point {
    Ease ease;
    float t;
    float expected;
};

}  // namespace

TEST(Ease, EveryCurveStartsAtZeroAndEndsAtOne) {
    for (Ease e : kAll) {
        // The comparison leaves no real slack at 0. The plain formula 2^(10t - 10) of InExpo would
        // give about 0.001 there and fail.
        EXPECT_FLOAT_EQ(EaseValue(e, 0), 0) << static_cast<int>(e);
        EXPECT_FLOAT_EQ(EaseValue(e, 1), 1) << static_cast<int>(e);
        EXPECT_FLOAT_EQ(EaseValue(e, -0.5f), 0) << "clamped below";
        EXPECT_FLOAT_EQ(EaseValue(e, 1.5f), 1) << "clamped above";
    }
}

// Examples: InOutCubic at 0.25 is 4 * 0.25^3 = 0.0625, and at 0.75 its mirror 1 - 0.0625. InExpo
// at 0.5 is 2^-5 = 0.03125.
TEST(Ease, KnownValuesOfTheStandardCurves) {
    const Point points[] = {
        {Ease::Linear, 0.5f, 0.5f},
        {Ease::OutQuad, 0.5f, 0.75f},
        {Ease::InQuad, 0.5f, 0.25f},
        {Ease::InCubic, 0.5f, 0.125f},
        {Ease::OutCubic, 0.5f, 0.875f},
        {Ease::InOutCubic, 0.5f, 0.5f},
        {Ease::InOutCubic, 0.25f, 0.0625f},
        {Ease::InOutCubic, 0.75f, 0.9375f},
        {Ease::InExpo, 0.5f, 0.03125f},
        {Ease::OutExpo, 0.5f, 0.96875f},
        {Ease::InCirc, 0.5f, 1 - std::sqrt(0.75f)},
        {Ease::OutCirc, 0.5f, std::sqrt(0.75f)},
        {Ease::InOutQuint, 0.25f, 0.015625f},
        {Ease::InOutQuint, 0.5f, 0.5f},
        {Ease::InOutQuint, 0.75f, 0.984375f},
        {Ease::InSine, 0.5f, 1 - std::cos(engine::kPi / 4)},
        {Ease::OutBounce, 0.5f, 0.765625f},
    };
    for (const Point& p : points)
        EXPECT_NEAR(EaseValue(p.ease, p.t), p.expected, 1e-5f) << static_cast<int>(p.ease) << " at " << p.t;
}

// Progress is clamped, the result is not: a caller must cope with values outside 0 to 1.
TEST(Ease, BackOvershootsBelowZeroAtTheStart) { EXPECT_LT(EaseValue(Ease::InBack, 0.2f), 0); }
