#pragma once
// The engine core: scene objects with their transforms and components, the World that owns them
// and steps the frame in a fixed order (written down in world.h), handles (Ref<T>) that read
// empty once their object is destroyed, multicast callbacks, coroutine sequences, game time,
// the seeded random generator and the log. It stands on GLM only; objects live until destroyed
// (at the end of the frame), and raw pointers to them never outlive the frame.

#include "platform/core/callback.h"
#include "platform/core/component.h"
#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/core/random.h"
#include "platform/core/scene_object.h"
#include "platform/core/sequence.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"
#include "platform/core/world.h"
