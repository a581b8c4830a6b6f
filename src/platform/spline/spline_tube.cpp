#include "platform/spline/spline_tube.h"

namespace engine {

GW_REGISTER_COMPONENT(SplineTube);

const TubeMesh& SplineTube::Mesh() {
    const Spline* s = spline.Get();
    if (!s) {
        mesh_ = {};
        builtFrom_ = {};
        return mesh_;
    }
    if (!(builtFrom_ == spline) || builtVersion_ != s->Version()) {
        BuildTube(*s, shape, mesh_);
        builtFrom_ = spline;
        builtVersion_ = s->Version();
    }
    return mesh_;
}

void SplineTube::Describe(Fields& f) {
    Component::Describe(f);
    f.Add("spline", spline).Add("radius", shape.radius).Add("radiusCurve", shape.radiusCurve);
    f.Add("sides", shape.sides).Add("rings", shape.rings);
}

}  // namespace engine
