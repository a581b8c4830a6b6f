/*
 * Asks for a screenshot path several times with one fixed timestamp and checks that the names
 * differ, creating each returned file before asking for the next.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/app/application.h"

namespace fs = std::filesystem;

namespace {

// Three F12 presses within one second leave three files.
TEST(ScreenshotName, ShotsWithinOneSecondTakeTheNextFreeName) {
    const fs::path dir = fs::temp_directory_path() / ("gw-shots-" + std::to_string(getpid()));
    fs::create_directories(dir);
    std::vector<std::string> names;
    for (int press = 0; press < 3; ++press) {
        const fs::path path = engine::NextScreenshotPath(dir, 1766620800);
        names.push_back(path.filename().string());
        // The name counts as taken because the file now exists, so the suffix goes from none to -2
        // to -3.
        std::ofstream(path) << "png";
    }
    fs::remove_all(dir);
    EXPECT_EQ(names, (std::vector<std::string>{"screenshot-1766620800.png", "screenshot-1766620800-2.png",
                                               "screenshot-1766620800-3.png"}));
}

}  // namespace
