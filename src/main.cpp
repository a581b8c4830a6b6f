// gulpwood: the game, its automation flags and its content checker in one binary.
#include <cstdio>
#include <string>
#include <vector>

#include "level/auto_player.h"
#include "level/game_snapshot.h"
#include "platform/app/application.h"
#include "platform/core/world.h"

int main(int argc, char** argv) {
    const engine::ParsedOptions parsed = engine::ParseOptions(std::vector<std::string>(argv + 1, argv + argc));
    if (!parsed.error.empty()) {
        std::fprintf(stderr, "gulpwood: %s\n%s", parsed.error.c_str(), engine::UsageText());
        return 2;
    }
    if (parsed.options.checkContent) return engine::CheckContent(*parsed.options.checkContent);
    AddGameSnapshotSections();
    engine::Application app(parsed.options);
    if (parsed.options.autoplay)
        app.OnSceneLoaded([](engine::World& world) { world.CreateObject("AutoPlayer").AddComponent<AutoPlayer>(); });
    return app.Run();
}
