#pragma once
// Timed input for automated runs: `{"events": [{"t": 0.5, "click": "StartButton"}, ...]}`, each
// event at `t` seconds of game time since start (see README.md for every kind). The loop asks
// for the events that are due at the start of each frame and hands them out in file order.

#include <string>
#include <vector>

#include "platform/math/math.h"

namespace engine {

class World;

struct ScriptEvent {
    enum class Kind { Click, Down, Move, Up, Key, Pause, Dump, Screenshot, Quit };
    double t = 0;
    Kind kind = Kind::Quit;
    int finger = 0;
    Vector2 position{0, 0};  // screen pixels, origin top-left
    std::string target;      // button name or path, or key name
    std::string label;       // dump label, or the screenshot's file
    bool paused = false;
};

class InputScript {
public:
    /// Reads a script file; false when bad, with one error line per malformed event naming
    /// the file and the event's index.
    [[nodiscard]] bool Load(const std::string& path);
    /// Parses script text; `name` stands for the file in error lines.
    [[nodiscard]] bool Parse(const std::string& text, const std::string& name);
    /// The events whose time has come by game time `now`, in file order; each is handed out once.
    std::vector<ScriptEvent> Due(double now);
    /// Plays a finger, key or click event into the world's input and screen UI; false (with one
    /// line) when it could not: a click that finds no button to press, an unknown key.
    bool Dispatch(World& world, const ScriptEvent& event);
    bool Finished() const { return next_ >= events_.size(); }

private:
    std::vector<ScriptEvent> events_;
    std::size_t next_ = 0;
};

}  // namespace engine
