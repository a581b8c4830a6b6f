/*
 * Moves an object along a spline by keeping a percent and turning speed and time into percent
 * steps. Advance computes the step, Arrive applies the wrap rule when the step reaches an end, and
 * Place writes the resulting sample to the transform. Awake joins the world's SplineFollowers,
 * which drives Advance.
 */
#include "platform/spline/spline_follower.h"

#include <algorithm>

#include "platform/core/transform.h"
#include "platform/spline/spline_followers.h"

namespace engine {

void SplineFollower::SetSpline(Spline* spline) {
    spline_ = spline;
    Place();
}

void SplineFollower::SetFollowSpeed(float unitsPerSecond) { followSpeed_ = std::max(0.0f, unitsPerSecond); }

void SplineFollower::SetPercent(double percent) {
    percent_ = std::clamp(percent, 0.0, 1.0);
    Place();
}

void SplineFollower::Advance(float seconds) {
    const Spline* spline = spline_.Get();
    if (!follow || !spline) return;
    // Percent is the share of arc length, so a distance is a percent step: no search along the curve.
    const float length = spline->CalculateLength();
    // A curve of no length is travelled end to end at the first step that moves at all.
    const double step = static_cast<double>(followSpeed_) * seconds;
    // At speed 5 for 0.1 seconds on a curve 20 long, the step is 0.5 / 20 = 0.025.
    const double travel = length > 0 ? step / length : (step > 0 ? 1.0 : 0.0);
    const bool forward = direction_ == SplineDirection::Forward;
    const double next = percent_ + (forward ? travel : -travel);
    // Only a step that starts short of the end counts as an arrival, so a follower resting there
    // does not notify again every frame.
    if (forward && next >= 1 && percent_ < 1) return Arrive(1, next - 1, OnEndReached);
    if (!forward && next <= 0 && percent_ > 0) return Arrive(0, -next, OnBeginningReached);
    percent_ = std::clamp(next, 0.0, 1.0);
    Place();
}

void SplineFollower::Awake() {
    // Described fields are bound directly to the members, bypassing the clamping setters, so the
    // ranges are enforced here.
    followSpeed_ = std::max(0.0f, followSpeed_);
    percent_ = std::clamp(percent_, 0.0, 1.0);
    world().Get<SplineFollowers>().Add(*this);
}

void SplineFollower::Start() { Place(); }

void SplineFollower::Describe(Fields& f) {
    Component::Describe(f);
    f.Add("spline", spline_).Add("followSpeed", followSpeed_).Add("direction", direction_);
    f.Add("follow", follow).Add("wrap", wrap).Add("turnWithPath", turnWithPath).Add("percent", percent_);
}

void SplineFollower::Arrive(double end, double overshoot, const Callback<double>& reached) {
    // Keeps the new percent within 0 to 1 however long the step was; further laps are dropped.
    overshoot = std::min(overshoot, 1.0);
    const double away = end == 1 ? -overshoot : overshoot;  // back from the end reached
    switch (wrap) {
        case SplineWrap::Stop: percent_ = end; break;
        // Passing 1 by 0.1 continues at 0.1; passing 0 by 0.1 continues at 0.9.
        case SplineWrap::Loop: percent_ = 1 - end - away; break;
        case SplineWrap::PingPong:
            percent_ = end + away;
            direction_ = end == 1 ? SplineDirection::Backward : SplineDirection::Forward;
            break;
    }
    Place();
    // Comes last, so a handler sees the settled place and direction, and whatever it sets is not
    // overwritten by this step.
    reached.Invoke(end);
}

void SplineFollower::Place() {
    const Spline* spline = spline_.Get();
    // An empty spline would evaluate to its own object's position, so it is skipped to leave the
    // follower where it is.
    if (!spline || spline->PointCount() == 0) return;
    const SplineSample at = spline->Evaluate(percent_);
    if (!turnWithPath) {
        transform().SetPosition(at.position);
        return;
    }
    const Vector3 travel = direction_ == SplineDirection::Forward ? at.direction : -at.direction;
    transform().SetPositionAndRotation(at.position, LookRotation(travel, at.normal));
}

}  // namespace engine
