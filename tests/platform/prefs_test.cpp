/*
 * Tests that drive a preference store through its public calls, mostly over a real SQLite file in
 * a directory belonging to one test. The usual path is to set values, flush, let the store go out
 * of scope and open a second one, so that what is checked came from the disk and not from memory.
 * The damage tests plant a bad file first, then open it under a log capture and check the
 * messages, the fresh or salvaged store and the backup left beside it. Conditions that would harm
 * the test process itself, such as dropped privileges, a file size limit or a sudden kill, run in
 * forked children that answer through exit codes or a pipe.
 */
#include <gtest/gtest.h>
#include <csignal>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cfloat>
#include <climits>
#include <cmath>
#include <fstream>
#include <functional>
#include <iterator>
#include <random>
#include <thread>

#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/prefs/preference_store.h"

namespace engine {
namespace {
namespace fs = std::filesystem;

// Gives each test a path of its own but doesn't create the directory. A test that plants files
// before the first Open() must therefore call create_directories itself, while the others leave
// that to OpenIn.
class PreferenceStoreTest : public ::testing::Test {
  protected:
    void SetUp() override {
        static int counter = 0;
        // The process id keeps parallel test processes apart and the counter keeps tests within
        // one process apart. An earlier process may have had the same id, hence the removal before
        // use as well as after.
        dir_ = fs::temp_directory_path() /
               ("gw_prefs_test_" + std::to_string(getpid()) + "_" + std::to_string(counter++));
        fs::remove_all(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    fs::path File() const { return dir_ / "prefs.db"; }
    std::unique_ptr<PreferenceStore> Open() { return PreferenceStore::OpenIn(dir_); }
    // Throws if the directory doesn't exist, and lists the files in no particular order, so
    // callers that compare several backups have to sort.
    std::vector<fs::path> AsideFiles() const {
        std::vector<fs::path> found;
        for (const auto& entry : fs::directory_iterator(dir_))
            if (entry.path().filename().string().starts_with("prefs.db.corrupt-"))
                found.push_back(entry.path());
        return found;
    }

    void ExpectOneBackupHolding(const std::string& original) const;

    fs::path dir_;
};

std::string ReadAll(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Compares whole contents, so a backup that was altered or cut short fails as surely as a missing
// one. A failed ASSERT leaves only this helper, and the calling test goes on.
void PreferenceStoreTest::ExpectOneBackupHolding(const std::string& original) const {
    const std::vector<fs::path> aside = AsideFiles();
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(ReadAll(aside[0]), original);
}

// The temporary stream is destroyed at the end of the statement, which closes the file, so the
// bytes can be read back as soon as this returns.
void WriteAll(const fs::path& file, const std::string& bytes) {
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

// Creates the database file if it is missing, but not its directory. It returns void because
// ASSERT_EQ needs that.
void RunSql(const fs::path& file, const char* sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_close(db);
}

TEST_F(PreferenceStoreTest, EveryKindSurvivesAReopen) {
    // Serves as both key and value below. Its quotes would end a literal early if either were
    // pasted into SQL text.
    const std::string awkward = "O'Brien\"; DROP TABLE prefs; --";
    {
        auto store = Open();
        ASSERT_TRUE(store->IsPersistent());
        store->SetInt("int.min", INT_MIN);
        store->SetInt("int.max", INT_MAX);
        store->SetFloat("float.half", 0.5f);
        // A value this small would come back as zero if floats were saved with a fixed number of
        // decimals.
        store->SetFloat("float.tiny", -1e-30f);
        store->SetFloat("float.max", FLT_MAX);
        store->SetFloat("float.inf", INFINITY);
        store->SetString("string.empty", "");
        store->SetString("string.utf8", "h\xc3\xa9llo \xe2\x9c\x93");
        store->SetString(awkward, awkward);
        ASSERT_TRUE(store->Flush());
    }
    auto store = Open();
    EXPECT_EQ(store->GetInt("int.min"), INT_MIN);
    EXPECT_EQ(store->GetInt("int.max"), INT_MAX);
    EXPECT_EQ(store->GetFloat("float.half"), 0.5f);
    EXPECT_EQ(store->GetFloat("float.tiny"), -1e-30f);
    EXPECT_EQ(store->GetFloat("float.max"), FLT_MAX);
    EXPECT_EQ(store->GetFloat("float.inf"), INFINITY);
    EXPECT_TRUE(store->HasKey("string.empty"));
    // The fallback differs from the stored value, so an empty string that was saved can be told
    // from a key that is missing.
    EXPECT_EQ(store->GetString("string.empty", "fallback"), "");
    EXPECT_EQ(store->GetString("string.utf8"), "h\xc3\xa9llo \xe2\x9c\x93");
    EXPECT_EQ(store->GetString(awkward), awkward);
    const std::vector<std::string> keys = store->Keys();
    EXPECT_EQ(keys.size(), 9u);
    EXPECT_TRUE(std::is_sorted(keys.begin(), keys.end()));
}

TEST_F(PreferenceStoreTest, ReadingAnotherKindGivesTheFallback) {
    auto store = PreferenceStore::InMemory();
    store->SetInt("level", 3);
    // The stored 3 is not converted to 3.0f: a key holds one kind, and asking for another acts as
    // if the key were absent.
    EXPECT_EQ(store->GetFloat("level", -1), -1);
    EXPECT_EQ(store->GetString("level", "none"), "none");
    EXPECT_EQ(store->GetInt("missing", 7), 7);
    EXPECT_FALSE(store->HasKey("missing"));
}

TEST_F(PreferenceStoreTest, ANewKindReplacesTheOldOnDisk) {
    {
        auto store = Open();
        store->SetInt("name", 1);
        ASSERT_TRUE(store->Flush());
        store->SetString("name", "Ada");
        ASSERT_TRUE(store->Flush());
    }
    // The string must have taken the place of the integer, so after reopening the integer read
    // gives its fallback -1 and not the old 1.
    auto store = Open();
    EXPECT_EQ(store->GetString("name"), "Ada");
    EXPECT_EQ(store->GetInt("name", -1), -1);
}

TEST_F(PreferenceStoreTest, WritesReachTheDiskOnlyThroughFlush) {
    {
        auto store = Open();
        store->SetInt("kept", 1);
        ASSERT_TRUE(store->Flush());
        // Neither this change nor the new key is flushed, and closing the store doesn't save them,
        // so the reopened store still has 1 under "kept".
        store->SetInt("kept", 2);
        store->SetInt("lost", 3);
    }
    auto store = Open();
    EXPECT_EQ(store->GetInt("kept"), 1);
    EXPECT_FALSE(store->HasKey("lost"));
}

TEST_F(PreferenceStoreTest, DeleteAllReachesTheDiskAtTheNextFlush) {
    {
        auto store = Open();
        store->SetInt("a", 1);
        store->SetString("b", "x");
        ASSERT_TRUE(store->Flush());
        // Empties the store in memory only. The block ends without a flush, so the next open finds
        // both keys again.
        store->DeleteAll();
        EXPECT_TRUE(store->Keys().empty());
    }
    {
        auto store = Open();
        EXPECT_EQ(store->Keys(), (std::vector<std::string>{"a", "b"}));
        store->DeleteAll();
        // Set after DeleteAll but before the flush, so the flush has to clear the old rows without
        // taking this one along.
        store->SetInt("c", 5);
        ASSERT_TRUE(store->Flush());
    }
    auto store = Open();
    EXPECT_EQ(store->Keys(), std::vector<std::string>{"c"});
    EXPECT_EQ(store->GetInt("c"), 5);
}

TEST_F(PreferenceStoreTest, NaNIsRefusedSoItCannotBlockLaterFlushes) {
    LogCapture log;
    auto store = Open();
    store->SetFloat("speed", 2);
    // SQLite turns a bound NaN into NULL, which a NOT NULL value column rejects, so one accepted
    // NaN could make each later flush fail. The setter refuses it with an error naming the key,
    // and the earlier 2 stays.
    store->SetFloat("speed", NAN);
    EXPECT_EQ(log.Count(LogLevel::Error, "speed"), 1);
    EXPECT_EQ(store->GetFloat("speed"), 2);
    EXPECT_TRUE(store->Flush());
}

// One way of spoiling a store file. The name becomes part of the test's name, so it may hold only
// letters, digits and underscores; `make` expects the directory to exist.
struct BadStore {
    const char* name;
    std::function<void(const fs::path& dir)> make;
};

// The 300 values of 100 characters take over 30000 bytes, so the file spans many pages. Cutting it
// in half loses pages but keeps the header, and the file still starts like a proper database. The
// store is closed before the cut.
void MakeTruncatedStore(const fs::path& dir) {
    {
        auto store = PreferenceStore::OpenIn(dir);
        for (int i = 0; i < 300; ++i)
            store->SetString("key" + std::to_string(i), std::string(100, char('a' + i % 26)));
        ASSERT_TRUE(store->Flush());
    }
    const fs::path file = dir / "prefs.db";
    fs::resize_file(file, fs::file_size(file) / 2);
}

const BadStore kBadStores[] = {
    {"random_bytes",
     [](const fs::path& dir) {
         // A fixed seed gives the same bytes on each run, so a failure can be repeated.
         std::mt19937 rng(11);
         std::string bytes(8192, '\0');
         for (char& c : bytes) c = static_cast<char>(rng());
         WriteAll(dir / "prefs.db", bytes);
     }},
    {"truncated", MakeTruncatedStore},
    {"other_tables",
     [](const fs::path& dir) {
         RunSql(dir / "prefs.db", "CREATE TABLE scores (id INTEGER, name TEXT)");
     }},
    {"other_columns",
     [](const fs::path& dir) { RunSql(dir / "prefs.db", "CREATE TABLE prefs (k TEXT, v TEXT)"); }},
    {"unsupported_file_format",
     [](const fs::path& dir) {
         {
             auto store = PreferenceStore::OpenIn(dir);
             store->SetInt("lvl", 13);
             ASSERT_TRUE(store->Flush());
         }
         std::string bytes = ReadAll(dir / "prefs.db");
         // Exactly four bytes replace four, so the file keeps its length and all else in it stays
         // valid. The field is big-endian and now far above the formats SQLite knows.
         bytes.replace(44, 4, "\xff\xff\xff\xff");  // the schema format number
         WriteAll(dir / "prefs.db", bytes);
     }},
};

class BadStoreTest : public PreferenceStoreTest, public ::testing::WithParamInterface<BadStore> {};

// Runs once for each bad file. The first open must give one warning naming the file and an empty
// store that saves; the second must be silent and find the 12 coins, which shows that the
// replacement on disk is sound.
TEST_P(BadStoreTest, IsMovedAsideWithOneWarningAndAFreshStoreWorks) {
    fs::create_directories(dir_);
    GetParam().make(dir_);
    // Taken before the store is opened, since opening moves the file away.
    const std::string original = ReadAll(File());
    {
        LogCapture log;
        auto store = Open();
        ASSERT_EQ(log.Problems().size(), 1u);
        EXPECT_EQ(log.Count(LogLevel::Warning, File().string()), 1);
        EXPECT_TRUE(store->IsPersistent());
        EXPECT_TRUE(store->Keys().empty());
        store->SetInt("coins", 12);
        ASSERT_TRUE(store->Flush());
    }
    ExpectOneBackupHolding(original);

    LogCapture log;
    EXPECT_EQ(Open()->GetInt("coins"), 12);
    EXPECT_TRUE(log.Problems().empty());
}

INSTANTIATE_TEST_SUITE_P(PreferenceStore, BadStoreTest, ::testing::ValuesIn(kBadStores),
                         [](const auto& info) { return std::string(info.param.name); });

// The table has the right columns, so the file is usable and only two rows are wrong: "stars" and
// "speed" hold text under number kinds. The value column has no type, so SQLite keeps such text as
// given. The good rows load, each bad one gets its own warning, and the original bytes are kept in
// a backup.
TEST_F(PreferenceStoreTest, ARowNotOfItsKindFallsBackAloneAndTheFileAsItWasIsKept) {
    fs::create_directories(dir_);
    RunSql(File(),
           "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, kind TEXT NOT NULL, value NOT NULL);"
           "INSERT INTO prefs VALUES ('lvl', 'int', 13), ('stars', 'int', 'many'),"
           "('username', 'string', 'Ada'), ('speed', 'float', 'fast')");
    const std::string original = ReadAll(File());
    {
        LogCapture log;
        auto store = Open();
        EXPECT_TRUE(store->IsPersistent());
        EXPECT_EQ(store->Keys(), (std::vector<std::string>{"lvl", "username"}));
        EXPECT_EQ(store->GetInt("lvl"), 13);
        EXPECT_EQ(store->GetString("username"), "Ada");
        ASSERT_EQ(log.Problems().size(), 2u);
        EXPECT_EQ(log.Count(LogLevel::Warning, "'stars'"), 1);
        EXPECT_EQ(log.Count(LogLevel::Warning, "'speed'"), 1);
        // Gives one bad key a good value and leaves the other alone. After the flush "stars" must
        // read 40 and "speed" must be gone, or the next open would warn again.
        store->SetInt("stars", 40);
        ASSERT_TRUE(store->Flush());
    }
    ExpectOneBackupHolding(original);

    LogCapture log;
    auto store = Open();
    EXPECT_TRUE(log.Problems().empty()) << "the bad rows left the store";
    EXPECT_EQ(store->GetInt("lvl"), 13);
    EXPECT_EQ(store->GetInt("stars"), 40);
    EXPECT_FALSE(store->HasKey("speed"));
}

// Rounds this quick can fall within one second, so a backup name made from the time alone would
// repeat and a later backup could replace an earlier one.
TEST_F(PreferenceStoreTest, DamagedFilesOfTheSameSecondKeepABackupEach) {
    fs::create_directories(dir_);
    std::vector<std::string> originals;
    for (int i = 0; i < 3; ++i) {
        originals.push_back("damaged file number " + std::to_string(i) + std::string(600, 'x'));
        WriteAll(File(), originals.back());
        LogCapture log;
        EXPECT_TRUE(Open()->IsPersistent());
        EXPECT_EQ(log.Count(LogLevel::Warning, "moved aside"), 1);
    }
    std::vector<std::string> kept;
    for (const fs::path& file : AsideFiles()) kept.push_back(ReadAll(file));
    // The texts differ first at their digit, so sorting puts them in the order 0, 1, 2 in which
    // they were written.
    std::sort(kept.begin(), kept.end());
    EXPECT_EQ(kept, originals);
}

TEST_F(PreferenceStoreTest, UnwritableDirectoryGivesAnInMemoryStore) {
    fs::create_directories(dir_);
    WriteAll(dir_ / "plain_file", "not a directory");
    // No directory can be made beneath a plain file, not even by root, so this fails whoever runs
    // the tests.
    const fs::path dataDir = dir_ / "plain_file" / "gulpwood";

    LogCapture log;
    auto store = PreferenceStore::OpenIn(dataDir);
    EXPECT_FALSE(store->IsPersistent());
    EXPECT_EQ(log.Count(LogLevel::Error, dataDir.string()), 1);
    EXPECT_EQ(log.Count(LogLevel::Warning, "progress will not be saved"), 1);
    EXPECT_EQ(log.Problems().size(), 2u);

    store->SetInt("coins", 4);
    // Flush succeeds on a store with no file, so callers need no special case for it; the value
    // lives as long as the store.
    EXPECT_TRUE(store->Flush());
    EXPECT_EQ(store->GetInt("coins"), 4);
}

TEST_F(PreferenceStoreTest, StoreFileThatCannotBeOpenedIsLeftAlone) {
    // Makes a directory where the database file should be, which SQLite can't open. Failing to
    // open is no proof of damage, so nothing may be moved aside.
    fs::create_directories(File());

    LogCapture log;
    auto store = Open();
    EXPECT_FALSE(store->IsPersistent());
    EXPECT_EQ(log.Count(LogLevel::Error, File().string()), 1);
    EXPECT_EQ(log.Count(LogLevel::Warning, "progress will not be saved"), 1);
    EXPECT_TRUE(AsideFiles().empty());
}

TEST_F(PreferenceStoreTest, FlushRefusedByALockKeepsTheChangesForTheNextFlush) {
    auto store = Open();
    store->SetInt("coins", 1);
    ASSERT_TRUE(store->Flush());

    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(File().c_str(), &other), SQLITE_OK);
    // EXCLUSIVE takes the lock at once rather than at the first write, so the store's flush is
    // sure to meet it.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    store->SetInt("coins", 2);
    {
        LogCapture log;
        EXPECT_FALSE(store->Flush());
        EXPECT_EQ(log.Count(LogLevel::Error, "could not save"), 1);
    }
    sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(other);

    // Nothing is set again after the refusal, so the 2 can reach the disk only if the failed flush
    // kept it as pending.
    EXPECT_TRUE(store->Flush());
    store.reset();
    EXPECT_EQ(Open()->GetInt("coins"), 2);
}

// Runs `body` in a forked child (as an unprivileged user when `unprivileged`, so that file modes
// bind even when the tests run as root) and gives its exit code; the child's failures are told
// through exit codes other than 0.
int RunInChild(bool unprivileged, const std::function<int()>& body) {
    const pid_t child = fork();
    if (child == 0) {
        Log::SetQuiet(true);
        // The group goes first, because once the user id is dropped the process may no longer
        // change its group.
        if (unprivileged && geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(90);
        // Leaves without running exit handlers or static destructors, which belong to the parent's
        // test run. The objects inside `body` have already been destroyed by then.
        _exit(body());
    }
    int status = 0;
    waitpid(child, &status, 0);
    // A child killed by a signal gives a nonzero code too: signal 9, for example, gives 137.
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

TEST_F(PreferenceStoreTest, AReadOnlyFileIsReadAndThePlayerIsToldProgressWillNotBeSaved) {
    {
        auto store = Open();
        store->SetInt("lvl", 13);
        store->SetString("username", "Ada");
        ASSERT_TRUE(store->Flush());
    }
    // Nobody has write permission on the file, and users other than the owner can enter the
    // directory but not create files in it.
    fs::permissions(File(), fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    fs::permissions(dir_, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                              fs::perms::others_read | fs::perms::others_exec);
    const std::string before = ReadAll(File());
    // Each code from 1 to 5 marks the check that failed. The saved values must load although the
    // store isn't persistent, with a single warning that names the file.
    const int result = RunInChild(true, [this] {
        LogCapture log;
        auto store = Open();
        if (store->GetInt("lvl") != 13 || store->GetString("username") != "Ada") return 1;
        if (store->IsPersistent()) return 2;
        if (log.Problems().size() != 1 || log.Count(LogLevel::Warning, "will not be saved") != 1) return 3;
        if (log.Count(LogLevel::Warning, File().string()) != 1) return 4;
        store->SetInt("lvl", 14);
        // As with an in-memory store, the flush reports success. The byte comparison below shows
        // that the file was not touched.
        return store->Flush() ? 0 : 5;
    });
    EXPECT_EQ(result, 0);
    EXPECT_EQ(ReadAll(File()), before);
    EXPECT_TRUE(AsideFiles().empty());
    fs::permissions(File(), fs::perms::owner_write, fs::perm_options::add);
}

TEST_F(PreferenceStoreTest, AFullDiskIsToldOnceAndTheChangesLandWhenSpaceReturns) {
    {
        auto store = Open();
        store->SetInt("coins", 1);
        ASSERT_TRUE(store->Flush());
    }
    // The limit is set in a child so that it can't hinder the parent's own writes. With SIGXFSZ
    // ignored, a write past the limit fails with an error instead of killing the process.
    const int result = RunInChild(false, [this] {
        auto store = Open();
        // The file may not grow past its size: the disk is full for it.
        signal(SIGXFSZ, SIG_IGN);
        rlimit limit{};
        getrlimit(RLIMIT_FSIZE, &limit);
        // Only the soft limit is lowered. The hard one stays, so the child may raise the soft
        // limit again without privileges.
        const rlim_t roomy = limit.rlim_cur;
        limit.rlim_cur = static_cast<rlim_t>(fs::file_size(File()));
        if (setrlimit(RLIMIT_FSIZE, &limit) != 0) return 10;
        LogCapture log;
        // No note fits, so all twenty flushes must fail while the changes pile up. The log may
        // still hold only one error, not twenty.
        for (int i = 0; i < 20; ++i) {
            store->SetString("note" + std::to_string(i), std::string(20000, char('a' + i)));
            if (store->Flush()) return 1;
        }
        if (log.Count(LogLevel::Error, "could not save") != 1 || log.Problems().size() != 1) return 2;
        limit.rlim_cur = roomy;
        if (setrlimit(RLIMIT_FSIZE, &limit) != 0) return 11;
        // A single flush has to write all twenty notes, 400000 characters in total, and log the
        // recovery once.
        if (!store->Flush()) return 3;
        return log.Count(LogLevel::Info, "works again") == 1 ? 0 : 4;
    });
    ASSERT_EQ(result, 0);
    LogCapture log;
    auto store = Open();
    EXPECT_TRUE(log.Problems().empty());
    EXPECT_EQ(store->GetInt("coins"), 1);
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(store->GetString("note" + std::to_string(i)), std::string(20000, char('a' + i))) << i;
}

// Runs in a forked child until it is killed: flush N writes N under every key.
[[noreturn]] void FlushGenerationsForever(const fs::path& dir, int reportFd) {
    Log::SetQuiet(true);
    auto store = PreferenceStore::OpenIn(dir);
    // Goes on from the generation on disk, so the numbers keep rising from one round to the next:
    // after a kill at 41 the next child starts with 42.
    for (int generation = store->GetInt("gen0") + 1;; ++generation) {
        for (int k = 0; k < 8; ++k) store->SetInt("gen" + std::to_string(k), generation);
        if (!store->Flush()) _exit(1);
        // Sent only once the flush has returned, so a number in the pipe stands for a generation
        // that must survive the kill.
        if (write(reportFd, &generation, sizeof generation) != sizeof generation) _exit(1);
    }
}

// Kills a flushing child at a random moment, twenty times over the same file. Each time the eight
// keys must agree, since a flush lands whole or not at all, and no reported generation may be
// lost.
TEST_F(PreferenceStoreTest, KillDuringFlushesLeavesOneWholeGeneration) {
    std::mt19937 rng(5);
    std::uniform_int_distribution<int> delayUs(0, 3000);
    int previous = 0;
    for (int round = 0; round < 20; ++round) {
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(fds[0]);
            FlushGenerationsForever(dir_, fds[1]);
        }
        // The parent must give up its write end, or the draining loop below would never see the
        // end of the pipe and would block.
        close(fds[1]);
        int reported = 0;
        // Waits for the first finished flush, so the kill can't come before the child has saved
        // something in this round.
        ASSERT_EQ(read(fds[0], &reported, sizeof reported), ssize_t(sizeof reported));
        std::this_thread::sleep_for(std::chrono::microseconds(delayUs(rng)));
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the child stopped by itself: a flush failed";
        // Empties the pipe after the child's death. The numbers rise, so the last one read is the
        // newest that was reported.
        for (int next; read(fds[0], &next, sizeof next) == ssize_t(sizeof next);) reported = next;
        close(fds[0]);

        LogCapture log;
        auto store = Open();
        EXPECT_TRUE(log.Problems().empty());
        const int generation = store->GetInt("gen0");
        for (int k = 1; k < 8; ++k)
            ASSERT_EQ(store->GetInt("gen" + std::to_string(k)), generation) << "round " << round;
        // The disk may be ahead of the report, as the kill can fall between a flush and its write
        // to the pipe: with 17 reported, 18 on disk is fine but 16 is not.
        EXPECT_GE(generation, reported) << "a flush that returned was lost";
        EXPECT_GE(generation, previous);
        previous = generation;
    }
}

TEST(PreferencesTest, InstallReplacesTheWorldsStore) {
    World world;
    Preferences(world).SetString("marker", "before");
    auto replacement = PreferenceStore::InMemory();
    replacement->SetString("marker", "installed");
    // Hands over ownership, so the replacement is reached only through the world from here on.
    // Both stores use the same key, so reading "before" would mean the old one is still in place.
    InstallPreferences(world, std::move(replacement));
    EXPECT_EQ(Preferences(world).GetString("marker"), "installed");
}

}  // namespace
}  // namespace engine
