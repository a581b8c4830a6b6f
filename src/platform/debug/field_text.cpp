/*
 * Turns a component's fields into readable lines. Each visited field is written to JSON by its
 * codec, with WorldPaths as the scope that renders references, and ValueText then walks that JSON
 * recursively. Lists and structs go through Joined, fractions through NumberText, and the
 * remaining kinds through JsonText.
 */
#include "platform/debug/field_text.h"

#include <cstdio>

#include "platform/data/json_text.h"

namespace engine {
namespace {

// The overlay only writes: a reference reads as the full path of its object in the world.
class WorldPaths : public RefScope {
  public:
    std::string Check(std::string_view, const std::function<bool(const Component&)>*) override {
        return {};
    }
    SceneObject* Resolve(std::string_view) override { return nullptr; }
    std::string PathOf(const SceneObject& object) override { return object.Path(); }
};

std::string NumberText(double v) {
    if (v == 0) v = 0;  // no "-0"
    char text[32];
    // Five significant digits hide the noise of widening a float: 0.1f reads 0.1, while 1234567.0
    // reads 1.2346e+06.
    std::snprintf(text, sizeof text, "%.5g", v);
    return text;
}

// The item callback gets the iterator rather than the element, because an object's key can be
// reached through the iterator alone.
template <class Items, class Item>
std::string Joined(const Items& items, char open, char close, Item&& item) {
    std::string out(1, open);
    for (auto it = items.begin(); it != items.end(); ++it) {
        if (it != items.begin()) out += ", ";
        out += item(it);
    }
    return out + close;
}

}  // namespace

void FieldText::Visit(std::string_view name, const FieldCodec& codec, void* value) {
    WorldPaths scope;
    Json json;
    codec.write(value, scope, json);
    lines_.push_back({std::string(name), ValueText(json)});
}

std::string ValueText(const Json& value) {
    switch (value.type()) {
        case Json::value_t::number_float:
            return NumberText(value.get<double>());
        case Json::value_t::string:
            return "\"" + value.get<std::string>() + "\"";
        case Json::value_t::array:
            return Joined(value, '[', ']', [](auto it) { return ValueText(*it); });
        case Json::value_t::object:
            return Joined(value, '{', '}',
                          [](auto it) { return it.key() + ": " + ValueText(it.value()); });
        default:
            return JsonText(value);
    }
}

}  // namespace engine
