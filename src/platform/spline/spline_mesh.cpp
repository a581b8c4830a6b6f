/*
 * Computes a world matrix for every repeat of every channel and hands them to mesh renderers.
 * Start collects the renderers and pairs them with channels by index; LateUpdate then refills each
 * renderer's placements from GetPlacement every frame, so changes to the spline or a channel show
 * without any notification.
 */
#include "platform/spline/spline_mesh.h"

#include <cassert>

#include "platform/core/transform.h"

namespace engine {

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
    // Repeats stand at the middle of equal shares: four of them sit at 0.125, 0.375, 0.625 and
    // 0.875.
    const SplineSample at = spline->Evaluate((index + 0.5) / c.Count());
    // The twist turns about the local forward axis before the curve's frame applies, so the offset
    // below turns with it. A twist of 90 puts repeat 2 at 180 degrees.
    const Quaternion frame = LookRotation(at.direction, at.normal) *
                             glm::angleAxis(glm::radians(c.twist * static_cast<float>(index)), Vec3::forward);
    return {at.position + frame * (c.offset * at.size), frame, c.scale * at.size};
}

void SplineMesh::Start() {
    for (MeshRenderer* r : gameObject().GetComponentsInChildren<MeshRenderer>(true)) renderers_.emplace_back(r);
    for (std::size_t i = 0; i < renderers_.size() && i < channels_.size(); ++i) {
        // A renderer that already has a mesh keeps it; the channel's name only fills a gap.
        if (!renderers_[i]->mesh) renderers_[i]->mesh = {channels_[i].mesh, Meshes::Find(channels_[i].mesh)};
    }
}

void SplineMesh::LateUpdate() {
    for (int c = 0; c < ChannelCount() && c < static_cast<int>(renderers_.size()); ++c) {
        MeshRenderer* renderer = renderers_[static_cast<std::size_t>(c)].Get();
        // The reference reads empty once its renderer is destroyed.
        if (!renderer) continue;
        const int count = channels_[static_cast<std::size_t>(c)].Count();
        renderer->placements.resize(static_cast<std::size_t>(count));
        for (int i = 0; i < count; ++i) {
            const Placement p = GetPlacement(c, i);
            renderer->placements[static_cast<std::size_t>(i)] = TrsMatrix(p.position, p.rotation, p.scale);
        }
    }
}

void SplineMesh::Describe(Fields& f) {
    Component::Describe(f);
    f.Add("spline", spline_).Add("channels", channels_);
}

}  // namespace engine
