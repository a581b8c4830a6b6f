#include "support/game_fixture.h"

#include <algorithm>

void GameFixture::TearDown() {
    std::vector<std::string> expected = expected_;
    for (const engine::LogLine& line : log.Problems()) {
        // What the machine lacks is not the game's fault (tests run with or without a sound card).
        if (line.text.rfind("AUDIO: no device", 0) == 0) continue;
        auto it = std::find_if(expected.begin(), expected.end(), [&](const std::string& f) {
            return line.text.find(f) != std::string::npos;
        });
        if (it != expected.end()) {
            expected.erase(it);
            continue;
        }
        ADD_FAILURE() << "unexpected log line: " << line.text;
    }
    for (const std::string& missing : expected) ADD_FAILURE() << "expected a log line with: " << missing;
}
