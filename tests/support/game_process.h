#pragma once
// The game binary as a real process, for what only whole processes show: signals, two copies on
// one data folder. Sound goes to OpenAL's null driver; the game's output goes to /dev/null.

#include <sys/types.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

/// Starts the game with `args`; each "NAME=value" of `env` is set for it, a bare "NAME" removed.
pid_t StartGame(const std::vector<std::string>& args, const std::vector<std::string>& env = {});
/// The exit code once the process has ended, waiting up to `seconds` (128 + the signal when a
/// signal ended it); nothing while it still runs.
std::optional<int> WaitForExit(pid_t pid, double seconds);
/// Ends a process that did not end by itself (SIGKILL) and reaps it.
void KillGame(pid_t pid);
/// Polls `condition` every 10 ms for up to `seconds`; whether it came true.
bool WaitUntil(const std::function<bool()>& condition, double seconds);
