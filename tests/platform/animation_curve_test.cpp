/*
 * Checks the animation curve by evaluating a table of curves at single times and comparing the
 * results with values worked out by hand. Each row carries its own curve and a label that names it
 * on failure. A second test reads back the stored keys, whose time order the unsorted rows of the
 * table depend on.
 */
#include "platform/math/animation_curve.h"

#include <gtest/gtest.h>

#include <cmath>

namespace engine {
namespace {
using Key = AnimationCurve::Key;

struct CurveCase {
    const char* what;
    AnimationCurve curve;
    float time;
    float expected;
};

// Two keys over a span of 2 with slopes 3 and -1. The first key's in-slope and the last key's
// out-slope lie outside the curve and must not count.
const AnimationCurve kSloped({{1, 2, 100, 3}, {3, 0, -1, -100}});
// Listed at times 2, 0, 1. Once sorted it rises from 0 to 1 and falls back to 0, so time 1.5 lies
// in the second segment and gives 0.5.
const AnimationCurve kHill({{2, 0, 0, 0}, {0, 0, 0, 0}, {1, 1, 0, 0}});

TEST(AnimationCurveTest, EvaluatesTheHermiteBetweenKeysAndClampsOutside) {
    // The sloped quarter is u = 0.25: 0.84375 * 2 from the first value, then 0.140625 * 3 * 2 and
    // 0.046875 * 1 * 2 from the slopes, which are scaled by the span of 2. The sum is 2.625.
    const CurveCase cases[] = {
        {"no keys", AnimationCurve(), 5, 0},
        {"one key, before", AnimationCurve({{1, 4, 9, 9}}), -3, 4},
        {"one key, after", AnimationCurve({{1, 4, 9, 9}}), 8, 4},
        {"flat tangents, midpoint", AnimationCurve({{0, 0}, {1, 1}}), 0.5f, 0.5f},
        {"flat tangents, quarter", AnimationCurve({{0, 0}, {1, 1}}), 0.25f, 0.15625f},
        {"sloped, at first key", kSloped, 1, 2},
        {"sloped, quarter", kSloped, 1.5f, 2.625f},
        {"sloped, midpoint", kSloped, 2, 2},
        {"sloped, before", kSloped, -10, 2},
        {"sloped, after", kSloped, 10, 0},
        {"sloped, NaN time", kSloped, NAN, 2},
        {"unsorted keys, on the middle key", kHill, 1, 1},
        {"unsorted keys, second segment", kHill, 1.5f, 0.5f},
        {"linear", AnimationCurve::Linear(0, 1, 2, 5), 0.5f, 2},
        {"linear, given backwards", AnimationCurve::Linear(2, 5, 0, 1), 1.5f, 4},
        {"linear of no length, before", AnimationCurve::Linear(1, 3, 1, 7), 0, 3},
        {"linear of no length, after", AnimationCurve::Linear(1, 3, 1, 7), 2, 7},
        {"constant", AnimationCurve::Constant(0, 1, 3), 0.3f, 3},
    };
    for (const CurveCase& c : cases)
        EXPECT_NEAR(c.curve.Evaluate(c.time), c.expected, 1e-6f) << c.what;
}

TEST(AnimationCurveTest, KeepsKeysInTimeOrder) {
    std::vector<float> times;
    for (const Key& key : kHill.Keys()) times.push_back(key.time);
    EXPECT_EQ(times, (std::vector<float>{0, 1, 2}));
}

}  // namespace
}  // namespace engine
