// Feeds arbitrary bytes to the input-script parser: a bad script is refused with error lines,
// never a crash, and every event of a good one plays into a world's input without fault.
#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>

#include "platform/app/input_script.h"
#include "platform/core/world.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    engine::InputScript script;
    const std::string text(reinterpret_cast<const char*>(data), size);
    if (!script.Parse(text, "fuzz.json")) return 0;
    engine::World world;
    for (const engine::ScriptEvent& event : script.Due(std::numeric_limits<double>::max())) script.Dispatch(world, event);
    return 0;
}
