/*
 * Checks Clock's second counts and its splits of a duration against tables of literal results, the
 * C time functions and integer division. In the range tables a fresh LogCapture per case ties the
 * value to the log: a result that had to be replaced must leave one error naming the method, and
 * the others none. Rounding differs by group, so expected values don't carry over: times are cut
 * toward zero, fractional minutes go half to even, and whole seconds are cut after a float
 * division.
 */
#include "foundation/clock.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <ctime>

#include "platform/core/log.h"

namespace {
using namespace std::chrono;
using engine::LogCapture;
using engine::LogLevel;

struct NowCase {
    Clock::LocalTime now;
    int expected;
    bool saturates;
};

TEST(ClockTest, NowSecondCountsWholeSecondsFromTheReferenceDate) {
    const Clock::LocalTime ref = Clock::minusDataTime;
    // Part of a second is dropped toward zero, so -1500 ms gives -1, not -2. INT_MAX + 1 seconds
    // before the date is exactly INT_MIN and still fits; one second more is clamped.
    const NowCase cases[] = {
        {ref, 0, false},
        {ref + 30s, 30, false},
        {ref + 30s + 999ms, 30, false},
        {ref + days{1}, 86400, false},
        {local_days{year{2019} / 1 / 1}, 365 * 86400, false},
        {ref - 500ms, 0, false},
        {ref - 1500ms, -1, false},
        {ref + seconds{INT_MAX}, INT_MAX, false},
        {ref + seconds{INT_MAX} + 1s, INT_MAX, true},
        {ref - seconds{INT_MAX} - 1s, INT_MIN, false},
        {ref - seconds{INT_MAX} - 2s, INT_MIN, true},
    };
    for (const NowCase& c : cases) {
        LogCapture log;
        const auto offset = duration_cast<milliseconds>(c.now - ref).count();
        EXPECT_EQ(Clock::NowSecond(c.now), c.expected) << offset << " ms";
        EXPECT_EQ(log.Count(LogLevel::Error, "NowSecond"), c.saturates ? 1 : 0) << offset << " ms";
    }
}

// The wall-clock difference computed through mktime and each moment's UTC offset, so it holds
// whatever the machine's zone is.
TEST(ClockTest, NowSecondReadsTheLocalWallClock) {
    std::tm reference{};
    reference.tm_year = 2018 - 1900;
    reference.tm_mday = 1;
    // With -1, mktime itself works out whether daylight saving applies, and it fills in tm_gmtoff,
    // which is read below.
    reference.tm_isdst = -1;
    const std::time_t referenceUtc = std::mktime(&reference);
    const std::time_t nowUtc = std::time(nullptr);
    std::tm now{};
    localtime_r(&nowUtc, &now);
    // Each moment gets its own offset. With the reference at UTC+1 and now at UTC+2, the result is
    // 3600 more than the elapsed time.
    const long long expected = (nowUtc + now.tm_gmtoff) - (referenceUtc + reference.tm_gmtoff);
    // The clock is read twice, so a second may tick over in between.
    EXPECT_NEAR(Clock::NowSecond(), expected, 2);
}

struct RoundCase {
    double minute;
    int hours;
    bool saturates;
};

TEST(ClockTest, GetHoursOfMinutesRoundsHalfToEven) {
    // 90 minutes is 1.5 hours and gives 2; 150 is 2.5 and also gives 2. The limit applies after
    // rounding: 2147483646.5 goes down to an even value that fits, 2147483647.5 goes up to
    // 2147483648 and doesn't.
    const RoundCase cases[] = {
        {0, 0, false},
        {30, 0, false},
        {89.9, 1, false},
        {90, 2, false},
        {150, 2, false},
        {210, 4, false},
        {-90, -2, false},
        {-150, -2, false},
        {2147483646.5 * 60, 2147483646, false},
        {2147483647.5 * 60, INT_MAX, true},
        {-2147483648.5 * 60, INT_MIN, false},
        {-2147483649.5 * 60, INT_MIN, true},
        {INFINITY, INT_MAX, true},
        {NAN, 0, true},
    };
    for (const RoundCase& c : cases) {
        LogCapture log;
        EXPECT_EQ(Clock::GetHours(c.minute), c.hours) << c.minute;
        EXPECT_EQ(log.Count(LogLevel::Error, "GetHours"), c.saturates ? 1 : 0) << c.minute;
    }
}

TEST(ClockTest, GetDayCountsTwelveHourSpansRoundedHalfToEven) {
    // The hours field holds the expected number of 720-minute spans here: 1800 / 720 = 2.5 gives
    // 2.
    const RoundCase cases[] = {
        {360, 0, false},  {720, 1, false},    {1080, 2, false},      {1800, 2, false},
        {2520, 4, false}, {-1080, -2, false}, {1e20, INT_MAX, true},
    };
    for (const RoundCase& c : cases) {
        LogCapture log;
        EXPECT_EQ(Clock::GetDay(c.minute), c.hours) << c.minute;
        EXPECT_EQ(log.Count(LogLevel::Error, "GetDay"), c.saturates ? 1 : 0) << c.minute;
    }
}

TEST(ClockTest, GetSecondKeepsTheSignOfItsArgument) {
    // 2147483648 is 60 * 35791394 + 8, hence -8 for INT_MIN.
    const std::pair<int, int> cases[] = {{0, 0},   {59, 59},  {60, 0},
                                         {125, 5}, {-61, -1}, {INT_MIN, -8}};
    for (auto [second, expected] : cases) EXPECT_EQ(Clock::GetSecond(second), expected) << second;
}

struct SplitCase {
    int second;
    // For 3725 s these are the 2 minutes left after the hour, 62 whole minutes and 1 whole hour.
    int realMinute, realHours, hours;
};

// Above 2^24 s the single-precision quotient is rounded: 17999999 s becomes 18000000 before
// dividing, 67108980 s rounds a quotient down across a whole number, and INT_MAX s lands two
// minutes past the exact count.
TEST(ClockTest, SplitsOfSecondsDivideInSinglePrecision) {
    const SplitCase cases[] = {
        {0, 0, 0, 0},
        {59, 0, 0, 0},
        {3599, 59, 59, 0},
        {3600, 0, 60, 1},
        {3725, 2, 62, 1},
        {-3725, -2, -62, -1},
        {17999999, 0, 300000, 5000},
        {67108980, 22, 1118482, 18641},
        {INT_MAX, 16, 35791396, 596523},
    };
    for (const SplitCase& c : cases) {
        EXPECT_EQ(Clock::GetRealMinute(c.second), c.realMinute) << c.second;
        EXPECT_EQ(Clock::GetRealHours(c.second), c.realHours) << c.second;
        // An int argument counts seconds, while the double passed in the rounding test counts
        // minutes.
        EXPECT_EQ(Clock::GetHours(c.second), c.hours) << c.second;
    }
}

// Every whole-minute and whole-hour boundary below 2^24 s, where a rounded quotient could cross.
TEST(ClockTest, SplitsBelowTwoToThe24MatchIntegerArithmetic) {
    constexpr int kLimit = 1 << 24;
    for (int base = -kLimit + 60; base < kLimit - 60; base += 60) {
        for (int second = base - 1; second <= base + 1; ++second) {
            // ASSERT ends the test at the first mismatch, where EXPECT could print a failure for
            // each of over a million values.
            ASSERT_EQ(Clock::GetRealMinute(second), second / 60 % 60) << second;
            ASSERT_EQ(Clock::GetRealHours(second), second / 60) << second;
            ASSERT_EQ(Clock::GetHours(second), second / 3600) << second;
        }
    }
}

}  // namespace
