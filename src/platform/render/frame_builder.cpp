/*
 * Collects drawable scene components and screen requests for one frame and leaves them in a
 * FrameData as batches, sprites and screen quads. Begin empties the lists but keeps their memory,
 * then SetView must come before SetLight, and both before the scene's Add calls, because culling,
 * shadow fitting and camera-facing quads read the eye, axes and planes that SetView stores.
 * Opaque, shadow and screen meshes go straight into per-mesh batches through an index. Glass and
 * ordinary particles depend on the finished set, so Finish sorts them by distance from the eye.
 */
#include "platform/render/frame_builder.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/render/camera.h"
#include "platform/render/directional_light.h"
#include "platform/render/font.h"
#include "platform/render/line_renderer.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particle_renderer.h"
#include "platform/render/world_text.h"

namespace engine::render::detail {
namespace {

// At a text size of 50 a letter moves at most 0.12 * 50 = 6 units from its line.
constexpr float kWaveHeight = 0.12f;  // share of the text size
constexpr float kWaveSpeed = 7;       // radians per second
constexpr float kWaveStep = 0.55f;    // radians between neighbouring letters

// An instance's morph of the mesh its batch draws (MeshMorph).
Vector4 MorphOf(const Mesh& mesh) {
    const MeshMorph* morph = mesh.Morph();
    // A mesh without a morph gets scale 1 and push 0, which leaves its positions unchanged, so
    // morphed and plain instances can share one batch.
    return morph ? Vector4(morph->scale, morph->push, 0, 0) : Vector4(1, 0, 0, 0);
}

// The first three columns are the model's axes after transformation, so their lengths are its
// scales. Squared lengths are compared first, so one square root is enough. The largest scale
// keeps a bounding sphere large enough under uneven scaling: scales of 1, 3 and 1 turn a radius of
// 2 into 6.
float MaxScale(const Matrix4& m) {
    const auto squared = [&](int axis) { return glm::dot(Vector3(m[axis]), Vector3(m[axis])); };
    return std::sqrt(std::max({squared(0), squared(1), squared(2)}));
}

}  // namespace

// Lists take room for a busy frame when the builder is made, so that a frame with more
// batches, glass or sprites than any before does not allocate in play.
FrameBuilder::FrameBuilder(FrameData& frame, const Font& font, double time)
    : frame_(frame), font_(font), time_(time) {
    constexpr std::size_t kBatchesAhead = 64;
    constexpr std::size_t kSpritesAhead = 512;
    for (int list = 0; list < static_cast<int>(BatchList::Count); ++list) {
        Batches(static_cast<BatchList>(list)).reserve(kBatchesAhead);
        spareInstances_[list].reserve(kBatchesAhead);
    }
    glass_.reserve(kSpritesAhead);
    frame_.worldText.reserve(kSpritesAhead);
    frame_.particles.reserve(kSpritesAhead);
    frame_.additiveParticles.reserve(kSpritesAhead);
    particleOrder_.reserve(kSpritesAhead);
    sortedParticles_.reserve(kSpritesAhead);
}

void FrameBuilder::Begin(double time) {
    time_ = time;
    ++frameNumber_;
    // Stacked last batch first, so that a mesh new to the next frame takes this frame's first
    // list left over.
    for (int list = 0; list < static_cast<int>(BatchList::Count); ++list) {
        std::vector<MeshBatch>& batches = Batches(static_cast<BatchList>(list));
        for (auto it = batches.rbegin(); it != batches.rend(); ++it) {
            // Clearing keeps the vector's capacity, which then moves to the spare list. The mesh
            // pointer stored with it may outlive its mesh, since the batch's shared pointer goes
            // below, so it may be compared but not dereferenced.
            it->instances.clear();
            spareInstances_[list].push_back({it->mesh.get(), std::move(it->instances)});
        }
        batches.clear();
    }
    frame_.view = ViewSetup{};
    frame_.light = LightSetup{};
    frame_.lines.clear();
    frame_.worldText.clear();
    frame_.particles.clear();
    frame_.additiveParticles.clear();
    frame_.screen2d.clear();
    frame_.screen2dUnderMeshes = 0;
    forward_ = {0, 0, 1};
    right_ = {1, 0, 0};
    up_ = {0, 1, 0};
    // A radius of 0 makes InShadowVolume refuse every sphere until FitShadowMap runs for the new
    // frame.
    shadowCenter_ = {0, 0, 0};
    shadowRadius_ = 0;
    opaqueIndex_.Clear();
    shadowIndex_.Clear();
    screenIndex_.Clear();
    glass_.clear();
}

void FrameBuilder::BatchIndex::Clear() {
    // Slots are emptied but the table keeps its size. This has to happen whenever the batch lists
    // are cleared, or old positions would point past their ends.
    std::fill(slots_.begin(), slots_.end(), Slot{});
    used_ = 0;
}

std::size_t FrameBuilder::BatchIndex::FindOrAdd(const Mesh* mesh, std::size_t next) {
    // The table is kept at most half full, so that a probe always meets an empty slot and ends.
    // With 64 slots, the call after the 32nd mesh sees 2 * 33 = 66 > 64 and doubles the table. An
    // empty table also grows here, before the mask is formed.
    if (2 * (used_ + 1) > slots_.size()) Grow();
    const std::size_t mask = slots_.size() - 1;
    // Meshes are aligned, so the low bits of their addresses say nothing; mix them in first.
    const std::uintptr_t hash = (reinterpret_cast<std::uintptr_t>(mesh) >> 4) * 2654435761u;
    // Linear probing, wrapping by the mask, which works because the size is a power of two. Single
    // entries are never removed, so the first empty slot proves that the mesh has no batch yet.
    for (std::size_t i = static_cast<std::size_t>(hash) & mask;; i = (i + 1) & mask) {
        Slot& slot = slots_[i];
        if (slot.mesh == mesh) return slot.batch;
        if (slot.mesh) continue;
        slot = {mesh, next};
        ++used_;
        return next;
    }
}

void FrameBuilder::BatchIndex::Grow() {
    std::vector<Slot> old = std::move(slots_);
    slots_.assign(std::max<std::size_t>(64, 2 * old.size()), Slot{});
    used_ = 0;
    // Positions depend on the mask, so every entry is placed again. The doubled table has room for
    // all of them, so these calls do not grow it again.
    for (const Slot& slot : old) {
        if (slot.mesh) FindOrAdd(slot.mesh, slot.batch);
    }
}

// Searches the kept layouts for the same text, size and alignment, and lays the text out only when
// none matches. The returned reference lasts until the next call, which may grow the vector and
// move its elements.
const TextLayout& FrameBuilder::LaidOut(std::string_view text, float size, TextAlign align) {
    KeptLayout* free = nullptr;
    for (KeptLayout& kept : layouts_) {
        if (kept.text == text && kept.size == size && kept.align == align) {
            kept.lastFrame = frameNumber_;
            return kept.layout;
        }
        // In frame 10 a slot last used in frame 9 is kept, since its text may still come this
        // frame, while one from frame 8 may be reused. Of several such slots the oldest is taken.
        if (kept.lastFrame + 1 < frameNumber_ && (!free || kept.lastFrame < free->lastFrame)) free = &kept;
    }
    if (!free) free = &layouts_.emplace_back();
    free->text.assign(text);
    free->size = size;
    free->align = align;
    free->lastFrame = frameNumber_;
    font_.Layout(text, size, align, free->layout);
    return free->layout;
}

void FrameBuilder::SetView(const Camera* camera) {
    ViewSetup& v = frame_.view;
    if (!camera) return;
    const Transform& t = camera->transform();
    v.hasCamera = true;
    v.view = camera->ViewMatrix();
    // The aspect ratio comes from the frame's screen size, which must be set, with a height other
    // than zero, before this call.
    v.projection = camera->ProjectionMatrix(frame_.screen.x / frame_.screen.y);
    v.eye = t.Position();
    v.skyTop = camera->skyTop;
    v.skyHorizon = camera->skyHorizon;
    v.fogStart = camera->fogStart;
    // Keeps the fog's end beyond its start, so that the range between them does not shrink to
    // zero: a start and end of 60 become 60 and 60.01.
    v.fogEnd = std::max(camera->fogEnd, camera->fogStart + 0.01f);
    forward_ = t.Forward();
    right_ = t.Right();
    up_ = t.Up();
    // Clip planes (left, right, bottom, top, near, far) as ax + by + cz + d >= 0 inside.
    const glm::mat4 m = glm::transpose(v.projection * v.view);
    for (int i = 0; i < 3; ++i) {
        planes_[2 * i] = m[3] + m[i];
        planes_[2 * i + 1] = m[3] - m[i];
    }
    // Unit normals turn the plane equation into a distance in world units, which InView compares
    // with a sphere's radius.
    for (Vector4& p : planes_) p /= glm::length(Vector3(p));
}

void FrameBuilder::SetLight(const DirectionalLight* light) {
    LightSetup& l = frame_.light;
    float distance = 45;
    if (light) {
        l.direction = Normalized(light->transform().Forward());
        // A light without a usable direction falls back to the default one, because the shadow fit
        // and its culling need a unit vector.
        if (l.direction == Vector3(0)) l.direction = LightSetup{}.direction;
        l.color = light->color;
        l.intensity = light->intensity;
        l.shadowStrength = Clamp01(light->shadowStrength);
        l.ambientSky = light->ambientSky;
        l.ambientGround = light->ambientGround;
        distance = std::max(light->shadowDistance, 1.0f);
    }
    // Without a light the default strength still applies, so shadows are fitted at a distance of
    // 45. When the fit is skipped the radius stays 0 and no casters are collected.
    if (frame_.view.hasCamera && l.shadowStrength > 0) FitShadowMap(distance);
}

// An orthographic box along the light around the part of the view nearest the camera, moved in
// whole shadow texels so that shadow edges hold still while the camera moves.
void FrameBuilder::FitShadowMap(float distance) {
    LightSetup& l = frame_.light;
    // At a distance of 45 the radius is 27 and the centre lies 22.5 ahead of the eye, so along the
    // view the box reaches from 4.5 behind the eye to 49.5 in front of it.
    shadowRadius_ = distance * 0.6f;
    shadowCenter_ = frame_.view.eye + forward_ * (distance * 0.5f);
    const float r = shadowRadius_;
    // lookAt needs an up vector that is not parallel to the view direction, so a nearly vertical
    // light uses the z axis instead.
    const Vector3 up = std::abs(l.direction.y) > 0.99f ? Vector3(0, 0, 1) : Vector3(0, 1, 0);
    const Matrix4 view = glm::lookAtLH(shadowCenter_ - l.direction * (3 * r), shadowCenter_, up);
    Matrix4 projection = glm::orthoLH_NO(-r, r, -r, r, 0.0f, 6 * r);
    // The world origin serves as a fixed reference point. Clip space spans 2 units over the map's
    // width, so half the map size converts to texels. If the origin lands at 10.3 texels, the
    // projection is shifted by -0.3 texel, converted back to clip units, and the texel grid stays
    // put in the world.
    const Vector4 origin = projection * view * Vector4(0, 0, 0, 1);
    const Vector2 texels = Vector2(origin) * (kShadowMapSize * 0.5f);
    const Vector2 snap = (glm::round(texels) - texels) * (2.0f / kShadowMapSize);
    projection[3][0] += snap.x;
    projection[3][1] += snap.y;
    l.shadowViewProjection = projection * view;
    l.shadowTexelWorld = 2 * r / kShadowMapSize;
}

bool FrameBuilder::InView(const Sphere& s) const {
    for (const Vector4& p : planes_) {
        if (glm::dot(Vector3(p), s.center) + p.w < -s.radius) return false;
    }
    return true;
}

// Tests against a cylinder along the light, ignoring how far along it the sphere lies. The box has
// a half width of one radius, so its corners are about 1.415 radii from the axis. Removing the
// part of d along the light relies on its direction being a unit vector.
bool FrameBuilder::InShadowVolume(const Sphere& s) const {
    if (shadowRadius_ <= 0) return false;
    const Vector3 d = s.center - shadowCenter_;
    const Vector3 across = d - frame_.light.direction * glm::dot(d, frame_.light.direction);
    const float reach = shadowRadius_ * 1.415f + s.radius;
    return glm::dot(across, across) <= reach * reach;
}

std::vector<MeshBatch>& FrameBuilder::Batches(BatchList list) {
    switch (list) {
        case BatchList::Shadow: return frame_.shadowCasters;
        case BatchList::Opaque: return frame_.opaque;
        case BatchList::Glass: return frame_.glass;
        case BatchList::Screen:
        case BatchList::Count: break;
    }
    return frame_.screenMeshes;
}

template <class M>
void FrameBuilder::Append(BatchList list, BatchIndex& index, const std::shared_ptr<M>& mesh, const MeshInstance& instance) {
    const MeshMorph* morph = mesh->Morph();
    std::vector<MeshBatch>& batches = Batches(list);
    // Members of a morph family are looked up by their base, so they share its batch and differ
    // only in the instance's morph. The index must belong to this list: getting back the current
    // size means the mesh is new, and its batch has to be added at once to keep positions right.
    const std::size_t at = index.FindOrAdd(morph ? morph->base.get() : mesh.get(), batches.size());
    if (at == batches.size()) AddBatch(list, morph ? morph->base : mesh);
    batches[at].instances.push_back(instance);
}

void FrameBuilder::AddBatch(BatchList list, std::shared_ptr<const Mesh> mesh) {
    std::vector<SpareInstances>& spare = spareInstances_[static_cast<int>(list)];
    if (spare.empty()) {
        // A new list starts with room for a good few instances: one that grew from nothing in
        // play would allocate again at every doubling.
        constexpr std::size_t kFirstRoom = 64;
        std::vector<MeshInstance> instances;
        instances.reserve(kFirstRoom);
        Batches(list).push_back({std::move(mesh), std::move(instances)});
        return;
    }
    // The mesh's latest list (older ones stay from frames with more batches).
    auto taken = std::find_if(spare.rbegin(), spare.rend(), [&](const SpareInstances& s) { return s.mesh == mesh.get(); });
    // No spare list belonged to this mesh, so it takes the one on top of the stack.
    if (taken == spare.rend()) taken = spare.rbegin();
    Batches(list).push_back({std::move(mesh), std::move(taken->instances)});
    // The emptied entry trades places with the last one, so that it can be popped without shifting
    // the rest. The test avoids swapping an entry with itself.
    if (taken != spare.rbegin()) std::swap(*taken, spare.back());
    spare.pop_back();
}

void FrameBuilder::Add(const MeshRenderer& r) {
    if (!frame_.view.hasCamera || !r.mesh || r.mesh->TriangleCount() == 0) return;
    const Vector4 morph = MorphOf(*r.mesh);
    // Placements replace the component's own transform: three placements give three instances, and
    // none at the transform itself.
    if (r.placements.empty()) {
        AddInstance(r, {r.transform().LocalToWorld(), r.color, r.emission, morph});
        return;
    }
    for (const Matrix4& placement : r.placements) AddInstance(r, {placement, r.color, r.emission, morph});
}

void FrameBuilder::AddInstance(const MeshRenderer& r, const MeshInstance& instance) {
    const std::shared_ptr<Mesh>& mesh = r.mesh.ptr;
    const Sphere sphere{Vector3(instance.model * Vector4(mesh->BoundsCentre(), 1)),
                        mesh->BoundsRadius() * MaxScale(instance.model)};
    // Shadow casting is decided before the view test, because a mesh outside the picture can still
    // throw its shadow into it. Transparent meshes cast none.
    if (r.castShadows && !r.transparent && InShadowVolume(sphere))
        Append(BatchList::Shadow, shadowIndex_, mesh, instance);
    if (!InView(sphere)) return;
    // Glass waits in a list that holds a pointer to the renderer, which must stay alive with its
    // mesh unchanged until Finish.
    if (r.transparent)
        glass_.push_back({glm::distance(sphere.center, frame_.view.eye), glass_.size(), &r, instance});
    else
        Append(BatchList::Opaque, opaqueIndex_, mesh, instance);
}

// A ribbon through the points, turned at each point to face the camera.
void FrameBuilder::Add(const LineRenderer& line) {
    const std::size_t n = line.positions.size();
    if (!frame_.view.hasCamera || n < 2) return;
    std::vector<Vector3>& points = linePoints_;
    points.assign(line.positions.begin(), line.positions.end());
    if (!line.useWorldSpace) {
        for (Vector3& p : points) p = line.transform().TransformPoint(p);
    }
    std::vector<Vector3>& sides = lineSides_;
    sides.resize(n);
    for (std::size_t i = 0; i < n; ++i) {
        // The tangent runs from the previous point to the next. At the ends the index is clamped,
        // so the first point uses only the first segment and the last only the last.
        const Vector3 tangent = Normalized(points[std::min(i + 1, n - 1)] - points[i == 0 ? 0 : i - 1]);
        sides[i] = Normalized(glm::cross(tangent, frame_.view.eye - points[i])) * (0.5f * line.width);
    }
    // Each segment becomes two triangles, six vertices, so 4 points give 18. Neighbouring segments
    // share the side vector at their common point, which leaves no gap at a bend.
    for (std::size_t i = 0; i + 1 < n; ++i) {
        const Vector3 a0 = points[i] - sides[i], a1 = points[i] + sides[i];
        const Vector3 b0 = points[i + 1] - sides[i + 1], b1 = points[i + 1] + sides[i + 1];
        for (const Vector3& p : {a0, a1, b1, a0, b1, b0}) frame_.lines.push_back({p, line.color});
    }
}

float FrameBuilder::WaveOffset(int letter) const {
    if (letter < 0) return 0;
    return kWaveHeight * static_cast<float>(std::sin(time_ * kWaveSpeed - letter * kWaveStep));
}

void FrameBuilder::Add(const WorldText& text) {
    if (!frame_.view.hasCamera || text.text.empty() || text.size <= 0) return;
    const TextLayout& layout = LaidOut(text.text, text.size, text.align);
    // Puts the transform's position at the left edge, middle or right edge of the block, and
    // halfway down it. A centred block 4 wide has its anchor at x = 2.
    const float share = text.align == TextAlign::Left ? 0 : text.align == TextAlign::Center ? 0.5f : 1;
    const Vector2 anchor{layout.size.x * share, layout.size.y * 0.5f};
    const Matrix4 model = text.transform().LocalToWorld();
    // The outline is a share of the text size here, whereas UiText gives its outline in the same
    // unit as its size.
    const float outline = text.outline > 0 ? font_.OutlineDistance(text.outline * text.size, text.size) : 0.5f;
    for (const GlyphQuad& g : layout.glyphs) {
        // Layout space is y down from the block's top-left; the text's plane is y up.
        const Vector2 mid = 0.5f * (g.min + g.max) - anchor;
        const Vector2 half = 0.5f * (g.max - g.min);
        const Vector3 local{mid.x, -mid.y + WaveOffset(g.wave) * text.size, 0};
        // The half axes are transformed with w = 0, so they take the model's rotation and scale
        // but not its translation.
        frame_.worldText.push_back({Vector3(model * Vector4(local, 1)), Vector3(model * Vector4(half.x, 0, 0, 0)),
                                    Vector3(model * Vector4(0, half.y, 0, 0)), text.color,
                                    Vector4(g.uvMin, g.uvMax), Vector4(kTextShape, outline, 0, 0),
                                    text.outlineColor});
    }
}

void FrameBuilder::Add(const ParticleRenderer& p) {
    if (!frame_.view.hasCamera) return;
    auto& list = p.additive ? frame_.additiveParticles : frame_.particles;
    const float shape = static_cast<float>(p.shape);
    for (const Particle& particle : p.particles) {
        const Vector3 centre = p.worldSpace ? particle.position : p.transform().TransformPoint(particle.position);
        // Turns the camera's right and up axes by the particle's angle, so the quad stays facing
        // the view. At 90 degrees right becomes the camera's up, and up becomes its left. The size
        // is in world units even for local particles, as the transform is applied to the position
        // alone.
        const float a = glm::radians(particle.rotation), half = 0.5f * particle.size;
        const Vector3 right = (std::cos(a) * right_ + std::sin(a) * up_) * half;
        const Vector3 up = (-std::sin(a) * right_ + std::cos(a) * up_) * half;
        list.push_back({centre, right, up, particle.color, Vector4(0, 0, 1, 1), Vector4(shape, 0, 0, 0), Color::Clear()});
    }
}

void FrameBuilder::Add(const UiQuad& q) {
    frame_.screen2d.push_back({Vector4(q.rect.x, q.rect.y, q.rect.width, q.rect.height), q.color,
                               Vector4(0, 0, 1, 1),
                               Vector4(static_cast<float>(q.sprite), q.cornerRadius, static_cast<float>(q.fill),
                                       Clamp01(q.fillAmount)),
                               Vector4(glm::radians(q.rotation), q.fillFromEnd ? 1 : 0, q.outline, 0),
                               q.outlineColor});
}

void FrameBuilder::Add(const UiText& t) {
    if (t.text.empty() || t.size <= 0) return;
    const TextLayout& layout = LaidOut(t.text, t.size, t.align);
    // With a start of 10, room of 100 and 40 used, modes 0, 1 and 2 give 10, 40 and 70. Text
    // larger than its room makes the difference negative, so centred text overhangs both sides
    // equally.
    const auto place = [](float start, float room, float used, int mode) {
        return start + (room - used) * (mode == 0 ? 0 : mode == 1 ? 0.5f : 1);
    };
    const Vector2 origin{place(t.rect.x, t.rect.width, layout.size.x, static_cast<int>(t.align)),
                         place(t.rect.y, t.rect.height, layout.size.y, static_cast<int>(t.verticalAlign))};
    const float outline = t.outline > 0 ? font_.OutlineDistance(t.outline, t.size) : 0.5f;
    for (const GlyphQuad& g : layout.glyphs) {
        // The wave is subtracted because screen y points down, so a positive offset raises the
        // letter as it does in world text.
        const Vector2 min = origin + g.min - Vector2(0, WaveOffset(g.wave) * t.size);
        const Vector2 size = g.max - g.min;
        frame_.screen2d.push_back({Vector4(min, size), t.color, Vector4(g.uvMin, g.uvMax),
                                   Vector4(kTextShape, outline, 0, 0), Vector4(0), t.outlineColor});
    }
}

// Screen pixels have y down; the screen mesh pass works y up, so that the flip the caller made
// to show a mesh's +Y upwards is undone and the mesh keeps its handedness.
void FrameBuilder::Add(const UiMesh& m) {
    if (!m.mesh || m.mesh->TriangleCount() == 0) return;
    const Matrix4 yUp = glm::translate(Matrix4(1), Vector3(0, frame_.screen.y, 0)) * glm::scale(Matrix4(1), Vector3(1, -1, 1));
    Append(BatchList::Screen, screenIndex_, m.mesh, {yUp * m.model, m.color, m.emission, MorphOf(*m.mesh)});
    // The last mesh added sets the split. With 5 quads, a mesh, 2 quads and another mesh the value
    // is 7, so the 2 quads between the meshes lie under both.
    frame_.screen2dUnderMeshes = frame_.screen2d.size();
}

void FrameBuilder::Finish() {
    std::sort(glass_.begin(), glass_.end(), FartherFirst{});
    for (const GlassItem& item : glass_) {
        const std::shared_ptr<Mesh>& mesh = item.renderer->mesh.ptr;
        const MeshMorph* morph = mesh->Morph();
        const Mesh* drawn = morph ? morph->base.get() : mesh.get();
        // Only neighbours in depth order share a batch: meshes A, A, B, A make three batches.
        // Joining the last A to the first run would break the back-to-front order.
        if (frame_.glass.empty() || frame_.glass.back().mesh.get() != drawn)
            AddBatch(BatchList::Glass, morph ? morph->base : mesh);
        frame_.glass.back().instances.push_back(item.instance);
    }
    particleOrder_.clear();
    for (std::size_t i = 0; i < frame_.particles.size(); ++i)
        particleOrder_.push_back({glm::distance(frame_.particles[i].center, frame_.view.eye), i});
    // Small keys are sorted instead of whole sprites, which are then copied once in the final
    // order. The swap leaves both vectors' memory in use for later frames. Additive particles need
    // no sorting, since adding light gives the same sum in any order.
    std::sort(particleOrder_.begin(), particleOrder_.end(), FartherFirst{});
    sortedParticles_.clear();
    for (const DepthKey& key : particleOrder_) sortedParticles_.push_back(frame_.particles[key.order]);
    frame_.particles.swap(sortedParticles_);
}

}  // namespace engine::render::detail
