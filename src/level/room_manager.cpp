#include "level/room_manager.h"

#include <cassert>

#include "level/game_manager.h"
#include "level/room_behav.h"
#include "platform/core/core.h"

void RoomManager::Describe(engine::Fields& f) { f.Require("rooms", rooms); }

void RoomManager::CheckContent(engine::ContentCheck& check) const {
    for (std::size_t i = 0; i < rooms.size(); ++i) {
        std::string error;
        const std::shared_ptr<const engine::Template> room = rooms[i].Resolve(error);
        const std::string item = "item " + std::to_string(i) + ": \"" + rooms[i].name + "\"";
        if (!error.empty()) check.Problem("rooms", item + " does not load: " + error);
        else if (room && !room->Root().Has(RoomBehav::kTypeName)) check.Problem("rooms", item + " has no RoomBehav at its root");
    }
}

void RoomManager::LoadRoom(int index) {
    assert(index >= 0 && "a level index is never negative");
    if (_curentRoom) world().Destroy(_curentRoom->gameObject());
    _curentRoom = {};
    const bool placed = PlaceRoom(index);
    // The menu's music starts once the room is built: at the first load it may still be being
    // made, and building the room meanwhile spares the first frame most of the wait for it.
    GameManager::Instance().StartMusicMenu();
    if (placed && !OnLoadRoom.Empty()) OnLoadRoom.Invoke();
}

bool RoomManager::PlaceRoom(int index) {
    // Past the last room every level plays a random one, chosen anew at each load.
    const int count = static_cast<int>(rooms.size());
    if (count == 0) {
        engine::Log::Error("RoomManager on '" + gameObject().Path() + "' has no rooms; no level is loaded");
        return false;
    }
    if (index >= count) index = world().random().Range(0, count);
    const engine::LazyAsset<const engine::Template>& chosen = rooms[static_cast<std::size_t>(index)];
    if (!chosen) {
        engine::Log::Error("RoomManager on '" + gameObject().Path() + "': room " + std::to_string(index) + " names no template; no level is loaded");
        return false;
    }
    std::string error;
    const std::shared_ptr<const engine::Template> tmpl = chosen.Resolve(error);
    if (!tmpl) {
        engine::Log::Error("Room \"" + chosen.name + "\" does not load (" + error + "); no level is loaded");
        return false;
    }
    engine::SceneObject& room = engine::Instantiate(world(), *tmpl);
    _curentRoomIndex = index;
    _curentRoom = room.GetComponent<RoomBehav>();
    if (!_curentRoom) {
        engine::Log::Error("Room \"" + chosen.name + "\" has no RoomBehav at its root; it is not played");
        world().Destroy(room);
        return false;
    }
    _curentRoom->InitRoom();
    return true;
}
