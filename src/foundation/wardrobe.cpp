/*
 * Keeps the hat shop's state between the catalogue and PlayerData, which holds the money, the
 * saved list and the worn index; only one ownership flag per hat lives here. Awake sizes and fills
 * those flags from the saved text, so it has to run before ownership is queried. Tap is the shop's
 * entry point and goes through Buy or Wear, and a purchase ends in Wear too, so both paths raise
 * OnWornChange.
 */
#include "foundation/wardrobe.h"

#include <charconv>
#include <sstream>

#include "foundation/player_data.h"
#include "platform/core/core.h"
#include "platform/prefs/prefs.h"

namespace AppData {

void HatOffer::Describe(engine::Fields& f) { f.Add("model", model).Add("price", price); }

void Wardrobe::Describe(engine::Fields& f) { f.Add("hats", hats); }

void Wardrobe::Awake() { CheckSavedHats(); }

void Wardrobe::CheckSavedHats() {
    PlayerData& player = PlayerData::Instance();
    owned_.assign(hats.size(), false);
    const std::string& saved = player.OwnedHats();
    bool bad = false;
    std::stringstream list(saved);
    for (std::string item; std::getline(list, item, ',');) {
        int hat = -1;
        // An item counts only if the whole of it parses: "2x" stops before its end and an empty
        // item is an error. With four hats, "0,2,9" keeps 0 and 2 and drops 9.
        const auto [end, error] = std::from_chars(item.data(), item.data() + item.size(), hat);
        const bool number = error == std::errc{} && end == item.data() + item.size();
        if (number && Valid(hat)) owned_[static_cast<std::size_t>(hat)] = true;
        else bad = true;
    }
    if (bad) {
        engine::Log::Warning("SHOP: the saved hats \"" + saved + "\" name hats the shop does not have; those are dropped");
        Save();
    }
    // A store without "userHat" reads hat 0: nothing is damaged there, and no hat is worn.
    const int worn = player.HatIndex();
    if (worn == -1 || Owns(worn)) return;
    if (engine::Preferences(world()).HasKey("userHat"))
        engine::Log::Warning("SHOP: the saved hat " + std::to_string(worn) + " is not one the player owns; no hat is worn");
    player.SetHatIndex(-1);
}

bool Wardrobe::Owns(int hat) const { return Valid(hat) && owned_[static_cast<std::size_t>(hat)]; }

bool Wardrobe::CanAfford(int hat) const { return Valid(hat) && PlayerData::Instance().Money() >= Price(hat); }

int Wardrobe::Price(int hat) const { return Valid(hat) ? hats[static_cast<std::size_t>(hat)].price : 0; }

int Wardrobe::Worn() const { return PlayerData::Instance().HatIndex(); }

const engine::Template* Wardrobe::Model(int hat) const {
    return Valid(hat) ? hats[static_cast<std::size_t>(hat)].model.ptr.get() : nullptr;
}

bool Wardrobe::Buy(int hat) {
    // CanAfford also refuses an index outside the catalogue, so the flag write below stays in
    // range. A price equal to the money passes and leaves 0.
    if (Owns(hat) || !CanAfford(hat)) return false;
    PlayerData& player = PlayerData::Instance();
    // Set before Save, which writes out the flags, and before Wear, which refuses a hat not owned.
    owned_[static_cast<std::size_t>(hat)] = true;
    Save();
    player.SetMoney(player.Money() - Price(hat));
    return Wear(hat);
}

bool Wardrobe::Wear(int hat) {
    if (hat != -1 && !Owns(hat)) return false;
    PlayerData::Instance().SetHatIndex(hat);
    if (!OnWornChange.Empty()) OnWornChange.Invoke(hat);
    return true;
}

HatTap Wardrobe::Tap(int hat) {
    if (Owns(hat)) {
        const bool takeOff = Worn() == hat;
        Wear(takeOff ? -1 : hat);
        return takeOff ? HatTap::TakenOff : HatTap::Worn;
    }
    // An index outside the catalogue also ends as TooDear, since Buy refuses it.
    return Buy(hat) ? HatTap::Bought : HatTap::TooDear;
}

void Wardrobe::Save() {
    std::string list;
    for (int hat = 0; hat < Count(); ++hat) {
        if (!Owns(hat)) continue;
        // Commas go only between items: flags 1, 0, 1 give "0,2", the form CheckSavedHats splits.
        if (!list.empty()) list += ',';
        list += std::to_string(hat);
    }
    PlayerData::Instance().SetOwnedHats(std::move(list));
}

}  // namespace AppData
