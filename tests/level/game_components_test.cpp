// Registration is explicit, so a component class its module's function leaves out would load
// nowhere: every type a source file declares must be known once the game has registered.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "level/game_components.h"
#include "platform/anim/anim.h"
#include "platform/data/data.h"

using namespace engine;

namespace {

// The content names that `macro(Class, "Name")` declares in the headers under src/ (the
// macro first on its line, so comments that show it do not count).
std::vector<std::string> DeclaredNames(const std::string& macro) {
    const std::regex declaration("(?:^|\n)[ \t]*" + macro + R"(\(\s*\w+\s*,\s*"([^"]+)\"\s*\))");
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(std::filesystem::path(GW_SOURCE_DIR) / "src")) {
        if (entry.path().extension() != ".h") continue;
        std::stringstream text;
        text << std::ifstream(entry.path()).rdbuf();
        const std::string source = text.str();
        for (std::sregex_iterator it(source.begin(), source.end(), declaration), end; it != end; ++it)
            names.push_back((*it)[1]);
    }
    return names;
}

TEST(GameComponentsTest, EveryDeclaredComponentTypeIsRegistered) {
    RegisterGameComponents();
    const std::vector<std::string> names = DeclaredNames("GW_COMPONENT");
    ASSERT_GT(names.size(), 50u) << "the scan of src/ found too few component classes";
    for (const std::string& name : names) EXPECT_TRUE(ComponentTypes::Find(name)) << name << " is not registered";
}

TEST(GameComponentsTest, EveryDeclaredStateHookTypeIsRegistered) {
    RegisterGameComponents();
    const std::vector<std::string> names = DeclaredNames("GW_STATE_HOOK");
    ASSERT_FALSE(names.empty()) << "the scan of src/ found no state hook classes";
    for (const std::string& name : names) EXPECT_TRUE(StateHookTypes::Create(name)) << name << " is not registered";
}

}  // namespace
