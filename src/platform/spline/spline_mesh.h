#pragma once

#include <string>
#include <vector>

#include "platform/spline/spline.h"

#include "platform/render/mesh_renderer.h"

namespace engine {

/// Repeats meshes along a spline, one channel per mesh; the renderer draws each repeat where
/// `GetPlacement` puts it.
class SplineMesh : public Component {
    GW_COMPONENT(SplineMesh, "SplineMesh")

    /// One mesh repeated `Count()` times, spread evenly by arc length over the whole spline.
    class Channel {
    public:
        std::string mesh;         ///< name of the mesh drawn for each repeat
        Vector3 offset{0, 0, 0};  ///< from the curve, in its frame (x sideways, y normal, z forward), times the size
        float twist = 0;          ///< degrees each repeat turns about the curve beyond the one before
        Vector3 scale{1, 1, 1};   ///< times the curve's size

        /// Repeats drawn; never below 1.
        int Count() const { return count_ < 1 ? 1 : count_; }
        /// Values below 1 count as 1.
        void SetCount(int count) { count_ = count < 1 ? 1 : count; }
        void Describe(Fields& f);

    private:
        int count_ = 1;
    };

    /// Where one repeat stands, in world space.
    struct Placement {
        Vector3 position{0, 0, 0};
        Quaternion rotation{1, 0, 0, 0};
        Vector3 scale{1, 1, 1};
    };

    Spline* GetSpline() const { return spline_.Get(); }
    void SetSpline(Spline* spline) { spline_ = spline; }
    int ChannelCount() const { return static_cast<int>(channels_.size()); }
    Channel& GetChannel(int index);
    /// Placement of repeat `index` (0 to Count() − 1) of channel `channel`; it stands at percent
    /// (index + 0.5) ÷ Count(). Without a spline, at the object's own placement.
    Placement GetPlacement(int channel, int index) const;

    void Describe(Fields& f) override;
    void Start() override;
    /// Places the repeats of channel i on the i-th MeshRenderer at or below this object.
    void LateUpdate() override;

private:
    Ref<Spline> spline_;
    std::vector<Ref<MeshRenderer>> renderers_;
    std::vector<Channel> channels_;
};

}  // namespace engine
