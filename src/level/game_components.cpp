/*
 * Gathers the component registrations of all modules behind one call, the engine's modules first
 * and the game's after them. Each module keeps its own list of types in its own function, so a new
 * component goes into its module's function, and only a new module needs a line here. For the
 * types in this directory that function is RegisterLevelComponents, which is called last.
 */
#include "level/game_components.h"

#include "audio/speaker_components.h"
#include "cameras/camera_tool_components.h"
#include "crowd/crowd_components.h"
#include "foundation/foundation_components.h"
#include "input/player_input_components.h"
#include "level/level_components.h"
#include "platform/anim/anim.h"
#include "platform/audio/audio.h"
#include "platform/camera/camera.h"
#include "platform/fx/fx.h"
#include "platform/input/input.h"
#include "platform/physics/physics.h"
#include "platform/render/render.h"
#include "platform/spline/spline.h"
#include "platform/ui/ui.h"
#include "props/prop_components.h"
#include "tree/tree_components.h"
#include "ui/menu_components.h"

void RegisterGameComponents() {
    engine::RegisterAnimationComponents();
    engine::RegisterAudioComponents();
    engine::RegisterCameraComponents();
    engine::RegisterEffectComponents();
    engine::RegisterInputComponents();
    engine::RegisterPhysicsComponents();
    engine::RegisterRenderComponents();
    engine::RegisterSplineComponents();
    engine::RegisterUiComponents();

    RegisterFoundationComponents();
    RegisterSpeakerComponents();
    RegisterPlayerInputComponents();
    RegisterCameraToolComponents();
    RegisterCrowdComponents();
    RegisterPropComponents();
    RegisterTreeComponents();
    RegisterMenuComponents();
    RegisterLevelComponents();
}
