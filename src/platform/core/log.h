#pragma once
// The engine log: tagged lines at four levels, written to stderr and to any capture sinks.
// Tests install a `LogCapture` to read what was logged; a capture only sees lines logged
// while it is alive. Main thread only.

#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info, Warning, Error };

struct LogLine {
    LogLevel level;
    std::string text;
};

namespace Log {
/// Writes one line; `Warning` and `Error` lines are what scenarios fail on.
void Write(LogLevel level, std::string_view text);
inline void Info(std::string_view text) { Write(LogLevel::Info, text); }
inline void Warning(std::string_view text) { Write(LogLevel::Warning, text); }
inline void Error(std::string_view text) { Write(LogLevel::Error, text); }
/// Stops info lines from reaching stderr (tests and benchmarks); captures still get them.
void SetQuiet(bool quiet);
}  // namespace Log

/// Records every line logged during its lifetime. Captures nest; each sees every line.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<LogLine>& Lines() const { return lines_; }
    /// Number of lines at `level` whose text contains `fragment`.
    int Count(LogLevel level, std::string_view fragment = {}) const;
    /// Warning and error lines, for "no unexpected problems" checks.
    std::vector<LogLine> Problems() const;
    void Clear() { lines_.clear(); }

private:
    friend void Log::Write(LogLevel, std::string_view);
    std::vector<LogLine> lines_;
};

}  // namespace engine
