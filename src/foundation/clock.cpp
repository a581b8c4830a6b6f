/*
 * Turns the system clock into local calendar time and counts seconds from a fixed date, then
 * splits counts into display units. Results computed in double pass through one saturating cast;
 * those taking int seconds divide in float and cut the fraction.
 */
#include "foundation/clock.h"

#include <climits>
#include <cmath>
#include <cstdio>
#include <ctime>

#include "platform/core/core.h"

namespace {
// `whole` is already an integral value; outside the int range it saturates (NaN gives 0).
int ToIntSaturated(double whole, const char* what) {
    // Casting an out-of-range double to int is undefined, so the range is tested first. NaN fails
    // both comparisons and falls through to the error path.
    if (whole >= INT_MIN && whole <= INT_MAX) return static_cast<int>(whole);
    const int result = std::isnan(whole) ? 0 : (whole < 0 ? INT_MIN : INT_MAX);
    char text[128];
    std::snprintf(text, sizeof text, "CLOCK: %s of %.0f leaves the int range; using %d", what,
                  whole, result);
    engine::Log::Error(text);
    return result;
}

// Rounds to the nearest integer, a half going to the even neighbour (the default FP mode).
int RoundHalfEven(double value, const char* what) {
    return ToIntSaturated(std::nearbyint(value), what);
}

Clock::LocalTime LocalNow() {
    const auto now = std::chrono::system_clock::now();
    const std::time_t whole = std::chrono::system_clock::to_time_t(now);
    const auto fraction = now - std::chrono::system_clock::from_time_t(whole);
    std::tm local{};
    // If the conversion to local time fails, the UTC time stands in for it.
    if (!localtime_r(&whole, &local)) return Clock::LocalTime(now.time_since_epoch());
    using namespace std::chrono;
    // tm_year counts from 1900 and tm_mon from 0, hence the two offsets.
    const local_days day{year{local.tm_year + 1900} / (local.tm_mon + 1) / local.tm_mday};
    return day + hours{local.tm_hour} + minutes{local.tm_min} + seconds{local.tm_sec} + fraction;
}
}  // namespace

int Clock::NowSecond() {
    return NowSecond(LocalNow());
}

int Clock::NowSecond(LocalTime now) {
    const double seconds = std::chrono::duration<double>(now - minusDataTime).count();
    // The int range lasts about 68 years from the reference date; later times stay at INT_MAX.
    return ToIntSaturated(std::trunc(seconds), "NowSecond");
}

int Clock::GetHours(double minute) {
    return RoundHalfEven(minute / 60.0, "GetHours");
}

int Clock::GetDay(double minute) {
    return RoundHalfEven(minute / 60.0 / 12.0, "GetDay");
}

int Clock::GetSecond(int second) {
    return second % 60;
}

int Clock::GetRealMinute(int second) {
    const float minutes = static_cast<float>(second) / 60.0f;
    return static_cast<int>(std::fmod(minutes, 60.0f));
}

int Clock::GetRealHours(int second) {
    const float minutes = static_cast<float>(second) / 60.0f;
    return static_cast<int>(minutes);
}

// The argument type picks the unit: GetHours(7200) takes seconds and gives 2, while
// GetHours(120.0) takes minutes and gives 2.
int Clock::GetHours(int second) {
    const float minutes = static_cast<float>(second) / 60.0f;
    const float hours = minutes / 60.0f;
    return static_cast<int>(hours);
}
