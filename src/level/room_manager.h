#pragma once
// Keeps exactly one room instantiated: the room of a level index, or a random room once the
// index is past the last one.

#include <vector>

#include "platform/core/core.h"
#include "platform/data/data.h"

class RoomBehav;

class RoomManager : public engine::Component {
    GW_COMPONENT(RoomManager, "RoomManager")

    /// After a room has been instantiated and initialised.
    engine::Callback<> OnLoadRoom;
    /// Declared for room teardown listeners; nothing invokes it yet.
    engine::Callback<> OnDestroyRoom;
    /// Room templates; the index is the level index. Each is loaded when its level first needs
    /// it, so the game starts without reading every room.
    std::vector<engine::LazyAsset<const engine::Template>> rooms;

    void Describe(engine::Fields& f) override;
    /// Every room template loads and carries a RoomBehav at its root.
    void CheckContent(engine::ContentCheck& check) const;

    RoomBehav* CurentRoom() const { return _curentRoom.Get(); }
    /// Index in `rooms` of the live room; -1 before the first load.
    int CurentRoomIndex() const { return _curentRoomIndex; }
    void SetCurentRoom(RoomBehav* room) { _curentRoom = room; }
    /// Replaces the live room by a new instance of room `index` and initialises it.
    void LoadRoom(int index);

private:
    /// Builds room `index` (a random one past the last) and makes it the current one; false, having
    /// said why, when there is none to build.
    bool PlaceRoom(int index);
    engine::Ref<RoomBehav> _curentRoom;
    int _curentRoomIndex = -1;
};
