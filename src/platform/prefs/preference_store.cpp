#include "platform/prefs/preference_store.h"

#include <sqlite3.h>
#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include <cassert>
#include <cfloat>
#include <climits>
#include <cmath>
#include <ctime>
#include <optional>

#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/prefs/folder_lock.h"

namespace engine {
namespace fs = std::filesystem;

namespace {
constexpr const char* kFileName = "prefs.db";
// How long a flush waits for another process (a second copy of the game) to release the file.
constexpr int kBusyTimeoutMs = 500;
constexpr const char* kCreateTable =
    "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, kind TEXT NOT NULL, value NOT NULL)";

struct DbCloser {
    void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
struct StatementFinalizer {
    void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using Db = std::unique_ptr<sqlite3, DbCloser>;
using Statement = std::unique_ptr<sqlite3_stmt, StatementFinalizer>;

Statement Prepare(sqlite3* db, const char* sql) {
    sqlite3_stmt* statement = nullptr;
    sqlite3_prepare_v2(db, sql, -1, &statement, nullptr);
    return Statement(statement);
}

std::string Text(sqlite3_stmt* row, int column) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(row, column));
    return text ? std::string(text, sqlite3_column_bytes(row, column)) : std::string();
}

// A file whose header names a schema format SQLite does not know (a damaged header) gives a plain
// SQLITE_ERROR; only its message tells it apart.
bool IsDamage(sqlite3* db, int rc) {
    const int primary = rc & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT ||
           (primary == SQLITE_ERROR && std::string_view(sqlite3_errmsg(db)) == "unsupported file format");
}

// <file>.corrupt-<unix time>, or that with -2, -3, ... when such a backup exists: a backup is
// never overwritten.
fs::path FreeBackupName(const fs::path& file) {
    const std::string base = file.string() + ".corrupt-" + std::to_string(static_cast<long long>(std::time(nullptr)));
    std::string name = base;
    std::error_code ec;
    for (int n = 2; fs::exists(name, ec) || fs::exists(name + "-journal", ec); ++n)
        name = base + "-" + std::to_string(n);
    return name;
}

void LogUnsaved(const std::string& reason) {
    Log::Error("PREFS: " + reason);
    Log::Warning("PREFS: progress will not be saved");
}
}  // namespace

/// The open database file and the statements a flush runs.
class PreferenceStore::Disk {
  public:
    // ReadOnly: the rows were read, but nothing can be written back.
    enum class Status { Ok, NotAStore, ReadOnly, Unavailable };
    struct Opened {
        Status status = Status::Ok;
        std::string reason;
        std::unique_ptr<Disk> disk = nullptr;
        EntryMap entries = {};
        std::vector<std::string> badKeys = {};  // rows whose value does not match their kind
    };

    enum class Access { ReadWrite, ReadOnly };
    static Opened Open(const fs::path& file, Access access);
    bool Write(const EntryMap& entries, bool deleteAll);
    /// Copies the file as it is to a free backup name, then deletes the rows of `keys`; the
    /// backup's path, or nothing when either step failed.
    std::optional<fs::path> SetAsideBadRows(const std::vector<std::string>& keys);
    /// Keeps the data folder's lock for as long as the file is written.
    void Hold(FolderLock lock) { lock_.emplace(std::move(lock)); }

  private:
    Disk(Db db, fs::path file);
    static Opened Fail(Status status, std::string reason) {
        return {.status = status, .reason = std::move(reason)};
    }
    static Opened FailedRead(sqlite3* db, int rc) {
        return Fail(IsDamage(db, rc) ? Status::NotAStore : Status::Unavailable, sqlite3_errmsg(db));
    }
    static std::optional<Opened> CheckIntegrity(sqlite3* db);
    static std::optional<Opened> EnsureTable(sqlite3* db, bool readOnly);
    static bool HasOurTable(sqlite3* db);
    static Opened Load(sqlite3* db);
    static std::optional<Value> Decode(sqlite3_stmt* row);
    bool Run(sqlite3_stmt* statement);
    bool Abandon();
    bool Forget(const std::vector<std::string>& keys);

