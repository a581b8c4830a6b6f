#pragma once
// Turns render components and screen UI requests into a FrameData: frustum culling, batching
// by mesh, back-to-front order for glass and particles, the shadow map's fit around the view,
// and text layout with waving letters. Module-internal. A builder is kept from frame to frame
// (Begin starts the next one) so that its lists keep their room and a frame of steady play
// allocates nothing.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/render/font.h"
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

inline constexpr int kShadowMapSize = 2048;

class FrameBuilder {
public:
    /// `time`: seconds that drive the waving letters.
    FrameBuilder(FrameData& frame, const Font& font, double time);

    /// Empties the frame (its screen size and overlay stay) for the next one at `time`.
    void Begin(double time);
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
    /// Back-to-front order that keeps items at one distance in the order they were added, as a
    /// stable sort would, without the buffer a stable sort allocates.
    struct FartherFirst {
        template <class T>
        bool operator()(const T& a, const T& b) const {
            return a.distance != b.distance ? a.distance > b.distance : a.order < b.order;
        }
    };
    struct DepthKey {
        float distance;
        std::size_t order;
    };
    struct GlassItem {
        float distance;
        std::size_t order;
        const MeshRenderer* renderer;
        MeshInstance instance;
    };
    /// Which batch of one list holds each mesh: open addressing over a table that keeps its size
    /// from frame to frame.
    class BatchIndex {
    public:
        void Clear();
        /// The position of `mesh`'s batch, or `next` (remembered for it from now on) when it has none.
        std::size_t FindOrAdd(const Mesh* mesh, std::size_t next);

    private:
        struct Slot {
            const Mesh* mesh = nullptr;
            std::size_t batch = 0;
        };
        void Grow();
        std::vector<Slot> slots_;
        std::size_t used_ = 0;
    };
    /// The lists of mesh batches a frame holds.
    enum class BatchList { Shadow, Opaque, Glass, Screen, Count };
    /// A text's layout, kept while the text is drawn; a slot no text used in the last frame
    /// takes the next new text, reusing its room.
    struct KeptLayout {
        std::string text;
        float size = 0;
        TextAlign align = TextAlign::Left;
        std::uint64_t lastFrame = 0;  // the frame that last drew it
        TextLayout layout;
    };

    void AddInstance(const MeshRenderer& renderer, const MeshInstance& instance);
    void FitShadowMap(float distance);
    bool InView(const Sphere& s) const;
    bool InShadowVolume(const Sphere& s) const;
    std::vector<MeshBatch>& Batches(BatchList list);
    /// Into the batch of the mesh drawn for `mesh` (its family's base for a member). Takes the
    /// mesh as its owner holds it, so that only a new batch converts it to a shared pointer to
    /// const (an instance costs no reference count).
    template <class M>
    void Append(BatchList list, BatchIndex& index, const std::shared_ptr<M>& mesh, const MeshInstance& instance);
    /// A new batch of `mesh` at the end of `list`, whose instance list reuses the room of an
    /// earlier frame's batch: the same mesh's when there was one, which had about the room it
    /// will need.
    void AddBatch(BatchList list, std::shared_ptr<const Mesh> mesh);
    const TextLayout& LaidOut(std::string_view text, float size, TextAlign align);
    float WaveOffset(int letter) const;

    FrameData& frame_;
    const Font& font_;
    double time_;
    std::uint64_t frameNumber_ = 1;
    Vector3 forward_{0, 0, 1}, right_{1, 0, 0}, up_{0, 1, 0};
    Vector4 planes_[6];
    Vector3 shadowCenter_{0, 0, 0};
    float shadowRadius_ = 0;
    BatchIndex opaqueIndex_, shadowIndex_, screenIndex_;
    std::vector<GlassItem> glass_;
    /// An emptied instance list and the mesh whose batch it held last.
    struct SpareInstances {
        const Mesh* mesh;
        std::vector<MeshInstance> instances;
    };
    std::vector<SpareInstances> spareInstances_[static_cast<int>(BatchList::Count)];
    std::vector<Vector3> linePoints_, lineSides_;
    std::vector<DepthKey> particleOrder_;
    std::vector<SpriteInstance> sortedParticles_;
    std::vector<KeptLayout> layouts_;
};

}  // namespace render::detail
}  // namespace engine
