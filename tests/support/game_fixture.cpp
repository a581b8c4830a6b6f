#include "support/game_fixture.h"

#include <algorithm>

void GameFixture::TearDown() {
    std::vector<std::string> expected = expected_;
    for (const engine::LogLine& line : log.Problems()) {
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
