#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/audio/audio_clip.h"

namespace engine {

/// Clips by name, as templates refer to them ("whoosh", "pop", ...).
class AudioClipRegistry {
public:
    /// Adds `clip` under its name; a second clip with the same name replaces the first.
    void Add(ClipPtr clip);
    /// The clip called `name`, or empty when there is none.
    ClipPtr Find(std::string_view name) const;
    /// Every registered name, sorted.
    std::vector<std::string> Names() const;

private:
    std::map<std::string, ClipPtr, std::less<>> clips_;
};

}  // namespace engine
