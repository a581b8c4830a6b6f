// gulpwood: the game, its automation flags and its content checker in one binary.
#include <cstdio>
#include <string>
#include <vector>

#include "level/auto_player.h"
#include "level/game_components.h"
#include "level/game_snapshot.h"
#include "platform/app/app.h"
#include "platform/core/core.h"

// Exits with 0 after printing requested text, 2 for a command line it can't parse and 1 when the
// content folder can't be used; past those checks the status is that of the content check or of
// the application's run.
int main(int argc, char** argv) {
    const engine::ParsedOptions parsed = engine::ParseOptions(std::vector<std::string>(argv + 1, argv + argc));
    if (!parsed.text.empty()) {
        std::fputs(parsed.text.c_str(), stdout);
        return 0;
    }
    if (!parsed.error.empty()) {
        std::fprintf(stderr, "gulpwood: %s (gulpwood --help lists every flag)\n", parsed.error.c_str());
        return 2;
    }
    if (!engine::UseContentFolder(parsed.options.content)) return 1;
    // Both the content check and the game depend on this registration, so it precedes the branch
    // between them.
    RegisterGameComponents();
    if (parsed.options.checkContent) return engine::CheckContent();
    AddGameSnapshotSections();
    engine::Application app(parsed.options);
    // The scene-loaded callback supplies the world that the AutoPlayer object is created in.
    if (parsed.options.autoplay)
        app.OnSceneLoaded([](engine::World& world) { world.CreateObject("AutoPlayer").AddComponent<AutoPlayer>(); });
    return app.Run();
}
