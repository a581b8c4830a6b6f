// The level flow around a small room of our own: the shipped managers, screens, tree and station,
// with a short straight path and props the tree meets or misses for sure.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "audio/global_speaker.h"
#include "foundation/player_data.h"
#include "level/game_manager.h"
#include "level/room_behav.h"
#include "level/room_manager.h"
#include "platform/audio/audio_source.h"
#include "platform/core/random.h"
#include "platform/data/template.h"
#include "platform/services/analytics_client.h"
#include "support/game_fixture.h"
#include "tree/tree_controller.h"

namespace {

// Six balls on the path, two active ones far off to the side, two inactive ones on the path.
constexpr const char* kRigRoom = R"({
  "name": "RigRoom",
  "components": [{"type": "RoomBehav", "fields": {
    "treeStartPoint": "StartPoint", "splinePath": "Path", "gameplayCam": "Cameras/GameplayCam",
    "rotateCam": "Cameras/MenuCam", "finishController": "Station", "_spaceBorder": 5}}],
  "children": [
    {"name": "Floor", "layer": 6, "transform": {"position": [0, -0.5, 20], "scale": [40, 1, 80]},
     "components": [{"type": "BoxCollider"}]},
    {"name": "Path", "components": [{"type": "Spline", "fields": {"points": [
      {"position": [0, 1.4, 0]}, {"position": [0, 1.4, 7]}, {"position": [0, 1.4, 14]}]}}]},
    {"name": "StartPoint", "transform": {"position": [0, 1.4, 0]}},
    {"name": "Cameras", "children": [
      {"name": "MenuCam", "transform": {"position": [0, 7, 12], "rotation": [20, 180, 0]}, "components": [
        {"type": "VirtualCamera", "fields": {"fieldOfView": 50}},
        {"type": "CameraToggle", "fields": {"cam": "Cameras/MenuCam"}}]},
      {"name": "GameplayCam", "transform": {"position": [0, 19, -19], "rotation": [40, 0, 0]}, "components": [
        {"type": "VirtualCamera", "fields": {"fieldOfView": 50}},
        {"type": "CameraToggle", "fields": {"cam": "Cameras/GameplayCam"}}]}]},
    {"template": "templates/station.json", "name": "Station", "transform": {"position": [0, 0, 20]}},
    {"name": "Props", "children": [
      {"template": "templates/props/ball.json", "name": "OnPath1", "transform": {"position": [0, 0, 3]}},
      {"template": "templates/props/ball.json", "name": "OnPath2", "transform": {"position": [0, 0, 4.5]}},
      {"template": "templates/props/ball.json", "name": "OnPath3", "transform": {"position": [0, 0, 6]}},
      {"template": "templates/props/ball.json", "name": "OnPath4", "transform": {"position": [0, 0, 7.5]}},
      {"template": "templates/props/ball.json", "name": "OnPath5", "transform": {"position": [0, 0, 9]}},
      {"template": "templates/props/ball.json", "name": "OnPath6", "transform": {"position": [0, 0, 10.5]}},
      {"template": "templates/props/ball.json", "name": "FarOff1", "transform": {"position": [-18, 0, 5]}},
      {"template": "templates/props/ball.json", "name": "FarOff2", "transform": {"position": [18, 0, 9]}},
      {"template": "templates/props/ball.json", "name": "Hidden1", "active": false, "transform": {"position": [0, 0, 5]}},
      {"template": "templates/props/ball.json", "name": "Hidden2", "active": false, "transform": {"position": [0, 0, 8]}}]}
  ]})";

// Puts the rig room into the shipped main scene before each test. The accessors look their objects
// up afresh on each call, so a test that changes rooms reaches the new one through Room(). A
// reference kept from before the change would still point at the old room.
class LevelFlowTest : public GameFixture {
protected:
    // The order matters: the main scene brings the managers, a step lets them run, and the room
    // list is replaced before Init picks a room from it. A fatal failure here makes GoogleTest
    // skip the test body.
    void SetUp() override {
        engine::LoadResult scene = engine::Templates::Load("scenes/main.json");
        ASSERT_TRUE(scene) << scene.errors.front();
        engine::InstantiateScene(world, *scene.value);
        Step();
        engine::LoadResult rig = engine::Templates::Parse(kRigRoom, "rig_room.json");
        ASSERT_TRUE(rig) << rig.errors.front();
        // Two copies of the rig room, so the room past the last level has a choice to make.
        Rooms().rooms = {{"rig_room.json", rig.value}, {"rig_room.json", rig.value}};
        // Must follow the new room list, or the game would set itself up with a shipped room in
        // place of the rig.
        Game().Init();
        Step();
    }
    GameManager& Game() { return GameManager::Instance(); }
    RoomManager& Rooms() { return *Game().roomManager; }
    RoomBehav& Room() { return *Rooms().CurentRoom(); }
    AppData::PlayerData& Player() { return AppData::PlayerData::Instance(); }
    // Counts over all events the client holds since the world was made, not just the latest
    // level's. Each comparison adds 0 or 1.
    int Events(engine::ProgressionStatus status) {
        int count = 0;
        for (const auto& e : world.Get<engine::AnalyticsClient>().Events()) count += e.status == status;
        return count;
    }
    /// Starts the level and runs it until the tree reaches the station.
    void Play() {
        Game().StartLevel();
        // The limit of 30 * 60 = 1800 steps turns a tree that never arrives into a failed
        // assertion instead of an endless loop.
        for (int frame = 0; Room().inGame && frame < 30 * 60; ++frame) Step();
        ASSERT_FALSE(Room().inGame) << "the tree reached the end of the path";
    }
};

