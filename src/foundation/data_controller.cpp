#include "foundation/data_controller.h"

#include "platform/prefs/prefs.h"

namespace AppData {
using engine::Preferences;

void DataController::SaveInt(std::string_view key, int score) {
    Preferences().SetInt(key, score);
    Preferences().Flush();
}

int DataController::LoadInt(std::string_view key) { return Preferences().GetInt(key, 0); }

void DataController::SaveStr(std::string_view key, std::string_view local) {
    Preferences().SetString(key, local);
    Preferences().Flush();
}

std::string DataController::LoadStr(std::string_view key) { return Preferences().GetString(key, ""); }

void DataController::SaveFl(std::string_view key, float score) {
    Preferences().SetFloat(key, score);
    Preferences().Flush();
}

float DataController::LoadFl(std::string_view key) { return Preferences().GetFloat(key, 0.0f); }

void DataController::SaveBool(std::string_view key, bool value) { SaveInt(key, value ? 1 : 0); }

bool DataController::LoadBool(std::string_view key) { return LoadInt(key) == 1; }

void DataController::RemoveAll() { Preferences().DeleteAll(); }

bool DataController::HasKey(std::string_view key) { return Preferences().HasKey(key); }

}  // namespace AppData
