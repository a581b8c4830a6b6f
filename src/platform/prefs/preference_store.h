#pragma once
// The preference store: every saved value of the game, int, float or string under a text key.
// Writes change an in-memory map; `Flush` writes the changes to DIR/prefs.db (SQLite) in one
// transaction, so a crash leaves the old or the new state, never a mix. Values written and not
// flushed are lost when the store is destroyed. Main thread only.

#include <filesystem>
#include <map>
#include <optional>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace engine {

class World;

class PreferenceStore {
  public:
    /// Opens (or creates) DIR/prefs.db and holds the folder's lock while the store lives; when
    /// another process holds it, the file is only read, into an in-memory store, with one
    /// warning. A file that is not a valid store is moved aside as
    /// prefs.db.corrupt-<unix time> (never over an earlier backup) with a warning and a fresh
    /// store starts; a row whose value is not of its kind is dropped with a warning naming its
    /// key, after a copy of the file is kept the same way. A read-only file is read into an
    /// in-memory store with one warning; a directory that cannot be created or written gives an
    /// error line and an empty in-memory store.
    static std::unique_ptr<PreferenceStore> OpenIn(const std::filesystem::path& dataDir);
    /// A store that lives only in memory; `Flush` succeeds and writes nothing.
    static std::unique_ptr<PreferenceStore> InMemory();

    ~PreferenceStore();
    PreferenceStore(const PreferenceStore&) = delete;
    PreferenceStore& operator=(const PreferenceStore&) = delete;

    /// Sets `key` to an int, replacing whatever kind of value it held.
    void SetInt(std::string_view key, int value);
    /// Sets `key` to a float, replacing whatever kind of value it held.
    void SetFloat(std::string_view key, float value);
    /// Sets `key` to a string, replacing whatever kind of value it held.
    void SetString(std::string_view key, std::string_view value);

    /// The int under `key`; `fallback` when the key holds nothing or another kind.
    int GetInt(std::string_view key, int fallback = 0) const;
    /// The float under `key`; `fallback` when the key holds nothing or another kind.
    float GetFloat(std::string_view key, float fallback = 0) const;
    /// The string under `key`; `fallback` when the key holds nothing or another kind.
    std::string GetString(std::string_view key, std::string_view fallback = "") const;
    /// Whether `key` holds a value of any kind.
    bool HasKey(std::string_view key) const;
    /// Every key, sorted.
    std::vector<std::string> Keys() const;
    using Value = std::variant<int, float, std::string>;
    /// The name of a value's kind as stored: "int", "float" or "string".
    static const char* KindName(const Value& value);
    /// The value under `key` whatever its kind (for state dumps), or nothing.
    std::optional<Value> Get(std::string_view key) const;

    /// Deletes every key in memory; the next `Flush` deletes them on disk too.
    void DeleteAll();
    /// Writes every changed key (and a pending `DeleteAll`) in one transaction. False when the
    /// disk refused (an error line the first time for each cause, such as a full disk); the
    /// changes stay pending for the next flush.
    bool Flush();
    /// Whether flushes reach a file.
    bool IsPersistent() const { return disk_ != nullptr; }

  private:
    struct Entry {
        Value value;
        bool dirty = false;
    };
    using EntryMap = std::map<std::string, Entry, std::less<>>;
    class Disk;

    explicit PreferenceStore(std::unique_ptr<Disk> disk);
    static std::unique_ptr<PreferenceStore> Make(std::unique_ptr<Disk> disk, EntryMap entries);
    void Set(std::string_view key, Value value);
    template <typename T>
    const T* Find(std::string_view key) const;

    std::unique_ptr<Disk> disk_;
    EntryMap entries_;
    bool deleteAllPending_ = false;
    bool anyDirty_ = false;
};

/// The store `world`'s saved values use; in memory until the application installs one. The
/// reference stays valid until the next `InstallPreferences` on that world, or its end.
PreferenceStore& Preferences(World& world);
/// Replaces `world`'s store (the previous one is destroyed without a flush).
void InstallPreferences(World& world, std::unique_ptr<PreferenceStore> store);

}  // namespace engine
