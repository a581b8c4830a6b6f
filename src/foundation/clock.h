#pragma once
// Wall-clock seconds since 2018-01-01 that fit in an int, and conversions between seconds,
// minutes, hours and twelve-hour spans for display and timers. Static members only; the
// conversions that take seconds divide in single precision, so above 2^24 s they can be off by
// a unit or two. Results outside the int range saturate with an error line.

#include <chrono>

class Clock {
  public:
    /// A local wall-clock date and time, with no time zone.
    using LocalTime = std::chrono::local_time<std::chrono::system_clock::duration>;

    /// The reference date of `NowSecond`: 2018-01-01 00:00:00.000 local time.
    static constexpr LocalTime minusDataTime =
        std::chrono::local_days{std::chrono::year{2018} / 1 / 1};

    /// Whole seconds from `minusDataTime` to the current local date and time.
    static int NowSecond();
    /// Whole seconds from `minusDataTime` to `now`, truncated toward zero.
    static int NowSecond(LocalTime now);
    /// Minutes to hours, rounded half to even (90 gives 2, 150 gives 2).
    static int GetHours(double minute);
    /// Minutes to twelve-hour spans, rounded half to even (1080 gives 2).
    static int GetDay(double minute);
    /// Seconds within the minute; the sign follows `second`.
    static int GetSecond(int second);
    /// Minutes within the hour of `second` seconds.
    static int GetRealMinute(int second);
    /// Whole minutes in `second` seconds (minutes, despite the name).
    static int GetRealHours(int second);
    /// Whole hours in `second` seconds.
    static int GetHours(int second);
};
