/*
 * Registers named functions that describe the running game as JSON. Each section looks up its
 * objects through Find or the current world and copies out plain values, so it holds no state
 * between dumps. When the objects are not there a section still answers, with null, an empty
 * object or, for the stars, 0.
 */
#include "level/game_snapshot.h"

#include <nlohmann/json.hpp>

#include "audio/global_speaker.h"
#include "foundation/player_data.h"
#include "foundation/wardrobe.h"
#include "level/game_manager.h"
#include "level/room_behav.h"
#include "level/room_manager.h"
#include "platform/app/app.h"
#include "platform/render/render.h"
#include "platform/ui/ui.h"
#include "tree/tree_controller.h"
#include "ui/ui_finish.h"
#include "ui/ui_manager.h"

namespace {

using nlohmann::json;

// Sections read what exists without creating anything: a dump must not change the game.
template <class T>
T* Find() {
    // The world is asked for first, so a section that runs before any world exists gets null like
    // one whose component is absent.
    return engine::World::Exists() ? engine::World::Current().FindFirst<T>() : nullptr;
}

json Vec(engine::Vector3 v) { return {v.x, v.y, v.z}; }

json RoomSection() {
    const GameManager* game = Find<GameManager>();
    const RoomManager* rooms = game && game->roomManager ? game->roomManager.Get() : nullptr;
    const RoomBehav* room = rooms ? rooms->CurentRoom() : nullptr;
    if (!room) return nullptr;
    const TreeController* tree = room->tree.Get();
    // Past the last room, index differs from the saved level: level 12 with 5 rooms may show index
    // 3. allProgress stays 0 until the finish, so during play compare swallowed with props.
    return {{"index", rooms->CurentRoomIndex()},
            {"name", room->gameObject().name},
            {"score", room->Score()},
            {"inGame", room->inGame},
            {"allProgress", room->allProgress},
            {"props", room->PropCount()},
            {"swallowed", tree ? tree->VacuumPropList().size() : 0}};
}

json TreeSection() {
    const TreeController* tree = Find<TreeController>();
    if (!tree) return nullptr;
    // The state's value is used as an index into the names, so the names must stand in the order
    // of the enum values, counted from 0.
    return {{"state", std::string(engine::EnumNames<TreeState>::names[static_cast<int>(tree->State())])},
            {"head", tree->endModel ? Vec(tree->endModel->transform.Position()) : json(nullptr)}};
}

json TextsSection() {
    json texts = json::object();
    if (!engine::World::Exists()) return texts;
    engine::World& world = engine::World::Current();
    // Texts are keyed by object path: where two share a path the later one replaces the earlier,
    // and world texts come after screen texts.
    for (const engine::ScreenText* t : world.FindAll<engine::ScreenText>()) texts[t->gameObject().Path()] = t->text;
    for (const engine::WorldText* t : world.FindAll<engine::WorldText>()) texts[t->gameObject().Path()] = t->text;
    return texts;
}

json PanelsSection() {
    json panels = json::object();
    if (!engine::World::Exists()) return panels;
    for (engine::SceneObject* root : engine::World::Current().Roots()) {
        // The key is the bare object name, not the path, so windows of the same name share one
        // entry and the last one visited sets it.
        for (const engine::UiWindow* w : root->GetComponentsInChildren<engine::UiWindow>(true))
            panels[w->gameObject().name] = w->IsOn();
    }
    return panels;
}

json StarsSection() {
    const GameUI::UIManager* ui = Find<GameUI::UIManager>();
    if (!ui || !ui->finishPanel) return 0;
    int lit = 0;
    // An empty slot or an inactive star adds 0: three slots with two active stars give 2.
    for (const auto& star : ui->finishPanel->stars) lit += star && star->gameObject().ActiveSelf();
    return lit;
}

json WardrobeSection() {
    const AppData::Wardrobe* wardrobe = Find<AppData::Wardrobe>();
    const AppData::PlayerData* player = Find<AppData::PlayerData>();
    if (!wardrobe || !player) return nullptr;
    // Starting from an array makes a player without hats show as [] and not as null.
    json owned = json::array();
    for (int hat = 0; hat < wardrobe->Count(); ++hat) {
        if (wardrobe->Owns(hat)) owned.push_back(hat);
    }
    return {{"money", player->Money()}, {"owned", owned}, {"worn", wardrobe->Worn()}, {"hats", wardrobe->Count()}};
}

json MusicSection() {
    const AppAudio::GlobalSpeaker* speaker = Find<AppAudio::GlobalSpeaker>();
    if (!speaker || !speaker->music) return nullptr;
    const auto& playing = speaker->music->Player().PlayingClip();
    return playing ? json(playing->Name()) : json(nullptr);
}

}  // namespace

void AddGameSnapshotSections() {
    // Finish raises the saved level while its room is still loaded, so after finishing level 4
    // this reads 5 although the room section still describes the finished room.
    engine::Snapshots::AddSection("level", [] {
        const AppData::PlayerData* player = Find<AppData::PlayerData>();
        return player ? json(player->Lvl()) : json(nullptr);
    });
    engine::Snapshots::AddSection("room", RoomSection);
    engine::Snapshots::AddSection("tree", TreeSection);
    engine::Snapshots::AddSection("texts", TextsSection);
    engine::Snapshots::AddSection("panels", PanelsSection);
    engine::Snapshots::AddSection("stars", StarsSection);
    engine::Snapshots::AddSection("music", MusicSection);
    engine::Snapshots::AddSection("wardrobe", WardrobeSection);
}
