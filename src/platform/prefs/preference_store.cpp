#include "platform/prefs/preference_store.h"

#include <sqlite3.h>

#include <cassert>
#include <cfloat>
#include <climits>
#include <cmath>
#include <ctime>
#include <optional>

#include "platform/core/log.h"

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

bool IsDamage(int rc) {
    const int primary = rc & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

void LogUnsaved(const std::string& reason) {
    Log::Error("PREFS: " + reason);
    Log::Warning("PREFS: progress will not be saved");
}
}  // namespace

/// The open database file and the statements a flush runs.
class PreferenceStore::Disk {
  public:
    enum class Status { Ok, NotAStore, Unavailable };
    struct Opened {
        Status status = Status::Ok;
        std::string reason;
        std::unique_ptr<Disk> disk = nullptr;
        std::map<std::string, Entry, std::less<>> entries = {};
    };

    static Opened Open(const fs::path& file);
    bool Write(const std::map<std::string, Entry, std::less<>>& entries, bool deleteAll);

  private:
    Disk(Db db, fs::path file);
    static Opened Fail(Status status, std::string reason) {
        return {.status = status, .reason = std::move(reason)};
    }
    static Opened FailedRead(sqlite3* db, int rc) {
        return Fail(IsDamage(rc) ? Status::NotAStore : Status::Unavailable, sqlite3_errmsg(db));
    }
    static std::optional<Opened> CheckIntegrity(sqlite3* db);
    static std::optional<Opened> EnsureTable(sqlite3* db);
    static bool HasOurTable(sqlite3* db);
    static Opened Load(sqlite3* db);
    static std::optional<Value> Decode(sqlite3_stmt* row);
    bool Run(sqlite3_stmt* statement);
    bool Abandon();

    Db db_;
    fs::path file_;
    Statement begin_, commit_, rollback_, deleteAll_, upsert_;
};

PreferenceStore::Disk::Disk(Db db, fs::path file)
    : db_(std::move(db)),
      file_(std::move(file)),
      begin_(Prepare(db_.get(), "BEGIN IMMEDIATE")),
      commit_(Prepare(db_.get(), "COMMIT")),
      rollback_(Prepare(db_.get(), "ROLLBACK")),
      deleteAll_(Prepare(db_.get(), "DELETE FROM prefs")),
      upsert_(
          Prepare(db_.get(), "INSERT OR REPLACE INTO prefs (key, kind, value) VALUES (?, ?, ?)")) {
    assert(begin_ && commit_ && rollback_ && deleteAll_ && upsert_);
}

PreferenceStore::Disk::Opened PreferenceStore::Disk::Open(const fs::path& file) {
    sqlite3* raw = nullptr;
    const int rc =
        sqlite3_open_v2(file.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    Db db(raw);
    if (rc != SQLITE_OK) return Fail(Status::Unavailable, sqlite3_errstr(rc));
    if (sqlite3_db_readonly(db.get(), "main") == 1)
        return Fail(Status::Unavailable, "the file is read-only");
    sqlite3_busy_timeout(db.get(), kBusyTimeoutMs);

    std::optional<Opened> failure = CheckIntegrity(db.get());
    if (!failure) failure = EnsureTable(db.get());
    Opened opened = failure ? std::move(*failure) : Load(db.get());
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

// A file with no tables at all (a new one, or an empty file) becomes a fresh store.
std::optional<PreferenceStore::Disk::Opened> PreferenceStore::Disk::EnsureTable(sqlite3* db) {
    Statement count = Prepare(db, "SELECT count(*) FROM sqlite_master");
    if (sqlite3_step(count.get()) != SQLITE_ROW) return FailedRead(db, sqlite3_errcode(db));
    if (sqlite3_column_int(count.get(), 0) != 0) {
        if (HasOurTable(db)) return std::nullopt;
        return Fail(Status::NotAStore, "it has no table of key, kind and value");
    }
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
        std::optional<Value> value = Decode(rows.get());
        if (!value)
            return Fail(Status::NotAStore, "key '" + Text(rows.get(), 0) + "' holds a bad value");
        opened.entries.emplace(Text(rows.get(), 0), Entry{std::move(*value)});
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

bool PreferenceStore::Disk::Abandon() {
    Log::Error("PREFS: could not save to " + file_.string() + ": " + sqlite3_errmsg(db_.get()));
    if (!sqlite3_get_autocommit(db_.get())) Run(rollback_.get());
    return false;
}

bool PreferenceStore::Disk::Write(const std::map<std::string, Entry, std::less<>>& entries,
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
    return Run(commit_.get()) || Abandon();
}

namespace {
// Renames `file` and its rollback journal (which belongs to it, not to the fresh store) to
// <file>.corrupt-<unix time>. Gives the new path, or nothing with an error line.
std::optional<fs::path> MoveAside(const fs::path& file) {
    fs::path aside = file;
    aside += ".corrupt-" + std::to_string(static_cast<long long>(std::time(nullptr)));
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
    Disk::Opened opened = Disk::Open(file);
    if (opened.status == Disk::Status::NotAStore) {
        const std::optional<fs::path> aside = MoveAside(file);
        if (!aside) return InMemory();
        Log::Warning("PREFS: " + file.string() + " is not a valid preference store (" +
                     opened.reason + "); moved aside as " + aside->string() + ", starting fresh");
        opened = Disk::Open(file);
    }
    if (opened.status != Disk::Status::Ok) {
        LogUnsaved("cannot open " + file.string() + ": " + opened.reason);
        return InMemory();
    }
    std::unique_ptr<PreferenceStore> store(new PreferenceStore(std::move(opened.disk)));
    store->entries_ = std::move(opened.entries);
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
    return true;
}

namespace {
std::unique_ptr<PreferenceStore>& Installed() {
    static std::unique_ptr<PreferenceStore> store = PreferenceStore::InMemory();
    return store;
}
}  // namespace

PreferenceStore& Preferences() {
    return *Installed();
}

void InstallPreferences(std::unique_ptr<PreferenceStore> store) {
    assert(store);
    Installed() = std::move(store);
}

}  // namespace engine
