/*
 * Runs hats and coins from the saved store through purchases and back. Wardrobe takes prices from
 * its catalogue, spends PlayerData's money and keeps the owned hats as a comma-separated list of
 * indexes, with -1 for no hat worn. Saved values are checked against the catalogue when the
 * wardrobe becomes active, so keys must be set before Create(). Damaged values are replaced in the
 * store as well as in memory, with one warning. The coin rules for a finished level are tested
 * apart, without a world.
 */
#include "foundation/wardrobe.h"

#include <limits>

#include "foundation/coins.h"
#include "foundation/player_data.h"
#include "support/game_fixture.h"

using AppData::HatTap;
using AppData::PlayerData;
using AppData::Wardrobe;

namespace {

// Three hats for 500, 800 and 5000 coins over a store written before the game starts.
class WardrobeTest : public GameFixture {
  protected:
    Wardrobe& Create() {
        // Creates the player data, which reads the store and, on a fresh install, writes the
        // starting 1000 coins that the purchases below count on.
        PlayerData::Instance();
        engine::SceneObject& object = world.CreateObject("Wardrobe");
        object.SetActive(false);  // the catalogue is set before the saved hats are checked
        Wardrobe& wardrobe = object.AddComponent<Wardrobe>();
        for (int price : {500, 800, 5000}) wardrobe.hats.push_back({.price = price});
        object.SetActive(true);
        return wardrobe;
    }
    PlayerData& Player() { return PlayerData::Instance(); }
};

TEST_F(WardrobeTest, BuyingSpendsTheCoinsAndPutsTheHatOnAndTooDearChangesNothing) {
    Wardrobe& w = Create();
    ASSERT_EQ(Player().Money(), 1000);
    std::vector<int> worn;
    w.OnWornChange.Add([&](int hat) { worn.push_back(hat); });

    // Hat 2 costs 5000, so a refused purchase must leave the balance, the owned list and the worn
    // hat as they were.
    EXPECT_FALSE(w.Buy(2));
    EXPECT_EQ(Player().Money(), 1000);
    EXPECT_FALSE(w.Owns(2));
    EXPECT_TRUE(w.Buy(0));
    EXPECT_EQ(Player().Money(), 500);
    EXPECT_TRUE(w.Owns(0));
    EXPECT_EQ(w.Worn(), 0);
    EXPECT_EQ(Prefs().GetString("ownedHats"), "0");
    EXPECT_EQ(Prefs().GetInt("userHat"), 0);
    EXPECT_FALSE(w.Buy(0)) << "a hat is bought once";
    EXPECT_FALSE(w.Buy(1)) << "800 coins with 500 left";
    EXPECT_EQ(Player().Money(), 500);
    // One entry for three refused purchases and one that succeeded: a refusal doesn't notify.
    EXPECT_EQ(worn, (std::vector<int>{0}));
}

TEST_F(WardrobeTest, TapsBuyWearAndTakeOff) {
    Wardrobe& w = Create();
    // Exactly 500 + 800, so the second purchase also shows that a balance equal to the price is
    // enough.
    Player().SetMoney(1300);
    EXPECT_EQ(w.Tap(0), HatTap::Bought);
    EXPECT_EQ(w.Tap(1), HatTap::Bought);
    EXPECT_EQ(w.Worn(), 1);
    EXPECT_EQ(w.Tap(0), HatTap::Worn);
    EXPECT_EQ(w.Worn(), 0);
    // A tap on an owned hat puts it on, and a tap on the hat being worn takes it off without
    // giving up ownership.
    EXPECT_EQ(w.Tap(0), HatTap::TakenOff);
    EXPECT_EQ(w.Worn(), -1);
    EXPECT_EQ(w.Tap(2), HatTap::TooDear);
    EXPECT_EQ(Player().Money(), 0);
    EXPECT_EQ(Prefs().GetString("ownedHats"), "0,1");
    EXPECT_FALSE(w.Wear(2)) << "a hat not owned cannot be worn";
    EXPECT_EQ(w.Worn(), -1);
}

TEST_F(WardrobeTest, AStoreWithoutAWornHatWearsNoneAndSaysNothing) {
    Prefs().SetInt("firstRun", 1);
    Prefs().SetString("ownedHats", "1");
    Wardrobe& w = Create();
    // Unlike a saved index of an unowned hat, which warns, a key that was never written is no
    // damage.
    EXPECT_EQ(w.Worn(), -1) << "the missing key reads hat 0, which is not owned";
    EXPECT_TRUE(w.Owns(1));
}

TEST_F(WardrobeTest, SavedHatsComeBackAfterARestart) {
    Prefs().SetInt("firstRun", 1);
    Prefs().SetInt("money", 40);
    // The order in the list doesn't matter; hats 0 and 2 are both owned.
    Prefs().SetString("ownedHats", "2,0");
    Prefs().SetInt("userHat", 2);
    Wardrobe& w = Create();
    EXPECT_TRUE(w.Owns(0));
    EXPECT_FALSE(w.Owns(1));
    EXPECT_TRUE(w.Owns(2));
    EXPECT_EQ(w.Worn(), 2);
    EXPECT_EQ(Player().Money(), 40);
}

struct BadSave {
    const char* name;
    const char* ownedHats;
    int userHat;
    int money;
    // Part of the warning that must be logged; it quotes the value as it was saved.
    const char* warning;
    const char* ownedAfter;
    // Expected both from Worn() and in the stored userHat key.
    int wornAfter;
    int moneyAfter;
};

class WardrobeBadSaveTest : public WardrobeTest, public ::testing::WithParamInterface<BadSave> {};

TEST_P(WardrobeBadSaveTest, FallsBackWithOneWarning) {
    const BadSave& c = GetParam();
    Prefs().SetInt("firstRun", 1);
    Prefs().SetInt("money", c.money);
    Prefs().SetString("ownedHats", c.ownedHats);
    Prefs().SetInt("userHat", c.userHat);
    // Has to come before Create(), because the warning is logged while the saved hats and balance
    // are being loaded.
    ExpectProblem(c.warning);
    Wardrobe& w = Create();
    EXPECT_EQ(Prefs().GetString("ownedHats"), c.ownedAfter);
    EXPECT_EQ(w.Worn(), c.wornAfter);
    EXPECT_EQ(Prefs().GetInt("userHat"), c.wornAfter);
    EXPECT_EQ(Player().Money(), c.moneyAfter);
    EXPECT_EQ(Prefs().GetInt("money"), c.moneyAfter);
}

// One value is damaged in each case, so one warning is enough. In "0,9" index 9 is outside the
// three hats and is dropped while 0 stays owned and worn. The "cap" case wears no hat, as any
// saved hat would be unowned after the repair and count as a second problem.
INSTANTIATE_TEST_SUITE_P(
    Saves, WardrobeBadSaveTest,
    ::testing::Values(
        BadSave{"HatIndexOutOfRange", "0", 7, 300, "saved hat 7", "0", -1, 300},
        BadSave{"HatNotOwned", "0", 1, 300, "saved hat 1", "0", -1, 300},
        BadSave{"OwnedIndexOutOfRange", "0,9", 0, 300, "saved hats \"0,9\"", "0", 0, 300},
        BadSave{"OwnedNegativeIndex", "-1,1", 1, 300, "saved hats \"-1,1\"", "1", 1, 300},
        BadSave{"OwnedNotANumber", "cap", -1, 300, "saved hats \"cap\"", "", -1, 300},
        BadSave{"NegativeBalance", "1", 1, -250, "balance -250", "1", 1, 0}),
    [](const ::testing::TestParamInfo<BadSave>& info) { return std::string(info.param.name); });

TEST(Coins, StarsAndCoinsOfAFinishedLevel) {
    struct Case {
        float share;
        int score, stars, coins;
    };
    // Stars begin at shares of 0.3, 0.6 and 0.8, each limit included. The coins are a tenth of the
    // score, rounded down, plus 25 per star: 120 with 1 star gives 12 + 25 = 37, and 2005 with 3
    // stars gives 200 + 75 = 275.
    for (const Case& c : {Case{0, 0, 0, 0}, Case{0.29f, 99, 0, 9}, Case{0.3f, 120, 1, 37}, Case{0.6f, 250, 2, 75},
                          Case{0.8f, 1000, 3, 175}, Case{1, 2005, 3, 275}}) {
        SCOPED_TRACE(c.share);
        EXPECT_EQ(AppData::StarsFor(c.share), c.stars);
        EXPECT_EQ(AppData::CoinsFor(c.score, c.stars), c.coins);
    }
    EXPECT_EQ(AppData::CoinsFor(-50, 0), 0) << "a level never costs coins";
}

TEST_F(WardrobeTest, EarningStopsAtTheLargestBalance) {
    // Adding 100 to this balance would overflow an int, so the sum has to be limited before it is
    // stored.
    Player().SetMoney(std::numeric_limits<int>::max() - 10);
    Player().EarnMoney(100);
    EXPECT_EQ(Player().Money(), std::numeric_limits<int>::max());
    Player().SetMoney(5);
    // A negative amount is ignored; EarnMoney can't be used to spend.
    Player().EarnMoney(-20);
    EXPECT_EQ(Player().Money(), 5);
}

}  // namespace
