/*
 * Turns a JSON list of timed events into input for the world. Parsing checks the whole list before
 * keeping any of it, then sorts the events by time and rewinds the cursor. Each frame the
 * application loop asks for the events that have come due and moves the cursor past them. It
 * carries out pauses, dumps, screenshots and quits itself and passes the rest to Dispatch, which
 * feeds fingers and keys to the input service and clicks to the UI.
 */
#include "platform/app/input_script.h"

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <sstream>

#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/data/fields.h"
#include "platform/data/json_text.h"
#include "platform/input/input_system.h"
#include "platform/input/key.h"
#include "platform/ui/ui_system.h"

namespace engine {
namespace {

constexpr int kScriptFingers = 10;  // finger numbers 0 to 9
// Both the key check and the exactly-one-kind check read this list, but the error texts in
// ReadEvent spell the names out by hand and ReadKind needs a branch for each.
constexpr const char* kKinds[] = {"click", "down", "move", "up", "key", "pause", "dump", "screenshot", "quit"};

// `out` is only usable on true: x may already be written when y turns out not to be a number.
bool ReadPoint(const Json& in, Vector2& out) {
    if (!in.is_array() || in.size() != 2) return false;
    return codec::ReadFloat(in[0], out.x).empty() && codec::ReadFloat(in[1], out.y).empty();
}

bool IsKnownKey(const std::string& key) {
    return key == "t" || key == "finger" || std::find(std::begin(kKinds), std::end(kKinds), key) != std::end(kKinds);
}

// What the event's one kind key holds: "" when it is right.
std::string ReadKind(const std::string& kind, const Json& v, ScriptEvent& e) {
    // An empty screenshot name is refused because the label becomes the path written to; an empty
    // dump label passes.
    if (kind == "click" || kind == "key" || kind == "dump" || kind == "screenshot") {
        if (!v.is_string() || (kind == "screenshot" && v.get<std::string>().empty())) {
            return kind == "click" ? "\"click\" expects a button name or path"
                 : kind == "key"   ? "\"key\" expects a key name such as \"Space\""
                 : kind == "dump"  ? "\"dump\" expects a label"
                                   : "\"screenshot\" expects a PNG file name";
        }
        e.kind = kind == "click"  ? ScriptEvent::Kind::Click
               : kind == "key"    ? ScriptEvent::Kind::Key
               : kind == "dump"   ? ScriptEvent::Kind::Dump
                                  : ScriptEvent::Kind::Screenshot;
        (kind == "click" || kind == "key" ? e.target : e.label) = v.get<std::string>();
    } else if (kind == "down" || kind == "move") {
        e.kind = kind == "down" ? ScriptEvent::Kind::Down : ScriptEvent::Kind::Move;
        if (!ReadPoint(v, e.position)) return "\"" + kind + "\" expects [x, y] in pixels";
    } else if (kind == "pause") {
        if (!v.is_boolean()) return "\"pause\" expects true or false";
        e.kind = ScriptEvent::Kind::Pause;
        e.paused = v.get<bool>();
    } else {
        // Only "up" and "quit" get here, so a name added to kKinds without a branch above would be
        // read as Quit. `false` is an error, not a way to switch the event off.
        if (v != true) return "\"" + kind + "\" expects true";
        e.kind = kind == "up" ? ScriptEvent::Kind::Up : ScriptEvent::Kind::Quit;
    }
    return {};
}

// One event from its JSON; an empty string on success, else what is wrong.
std::string ReadEvent(const Json& in, ScriptEvent& e) {
    // The test for "t" must come before in["t"]: indexing a const object with a missing key is
    // undefined.
    if (!in.is_object() || !in.contains("t") || !codec::ReadDouble(in["t"], e.t).empty() || e.t < 0)
        return "expected an object with \"t\" (seconds, 0 or more)";
    for (auto it = in.begin(); it != in.end(); ++it) {
        if (!IsKnownKey(it.key())) return "unknown key \"" + it.key() + "\" (expected t, finger and one of click, down, move, up, key, pause, dump, screenshot, quit)";
    }
    if (in.contains("finger")) {
        const Json& f = in["finger"];
        // The range is tested on 64 bits, before narrowing: 4294967296 cut to a 32-bit int would
        // be 0 and pass as a finger.
        if (!f.is_number_integer() || f.get<std::int64_t>() < 0 || f.get<std::int64_t>() >= kScriptFingers)
            return "\"finger\" expects a finger number from 0 to " + std::to_string(kScriptFingers - 1);
        e.finger = f.get<int>();
    }
    std::vector<std::string> kinds;
    for (const char* k : kKinds) {
        if (in.contains(k)) kinds.emplace_back(k);
    }
    // {"t": 1} has no kind, and "down" together with "up" makes two; a press and its release need
    // an event each.
    if (kinds.size() != 1) return "expected exactly one of click, down, move, up, key, pause, dump, screenshot, quit";
    return ReadKind(kinds.front(), in[kinds.front()], e);
}

}  // namespace

bool InputScript::Load(const std::string& path) {
    std::ifstream in(path);
    if (!in) {
        Log::Error("SCRIPT: cannot open " + path);
        return false;
    }
    std::stringstream text;
    text << in.rdbuf();
    return Parse(text.str(), path);
}

bool InputScript::Parse(const std::string& text, const std::string& name) {
    const ParsedJson doc = ParseJson(text, name);
    if (!doc) {
        Log::Error("SCRIPT: " + doc.error);
        return false;
    }
    if (!doc.value.is_object() || !doc.value.contains("events") || !doc.value["events"].is_array()) {
        Log::Error("SCRIPT: " + name + ": /: expected {\"events\": [...]}");
        return false;
    }
    const Json& list = doc.value["events"];
    std::vector<ScriptEvent> events;
    bool ok = true;
    for (std::size_t i = 0; i < list.size(); ++i) {
        ScriptEvent e;
        // Reading goes on after an error so that one run reports every bad event, numbered by its
        // place in the file, before sorting.
        if (std::string error = ReadEvent(list[i], e); !error.empty()) {
            Log::Error("SCRIPT: " + name + ": /events/" + std::to_string(i) + ": " + error);
            ok = false;
        }
        events.push_back(std::move(e));
    }
    if (!ok) return false;
    // Stable, so events with equal times play in file order: a "down" and an "up" both at 1.0 stay
    // a press followed by a release.
    std::stable_sort(events.begin(), events.end(),
                     [](const ScriptEvent& a, const ScriptEvent& b) { return a.t < b.t; });
    // Replaced only after everything passed, so a failed parse leaves the earlier events and
    // position as they were.
    events_ = std::move(events);
    next_ = 0;
    return true;
}

// Each event is handed out once. If `now` goes from 0.9 to 1.1, events at 1.0 and 1.05 come back
// together, and a second call at 1.1 returns none.
std::vector<ScriptEvent> InputScript::Due(double now) {
    std::vector<ScriptEvent> due;
    // A little slack so an event "at" a frame's start time is not pushed to the next frame.
    while (next_ < events_.size() && events_[next_].t <= now + 1e-6) due.push_back(events_[next_++]);
    return due;
}

// False means the event could not be played; the frame loop counts these, and any of them makes
// the exit code 1.
bool InputScript::Dispatch(World& world, const ScriptEvent& event) {
    Input& input = world.Get<Input>();
    switch (event.kind) {
        case ScriptEvent::Kind::Down: input.FingerDown(event.finger, event.position); break;
        case ScriptEvent::Kind::Move: input.FingerMove(event.finger, event.position); break;
        case ScriptEvent::Kind::Up: input.FingerUp(event.finger); break;
        case ScriptEvent::Kind::Key: {
            const Key key = KeyFromName(event.target);
            // Names are looked up only now, so a misspelt key passes Parse and fails when its
            // event is due.
            if (key == Key::Unknown) {
                Log::Error("SCRIPT: unknown key \"" + event.target + "\"");
                return false;
            }
            // Press and release go in together, before the frame's world step, so a script can tap
            // a key but not hold it.
            input.KeyDown(key);
            input.KeyUp(key);
            break;
        }
        case ScriptEvent::Kind::Click: return ClickButton(world, event.target);  // it warns itself
        default: break;
    }
    return true;
}

}  // namespace engine
