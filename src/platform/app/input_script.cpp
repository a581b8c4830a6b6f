#include "platform/app/input_script.h"

#include <algorithm>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/input/input_system.h"
#include "platform/input/key.h"
#include "platform/ui/ui_system.h"

namespace engine {
namespace {

using Json = nlohmann::json;

bool ReadPoint(const Json& in, Vector2& out) {
    if (!in.is_array() || in.size() != 2 || !in[0].is_number() || !in[1].is_number()) return false;
    out = {in[0].get<float>(), in[1].get<float>()};
    return true;
}

// One event from its JSON; an empty string on success, else what is wrong.
std::string ReadEvent(const Json& in, ScriptEvent& e) {
    if (!in.is_object() || !in.contains("t") || !in["t"].is_number() || in["t"].get<double>() < 0)
        return "expected an object with \"t\" (seconds, 0 or more)";
    e.t = in["t"].get<double>();
    e.finger = in.value("finger", 0);
    if (in.contains("click")) {
        if (!in["click"].is_string()) return "\"click\" expects a button name or path";
        e.kind = ScriptEvent::Kind::Click;
        e.target = in["click"].get<std::string>();
    } else if (in.contains("down")) {
        e.kind = ScriptEvent::Kind::Down;
        if (!ReadPoint(in["down"], e.position)) return "\"down\" expects [x, y] in pixels";
    } else if (in.contains("move")) {
        e.kind = ScriptEvent::Kind::Move;
        if (!ReadPoint(in["move"], e.position)) return "\"move\" expects [x, y] in pixels";
    } else if (in.contains("up")) {
        e.kind = ScriptEvent::Kind::Up;
    } else if (in.contains("key")) {
        if (!in["key"].is_string()) return "\"key\" expects a key name such as \"Space\"";
        e.kind = ScriptEvent::Kind::Key;
        e.target = in["key"].get<std::string>();
    } else if (in.contains("pause")) {
        if (!in["pause"].is_boolean()) return "\"pause\" expects true or false";
        e.kind = ScriptEvent::Kind::Pause;
        e.paused = in["pause"].get<bool>();
    } else if (in.contains("dump")) {
        if (!in["dump"].is_string()) return "\"dump\" expects a label";
        e.kind = ScriptEvent::Kind::Dump;
        e.label = in["dump"].get<std::string>();
    } else if (in.contains("quit")) {
        e.kind = ScriptEvent::Kind::Quit;
    } else {
        return "expected one of click, down, move, up, key, pause, dump, quit";
    }
    return {};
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
    Json doc = Json::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object() || !doc.contains("events") || !doc["events"].is_array()) {
        Log::Error("SCRIPT: " + name + ": expected {\"events\": [...]} in valid JSON");
        return false;
    }
    std::vector<ScriptEvent> events;
    for (std::size_t i = 0; i < doc["events"].size(); ++i) {
        ScriptEvent e;
        if (std::string error = ReadEvent(doc["events"][i], e); !error.empty()) {
            Log::Error("SCRIPT: " + name + ": /events/" + std::to_string(i) + ": " + error);
            return false;
        }
        events.push_back(std::move(e));
    }
    std::stable_sort(events.begin(), events.end(),
                     [](const ScriptEvent& a, const ScriptEvent& b) { return a.t < b.t; });
    events_ = std::move(events);
    next_ = 0;
    return true;
}

std::vector<ScriptEvent> InputScript::Due(double now) {
    std::vector<ScriptEvent> due;
    // A little slack so an event "at" a frame's start time is not pushed to the next frame.
    while (next_ < events_.size() && events_[next_].t <= now + 1e-6) due.push_back(events_[next_++]);
    return due;
}

bool InputScript::Dispatch(World& world, const ScriptEvent& event) {
    Input& input = world.Get<Input>();
    switch (event.kind) {
        case ScriptEvent::Kind::Down: input.FingerDown(event.finger, event.position); break;
        case ScriptEvent::Kind::Move: input.FingerMove(event.finger, event.position); break;
        case ScriptEvent::Kind::Up: input.FingerUp(event.finger); break;
        case ScriptEvent::Kind::Key: {
            const Key key = KeyFromName(event.target);
            if (key == Key::Unknown) {
                Log::Error("SCRIPT: unknown key \"" + event.target + "\"");
                return false;
            }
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
