/*
 * Keeps shared clips in a map ordered by name, whose transparent comparison lets Find search with
 * a string_view directly.
 */
#include "platform/audio/audio_clip_registry.h"

#include <cassert>

namespace engine {

void AudioClipRegistry::Add(ClipPtr clip) {
    assert(clip && "register a clip, not an empty pointer");
    std::string name = clip->Name();
    // Overwrites an earlier entry; anyone still holding the old clip keeps it alive.
    clips_[std::move(name)] = std::move(clip);
}

ClipPtr AudioClipRegistry::Find(std::string_view name) const {
    auto it = clips_.find(name);
    return it == clips_.end() ? nullptr : it->second;
}

std::vector<std::string> AudioClipRegistry::Names() const {
    std::vector<std::string> names;
    names.reserve(clips_.size());
    for (const auto& [name, clip] : clips_) names.push_back(name);
    return names;
}

}  // namespace engine
