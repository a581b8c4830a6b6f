#pragma once
// Turns render components and screen UI requests into a FrameData: frustum culling, batching
// by mesh, back-to-front order for glass and particles, the shadow map's fit around the view,
// and text layout with waving letters. Module-internal; one builder per frame.

#include <unordered_map>
#include <vector>

#include "platform/render/frame_data.h"
#include "platform/render/ui_draw.h"

namespace engine {

class Camera;
class DirectionalLight;
class LineRenderer;
class MeshRenderer;
class ParticleRenderer;
class WorldText;

namespace render::detail {

class Font;

inline constexpr int kShadowMapSize = 2048;

class FrameBuilder {
public:
    /// `time`: seconds that drive the waving letters.
    FrameBuilder(FrameData& frame, const Font& font, double time);

    /// The view to draw from; null leaves the frame without its 3D part.
    void SetView(const Camera* camera);
    /// The sun (after SetView); null uses the default light.
    void SetLight(const DirectionalLight* light);
    void Add(const MeshRenderer& renderer);
    void Add(const LineRenderer& line);
    void Add(const WorldText& text);
    void Add(const ParticleRenderer& particles);
    void Add(const UiQuad& quad);
    void Add(const UiText& text);
    void Add(const UiMesh& mesh);
    /// Orders the back-to-front lists; call once after the last Add.
    void Finish();

private:
    struct Sphere {
        Vector3 center;
        float radius;
    };
    struct GlassItem {
        float distance;
        std::shared_ptr<const Mesh> mesh;
        MeshInstance instance;
    };
    void AddInstance(const MeshRenderer& renderer, const MeshInstance& instance);
    void FitShadowMap(float distance);
    bool InView(const Sphere& s) const;
    bool InShadowVolume(const Sphere& s) const;
    static void Append(std::vector<MeshBatch>& batches, std::unordered_map<const Mesh*, std::size_t>& index,
                       const std::shared_ptr<const Mesh>& mesh, const MeshInstance& instance);
    float WaveOffset(int letter) const;

    FrameData& frame_;
    const Font& font_;
    double time_;
    Vector3 forward_{0, 0, 1}, right_{1, 0, 0}, up_{0, 1, 0};
    Vector4 planes_[6];
    Vector3 shadowCenter_{0, 0, 0};
    float shadowRadius_ = 0;
    std::unordered_map<const Mesh*, std::size_t> opaqueIndex_, shadowIndex_, screenMeshIndex_;
    std::vector<GlassItem> glass_;
};

}  // namespace render::detail
}  // namespace engine
