#pragma once
// State dumps: an object tree written back as template JSON (the same format `Templates`
// loads), with every component's fields. References inside the tree are written as paths from
// its root; references that leave the tree are written empty.

#include "platform/core/scene_object.h"
#include "platform/data/fields.h"

namespace engine {

/// The object, its components' fields and its children, as a template file's JSON.
Json DumpObject(const SceneObject& object);

}  // namespace engine
