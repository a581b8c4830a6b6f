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

int RoomCount() {
    engine::LoadResult scene = engine::Templates::Load(kPath);
    if (!scene) return 0;
    for (const auto& node : scene.value->Root().children) {
        for (const auto& entry : node.components) {
            if (entry.type->name == "RoomManager")
                return static_cast<int>(entry.layers.front().fields->value("rooms", engine::Json::array()).size());
        }
    }
    return 0;
}

RoomBehav* StartAt(engine::World& world, int level) {
    engine::Preferences().SetInt("lvl", level);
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
