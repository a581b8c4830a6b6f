/*
 * Names each of the tree's component classes to the engine's type registry, one Register call
 * apiece; a class added to this list needs its header included above as well.
 */
#include "tree/tree_components.h"

#include "tree/hat_wearer.h"
#include "tree/sound_effector.h"
#include "tree/spline_drawer.h"
#include "tree/tree_controller.h"
#include "tree/tree_drawer.h"
#include "tree/whoos_object.h"
#include "platform/data/data.h"

void RegisterTreeComponents() {
    engine::ComponentTypes::Register<HatWearer>();
    engine::ComponentTypes::Register<SoundEffector>();
    engine::ComponentTypes::Register<SplineDrawer>();
    engine::ComponentTypes::Register<TreeController>();
    engine::ComponentTypes::Register<TreeDrawer>();
    engine::ComponentTypes::Register<WhoosObject>();
}
