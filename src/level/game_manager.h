#pragma once
// The top of the level flow: shows the menu with the room of the saved level loaded, starts the
// level, reports its completion, loads the next room, and switches the music between the menu
// and the gameplay clips.

#include "foundation/singleton.h"
#include "platform/audio/audio.h"
#include "platform/data/data.h"
#include "platform/render/render.h"

class RoomManager;

class GameManager : public Singleton<GameManager> {
    GW_COMPONENT(GameManager, "GameManager")

    /// The camera whose rotation the floating score texts copy.
    engine::Ref<engine::Camera> cam;
    engine::Ref<RoomManager> roomManager;
    /// The tree every room spawns at its start point.
    engine::Asset<const engine::Template> playerTreePrefab;
    engine::Asset<engine::AudioClip> menuMusic;
    engine::Asset<engine::AudioClip> gamePlayMusic;

    void Describe(engine::Fields& f) override;
    /// The tree template carries a TreeController.
    void CheckContent(engine::ContentCheck& check) const;
    void Start() override;

    /// Shows the menu and loads the room of the saved level.
    void Init();
    /// Starts the loaded level (the menu's start button); nothing once it has started.
    void StartLevel();
    /// Sends the completion event of the current level.
    void FinishLevel();
    /// Loads the room of the next level behind the menu (the finish screen's next button);
    /// nothing until the current level has finished.
    void NextLevel();
    void StartMusicMenu();
    void StartMusicGamePLay();

private:
    void SwitchMusic(const engine::Asset<engine::AudioClip>& wanted);
};