    Db db_;
    fs::path file_;
    Statement begin_, commit_, rollback_, deleteAll_, upsert_, deleteKey_;
    std::string unsavedCause_;  // why the last flush failed; empty after a success
    std::optional<FolderLock> lock_;
};

PreferenceStore::Disk::Disk(Db db, fs::path file)
    : db_(std::move(db)),
      file_(std::move(file)),
      begin_(Prepare(db_.get(), "BEGIN IMMEDIATE")),
      commit_(Prepare(db_.get(), "COMMIT")),
      rollback_(Prepare(db_.get(), "ROLLBACK")),
      deleteAll_(Prepare(db_.get(), "DELETE FROM prefs")),
      upsert_(
          Prepare(db_.get(), "INSERT OR REPLACE INTO prefs (key, kind, value) VALUES (?, ?, ?)")),
      deleteKey_(Prepare(db_.get(), "DELETE FROM prefs WHERE key = ?")) {
    assert(begin_ && commit_ && rollback_ && deleteAll_ && upsert_ && deleteKey_);
}

PreferenceStore::Disk::Opened PreferenceStore::Disk::Open(const fs::path& file, Access access) {
    const int flags = access == Access::ReadOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
    sqlite3* raw = nullptr;
    const int rc = sqlite3_open_v2(file.c_str(), &raw, flags, nullptr);
    Db db(raw);
    if (rc != SQLITE_OK) return Fail(Status::Unavailable, sqlite3_errstr(rc));
    // SQLite opens a write-protected file for reading only.
    const bool readOnly = sqlite3_db_readonly(db.get(), "main") == 1;
    sqlite3_busy_timeout(db.get(), kBusyTimeoutMs);

    // An outcome known before the rows are read: damage, or a file with no table yet.
    std::optional<Opened> early = CheckIntegrity(db.get());
    if (!early) early = EnsureTable(db.get(), readOnly);
    Opened opened = early ? std::move(*early) : Load(db.get());
    if (opened.status == Status::Ok && readOnly) opened.status = Status::ReadOnly;
    if (opened.status == Status::Ok) opened.disk.reset(new Disk(std::move(db), file));
    return opened;
}

// quick_check reads every page, so a truncated or overwritten file shows up here rather than as
// a failed flush later.
std::optional<PreferenceStore::Disk::Opened> PreferenceStore::Disk::CheckIntegrity(sqlite3* db) {
    Statement check = Prepare(db, "PRAGMA quick_check");
    const int rc = check ? sqlite3_step(check.get()) : sqlite3_errcode(db);
    if (rc != SQLITE_ROW) return FailedRead(db, rc);
    const std::string verdict = Text(check.get(), 0);
    if (verdict == "ok") return std::nullopt;
    return Fail(Status::NotAStore, verdict);
}

// A file with no tables at all (a new one, or an empty file) becomes a fresh store; one that
// cannot be written holds nothing to read.
std::optional<PreferenceStore::Disk::Opened> PreferenceStore::Disk::EnsureTable(sqlite3* db, bool readOnly) {
    Statement count = Prepare(db, "SELECT count(*) FROM sqlite_master");
    if (sqlite3_step(count.get()) != SQLITE_ROW) return FailedRead(db, sqlite3_errcode(db));
    if (sqlite3_column_int(count.get(), 0) != 0) {
        if (HasOurTable(db)) return std::nullopt;
        return Fail(Status::NotAStore, "it has no table of key, kind and value");
    }
    if (readOnly) return Opened{};
    if (sqlite3_exec(db, kCreateTable, nullptr, nullptr, nullptr) == SQLITE_OK) return std::nullopt;
    return Fail(Status::Unavailable, sqlite3_errmsg(db));
}

bool PreferenceStore::Disk::HasOurTable(sqlite3* db) {
    Statement columns = Prepare(db, "SELECT name, pk FROM pragma_table_info('prefs') ORDER BY cid");
    const char* expected[] = {"key", "kind", "value"};
    for (int i = 0; i < 3; ++i) {
        if (sqlite3_step(columns.get()) != SQLITE_ROW) return false;
        if (Text(columns.get(), 0) != expected[i]) return false;
        if ((sqlite3_column_int(columns.get(), 1) == 1) != (i == 0)) return false;
    }
    return sqlite3_step(columns.get()) == SQLITE_DONE;
}

PreferenceStore::Disk::Opened PreferenceStore::Disk::Load(sqlite3* db) {
    Opened opened;
    Statement rows = Prepare(db, "SELECT key, kind, value FROM prefs");
    int rc;
    while ((rc = sqlite3_step(rows.get())) == SQLITE_ROW) {
        std::string key = Text(rows.get(), 0);
        if (std::optional<Value> value = Decode(rows.get()))
            opened.entries.emplace(std::move(key), Entry{std::move(*value)});
        else
            opened.badKeys.push_back(std::move(key));
    }
    if (rc != SQLITE_DONE) return FailedRead(db, rc);
    return opened;
}

// A row whose kind and stored type disagree was not written by this store.
std::optional<PreferenceStore::Value> PreferenceStore::Disk::Decode(sqlite3_stmt* row) {
    const std::string kind = Text(row, 1);
    const int type = sqlite3_column_type(row, 2);
    if (kind == "int" && type == SQLITE_INTEGER) {
        const sqlite3_int64 v = sqlite3_column_int64(row, 2);
        if (v >= INT_MIN && v <= INT_MAX) return Value(static_cast<int>(v));
    }
    if (kind == "float" && type == SQLITE_FLOAT) {
        const double v = sqlite3_column_double(row, 2);
        if (!std::isfinite(v) || std::fabs(v) <= FLT_MAX) return Value(static_cast<float>(v));
    }
    if (kind == "string" && type == SQLITE_TEXT) return Value(Text(row, 2));
    return std::nullopt;
}

bool PreferenceStore::Disk::Run(sqlite3_stmt* statement) {
    const int rc = sqlite3_step(statement);
    sqlite3_reset(statement);
    return rc == SQLITE_DONE;
}

// A full disk refuses every flush until space returns: each cause is told once, and the changes
// stay pending for the next flush.
bool PreferenceStore::Disk::Abandon() {
    const std::string cause = sqlite3_errmsg(db_.get());
    if (cause != unsavedCause_)
        Log::Error("PREFS: could not save to " + file_.string() + ": " + cause + "; trying again at the next save");
    unsavedCause_ = cause;
    if (!sqlite3_get_autocommit(db_.get())) Run(rollback_.get());
    return false;
}

bool PreferenceStore::Disk::Write(const EntryMap& entries,
                                  bool deleteAll) {
    if (!Run(begin_.get())) return Abandon();
    if (deleteAll && !Run(deleteAll_.get())) return Abandon();
    sqlite3_stmt* upsert = upsert_.get();
    for (const auto& [key, entry] : entries) {
        if (!entry.dirty) continue;
        sqlite3_bind_text(upsert, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        sqlite3_bind_text(upsert, 2, KindName(entry.value), -1, SQLITE_STATIC);
        if (const int* i = std::get_if<int>(&entry.value)) {
            sqlite3_bind_int(upsert, 3, *i);
        } else if (const float* f = std::get_if<float>(&entry.value)) {
            sqlite3_bind_double(upsert, 3, *f);
        } else {
            const std::string& s = std::get<std::string>(entry.value);
            sqlite3_bind_text(upsert, 3, s.data(), static_cast<int>(s.size()), SQLITE_STATIC);
        }
        const bool written = Run(upsert);
        sqlite3_clear_bindings(upsert);
        if (!written) return Abandon();
    }
    if (!Run(commit_.get())) return Abandon();
    if (!unsavedCause_.empty()) Log::Info("PREFS: saving to " + file_.string() + " works again");
    unsavedCause_.clear();
    return true;
}

bool PreferenceStore::Disk::Forget(const std::vector<std::string>& keys) {
    if (!Run(begin_.get())) return Abandon();
    sqlite3_stmt* remove = deleteKey_.get();
    for (const std::string& key : keys) {
        sqlite3_bind_text(remove, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        const bool removed = Run(remove);
        sqlite3_clear_bindings(remove);
        if (!removed) return Abandon();
    }
    return Run(commit_.get()) || Abandon();
}

std::optional<fs::path> PreferenceStore::Disk::SetAsideBadRows(const std::vector<std::string>& keys) {
    const fs::path copy = FreeBackupName(file_);
    std::error_code ec;
    fs::copy_file(file_, copy, fs::copy_options::none, ec);
    if (ec || !Forget(keys)) return std::nullopt;
    return copy;
}

namespace {
// Renames `file` and its rollback journal (which belongs to it, not to the fresh store) to a
// free backup name. Gives the new path, or nothing with an error line.
std::optional<fs::path> MoveAside(const fs::path& file) {
    const fs::path aside = FreeBackupName(file);
    std::error_code ec;
    fs::rename(file, aside, ec);
    if (ec) {
        LogUnsaved("cannot move aside damaged " + file.string() + ": " + ec.message());
        return std::nullopt;
    }
    fs::path journal = file, asideJournal = aside;
    journal += "-journal";
    asideJournal += "-journal";
    if (fs::exists(journal, ec)) fs::rename(journal, asideJournal, ec);
    return aside;
}
}  // namespace

PreferenceStore::PreferenceStore(std::unique_ptr<Disk> disk) : disk_(std::move(disk)) {}

PreferenceStore::~PreferenceStore() = default;

std::unique_ptr<PreferenceStore> PreferenceStore::InMemory() {
    return std::unique_ptr<PreferenceStore>(new PreferenceStore(nullptr));
}

std::unique_ptr<PreferenceStore> PreferenceStore::OpenIn(const fs::path& dataDir) {
    std::error_code ec;
    fs::create_directories(dataDir, ec);
    if (ec) {
        LogUnsaved("cannot create data directory " + dataDir.string() + ": " + ec.message());
        return InMemory();
    }
    const fs::path file = dataDir / kFileName;
    std::optional<FolderLock> lock = LockFolder(dataDir);
    if (!lock) {
        Log::Warning("PREFS: another copy of the game is using " + dataDir.string() +
                     "; this copy shows the saved progress but will not save its own");
        return Make(nullptr, Disk::Open(file, Disk::Access::ReadOnly).entries);
    }
    Disk::Opened opened = Disk::Open(file, Disk::Access::ReadWrite);
    if (opened.status == Disk::Status::NotAStore) {
        const std::optional<fs::path> aside = MoveAside(file);
        if (!aside) return InMemory();
        Log::Warning("PREFS: " + file.string() + " is not a valid preference store (" +
                     opened.reason + "); moved aside as " + aside->string() + ", starting fresh");
        opened = Disk::Open(file, Disk::Access::ReadWrite);
    }
    if (opened.status == Disk::Status::ReadOnly) {
        Log::Warning("PREFS: " + file.string() + " is read-only: your progress will not be saved");
    } else if (opened.status != Disk::Status::Ok) {
        LogUnsaved("cannot open " + file.string() + ": " + opened.reason);
        return InMemory();
    }
    // Rows that do not hold a value of their kind were not written by this store, but the other
    // rows are still the player's progress: only the bad keys fall back to their defaults. The
    // file as it was is kept beside the store.
    if (!opened.badKeys.empty()) {
        const std::optional<fs::path> copy = opened.disk ? opened.disk->SetAsideBadRows(opened.badKeys) : std::nullopt;
        const std::string kept = copy ? "; the file as it was is kept as " + copy->string() : "";
        for (const std::string& key : opened.badKeys)
            Log::Warning("PREFS: '" + key + "' in " + file.string() +
                         " holds a value that is not of its kind; it falls back to its default" + kept);
    }
    if (opened.disk) opened.disk->Hold(std::move(*lock));
    return Make(std::move(opened.disk), std::move(opened.entries));
}

std::unique_ptr<PreferenceStore> PreferenceStore::Make(std::unique_ptr<Disk> disk, EntryMap entries) {
    std::unique_ptr<PreferenceStore> store(new PreferenceStore(std::move(disk)));
    store->entries_ = std::move(entries);
    return store;
}

void PreferenceStore::Set(std::string_view key, Value value) {
    auto it = entries_.find(key);
    if (it != entries_.end() && it->second.value == value) return;
    if (it == entries_.end())
        it = entries_.emplace(std::string(key), Entry{std::move(value)}).first;
    else
        it->second.value = std::move(value);
    it->second.dirty = true;
    anyDirty_ = true;
}

void PreferenceStore::SetInt(std::string_view key, int value) {
    Set(key, value);
}
// SQLite stores a NaN as NULL, which the table refuses: one would block every later flush.
void PreferenceStore::SetFloat(std::string_view key, float value) {
    if (std::isnan(value)) {
        Log::Error("PREFS: NaN for '" + std::string(key) + "' is not stored");
        return;
    }
    Set(key, value);
}
void PreferenceStore::SetString(std::string_view key, std::string_view value) {
    Set(key, std::string(value));
}

const char* PreferenceStore::KindName(const Value& value) {
    static constexpr const char* kNames[] = {"int", "float", "string"};
    return kNames[value.index()];
}

std::optional<PreferenceStore::Value> PreferenceStore::Get(std::string_view key) const {
    auto it = entries_.find(key);
    if (it == entries_.end()) return std::nullopt;
    return it->second.value;
}

template <typename T>
const T* PreferenceStore::Find(std::string_view key) const {
    auto it = entries_.find(key);
    return it == entries_.end() ? nullptr : std::get_if<T>(&it->second.value);
}

int PreferenceStore::GetInt(std::string_view key, int fallback) const {
    const int* v = Find<int>(key);
    return v ? *v : fallback;
}

float PreferenceStore::GetFloat(std::string_view key, float fallback) const {
    const float* v = Find<float>(key);
    return v ? *v : fallback;
}

std::string PreferenceStore::GetString(std::string_view key, std::string_view fallback) const {
    const std::string* v = Find<std::string>(key);
    return v ? *v : std::string(fallback);
}

bool PreferenceStore::HasKey(std::string_view key) const {
    return entries_.contains(key);
}

std::vector<std::string> PreferenceStore::Keys() const {
    std::vector<std::string> keys;
    keys.reserve(entries_.size());
    for (const auto& entry : entries_) keys.push_back(entry.first);
    return keys;
}

void PreferenceStore::DeleteAll() {
    entries_.clear();
    anyDirty_ = false;
    deleteAllPending_ = true;
}

bool PreferenceStore::Flush() {
    if (!anyDirty_ && !deleteAllPending_) return true;
    if (disk_ && !disk_->Write(entries_, deleteAllPending_)) return false;
    for (auto& entry : entries_) entry.second.dirty = false;
    anyDirty_ = deleteAllPending_ = false;
#ifdef __EMSCRIPTEN__
    // In the browser the file lives in memory; the page copies it on to IndexedDB.
    if (disk_) EM_ASM({ if (Module.persistSaves) Module.persistSaves(); });
#endif
    return true;
}

namespace {
// A world's store, held as one of its services: services outlive the world's objects, so their
// last steps can still save.
class InstalledStore : public Service {
public:
    explicit InstalledStore(World&) : store(PreferenceStore::InMemory()) {}
    std::unique_ptr<PreferenceStore> store;
};
}  // namespace

PreferenceStore& Preferences(World& world) { return *world.Get<InstalledStore>().store; }

void InstallPreferences(World& world, std::unique_ptr<PreferenceStore> store) {
    assert(store);
    world.Get<InstalledStore>().store = std::move(store);
}

}  // namespace engine
