/*
 * Plays the hat shop by tapping its buttons and checks that money, ownership, the worn hat,
 * labels, sounds and haptics agree after a tap. The expected figures are worked out from the
 * wardrobe's own prices and a starting balance of 1000, so most price changes need no edit here.
 * The last test follows the coin counter of the finish screen instead.
 */
#include "ui/ui_shop.h"

#include "foundation/wardrobe.h"
#include "platform/services/haptics.h"
#include "screens_rig.h"

namespace {

class ShopTest : public ScreensRig {
  protected:
    // The Step runs one frame so that the effects of the click can be read. A failed ASSERT leaves
    // only this helper, and the calling test carries on.
    void Click(const std::string& button) {
        ASSERT_TRUE(engine::ClickButton(world, button)) << button;
        Step();
    }
    void OpenShop() {
        Step();
        Click("ShopButton");
        Simulate(0.5f);
        ASSERT_TRUE(Open("ShopPanel"));
    }
    AppData::Wardrobe& Wardrobe() { return *world.FindFirst<AppData::Wardrobe>(); }
    std::string Cell(int hat) const { return "ShopPanel/Card/Grid/HatButton" + std::to_string(hat); }
    // Reads the newest request, so something must have asked for a pulse before this is called.
    engine::HapticKind LastHaptic() { return world.Get<engine::Haptics>().Requests().back().kind; }
};

TEST_F(ShopTest, TheMenuShowsTheBalanceAndItsHatButtonOpensAGridOfPricedModels) {
    Step();
    EXPECT_EQ(Text("Menu/Balance/Amount"), "1000");
    OpenShop();
    const int count = Wardrobe().Count();
    ASSERT_GE(count, 12);
    EXPECT_LE(Wardrobe().Price(0), 1000) << "the first hat is affordable on a first run";
    EXPECT_EQ(Text("ShopPanel/Card/Balance/Amount"), "1000");
    for (int hat = 0; hat < count; ++hat) {
        SCOPED_TRACE(hat);
        const engine::SceneObject& window = Object(Cell(hat) + "/Window");
        // This has to be an ASSERT, since the next line indexes the first child.
        ASSERT_EQ(window.Children().size(), 1u) << "a model in the window";
        const auto parts = window.Children()[0]->GetComponentsInChildren<engine::MeshRenderer>(true);
        EXPECT_GE(parts.size(), 1u);
        for (const engine::MeshRenderer* part : parts) EXPECT_FALSE(part->Enabled()) << "drawn by the window, not the world";
        EXPECT_EQ(Text(Cell(hat) + "/PriceRow/Price"), std::to_string(Wardrobe().Price(hat)));
        // The lock shows only when the price exceeds the balance: a hat at exactly 1000 has none.
        EXPECT_EQ(Object(Cell(hat) + "/Lock").ActiveSelf(), Wardrobe().Price(hat) > 1000);
    }
    // The settings test closes its panel with a plain "CloseButton", so the path singles out the
    // shop's own.
    Click("Screens/ShopPanel/Card/CloseButton");
    Simulate(0.5f);
    EXPECT_FALSE(Open("ShopPanel"));
}

TEST_F(ShopTest, ATapBuysWhatIsAffordableRefusesTheRestAndWearsWhatIsOwned) {
    OpenShop();
    const int last = Wardrobe().Count() - 1;
    Click("HatButton0");
    const int left = 1000 - Wardrobe().Price(0);
    EXPECT_EQ(Player().Money(), left);
    EXPECT_EQ(Player().HatIndex(), 0);
    EXPECT_EQ(Prefs().GetString("ownedHats"), "0");
    EXPECT_EQ(ShotsOn("UI", 0.05f), (std::vector<std::string>{"coins"}));
    EXPECT_EQ(LastHaptic(), engine::HapticKind::Success);
    EXPECT_EQ(Text(Cell(0) + "/Label"), "WORN");
    EXPECT_FALSE(Object(Cell(0) + "/PriceRow").ActiveSelf());
    EXPECT_EQ(Text("Menu/Balance/Amount"), std::to_string(left));
    EXPECT_EQ(Text("ShopPanel/Card/Balance/Amount"), std::to_string(left));

    // The pause keeps the purchase's "coins" out of the short sound window checked below. The
    // refusal relies on the last hat costing more than the coins left.
    Simulate(1);
    Click("HatButton" + std::to_string(last));
    EXPECT_EQ(Player().Money(), left) << "too dear: nothing is spent";
    EXPECT_EQ(Player().HatIndex(), 0);
    EXPECT_FALSE(Wardrobe().Owns(last));
    EXPECT_EQ(ShotsOn("UI", 0.05f), (std::vector<std::string>{"denied"}));
    EXPECT_EQ(LastHaptic(), engine::HapticKind::Warning);

    // Exactly the price is the boundary case: the hat is sold and the balance ends at 0.
    Player().SetMoney(Wardrobe().Price(1));
    Click("HatButton1");
    EXPECT_EQ(Player().HatIndex(), 1);
    EXPECT_EQ(Player().Money(), 0);
    EXPECT_EQ(Text(Cell(0) + "/Label"), "WEAR");
    Simulate(1);
    // With no money left, this tap can succeed only because an owned hat is worn without paying
    // again.
    Click("HatButton0");
    EXPECT_EQ(Player().HatIndex(), 0);
    EXPECT_EQ(ShotsOn("UI", 0.05f), (std::vector<std::string>{"wear"}));
    EXPECT_EQ(LastHaptic(), engine::HapticKind::Selection);
    EXPECT_EQ(Text(Cell(0) + "/Label"), "WORN");
    EXPECT_EQ(Text(Cell(1) + "/Label"), "WEAR");
    EXPECT_TRUE(Object(Cell(last) + "/Lock").ActiveSelf());
}

TEST_F(ShopTest, TheFinishScreenCountsTheCoinsUp) {
    Step();
    room->allProgress = 1;
    room->coinsEarned = 275;
    Ui().SetActivFinishPanel(true);
    Step();
    EXPECT_EQ(Text("FinishPanel/Card/CoinsRow/Amount"), "+0");
    // 25 steps of 0.1 s stop the count at 2.5 s, partway; the 30 after them reach 5.5 s, when it
    // must have ended. The substr drops the plus sign, so "+120" would parse as 120.
    for (int i = 0; i < 25; ++i) world.Step(0.1f);
    const int halfway = std::stoi(Text("FinishPanel/Card/CoinsRow/Amount").substr(1));
    EXPECT_GT(halfway, 0);
    EXPECT_LT(halfway, 275);
    for (int i = 0; i < 30; ++i) world.Step(0.1f);
    EXPECT_EQ(Text("FinishPanel/Card/CoinsRow/Amount"), "+275");
}

}  // namespace
