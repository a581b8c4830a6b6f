// Copies of content/ broken in one way each, as a content author might break them. The checker
// prints one line naming the file, the JSON path and the field, and exits 1; the game, started
// on the same copy, refuses with that line, or runs without a level and logs why, or plays the
// first level without crashing and finishes it wherever a level can still be finished.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "foundation/player_data.h"
#include "level/auto_player.h"
#include "level/game_manager.h"
#include "level/room_behav.h"
#include "level/room_manager.h"
#include "platform/data/template.h"
#include "support/game_fixture.h"

namespace {

namespace fs = std::filesystem;

// Selects the checks for a row. Refused ends the test at the load error; Finishes and NoLevel
// share the same play loop and differ in the level number expected after it, 1 or 0.
enum class Outcome {
    Refused,     // the main scene does not load: the game starts nothing
    Finishes,    // the first level is played to its end
    NoLevel,     // the game runs, but no level can start
};

// One row of the table: how to break a copy, and what the checker and the game must then say.
// Texts are matched as fragments, so a row needs only the telling part of a line.
struct BrokenCopy {
    const char* name;
    const char* file;     // content-relative
    // The operations of a patch apply in order, each to the result of the one before. Array
    // indices in the paths count the shipped files' children and components, so reordering those
    // files means changing the rows.
    const char* patch;    // a JSON patch of the file; "-" removes it, "deep" nests lists 100,000 deep
    // It can name another place than the one broken: emptying the points under /children/4 is
    // reported at splinePath, which refers to them, and a room without its RoomBehav is reported
    // in scenes/main.json, which lists the room.
    const char* checked;  // a fragment of the checker's line
    Outcome outcome;
    // Refused: fragments of the game's load error; otherwise of the lines it logs while playing.
    std::vector<const char*> logged;
};

// What the game logs when the menu's start is pressed with no room to play.
constexpr const char* kNoRoom = "has no room loaded; the level cannot start";

// A room is read when its level is first played, so a room that does not load leaves the game
// running without a level, saying why, rather than refusing to start.
const BrokenCopy kCopies[] = {
    {"number_beyond_a_double", "rooms/room_01.json", R"([{"op": "replace", "path": "/components/0/fields/_spaceBorder", "value": "1e999"}])",
     "rooms/room_01.json: /components/0/fields/_spaceBorder: [json.exception.out_of_range.406] number overflow parsing '1e999'", Outcome::NoLevel,
     {"\"rooms/room_01.json\" does not load (rooms/room_01.json: /components/0/fields/_spaceBorder: [json.exception.out_of_range.406]", kNoRoom}},
    {"prop_beyond_a_float", "rooms/room_01.json", R"([{"op": "replace", "path": "/children/8/children/0/transform/position", "value": [0, 1e39, 0]}])",
     "rooms/room_01.json: /children/8/children/0/transform/position: item 1: expected a number within", Outcome::NoLevel,
     {"\"rooms/room_01.json\" does not load (rooms/room_01.json: /children/8/children/0/transform/position: item 1", kNoRoom}},
    {"override_path_of_a_number", "rooms/room_01.json", R"([{"op": "add", "path": "/children/7/overrides", "value": [{"path": 3, "type": "Sawmill", "fields": {}}]}])",
     "rooms/room_01.json: /children/7/overrides/0/path: expected a path inside the instance", Outcome::NoLevel,
     {"\"rooms/room_01.json\" does not load (rooms/room_01.json: /children/7/overrides/0/path: expected a path", kNoRoom}},
    {"nesting_too_deep", "templates/props/box.json", "deep",
     "templates/props/box.json: /0/0/0/0", Outcome::NoLevel,
     {"does not load (rooms/room_01.json: /children/8/children/30/template: in \"templates/props/box.json\": templates/props/box.json: /0/0/0/0", kNoRoom}},
    {"main_scene_missing", "scenes/main.json", "-", "scenes/main.json: missing: the game starts with this scene", Outcome::Refused,
     {"scenes/main.json: cannot open"}},
    {"prop_without_collider", "templates/props/box.json", R"([{"op": "remove", "path": "/components/2/fields/coll"}])",
     "templates/props/box.json: /components/2/fields/coll: missing: Prop cannot do without it", Outcome::Finishes, {"lacks coll; it is swallowed without them"}},
    {"prop_worth_nothing", "templates/props/box.json", R"([{"op": "replace", "path": "/components/2/fields/_score", "value": 0}])",
     "templates/props/box.json: /components/2/fields/_score: a prop is worth more than 0 points, got 0", Outcome::Finishes, {}},
    {"two_stars", "templates/ui/screens.json", R"([{"op": "remove", "path": "/children/4/components/2/fields/stars/2"}])",
     "templates/ui/screens.json: /children/4/components/2/fields/stars: the finish screen lights 3 stars, got 2", Outcome::Finishes, {}},
    {"screens_without_game_panel", "templates/ui/screens.json", R"([{"op": "remove", "path": "/components/2/fields/gamePanel"}])",
     "templates/ui/screens.json: /components/2/fields/gamePanel: missing: GameUI.UIManager cannot do without it", Outcome::Finishes,
     {"GameUI.UIManager on 'Screens' lacks gamePanel; those screens stay closed"}},
    {"screens_without_finish_panel", "templates/ui/screens.json", R"([{"op": "remove", "path": "/components/2/fields/finishPanel"}])",
     "templates/ui/screens.json: /components/2/fields/finishPanel: missing: GameUI.UIManager cannot do without it", Outcome::Finishes,
     {"lacks finishPanel; those screens stay closed"}},
    {"joystick_without_base", "templates/ui/screens.json", R"([{"op": "remove", "path": "/children/1/components/2/fields/baseImage"}])",
     "templates/ui/screens.json: /children/1/components/2/fields/baseImage: missing: GameInput.UIJoystick cannot do without it", Outcome::Finishes, {}},
    {"pointer_hand_without_main", "templates/ui/screens.json", R"([{"op": "remove", "path": "/children/9/components/1/fields/main"}])",
     "templates/ui/screens.json: /children/9/components/1/fields/main: missing: GameInput.VirtualHand cannot do without it", Outcome::Finishes, {}},
    {"game_manager_without_room_manager", "scenes/main.json", R"([{"op": "remove", "path": "/objects/7/components/0/fields/roomManager"}])",
     "scenes/main.json: /objects/7/components/0/fields/roomManager: missing: GameManager cannot do without it", Outcome::NoLevel,
     {"has no room manager; the level flow is off", kNoRoom}},
    {"no_rooms", "scenes/main.json", R"([{"op": "replace", "path": "/objects/7/components/1/fields/rooms", "value": []}])",
     "scenes/main.json: /objects/7/components/1/fields/rooms: missing: RoomManager cannot do without it", Outcome::NoLevel,
     {"has no rooms; no level is loaded", kNoRoom}},
    {"room_without_room_behav", "rooms/room_01.json", R"([{"op": "remove", "path": "/components/0"}])",
     "scenes/main.json: /objects/7/components/1/fields/rooms: item 0: \"rooms/room_01.json\" has no RoomBehav at its root", Outcome::NoLevel,
     {"\"rooms/room_01.json\" has no RoomBehav at its root; it is not played", kNoRoom}},
    {"room_that_is_not_there", "scenes/main.json", R"([{"op": "replace", "path": "/objects/7/components/1/fields/rooms/1", "value": "rooms/room_99.json"}])",
     "scenes/main.json: /objects/7/components/1/fields/rooms: item 1: \"rooms/room_99.json\" does not load: rooms/room_99.json: cannot open", Outcome::Finishes, {}},
    {"room_without_start_point", "rooms/room_01.json", R"([{"op": "remove", "path": "/components/0/fields/treeStartPoint"}])",
     "rooms/room_01.json: /components/0/fields/treeStartPoint: missing: RoomBehav cannot do without it", Outcome::Finishes,
     {"RoomBehav on 'Room01' lacks treeStartPoint; the level plays without them"}},
    {"room_without_station", "rooms/room_01.json", R"([{"op": "replace", "path": "/components/0/fields/finishController", "value": null}])",
     "rooms/room_01.json: /components/0/fields/finishController: missing: RoomBehav cannot do without it", Outcome::Finishes,
     {"RoomBehav on 'Room01' lacks finishController"}},
    {"room_without_cameras", "rooms/room_01.json",
     R"([{"op": "remove", "path": "/components/0/fields/gameplayCam"}, {"op": "remove", "path": "/components/0/fields/rotateCam"}])",
     "rooms/room_01.json: /components/0/fields/gameplayCam: missing: RoomBehav cannot do without it", Outcome::Finishes,
     {"RoomBehav on 'Room01' lacks gameplayCam, rotateCam"}},
    {"one_camera_twice", "rooms/room_01.json", R"([{"op": "replace", "path": "/components/0/fields/rotateCam", "value": "Cameras/GameplayCam"}])",
     "rooms/room_01.json: /components/0/fields/rotateCam: the menu camera and the gameplay camera must be two cameras", Outcome::Finishes, {}},
    {"no_border", "rooms/room_01.json", R"([{"op": "replace", "path": "/components/0/fields/_spaceBorder", "value": 0}])",
     "rooms/room_01.json: /components/0/fields/_spaceBorder: the tree swings sideways within this border", Outcome::Finishes, {}},
    {"room_without_path", "rooms/room_01.json", R"([{"op": "remove", "path": "/components/0/fields/splinePath"}])",
     "rooms/room_01.json: /components/0/fields/splinePath: missing: RoomBehav cannot do without it", Outcome::Finishes,
     {"RoomBehav on 'Room01' lacks splinePath"}},
    {"path_of_no_points", "rooms/room_01.json", R"([{"op": "replace", "path": "/children/4/components/0/fields/points", "value": []}])",
     "rooms/room_01.json: /components/0/fields/splinePath: the path needs at least two distinct points", Outcome::Finishes, {}},
    {"path_of_one_point", "rooms/room_01.json", R"([{"op": "replace", "path": "/children/4/components/0/fields/points", "value": [{"position": [0, 1.4, 0]}]}])",
     "rooms/room_01.json: /components/0/fields/splinePath: the path needs at least two distinct points", Outcome::Finishes, {}},
    {"path_of_equal_points", "rooms/room_01.json",
     R"([{"op": "replace", "path": "/children/4/components/0/fields/points", "value": [{"position": [0, 1.4, 0]}, {"position": [0, 1.4, 0]}, {"position": [0, 1.4, 0]}]}])",
     "rooms/room_01.json: /components/0/fields/splinePath: the path needs at least two distinct points", Outcome::Finishes, {}},
    {"speaker_without_music", "templates/ui/speaker.json", R"([{"op": "remove", "path": "/components/0/fields/music"}])",
     "templates/ui/speaker.json: /components/0/fields/music: missing: AppAudio.GlobalSpeaker cannot do without it", Outcome::Finishes,
     {"has no 'music' source; its sounds are silent"}},
    {"townsperson_walking_without_points", "templates/townsperson.json", R"([{"op": "add", "path": "/components/0/fields/_state", "value": "Walk"}])",
     "templates/townsperson.json: /components/0/fields/_state: a townsperson starts Idle", Outcome::Finishes,
     {"starts in Walk without walk points; it looks for them first"}},
};

// GoogleTest finds this by argument lookup, so it must stay in the namespace of BrokenCopy.
// Without it a failure would show the row as raw bytes instead of a name such as two_stars.
void PrintTo(const BrokenCopy& c, std::ostream* out) { *out << c.name; }

// A file that cannot be opened gives an empty text and no error here; the JSON parser then throws
// on it.
std::string Slurp(const fs::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Applies one case to a fresh copy of the shipped content.
void Break(const fs::path& copy, const BrokenCopy& c) {
    const fs::path file = copy / c.file;
    const std::string patch = c.patch;
    // A removed file has nothing to patch, so this case returns before the file is read.
    if (patch == "-") {
        fs::remove(file);
        return;
    }
    // The brackets replace the whole file and are never closed. Each opens a list as the first
    // item of the one before, hence the path /0/0/0/0 in the row's expected texts.
    if (patch == "deep") {
        std::ofstream(file) << std::string(100000, '[');
        return;
    }
    // Removing or replacing a path that does not exist throws, so a row that no longer fits the
    // shipped content fails here and does not pass as an unbroken copy.
    std::string text = engine::Json::parse(Slurp(file)).patch(engine::Json::parse(patch)).dump(1);
    // No double holds 1e999, so the JSON library cannot write it: it is patched in as a text.
    for (std::size_t at; (at = text.find("\"1e999\"")) != std::string::npos;) text.replace(at, 7, "1e999");
    // The temporary stream closes at the end of the statement, so the file is complete on disk
    // before the checker, another process, opens it.
    std::ofstream(file) << text;
}

struct CheckerRun {
    // Stays -1 unless the checker exits normally, which keeps a crash apart from the exit codes 0
    // and 1 that the tests expect.
    int exitCode = -1;
    std::string output;
};

// Runs the game's binary in its checking mode as a separate process and gathers all it prints. The
// checker thus reads the directory it is given, whatever content root this process has set.
CheckerRun RunChecker(const fs::path& dir) {
    // popen reads standard output alone, so 2>&1 brings the error lines into the same text. The
    // single quotes keep a path with spaces one argument.
    const std::string command = std::string(GW_BINARY) + " --check-content '" + dir.string() + "' 2>&1";
    CheckerRun run;
    FILE* pipe = popen(command.c_str(), "r");
    // fgets ends each piece with a zero and splits lines longer than 4095 characters; appending
    // the pieces joins them again, so the search for a fragment is not affected.
    std::array<char, 4096> chunk{};
    while (std::fgets(chunk.data(), chunk.size(), pipe)) run.output += chunk.data();
    // pclose waits for the process to end and returns a wait status, not the exit code. On Linux
    // an exit with 1 arrives as 256, so the macros have to unpack it; a process killed by a signal
    // gives -1.
    const int status = pclose(pipe);
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

// Gives each row its own broken copy of the content and undoes the changes afterwards. The content
// root is shared by the whole process: the test points it at the copy, and TearDown must point it
// back for the tests that follow.
class BrokenContentTest : public GameFixture, public ::testing::WithParamInterface<BrokenCopy> {
protected:
    void SetUp() override {
        // The row's name and the process id keep the directories of tests running in parallel
        // apart.
        copy_ = fs::temp_directory_path() / ("gw-broken-" + std::string(GetParam().name) + "-" + std::to_string(::getpid()));
        // A directory left by an earlier run with the same id would make the copy below fail on
        // files that already exist.
        fs::remove_all(copy_);
        fs::copy(shipped_, copy_, fs::copy_options::recursive);
        Break(copy_, GetParam());
    }
    void TearDown() override {
        // The root leaves the copy before the copy is deleted, so it does not name a missing
        // directory during the fixture's own teardown.
        engine::Templates::SetContentRoot(shipped_);
        fs::remove_all(copy_);
        GameFixture::TearDown();
    }
    // Marks every logged line that carries one of `fragments` as expected; each must appear.
    void ExpectLogged(const std::vector<const char*>& fragments) {
        // Runs after play, when the whole lines are known: a row holds just a fragment, while
        // ExpectProblem is given the full text of each matching line. One fragment may match
        // several lines and all of them are marked. An empty list marks nothing.
        for (const char* fragment : fragments) {
            int seen = 0;
            for (const engine::LogLine& line : log.Problems()) {
                if (line.text.find(fragment) == std::string::npos) continue;
                ExpectProblem(line.text);
                ++seen;
            }
            EXPECT_GT(seen, 0) << "no line with: " << fragment;
        }
    }

    // Read when the fixture is constructed, before the test moves the root, so it holds the
    // shipped content's directory. It serves both as the source of the copy and as the value to
    // restore.
    const fs::path shipped_ = engine::Templates::ContentRoot();
    fs::path copy_;
};

// Checks the copy twice, first with the checker in its own process, then with the game in this
// one. A refused scene ends the test early; otherwise a bot plays, and the level reached, the
// room's progress and the log are compared with the row.
TEST_P(BrokenContentTest, TheCheckerNamesTheFaultAndTheGameRefusesOrPlaysSafely) {
    const BrokenCopy& c = GetParam();
    const CheckerRun check = RunChecker(copy_);
    EXPECT_EQ(check.exitCode, 1) << check.output;
    EXPECT_NE(check.output.find(c.checked), std::string::npos) << check.output;

    // This must come before the load, and it stays in force during play, because rooms are read
    // from the root when their level is first played.
    engine::Templates::SetContentRoot(copy_);
    engine::LoadResult scene = engine::Templates::Load("scenes/main.json");
    if (c.outcome == Outcome::Refused) {
        ASSERT_FALSE(scene);
        ASSERT_EQ(scene.errors.size(), 1u);
        // A row with no fragments of its own expects the checker's text from the game too. The row
        // main_scene_missing needs its own, as the game says \"cannot open\" where the checker
        // says \"missing\".
        const std::vector<const char*> refusal = c.logged.empty() ? std::vector<const char*>{c.checked} : c.logged;
        for (const char* fragment : refusal) EXPECT_NE(scene.errors.front().find(fragment), std::string::npos) << scene.errors.front();
        return;
    }
    // Rows of the NoLevel kind pass here as well: their scene loads, and the fault shows only when
    // a level should start.
    ASSERT_TRUE(scene) << scene.errors.front();
    engine::InstantiateScene(world, *scene.value);
    world.CreateObject("Bot").AddComponent<AutoPlayer>();
    // 90 seconds at 30 frames a second make 2700 frames. A finished level ends the loop early,
    // while a NoLevel row runs through them all, which also shows that the game keeps running
    // without a room.
    constexpr int kFrames = 90 * 30;  // room 1 takes the bot well under a minute
    for (int frame = 0; frame < kFrames && AppData::PlayerData::Instance().Lvl() == 0; ++frame) world.Run(1, 1.0f / 30);
    // The player's level counts finished levels from 0, so 1 means that the first was completed
    // and 0 that none was.
    EXPECT_EQ(AppData::PlayerData::Instance().Lvl(), c.outcome == Outcome::Finishes ? 1 : 0);
    if (c.outcome == Outcome::Finishes) {
        // Asked only after a finished level; a NoLevel row has no room whose progress could be
        // read.
        const RoomBehav* room = GameManager::Instance().roomManager->CurentRoom();
        ASSERT_NE(room, nullptr);
        EXPECT_GE(room->allProgress, 0.0f);
        EXPECT_LE(room->allProgress, 1.0f) << "every prop is counted once";
    }
    // Comes last because these lines are logged during play. A Refused row never gets here: its
    // fragments were compared with the load error above.
    ExpectLogged(c.logged);
}

// The row's name becomes the end of the test's name, so it must be unique and hold only letters,
// digits and underscores. A single case can then be picked with a filter ending in two_stars.
INSTANTIATE_TEST_SUITE_P(Copies, BrokenContentTest, ::testing::ValuesIn(kCopies),
                         [](const ::testing::TestParamInfo<BrokenCopy>& info) { return std::string(info.param.name); });

// The counterpart to the broken copies: an exit code of 1 there proves something only if the
// unbroken content gives 0. It needs no world, so it uses no fixture.
TEST(ShippedContentTest, TheCheckerPassesIt) {
    const CheckerRun check = RunChecker(engine::Templates::ContentRoot());
    EXPECT_EQ(check.exitCode, 0) << check.output;
    EXPECT_NE(check.output.find(": 0 bad"), std::string::npos) << check.output;
}

}  // namespace
