// Feeds arbitrary preference stores to the loader: a prefs.db of random bytes, or a well-formed
// database whose rows hold random keys, kinds and values. Opening must either load the store or
// move the file aside and start fresh, and the store must then read and flush without fault.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include <sqlite3.h>

#include "platform/core/log.h"
#include "platform/prefs/preference_store.h"

namespace fs = std::filesystem;

namespace {

// One data directory for the whole run, emptied before each input.
const fs::path& DataDir() {
    static const fs::path dir = [] {
        std::string pattern = (fs::temp_directory_path() / "prefs_fuzz.XXXXXX").string();
        if (!mkdtemp(pattern.data())) std::abort();
        return fs::path(pattern);
    }();
    return dir;
}

// Splits the input into fields at 0xff bytes, so rows come out of any bytes.
class Fields {
public:
    explicit Fields(std::string_view bytes) : rest_(bytes) {}
    bool Done() const { return rest_.empty(); }
    std::string Next() {
        const std::size_t end = rest_.find('\xff');
        std::string field(rest_.substr(0, end));
        rest_ = end == std::string_view::npos ? std::string_view{} : rest_.substr(end + 1);
        return field;
    }

private:
    std::string_view rest_;
};

// A store with the right table and random rows: each row is a key, a kind and a value whose
// SQLite type is picked by the value's first byte.
void WriteRows(const fs::path& file, std::string_view bytes) {
    sqlite3* db = nullptr;
    if (sqlite3_open(file.c_str(), &db) != SQLITE_OK) std::abort();
    sqlite3_exec(db, "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, kind TEXT NOT NULL, value NOT NULL)",
                 nullptr, nullptr, nullptr);
    sqlite3_stmt* insert = nullptr;
    sqlite3_prepare_v2(db, "INSERT OR REPLACE INTO prefs VALUES (?, ?, ?)", -1, &insert, nullptr);
    Fields fields(bytes);
    while (!fields.Done()) {
        const std::string key = fields.Next(), kind = fields.Next(), value = fields.Next();
        sqlite3_bind_text(insert, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
        sqlite3_bind_text(insert, 2, kind.data(), static_cast<int>(kind.size()), SQLITE_TRANSIENT);
        const char type = value.empty() ? 0 : value[0] % 4;
        if (type == 1) sqlite3_bind_int64(insert, 3, std::strtoll(value.c_str() + 1, nullptr, 10));
        else if (type == 2) sqlite3_bind_double(insert, 3, std::strtod(value.c_str() + 1, nullptr));
        else if (type == 3) sqlite3_bind_blob(insert, 3, value.data(), static_cast<int>(value.size()), SQLITE_TRANSIENT);
        else sqlite3_bind_text(insert, 3, value.data(), static_cast<int>(value.size()), SQLITE_TRANSIENT);
        sqlite3_step(insert);
        sqlite3_reset(insert);
    }
    sqlite3_finalize(insert);
    sqlite3_close(db);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    engine::Log::SetQuiet(true);
    const fs::path& dir = DataDir();
    for (const auto& entry : fs::directory_iterator(dir)) fs::remove_all(entry.path());
    const fs::path file = dir / "prefs.db";
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    if (bytes.empty()) return 0;
    // The first byte picks the shape of the rest: rows in a real table, or the file's bytes.
    const std::string_view rest = bytes.substr(1);
    if (bytes[0] % 2 == 1) {
        WriteRows(file, rest);
    } else {
        std::ofstream(file, std::ios::binary).write(rest.data(), static_cast<std::streamsize>(rest.size()));
    }
    auto store = engine::PreferenceStore::OpenIn(dir);
    for (const std::string& key : store->Keys()) {
        if (!store->Get(key)) std::abort();  // every listed key holds a value
    }
    store->SetInt("fuzz", 1);
    if (store->IsPersistent() && !store->Flush()) std::abort();
    return 0;
}
