#pragma once
// The twin of SaveLoader that goes through DataController: every Set is flushed at once, and a
// stored bool reads true only for 1.

#include <string>
#include <type_traits>

#include "foundation/data_controller.h"

namespace AppData {

template <class T>
class DataLoader {
public:
    explicit DataLoader(std::string key) : key(std::move(key)) {
        if constexpr (std::is_same_v<T, std::string>) data = DataController::LoadStr(this->key);
        else if constexpr (std::is_same_v<T, int>) data = DataController::LoadInt(this->key);
        else if constexpr (std::is_same_v<T, bool>) data = DataController::LoadBool(this->key);
        else if constexpr (std::is_same_v<T, float>) data = DataController::LoadFl(this->key);
    }

    const T& Data() const { return data; }
    void Set(T value) {
        data = std::move(value);
        if constexpr (std::is_same_v<T, std::string>) DataController::SaveStr(key, data);
        else if constexpr (std::is_same_v<T, int>) DataController::SaveInt(key, data);
        else if constexpr (std::is_same_v<T, bool>) DataController::SaveBool(key, data);
        else if constexpr (std::is_same_v<T, float>) DataController::SaveFl(key, data);
    }

private:
    T data{};
    std::string key;
};

}  // namespace AppData
