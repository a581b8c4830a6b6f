#pragma once
// The screens and the global speaker from their templates, over a world with the game manager
// switched off (no room loads) and one bare room as the current room, on a 540x960 screen.

#include <string>

#include "audio/global_speaker.h"
#include "foundation/player_data.h"
#include "level/game_manager.h"
#include "level/room_behav.h"
#include "level/room_manager.h"
#include "platform/data/template.h"
#include "platform/render/renderer.h"
#include "platform/ui/ui.h"
#include "support/game_fixture.h"
#include "ui/ui_manager.h"

class ScreensRig : public GameFixture {
  protected:
    ScreensRig() {
        world.Get<engine::Renderer>().SetScreenSize(540, 960);
        speaker = &Load("templates/ui/speaker.json");
        screens = &Load("templates/ui/screens.json");
        engine::SceneObject& game = world.CreateObject("Game");
        GameManager& manager = game.AddComponent<GameManager>();
        manager.SetEnabled(false);  // its Start would load a room
        manager.roomManager = &game.AddComponent<RoomManager>();
        room = &world.CreateObject("Room").AddComponent<RoomBehav>();
        manager.roomManager->SetCurentRoom(room);
    }

    engine::SceneObject& Load(const char* path) {
        engine::LoadResult loaded = engine::Templates::Load(path);
        EXPECT_TRUE(loaded) << path << ": " << (loaded.errors.empty() ? "" : loaded.errors.front());
        return engine::Instantiate(world, *loaded.value);
    }
    engine::SceneObject& Object(const std::string& path) const {
        engine::SceneObject* found = world.Find("Screens/" + path);
        EXPECT_TRUE(found) << path;
        return *found;
    }
    template <class T>
    T& Get(const std::string& path) const {
        T* found = Object(path).GetComponent<T>();
        EXPECT_TRUE(found) << path;
        return *found;
    }
    const std::string& Text(const std::string& path) const {
        return Get<engine::ScreenText>(path).text;
    }
    bool Open(const std::string& window) const { return Get<engine::UiWindow>(window).IsOn(); }
    GameUI::UIManager& Ui() { return GameUI::UIManager::Instance(); }
    AppData::PlayerData& Player() { return AppData::PlayerData::Instance(); }
    /// The clips of the one-shots sounding on a source of the speaker ("Sounds", "UI") that began
    /// at most `within` seconds ago.
    std::vector<std::string> ShotsOn(const char* source, float within = 1e9f) const {
        std::vector<std::string> names;
        for (const auto& shot :
             speaker->FindChild(source)->GetComponent<engine::AudioSource>()->Player().OneShots())
            if (shot.time <= within) names.push_back(shot.clip->Name());
        return names;
    }

    engine::SceneObject* speaker = nullptr;
    engine::SceneObject* screens = nullptr;
    RoomBehav* room = nullptr;
};
