/*
 * Compares the ways of saving a value by what survives a restart. SaveLoader's Set changes the
 * store in memory and needs SaveAll to reach the disk, while DataController's saves and
 * DataLoader's Set flush by themselves. Reopen() stands for the restart: it replaces the world's
 * store with one read from the folder. A loader holds its own copy of the value it read, so later
 * changes to the store don't show in it.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "foundation/data_controller.h"
#include "foundation/data_loader.h"
#include "foundation/save_loader.h"
#include "platform/prefs/preference_store.h"

using namespace AppData;
using engine::Preferences;

namespace {

class SavedValues : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = std::filesystem::temp_directory_path() / ("gw-saved-" + std::to_string(::getpid()));
        // A killed run may have left a folder under the same process id; removing it first gives
        // each test an empty store.
        std::filesystem::remove_all(dir_);
        Reopen();
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }
    // A restart: whatever was not flushed is gone.
    void Reopen() { engine::InstallPreferences(world, engine::PreferenceStore::OpenIn(dir_)); }
    engine::World world;  // the saved values are its store's
    std::filesystem::path dir_;
};

TEST_F(SavedValues, FreshStoreReadsTheDefaults) {
    EXPECT_EQ(SaveLoader<int>("i").Data(), 0);
    EXPECT_EQ(SaveLoader<std::string>("s").Data(), "");
    EXPECT_FALSE(SaveLoader<bool>("b").Data());
    EXPECT_EQ(SaveLoader<float>("f").Data(), 0.0f);
    EXPECT_FALSE(DataController::HasKey("i")) << "reading writes nothing";
}

TEST_F(SavedValues, BoolsAreStoredAsOneOrZeroAndReadTwoWays) {
    // The 2 tells the two readings apart: SaveLoader takes it as true, DataController and
    // DataLoader as false.
    Preferences(world).SetInt("flag", 2);
    EXPECT_TRUE(SaveLoader<bool>("flag").Data());
    EXPECT_FALSE(DataController::LoadBool("flag"));
    EXPECT_FALSE(DataLoader<bool>("flag").Data());
    SaveLoader<bool> b("b");
    b.Set(true);
    EXPECT_EQ(Preferences(world).GetInt("b", -1), 1);
    b.Set(false);
    // A missing key would read -1 here, so 0 proves that false was written.
    EXPECT_EQ(Preferences(world).GetInt("b", -1), 0);
}

TEST_F(SavedValues, SetWritesWithoutFlushingAndSaveAllPersists) {
    SaveLoader<float> f("f");
    f.Set(0.5f);
    SaveLoader<bool> b("b");
    b.Set(true);
    // A new loader sees the value before any flush, because both use the same store in memory.
    EXPECT_EQ(SaveLoader<float>("f").Data(), 0.5f);
    Reopen();
    EXPECT_FALSE(DataController::HasKey("f")) << "Set alone never reaches the disk";
    SaveLoader<float>("f").Set(0.5f);
    SaveLoader<bool>("b").Set(true);
    // The flush covers the whole store: called through the int loader, it also persists the float
    // and the bool.
    SaveLoader<int>::SaveAll();
    Reopen();
    EXPECT_EQ(SaveLoader<float>("f").Data(), 0.5f);
    EXPECT_TRUE(SaveLoader<bool>("b").Data());
}

TEST_F(SavedValues, DataControllerAndDataLoaderFlushEverySave) {
    DataController::SaveStr("name", "ann");
    DataLoader<int> lvl("lvl");
    lvl.Set(4);
    Reopen();
    EXPECT_EQ(DataController::LoadStr("name"), "ann");
    EXPECT_EQ(DataLoader<int>("lvl").Data(), 4);
}

TEST_F(SavedValues, ClearAllFlushesRemoveAllDoesNotAndLiveValuesStay) {
    SaveLoader<int> money("money");
    money.Set(7);
    SaveLoader<int>::SaveAll();
    DataController::RemoveAll();
    EXPECT_FALSE(DataController::HasKey("money"));
    // The deletion was held in memory, so reopening brings back the 7 that SaveAll had flushed.
    Reopen();
    EXPECT_TRUE(DataController::HasKey("money")) << "RemoveAll did not flush";
    SaveLoader<int> held("money");
    SaveLoader<int>::ClearAll();
    EXPECT_EQ(held.Data(), 7) << "a live value keeps what it read";
    Reopen();
    EXPECT_TRUE(Preferences(world).Keys().empty());
}

TEST_F(SavedValues, TwoLoadersOnOneKeyKeepTheirOwnCopies) {
    SaveLoader<int> a("k");
    SaveLoader<int> b("k");
    a.Set(5);
    // This loader read the missing key as 0 before the other one wrote 5.
    EXPECT_EQ(b.Data(), 0);
    EXPECT_EQ(SaveLoader<int>("k").Data(), 5);
}

}  // namespace
