#pragma once

#include "platform/core/callback.h"
#include "platform/spline/spline.h"

namespace engine {

enum class SplineDirection { Forward, Backward };
/// What a follower does when it reaches the end it travels towards.
enum class SplineWrap {
    Stop,      ///< stays there
    Loop,      ///< carries on from the other end
    PingPong,  ///< turns round
};

/// Carries its object along a spline at `FollowSpeed` world units per second (of game time)
/// along the curve, in its direction, in Phase::Followers. With `turnWithPath` the object's
/// forward axis is the direction of travel, its up the curve's normal and its local x sideways.
class SplineFollower : public Component {
    GW_COMPONENT(SplineFollower, "SplineFollower")

    /// Reached percent 0 travelling backward; receives that percent.
    Callback<double> OnBeginningReached;
    /// Reached percent 1 travelling forward; receives that percent.
    Callback<double> OnEndReached;

    bool follow = true;  ///< off: the follower keeps its place
    SplineWrap wrap = SplineWrap::Stop;
    bool turnWithPath = true;

    Spline* GetSpline() const { return spline_.Get(); }
    /// Puts the follower on `spline` at its current percent, and its object there.
    void SetSpline(Spline* spline);
    /// World units per second along the curve.
    float FollowSpeed() const { return followSpeed_; }
    /// A negative speed counts as 0.
    void SetFollowSpeed(float unitsPerSecond);
    SplineDirection Direction() const { return direction_; }
    void SetDirection(SplineDirection direction) { direction_ = direction; }
    /// The follower's place on its spline, 0 to 1 (the share of the curve's length).
    double Percent() const { return percent_; }
    /// Moves the follower and its object to `percent` (clamped to [0, 1]) without notifications.
    void SetPercent(double percent);

    /// Travels `seconds` of game time further; run by the world's SplineFollowers.
    void Advance(float seconds);

    void Awake() override;
    void Start() override;
    void Describe(Fields& f) override;

private:
    void Arrive(double end, double overshoot, const Callback<double>& reached);
    void Place();

    Ref<Spline> spline_;
    float followSpeed_ = 1;
    SplineDirection direction_ = SplineDirection::Forward;
    double percent_ = 0;
};

}  // namespace engine

GW_ENUM_NAMES(engine::SplineDirection, "Forward", "Backward");
GW_ENUM_NAMES(engine::SplineWrap, "Stop", "Loop", "PingPong");
