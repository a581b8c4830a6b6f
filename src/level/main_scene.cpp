#include "level/main_scene.h"

#include <nlohmann/json.hpp>

#include "level/game_manager.h"
#include "level/room_behav.h"
#include "level/room_manager.h"
#include "platform/core/core.h"
#include "platform/data/data.h"
#include "platform/prefs/prefs.h"

namespace MainScene {

namespace {
constexpr const char* kPath = "scenes/main.json";
}

// Counted from the scene's text alone: the tests size their room tables with it before any world
// exists, and building the scene would check every room and make every sound first.
int RoomCount() {
    using engine::Json;
    // The list under `key` of an object, or an empty one.
    auto list = [](const Json& object, const char* key) {
        return object.is_object() && object.contains(key) && object[key].is_array() ? object[key] : Json::array();
    };
    const Json scene = Json::parse(engine::Templates::Read(kPath).text, nullptr, false);
    for (const Json& object : list(scene, "objects")) {
        for (const Json& component : list(object, "components")) {
            if (component.is_object() && component.value("type", Json()) == "RoomManager" && component.contains("fields"))
                return static_cast<int>(list(component["fields"], "rooms").size());
        }
    }
    return 0;
}

RoomBehav* StartAt(engine::World& world, int level) {
    engine::Preferences(world).SetInt("lvl", level);
    engine::LoadResult scene = engine::Templates::Load(kPath);
    if (!scene) {
        engine::Log::Error(scene.errors.front());
        return nullptr;
    }
    engine::InstantiateScene(world, *scene.value);
    world.Run(1, 1.0f / 60);
    return GameManager::Instance().roomManager->CurentRoom();
}

}  // namespace MainScene
