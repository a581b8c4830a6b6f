// One scripted run of the shipped game, played in this process as `gulpwood --headless --seed 3
// --fixed-dt 0.0333 --frames 600 --autoplay` plays it, must end in the state it ended in when the
// pinned hash below was taken: any change of behaviour, however small, shows here.
//
// When a change of behaviour is intended, run this test, look at the dump its failure names
// (against one written before the change) to see that only what was meant changed, and paste
// the hash it printed into kGoldenHash.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "level/auto_player.h"
#include "level/game_snapshot.h"
#include "platform/app/app.h"
#include "platform/data/json_text.h"
#include "platform/data/template.h"
#include "platform/render/render.h"
#include "platform/services/services.h"
#include "support/game_fixture.h"

namespace {

constexpr const char* kGoldenHash = "8efc5b5c991d4d10";

// 64-bit FNV-1a: small, and the same on every machine.
std::string Fnv1a(const std::string& text) {
    std::uint64_t hash = 14695981039346656037ull;
    for (const unsigned char c : text) hash = (hash ^ c) * 1099511628211ull;
    char hex[17];
    std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(hash));
    return hex;
}

class GoldenRun : public GameFixture {};

TEST_F(GoldenRun, TheAutoplayedRunEndsInThePinnedState) {
    AddGameSnapshotSections();
    world.random().Seed(3);
    world.Get<engine::Renderer>().SetScreenSize(540, 960);
    engine::LoadResult scene = engine::Templates::Load("scenes/main.json");
    ASSERT_TRUE(scene) << scene.errors.front();
    engine::InstantiateScene(world, *scene.value);
    world.CreateObject("AutoPlayer").AddComponent<AutoPlayer>();
    world.Run(600, 0.0333f);
    world.SendApplicationQuit();

    nlohmann::json state = engine::Snapshots::Take(world, "final");
    // The sections the application adds to its dump; the wall clock is the one thing that may
    // differ from run to run, and the log lines are the fixture's to check.
    state["analytics"] = world.Get<engine::AnalyticsClient>().EventsJson();
    for (nlohmann::json& event : state["analytics"]) event.erase("wallTime");
    state["haptics"] = world.Get<engine::Haptics>().RequestsJson();
    state.erase("log");
    ASSERT_GT(state["room"]["swallowed"].get<int>(), 0) << "the run plays for real";
    const std::string text = engine::JsonText(state, 2);
    const std::string hash = Fnv1a(text);
    if (hash != kGoldenHash) {
        const auto dump = std::filesystem::temp_directory_path() / ("gw-golden-" + hash + ".json");
        std::ofstream(dump) << text << "\n";
        ADD_FAILURE() << "the run ended in another state, hash " << hash << " (pinned " << kGoldenHash
                      << "); its dump is " << dump.string();
    }
}

}  // namespace
