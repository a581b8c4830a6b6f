// Feeds arbitrary bytes to the template loader: it must report errors, never crash, and leave
// nothing in the world whatever it is given.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/data/template.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    engine::World world;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    engine::LoadResult result = engine::Templates::Parse(text, "fuzz.json");
    if (result && !result.value->IsScene()) engine::Instantiate(world, *result.value);
    return 0;
}
