#include "level/game_manager.h"

#include "audio/global_speaker.h"
#include "foundation/player_data.h"
#include "level/analytics_eventer.h"
#include "level/room_behav.h"
#include "level/room_manager.h"
#include "platform/core/core.h"
#include "tree/tree_controller.h"
#include "ui/ui_manager.h"

using AppData::PlayerData;

void GameManager::Describe(engine::Fields& f) {
    f.Add("cam", cam).Require("roomManager", roomManager).Require("playerTreePrefab", playerTreePrefab);
    f.Add("menuMusic", menuMusic).Add("gamePlayMusic", gamePlayMusic);
}

void GameManager::Start() {
    if (!roomManager) {
        // A holder made on demand (nothing placed one in the scene) has no rooms to run.
        engine::Log::Error("GameManager on '" + gameObject().Path() + "' has no room manager; the level flow is off");
        return;
    }
    // Once for the whole run: every room load sends exactly one start event.
    roomManager->OnLoadRoom.Add([] {
        Scripts::Analytics::AnalyticsEventer::Instance().StartLevel(PlayerData::Instance().Lvl());
    });
    Init();
}

void GameManager::CheckContent(engine::ContentCheck& check) const {
    if (playerTreePrefab && !playerTreePrefab->Root().Has(TreeController::kTypeName))
        check.Problem("playerTreePrefab", "\"" + playerTreePrefab.name + "\" has no TreeController at its root");
}

void GameManager::Init() {
    GameUI::UIManager::Instance().SetActivMenu(true);
    if (roomManager) roomManager->LoadRoom(PlayerData::Instance().Lvl());
}

// A second tap on start must not start the level again: that would add FinishLevel to OnFinish
// twice and send its completion event twice.
void GameManager::StartLevel() {
    RoomBehav* room = roomManager ? roomManager->CurentRoom() : nullptr;
    if (!room) {
        engine::Log::Error("GameManager on '" + gameObject().Path() + "' has no room loaded; the level cannot start");
        return;
    }
    if (room->inGame || room->Finished()) return;
    StartMusicGamePLay();
    room->StartLevel();
    room->OnFinish.Add(this, &GameManager::FinishLevel);
    GameUI::UIManager::Instance().SetActivGamePanel(true);
}

void GameManager::FinishLevel() {
    Scripts::Analytics::AnalyticsEventer::Instance().CompleteLevel(PlayerData::Instance().Lvl());
}

// The next room is built once per finished level, however often next is tapped.
void GameManager::NextLevel() {
    const RoomBehav* room = roomManager->CurentRoom();
    if (room && !room->Finished()) return;
    Init();
}

void GameManager::StartMusicMenu() { SwitchMusic(menuMusic); }

void GameManager::StartMusicGamePLay() { SwitchMusic(gamePlayMusic); }

// Music that is already right keeps playing without a restart.
void GameManager::SwitchMusic(const engine::Asset<engine::AudioClip>& wanted) {
    engine::AudioSource* music = AppAudio::GlobalSpeaker::Instance().Music();
    if (!music || music->clip.ptr == wanted.ptr) return;
    music->clip = wanted;
    music->Play();
}
