/*
 * Registers the concrete input components so that content can name them; InputPattern is absent
 * because it is only their base, and a new pattern needs its own line here.
 */
#include "input/player_input_components.h"

#include "input/draw_path.h"
#include "input/input_manager.h"
#include "input/joystick.h"
#include "input/ui_joystick.h"
#include "input/virtual_hand.h"
#include "platform/data/data.h"

void RegisterPlayerInputComponents() {
    engine::ComponentTypes::Register<GameInput::DrawPath>();
    engine::ComponentTypes::Register<GameInput::InputManager>();
    engine::ComponentTypes::Register<GameInput::Joystick>();
    engine::ComponentTypes::Register<GameInput::UIJoystick>();
    engine::ComponentTypes::Register<GameInput::VirtualHand>();
}
