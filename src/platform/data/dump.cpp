#include "platform/data/dump.h"

namespace engine {
namespace {

class TreeScope : public RefScope {
public:
    explicit TreeScope(const SceneObject& root) : root_(root) {}
    std::string Check(std::string_view, const std::function<bool(const Component&)>*) override { return {}; }
    SceneObject* Resolve(std::string_view) override { return nullptr; }
    std::string PathOf(const SceneObject& object) override {
        std::string path;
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
    Json out = {{"name", object.name},
                {"active", object.ActiveSelf()},
                {"layer", object.layer},
                {"transform",
                 {{"position", WriteValue(t.LocalPosition(), scope)},
                  {"rotation", WriteValue(t.LocalRotation(), scope)},
                  {"scale", WriteValue(t.LocalScale(), scope)}}}};
    Json components = Json::array();
    for (const auto& c : object.Components()) {
        FieldWriter writer(scope);
        c->Describe(writer);
        components.push_back({{"type", std::string(c->TypeName())}, {"enabled", c->Enabled()}, {"fields", writer.Take()}});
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
