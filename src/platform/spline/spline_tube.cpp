/*
 * Keeps a tube mesh in step with a spline by comparing version numbers. Mesh rebuilds the plain
 * data on demand, and LateUpdate copies it into the shared mesh that Start gave the renderer.
 */
#include "platform/spline/spline_tube.h"

#include "platform/core/log.h"

namespace engine {

const TubeMesh& SplineTube::Mesh() {
    const Spline* s = spline.Get();
    if (!s) {
        mesh_ = {};
        // Forgetting the source forces a rebuild if the same spline is assigned again.
        builtFrom_ = {};
        return mesh_;
    }
    // Versions count per spline, so two splines can share a number; the reference has to match
    // too.
    if (!(builtFrom_ == spline) || builtVersion_ != s->Version()) {
        BuildTube(*s, shape, mesh_);
        builtFrom_ = spline;
        builtVersion_ = s->Version();
    }
    return mesh_;
}

void SplineTube::Start() {
    renderer_ = GetComponent<MeshRenderer>();
    if (!renderer_) {
        Log::Error("SPLINE: the tube on '" + gameObject().Path() + "' has no MeshRenderer to draw it");
        return;
    }
    shown_ = std::make_shared<engine::Mesh>();
    renderer_->SetMesh(shown_, "tube");
    renderer_->placements = {Matrix4(1)};  // the tube's vertices are world-space already
}

void SplineTube::LateUpdate() {
    const Spline* s = spline.Get();
    // What was shown is tracked apart from what was built, since another caller of Mesh may
    // already have rebuilt the tube this frame without the renderer receiving it.
    if (!renderer_ || !s || (shownFrom_ == spline && shownVersion_ == s->Version())) return;
    const TubeMesh& tube = Mesh();
    shownFrom_ = spline;
    shownVersion_ = s->Version();
    shown_->Update([&](MeshData& data) {
        data.positions = tube.positions;
        data.normals = tube.normals;
        data.uvs = tube.uvs;
        data.indices = tube.indices;
    });
}

void SplineTube::Describe(Fields& f) {
    Component::Describe(f);
    f.Add("spline", spline).Add("radius", shape.radius).Add("radiusCurve", shape.radiusCurve);
    f.Add("sides", shape.sides).Add("rings", shape.rings);
}

}  // namespace engine
