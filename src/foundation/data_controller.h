#pragma once
// Static saves and loads of the preference store; every save is flushed at once.

#include <string>
#include <string_view>

namespace AppData {

class DataController {
public:
    static void SaveInt(std::string_view key, int score);
    static int LoadInt(std::string_view key);
    static void SaveStr(std::string_view key, std::string_view local);
    static std::string LoadStr(std::string_view key);
    static void SaveFl(std::string_view key, float score);
    static float LoadFl(std::string_view key);
    /// Stores 1 or 0 and flushes.
    static void SaveBool(std::string_view key, bool value);
    /// True only for a stored 1.
    static bool LoadBool(std::string_view key);
    /// Deletes every key; no flush.
    static void RemoveAll();
    static bool HasKey(std::string_view key);
};

}  // namespace AppData