// The two inactive balls lie on the path at z 5 and 8, right among the active ones. Counting them
// in the total would give 6 / 10 = 0.6, and picking them up would make the list longer than 6.
TEST_F(LevelFlowTest, OnlyActivePropsCountAndTheLevelFinishesOnce) {
    // Read before playing, since finishing the level moves the number on.
    const int level = Player().Lvl();
    Play();
    EXPECT_EQ(Room().tree->VacuumPropList().size(), 6u);
    EXPECT_FLOAT_EQ(Room().allProgress, 0.75f) << "6 of the 8 active props; the inactive two are not counted";
    // Play() has already ended the level, so this second call must change nothing. Otherwise the
    // level would rise by two and a second Complete event would appear.
    Room().Finish();  // the station's end and a stray call alike
    Step();
    EXPECT_EQ(Player().Lvl(), level + 1) << "the level advances once";
    EXPECT_EQ(Events(engine::ProgressionStatus::Complete), 1);
}

TEST_F(LevelFlowTest, TheBestScoreOnlyEverRises) {
    struct Case {
        int best, score, expected;
    };
    // The cases are a lower score, a higher one and a tie. With a best of 50 a score of 30 leaves
    // 50, while a best of 30 and a score of 50 gives 50.
    for (const Case c : {Case{50, 30, 50}, Case{30, 50, 50}, Case{40, 40, 40}}) {
        SCOPED_TRACE(std::to_string(c.best) + " then " + std::to_string(c.score));
        // Sets the starting best anew, so the result of the previous round doesn't carry over into
        // this one.
        Player().SetBest(c.best);
        Game().StartLevel();
        Room().SetScore(c.score);
        Room().Finish();
        EXPECT_EQ(Player().Best(), c.expected);
        // A room finishes once, so the next round needs a new room before it can finish again.
        Game().NextLevel();
        Step();
    }
}

// With two rooms in the list, level 7 lies well past the last, so the room comes from the world's
// random numbers. Sixteen fixed seeds make the run repeatable and give both rooms ample chance to
// turn up.
TEST_F(LevelFlowTest, PastTheLastRoomEveryLevelPlaysARandomOne) {
    std::set<int> seen;
    for (unsigned seed = 1; seed <= 16; ++seed) {
        // Seeded before Init, because the room is drawn while Init loads it.
        world.random().Seed(seed);
        Player().SetLvl(7);
        Game().Init();
        Step();
        EXPECT_TRUE(Rooms().CurentRoom());
        seen.insert(Rooms().CurentRoomIndex());
    }
    // Comparing whole sets demands that both rooms appear and also rejects any index outside the
    // list.
    EXPECT_EQ(seen, (std::set<int>{0, 1}));
}

TEST_F(LevelFlowTest, EveryRoomLoadPlaysTheMenuMusicWhetherOrNotTheRoomLoads) {
    const engine::AudioSource& music = *AppAudio::GlobalSpeaker::Instance().music;
    // Gameplay music has to be on first, or finding menu music after the load would prove nothing.
    Game().StartLevel();
    ASSERT_EQ(music.clip.ptr, Game().gamePlayMusic.ptr);
    Rooms().LoadRoom(1);
    Step();
    ASSERT_TRUE(Rooms().CurentRoom());
    EXPECT_EQ(music.clip.ptr, Game().menuMusic.ptr) << "a room that loads";
    Game().StartLevel();
    ASSERT_EQ(music.clip.ptr, Game().gamePlayMusic.ptr);
    // An entry with a name but a null template stands for a room whose file failed to load.
    Rooms().rooms = {{"no_such_room.json", nullptr}};
    // Announced before the load that logs it, so the fixture knows the problem is expected.
    ExpectProblem("Room \"no_such_room.json\" does not load");
    Rooms().LoadRoom(0);
    Step();
    // The previous room must be gone too, not left standing when its successor fails.
    EXPECT_FALSE(Rooms().CurentRoom());
    EXPECT_EQ(music.clip.ptr, Game().menuMusic.ptr) << "a room that does not load";
}

TEST_F(LevelFlowTest, MusicThatIsAlreadyRightKeepsPlaying) {
    const engine::AudioSource& music = *AppAudio::GlobalSpeaker::Instance().music;
    Game().StartLevel();
    ASSERT_EQ(music.clip.ptr, Game().gamePlayMusic.ptr);
    // One second of play gives a position that a restart would visibly lose. The check for more
    // than 0.9 leaves slack for the step that starts the clip.
    Simulate(1);
    const float playedFor = music.PlaybackTime();
    ASSERT_GT(playedFor, 0.9f);
    Game().StartMusicGamePLay();
    Step();
    // A restart would put the position near one step's length, far below the second already
    // played.
    EXPECT_GT(music.PlaybackTime(), playedFor) << "not restarted";
    Game().StartMusicMenu();
    Step();
    EXPECT_EQ(music.clip.ptr, Game().menuMusic.ptr);
    EXPECT_LT(music.PlaybackTime(), 0.1f) << "a new clip starts from its beginning";
}

}  // namespace
