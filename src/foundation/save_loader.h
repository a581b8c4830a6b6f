#pragma once
// A value bound to one preference key: read once at construction, written to the store's
// memory on every Set, never flushed by itself (SaveAll flushes the whole store).

#include <optional>
#include <string>
#include <type_traits>
#include <variant>

#include "platform/core/core.h"

#include "platform/prefs/prefs.h"

namespace AppData {

/// The current world's store: the static save helpers have no world at hand.
inline engine::PreferenceStore& CurrentPreferences() { return engine::Preferences(engine::World::Current()); }

template <class T>
class SaveLoader {
public:
    SaveLoader() = default;
    explicit SaveLoader(std::string key) : key(std::move(key)) {
        engine::PreferenceStore& store = CurrentPreferences();
        if constexpr (std::is_same_v<T, std::string>) _data = store.GetString(this->key, "");
        else if constexpr (std::is_same_v<T, bool>) _data = store.GetInt(this->key, 0) != 0;
        else if constexpr (std::is_same_v<T, int>) _data = store.GetInt(this->key, 0);
        else if constexpr (std::is_same_v<T, float>) _data = store.GetFloat(this->key, 0.0f);
        if constexpr (kStored) WarnOfAnotherKind(store);
    }

    const T& Data() const { return _data; }
    void Set(T value) {
        _data = std::move(value);
        engine::PreferenceStore& store = CurrentPreferences();
        if constexpr (std::is_same_v<T, std::string>) store.SetString(key, _data);
        else if constexpr (std::is_same_v<T, bool>) store.SetInt(key, _data ? 1 : 0);
        else if constexpr (std::is_same_v<T, int>) store.SetInt(key, _data);
        else if constexpr (std::is_same_v<T, float>) store.SetFloat(key, _data);
    }

    /// Flushes the whole store.
    static void SaveAll() { CurrentPreferences().Flush(); }
    /// Deletes every key of the store, then flushes.
    static void ClearAll() {
        engine::PreferenceStore& store = CurrentPreferences();
        store.DeleteAll();
        store.Flush();
    }

private:
    static constexpr bool kStored = std::is_same_v<T, std::string> || std::is_same_v<T, bool> ||
                                    std::is_same_v<T, int> || std::is_same_v<T, float>;
    // Bools are stored as ints.
    using StoredKind = std::conditional_t<std::is_same_v<T, bool>, int, T>;

    // A value of another kind (a level saved as text) reads as the default; say so, or the
    // player's progress vanishes without a word.
    void WarnOfAnotherKind(const engine::PreferenceStore& store) const {
        const std::optional<engine::PreferenceStore::Value> held = store.Get(key);
        if (!held || std::holds_alternative<StoredKind>(*held)) return;
        engine::Log::Warning("PREFS: '" + key + "' holds a value of kind " +
                             engine::PreferenceStore::KindName(*held) + ", not " +
                             engine::PreferenceStore::KindName(StoredKind{}) + "; it reads as its default");
    }

    T _data{};
    std::string key;
};

}  // namespace AppData
