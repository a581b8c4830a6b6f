/*
 * Registers the component types of the props folder one by one; a new type needs its own line here
 * before content can use it.
 */
#include "props/prop_components.h"

#include "props/effects_recolor.h"
#include "props/prop.h"
#include "props/sawmill.h"
#include "props/smoth_box.h"
#include "props/text_up.h"
#include "platform/data/data.h"

void RegisterPropComponents() {
    engine::ComponentTypes::Register<EffectsRecolor>();
    engine::ComponentTypes::Register<Prop>();
    engine::ComponentTypes::Register<Sawmill>();
    engine::ComponentTypes::Register<SmothBox>();
    engine::ComponentTypes::Register<TextUp>();
}
