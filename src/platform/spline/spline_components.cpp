/*
 * Registers the four spline component types with ComponentTypes, which content loading needs
 * before it meets them.
 */
#include "platform/spline/spline.h"

#include "platform/data/data.h"

namespace engine {

void RegisterSplineComponents() {
    ComponentTypes::Register<Spline>();
    ComponentTypes::Register<SplineFollower>();
    ComponentTypes::Register<SplineMesh>();
    ComponentTypes::Register<SplineTube>();
}

}  // namespace engine
