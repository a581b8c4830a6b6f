#pragma once
// Vector comparison for tests: every component within a tolerance, and a failure that shows both.

#include <gtest/gtest.h>

#include "platform/math/math.h"

inline ::testing::AssertionResult NearWithin(engine::Vector3 actual, engine::Vector3 expected, float tol) {
    if (glm::all(glm::lessThanEqual(glm::abs(actual - expected), engine::Vector3(tol))))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << actual.x << ", " << actual.y << ", " << actual.z << ") is not ("
                                         << expected.x << ", " << expected.y << ", " << expected.z << ")";
}
