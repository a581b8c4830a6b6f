/*
 * Passes typed values to the current preference store and flushes after each save. A missing key
 * loads as 0, an empty string or false, so HasKey is what tells it from a stored zero.
 */
#include "foundation/data_controller.h"

#include "foundation/save_loader.h"

namespace AppData {

void DataController::SaveInt(std::string_view key, int score) {
    CurrentPreferences().SetInt(key, score);
    CurrentPreferences().Flush();
}

int DataController::LoadInt(std::string_view key) { return CurrentPreferences().GetInt(key, 0); }

void DataController::SaveStr(std::string_view key, std::string_view local) {
    CurrentPreferences().SetString(key, local);
    CurrentPreferences().Flush();
}

std::string DataController::LoadStr(std::string_view key) { return CurrentPreferences().GetString(key, ""); }

void DataController::SaveFl(std::string_view key, float score) {
    CurrentPreferences().SetFloat(key, score);
    CurrentPreferences().Flush();
}

float DataController::LoadFl(std::string_view key) { return CurrentPreferences().GetFloat(key, 0.0f); }

void DataController::SaveBool(std::string_view key, bool value) { SaveInt(key, value ? 1 : 0); }

// Bools share the int format, so a stored 2 reads false, as does a missing key.
bool DataController::LoadBool(std::string_view key) { return LoadInt(key) == 1; }

void DataController::RemoveAll() { CurrentPreferences().DeleteAll(); }

bool DataController::HasKey(std::string_view key) { return CurrentPreferences().HasKey(key); }

}  // namespace AppData
