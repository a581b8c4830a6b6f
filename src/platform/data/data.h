#pragma once
// Content files: the registry of component types (GW_COMPONENT; each module's function
// registers its own), field descriptions that load, validate, write and inspect each
// component's editor-set fields, the templates under content/ (loaded all-or-nothing, cached,
// cloned into the world) and state dumps of object trees. It stands on the engine core and the
// JSON library, which only its .cpp files see. Loaded templates are shared and live until the
// process ends.

#include "platform/data/component_types.h"
#include "platform/data/dump.h"
#include "platform/data/fields.h"
#include "platform/data/template.h"
