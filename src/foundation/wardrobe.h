#pragma once
// The hats the player can buy with the coins earned at each finish: the catalogue (a model and
// a price per hat), which hats are owned (saved under "ownedHats") and which one is worn
// (`HatIndex` of PlayerData, "userHat", -1 for none). Saved values that name hats the catalogue
// does not have fall back to nothing owned or worn, with one warning each.

#include <vector>

#include "platform/core/core.h"
#include "platform/data/data.h"

namespace AppData {

struct HatOffer {
    engine::Asset<const engine::Template> model;
    int price = 0;  // coins
    void Describe(engine::Fields& f);
};

/// What a tap on a hat in the shop did.
enum class HatTap { Bought, Worn, TakenOff, TooDear };

class Wardrobe : public engine::Component {
    GW_COMPONENT(Wardrobe, "AppData.Wardrobe")

    std::vector<HatOffer> hats;
    /// Raised with the hat now worn (-1 for none) after every change of it.
    engine::Callback<int> OnWornChange;

    void Describe(engine::Fields& f) override;
    /// Checks the saved hats against the catalogue.
    void Awake() override;

    int Count() const { return static_cast<int>(hats.size()); }
    bool Owns(int hat) const;
    bool CanAfford(int hat) const;
    /// The price of `hat` in coins, 0 for an index outside the catalogue.
    int Price(int hat) const;
    /// The hat worn, -1 for none.
    int Worn() const;
    /// The model of `hat`, or null for -1 and any index outside the catalogue.
    const engine::Template* Model(int hat) const;

    /// Buys an affordable hat not owned yet and puts it on; false (money unchanged) otherwise.
    bool Buy(int hat);
    /// Puts on an owned hat (or takes the hat off for -1); false for a hat not owned.
    bool Wear(int hat);
    /// A tap in the shop: buys an affordable hat, puts on an owned one, takes off the one worn.
    HatTap Tap(int hat);

  private:
    bool Valid(int hat) const { return hat >= 0 && hat < Count(); }
    void Save();
    void CheckSavedHats();

    std::vector<bool> owned_;
};

}  // namespace AppData

GW_ENUM_NAMES(AppData::HatTap, "Bought", "Worn", "TakenOff", "TooDear");
