#pragma once
// The state dump of `--dump`: each snapshot holds the label, frame and time, the preference
// store, the warning and error lines so far, and one section per module or game system that
// registered one (level, room, tree, texts, ...).

#include <functional>
#include <string>

#include <nlohmann/json.hpp>

namespace engine {

class World;

class Snapshots {
public:
    /// Adds a section computed at every snapshot; a later registration under the same name wins.
    static void AddSection(std::string name, std::function<nlohmann::json()> section);
    /// One snapshot of everything in `world` now.
    static nlohmann::json Take(World& world, const std::string& label);
};

}  // namespace engine
