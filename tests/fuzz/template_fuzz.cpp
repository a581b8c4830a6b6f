// Feeds arbitrary bytes to the template loader: it must report errors, never crash, and leave
// nothing in the world whatever it is given.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "level/game_components.h"
#include "platform/audio/audio.h"
#include "platform/data/template.h"

// The game's sounds are made once per process, when content first names one: make them before
// the first input, so that input is not timed out for work no other input repeats.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    RegisterGameComponents();
    engine::Synth::GameClips();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    engine::World world;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    engine::LoadResult result = engine::Templates::Parse(text, "fuzz.json");
    if (result && !result.value->IsScene()) engine::Instantiate(world, *result.value);
    return 0;
}
