#pragma once
// The player's progress: level, best score, money and a few profile values, each bound to a
// preference key. Loaded at creation (first-run values on a fresh install), written to the
// store on every change, flushed when the application pauses or quits.

#include <optional>
#include <string>

#include "foundation/save_loader.h"
#include "foundation/singleton.h"
#include "platform/core/core.h"
#include "platform/data/data.h"

namespace AppData {

class PlayerData : public Singleton<PlayerData> {
    GW_COMPONENT(PlayerData, "AppData.PlayerData")

    /// The highest level a saved "lvl" may hold; beyond it the value is taken for damage.
    static constexpr int kMaxLevel = 1'000'000;

    engine::Callback<int> OnMoneyChange;
    /// Declared for profile features; nothing raises it yet.
    engine::Callback<std::string> OnNicknameChange;

    int Money() const { return _money.Data(); }
    /// Stores the balance, then raises OnMoneyChange with it (also when it did not change).
    void SetMoney(int value);
    /// Adds `coins` (0 or more) to the balance, which stops at the largest int.
    void EarnMoney(int coins);
    int Best() const { return _best.Data(); }
    void SetBest(int value) { _best.Set(value); }
    int Lvl() const { return _lvl.Data(); }
    void SetLvl(int value) { _lvl.Set(value); }
    const std::string& Flag() const { return _flag.Data(); }
    void SetFlag(std::string value) { _flag.Set(std::move(value)); }
    const std::string& Username() const { return _username.Data(); }
    void SetUsername(std::string value) { _username.Set(std::move(value)); }
    int HatIndex() const { return _hatIndex.Data(); }
    void SetHatIndex(int value) { _hatIndex.Set(value); }
    bool FirstRun() const { return _firstRun.Data(); }
    void SetFirstRun(bool value) { _firstRun.Set(value); }
    int FinishProgress() const { return _finishProgress.Data(); }
    void SetFinishProgress(int value) { _finishProgress.Set(value); }
    /// The hats bought, as their shop indexes in decimal separated by commas ("0,3").
    const std::string& OwnedHats() const { return _ownedHats.Data(); }
    void SetOwnedHats(std::string value) { _ownedHats.Set(std::move(value)); }

    /// Calls `handle` at once with the balance, then on every later change.
    void ListenMoney(std::function<void(int)> handle);
    /// Flushes the preference store.
    void Save();
    /// Deletes every key of the store (settings too) and flushes; values held here stay.
    void ClearData();

    void Awake() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;

private:
    void Load();
    void DropDamagedLevel();
    void CheckBalance();

    SaveLoader<int> _money;
    SaveLoader<int> _best;
    SaveLoader<int> _lvl;
    SaveLoader<std::string> _username;
    SaveLoader<std::string> _flag;
    SaveLoader<int> _hatIndex;
    SaveLoader<bool> _firstRun;
    SaveLoader<int> _finishProgress;
    SaveLoader<std::string> _ownedHats;
};

}  // namespace AppData
