/*
 * Follows the player's saved values from the preference store into PlayerData and back. PlayerData
 * reads the store when it is created, so a test prepares its keys before Create() and then
 * compares the held values with the store in memory and, where flushing matters, with a second
 * store opened on the same folder. The firstRun key decides whether starting values are written.
 * Destroyed objects go in the next Step(), so tests that create PlayerData repeatedly must destroy
 * and step between rounds.
 */
#include "foundation/player_data.h"

#include <unistd.h>

#include <climits>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/core/random.h"
#include "support/game_fixture.h"

using AppData::PlayerData;

namespace {

class PlayerDataTest : public GameFixture {
protected:
    // Runs while the base fixture and its world still exist. Tests in one process share this
    // folder name, so what one flushed must not remain for the next.
    ~PlayerDataTest() override { std::filesystem::remove_all(dir_); }
    PlayerData& Create() { return world.CreateObject("PlayerData").AddComponent<PlayerData>(); }
    /// Puts the game on a store in a data folder of its own, so tests can see what reached disk.
    void UseStoreOnDisk() { engine::InstallPreferences(world, engine::PreferenceStore::OpenIn(dir_)); }
    /// The keys a fresh start on the same data folder would find.
    std::vector<std::string> KeysOnDisk() const { return engine::PreferenceStore::OpenIn(dir_)->Keys(); }

private:
    std::filesystem::path dir_ =
        std::filesystem::temp_directory_path() / ("gw-player-" + std::to_string(::getpid()));
};

TEST_F(PlayerDataTest, FreshInstallWritesTheFirstRunValuesWithoutFlushing) {
    // The name's digits are random, so several seeds check its shape: USER plus four digits from
    // 1000 to 9998, eight characters in all.
    for (unsigned seed : {1u, 2u, 3u, 99u}) {
        world.random().Seed(seed);
        UseStoreOnDisk();
        PlayerData& p = Create();
        EXPECT_EQ(p.Lvl(), 0);
        EXPECT_EQ(p.Best(), 0);
        EXPECT_EQ(p.Money(), 1000);
        EXPECT_EQ(p.HatIndex(), -1);
        EXPECT_TRUE(p.FirstRun());
        EXPECT_EQ(p.Flag(), "");
        EXPECT_EQ(p.FinishProgress(), 0);
        ASSERT_EQ(p.Username().size(), 8u);
        EXPECT_EQ(p.Username().substr(0, 4), "USER");
        const int digits = std::stoi(p.Username().substr(4));
        EXPECT_GE(digits, 1000);
        EXPECT_LE(digits, 9998);
        EXPECT_EQ(Prefs().GetInt("money"), 1000);
        EXPECT_EQ(Prefs().GetString("username"), p.Username());
        EXPECT_TRUE(KeysOnDisk().empty()) << "held in memory until a flush";
        // Deleting before the flush leaves the folder without keys, so the next seed starts as a
        // fresh install again.
        Prefs().DeleteAll();
        ASSERT_TRUE(Prefs().Flush());
        world.Destroy(p.gameObject());
        // Without this step the old holder would still be there and the next Create() would make a
        // duplicate.
        Step();
    }
}

TEST_F(PlayerDataTest, FirstRunAlreadySetWritesNothingAgain) {
    // With this key set the starting values are skipped, so money stays missing and reads 0
    // instead of 1000.
    Prefs().SetInt("firstRun", 1);
    PlayerData& p = Create();
    EXPECT_EQ(p.Money(), 0);
    EXPECT_FALSE(Prefs().HasKey("money"));
    EXPECT_FALSE(Prefs().HasKey("username"));
}

TEST_F(PlayerDataTest, MoneyNotifiesOnEverySetAndListenCallsAtOnce) {
    PlayerData& p = Create();
    std::vector<int> seen;
    p.ListenMoney([&](int m) { seen.push_back(m); });
    p.SetMoney(1000);
    p.SetMoney(1500);
    p.SetLvl(3);
    p.SetBest(9);
    // The first 1000 is the call made by ListenMoney itself, the second is SetMoney with an
    // unchanged value. Setting the level or best score doesn't reach this listener.
    EXPECT_EQ(seen, (std::vector<int>{1000, 1000, 1500}));
    EXPECT_EQ(Prefs().GetInt("stars"), 9) << "the best score lives under \"stars\"";
}

TEST_F(PlayerDataTest, DuplicateHolderLoadsOnceAndGoes) {
    PlayerData& first = Create();
    const std::string name = first.Username();
    // The Ref turns false once its object is destroyed, whereas the reference to the second
    // component must not be used after Step().
    engine::Ref<engine::SceneObject> dup(&world.CreateObject("dup"));
    PlayerData& second = dup->AddComponent<PlayerData>();
    EXPECT_EQ(second.Username(), name) << "it finds firstRun set and writes nothing";
    Step();
    EXPECT_FALSE(dup);
    EXPECT_EQ(&PlayerData::Instance(), &first);
    EXPECT_EQ(Prefs().GetString("username"), name);
}

TEST_F(PlayerDataTest, ClearDataEmptiesTheStoreOnDiskButNotTheHeldValues) {
    UseStoreOnDisk();
    PlayerData& p = Create();
    p.SetLvl(5);
    Prefs().SetInt("Smusic", 1);
    ASSERT_TRUE(Prefs().Flush());
    // Shows that there was something on disk, without which the empty folder below would prove
    // nothing.
    ASSERT_FALSE(KeysOnDisk().empty());
    p.ClearData();
    EXPECT_TRUE(Prefs().Keys().empty());
    EXPECT_TRUE(KeysOnDisk().empty()) << "the clearing is flushed at once, settings included";
    EXPECT_EQ(p.Lvl(), 5);
}

// A saved level that is damaged (out of range, or of another kind) reads as the first level with
// one warning naming the key (an int out of range is repaired in the store); a sound one is
// kept silently.
TEST_F(PlayerDataTest, ADamagedSavedLevelReadsAsTheFirstWithOneWarning) {
    using Value = engine::PreferenceStore::Value;
    struct Case {
        Value saved;
        int level;
        bool damaged;
    };
    // Both ends of the range are sound: 0 and kMaxLevel are kept, -1 and kMaxLevel + 1 are not.
    // The text "12" counts as damaged although it spells a valid level, because the kind stored is
    // wrong.
    const Case cases[] = {
        {-1, 0, true},
        {INT_MIN, 0, true},
        {INT_MAX, 0, true},
        {PlayerData::kMaxLevel + 1, 0, true},
        {std::string("12"), 0, true},
        {2.5f, 0, true},
        {0, 0, false},
        {12, 12, false},
        {PlayerData::kMaxLevel, PlayerData::kMaxLevel, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::visit([](const auto& v) { return ::testing::PrintToString(v); }, c.saved));
        engine::InstallPreferences(world, engine::PreferenceStore::InMemory());
        Prefs().SetInt("firstRun", 1);
        std::visit([&](const auto& v) {
            // The setter has to match the kind held, since the kind in the store is part of what
            // is tested.
            if constexpr (std::is_same_v<std::decay_t<decltype(v)>, int>) Prefs().SetInt("lvl", v);
            else if constexpr (std::is_same_v<std::decay_t<decltype(v)>, float>) Prefs().SetFloat("lvl", v);
            else Prefs().SetString("lvl", v);
        }, c.saved);
        // Clearing here limits the counts below to what loading this one case logs.
        log.Clear();
        PlayerData& p = Create();
        EXPECT_EQ(p.Lvl(), c.level);
        EXPECT_EQ(log.Count(engine::LogLevel::Warning, "'lvl'"), c.damaged ? 1 : 0);
        EXPECT_EQ(log.Problems().size(), c.damaged ? 1u : 0u);
        if (c.damaged && std::holds_alternative<int>(c.saved)) {
            // The fallback of -1 tells a repaired 0 from a key that was removed.
            EXPECT_EQ(Prefs().GetInt("lvl", -1), 0) << "the repair reaches the store";
        }
        world.Destroy(p.gameObject());
        Step();
    }
    log.Clear();
}

}  // namespace
