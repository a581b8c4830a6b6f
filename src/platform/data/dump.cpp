/*
 * Writes a tree of scene objects as nested JSON, parent before children: a node's own state and
 * transform, then its components' fields through a FieldWriter, then its child nodes in order. One
 * scope holding the dumped root serves the whole walk, so a reference deep in the tree is still
 * written relative to that root.
 */
#include "platform/data/dump.h"

#include <nlohmann/json.hpp>

namespace engine {
namespace {

class TreeScope : public RefScope {
public:
    explicit TreeScope(const SceneObject& root) : root_(root) {}
    std::string Check(std::string_view, const std::function<bool(const Component&)>*) override { return {}; }
    SceneObject* Resolve(std::string_view) override { return nullptr; }
    std::string PathOf(const SceneObject& object) override {
        std::string path;
        // Climbs towards the root, putting each name in front: Mouth, then Head/Mouth. The root
        // itself gives ".", which keeps it apart from the empty path of an object outside the
        // tree.
        for (const SceneObject* at = &object; at; at = at->Parent()) {
            if (at == &root_) return path.empty() ? "." : path;
            path = path.empty() ? at->name : at->name + "/" + path;
        }
        return {};
    }

private:
    const SceneObject& root_;
};

Json DumpNode(const SceneObject& object, TreeScope& scope) {
    const Transform& t = object.transform;
    Json out = {{"name", object.name}, {"active", object.ActiveSelf()}, {"layer", object.layer}};
    Json& transform = out["transform"];
    WriteValue(t.LocalPosition(), scope, transform["position"]);
    WriteValue(t.LocalRotation(), scope, transform["rotation"]);
    WriteValue(t.LocalScale(), scope, transform["scale"]);
    Json components = Json::array();
    for (const auto& c : object.Components()) {
        // The writer makes this an empty object at once, so a component without fields is dumped
        // with {} and not null.
        Json fields;
        FieldWriter writer(scope, fields);
        c->Describe(writer);
        components.push_back({{"type", std::string(c->TypeName())}, {"enabled", c->Enabled()}, {"fields", std::move(fields)}});
    }
    out["components"] = std::move(components);
    Json children = Json::array();
    for (const SceneObject* child : object.Children()) children.push_back(DumpNode(*child, scope));
    out["children"] = std::move(children);
    return out;
}

}  // namespace

Json DumpObject(const SceneObject& object) {
    TreeScope scope(object);
    return DumpNode(object, scope);
}

}  // namespace engine
