#include "level/room_manager.h"

#include <cassert>

#include "level/game_manager.h"
#include "level/room_behav.h"
#include "platform/core/random.h"

GW_REGISTER_COMPONENT(RoomManager);

void RoomManager::Describe(engine::Fields& f) { f.Add("rooms", rooms); }

void RoomManager::LoadRoom(int index) {
    assert(index >= 0 && "a level index is never negative");
    if (_curentRoom) world().Destroy(_curentRoom->gameObject());
    GameManager::Instance().StartMusicMenu();
    // Past the last room every level plays a random one, chosen anew at each load.
    const int count = static_cast<int>(rooms.size());
    if (index >= count) index = engine::Random::Range(0, count);
    engine::SceneObject& room = engine::Instantiate(world(), *rooms[static_cast<std::size_t>(index)]);
    _curentRoom = room.GetComponent<RoomBehav>();
    _curentRoomIndex = index;
    _curentRoom->InitRoom();
    if (!OnLoadRoom.Empty()) OnLoadRoom.Invoke();
}
