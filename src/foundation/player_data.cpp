#include "foundation/player_data.h"

#include <algorithm>

#include "platform/core/core.h"
#include "platform/math/math.h"

namespace AppData {

void PlayerData::Awake() {
    Singleton<PlayerData>::Awake();
    Load();
}

void PlayerData::Load() {
    _money = SaveLoader<int>("money");
    _lvl = SaveLoader<int>("lvl");
    _best = SaveLoader<int>("stars");
    _flag = SaveLoader<std::string>("flag");
    _username = SaveLoader<std::string>("username");
    _hatIndex = SaveLoader<int>("userHat");
    _firstRun = SaveLoader<bool>("firstRun");
    _finishProgress = SaveLoader<int>("finishProgress");
    _ownedHats = SaveLoader<std::string>("ownedHats");
    DropDamagedLevel();
    if (FirstRun()) {
        CheckBalance();
        return;
    }
    SetUsername("USER" + std::to_string(world().random().Range(1000, 9999)));
    SetHatIndex(-1);
    SetFirstRun(true);
    SetMoney(1000);
}

// Nobody finishes a million levels: a saved level outside [0, kMaxLevel] is damage, and a negative
// one would index before the first room.
void PlayerData::DropDamagedLevel() {
    if (Lvl() >= 0 && Lvl() <= kMaxLevel) return;
    engine::Log::Warning("PREFS: saved level " + std::to_string(Lvl()) + " under 'lvl' is out of range; starting from the first level");
    SetLvl(0);
}

// Coins are only earned and spent down to zero, so a negative balance is a damaged store.
void PlayerData::CheckBalance() {
    if (Money() >= 0) return;
    engine::Log::Warning("PREFS: the saved balance " + std::to_string(Money()) + " is negative; it starts again at 0");
    SetMoney(0);
}

void PlayerData::SetMoney(int value) {
    _money.Set(value);
    if (!OnMoneyChange.Empty()) OnMoneyChange.Invoke(value);
}

void PlayerData::EarnMoney(int coins) { SetMoney(engine::SaturatingAdd(Money(), std::max(coins, 0))); }

void PlayerData::ListenMoney(std::function<void(int)> handle) {
    handle(Money());
    OnMoneyChange.Add(std::move(handle));
}

void PlayerData::Save() { SaveLoader<int>::SaveAll(); }

void PlayerData::ClearData() { SaveLoader<int>::ClearAll(); }

void PlayerData::OnApplicationPause(bool paused) {
    if (paused) Save();
}

void PlayerData::OnApplicationQuit() { Save(); }

}  // namespace AppData
