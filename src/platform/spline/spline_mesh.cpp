#include "platform/spline/spline_mesh.h"

#include <cassert>

#include "platform/core/transform.h"

namespace engine {

GW_REGISTER_COMPONENT(SplineMesh);

void SplineMesh::Channel::Describe(Fields& f) {
    f.Add("mesh", mesh).Add("count", count_).Add("offset", offset).Add("twist", twist).Add("scale", scale);
}

SplineMesh::Channel& SplineMesh::GetChannel(int index) {
    assert(index >= 0 && index < ChannelCount());
    return channels_[index];
}

SplineMesh::Placement SplineMesh::GetPlacement(int channel, int index) const {
    assert(channel >= 0 && channel < ChannelCount());
    const Channel& c = channels_[channel];
    const Spline* spline = spline_.Get();
    if (!spline) return {transform().Position(), transform().Rotation(), c.scale};
    const SplineSample at = spline->Evaluate((index + 0.5) / c.Count());
    const Quaternion frame = LookRotation(at.direction, at.normal) *
                             glm::angleAxis(glm::radians(c.twist * static_cast<float>(index)), Vec3::forward);
    return {at.position + frame * (c.offset * at.size), frame, c.scale * at.size};
}

void SplineMesh::Describe(Fields& f) {
    Component::Describe(f);
    f.Add("spline", spline_).Add("channels", channels_);
}

}  // namespace engine
