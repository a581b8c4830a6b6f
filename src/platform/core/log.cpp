/*
 * Copies each logged line into every live capture, found through a list that captures join on
 * construction and leave on destruction, then prints it to stderr.
 */
#include "platform/core/log.h"

#include <algorithm>
#include <cstdio>

namespace engine {
namespace {
// Built on first use, so a capture made during static initialisation already finds the list.
std::vector<LogCapture*>& Captures() {
    static std::vector<LogCapture*> captures;
    return captures;
}
bool quiet = false;
const char* Prefix(LogLevel level) {
    switch (level) {
        case LogLevel::Info: return "";
        case LogLevel::Warning: return "warning: ";
        case LogLevel::Error: return "error: ";
    }
    return "";
}
}  // namespace

void Log::Write(LogLevel level, std::string_view text) {
    for (LogCapture* capture : Captures()) capture->lines_.push_back({level, std::string(text)});
    // Tested after the captures are fed, so quiet info lines are still recorded.
    if (level == LogLevel::Info && quiet) return;
    // The view need not end in a null character, so its length is passed as the precision.
    std::fprintf(stderr, "%s%.*s\n", Prefix(level), static_cast<int>(text.size()), text.data());
}

void Log::SetQuiet(bool q) { quiet = q; }

LogCapture::LogCapture() { Captures().push_back(this); }

// Erased by address, so captures may end in any order.
LogCapture::~LogCapture() { std::erase(Captures(), this); }

int LogCapture::Count(LogLevel level, std::string_view fragment) const {
    return static_cast<int>(std::count_if(lines_.begin(), lines_.end(), [&](const LogLine& line) {
        return line.level == level && line.text.find(fragment) != std::string::npos;
    }));
}

std::vector<LogLine> LogCapture::Problems() const {
    std::vector<LogLine> problems;
    std::copy_if(lines_.begin(), lines_.end(), std::back_inserter(problems),
                 [](const LogLine& line) { return line.level != LogLevel::Info; });
    return problems;
}

}  // namespace engine
