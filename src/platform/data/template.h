#pragma once
// Templates: object trees loaded from JSON under content/, validated whole, cached, and cloned
// into the world. A file is one object tree, or a scene ({"objects": [...]}) of several roots.
// Loading is all-or-nothing: any error (named by file, JSON path and what was expected) fails
// the whole load and nothing enters the scene. Instantiating a valid template cannot fail.
//
// Object:   {"name", "active", "layer", "transform": {"position", "rotation", "scale"},
//            "components": [{"type", "enabled", "fields": {...}}], "children": [...]}
// Instance: {"template": "templates/chair.json", "name", "active", "transform", "components",
//            "children", "overrides": [{"path": "Seat", "type": "Prop", "fields": {...}}]}
// References are paths relative to the root of the file they are written in ("." is the root,
// "Head/Mouth" a descendant); in a scene the first name is a root's.

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/core/world.h"
#include "platform/data/component_types.h"
#include "platform/data/fields.h"

namespace engine {

namespace data::detail {
class TemplateLoader;
}

struct TemplateNode {
    struct FieldLayer {
        std::shared_ptr<const Json> fields;  // shared by every copy of a nested template
        std::string scope;   // node path that the layer's references are relative to
        std::string origin;  // "file: /json/path" for error lines
    };
    struct ComponentEntry {
        const ComponentType* type = nullptr;
        bool enabled = true;
        std::vector<FieldLayer> layers;  // the file's own fields, then overrides in order
    };
    std::string name;
    bool active = true;
    int layer = 0;
    Vector3 position{0, 0, 0};
    Quaternion rotation{1, 0, 0, 0};
    Vector3 scale{1, 1, 1};
    std::vector<ComponentEntry> components;
    std::vector<TemplateNode> children;
    /// True when the node carries a component of the type called `typeName`.
    bool Has(std::string_view typeName) const;
};

/// Finds the nodes of a template tree by path, in time independent of how many siblings a node
/// has: a node with many children gets a table of their names the first time it is passed. A
/// later sibling of the same name is hidden, as it is from references. The tree must outlive
/// the index and stay unchanged.
class NodeIndex {
public:
    explicit NodeIndex(const TemplateNode& root) : root_(root) {}
    /// The node that reference `ref` ("." or "Head/Mouth"), written relative to the node at
    /// path `scope`, names; null when none.
    const TemplateNode* Find(std::string_view scope, std::string_view ref);

private:
    const TemplateNode* Child(const TemplateNode& node, std::string_view name);

    const TemplateNode& root_;
    std::unordered_map<const TemplateNode*, std::unordered_map<std::string_view, const TemplateNode*>> children_;
};

class Template {
public:
    /// Content-relative path ("templates/tree.json"), or the name given to `Parse`.
    const std::string& Path() const { return path_; }
    /// A scene's root is virtual: its children are the scene's roots.
    bool IsScene() const { return scene_; }
    const TemplateNode& Root() const { return root_; }
    /// Number of objects one instance creates.
    int ObjectCount() const;

private:
    friend class data::detail::TemplateLoader;
    std::string path_;
    bool scene_ = false;
    TemplateNode root_;
};

struct LoadResult {
    std::shared_ptr<const Template> value;  // null when any error
    std::vector<std::string> errors;
    explicit operator bool() const { return value != nullptr; }
};

class Templates {
public:
    static void SetContentRoot(std::filesystem::path root);
    /// The folder every content path is relative to: the one set, else the first of the
    /// candidates that exists, else empty.
    static const std::filesystem::path& ContentRoot();
    /// Where content is looked for, relative to the running executable: content/ beside it (the
    /// build tree links the source tree's there), ../share/gulpwood/content (an install), and
    /// ../content (the tests and benchmarks, one folder down in the build tree).
    static std::vector<std::filesystem::path> ContentCandidates();
    /// `contentPath` as a file inside the content root, or nothing when it would leave it.
    static std::optional<std::filesystem::path> Confine(std::string_view contentPath);
    /// The text of a content file, or what stops it from being read ("<path>: ...").
    struct Text {
        std::string text;
        std::string error;  // empty on success
    };
    static Text Read(std::string_view contentPath);
    /// Loads (or returns the cached) template at a content-relative path.
    [[nodiscard]] static LoadResult Load(std::string_view contentPath);
    /// Loads a template from text; `name` stands for the file in error lines. Not cached.
    [[nodiscard]] static LoadResult Parse(std::string_view text, std::string name);
    static void ClearCache();
};

struct InstantiateDef {
    SceneObject* parent = nullptr;
    std::optional<Vector3> position;     // world placement of the new root, else the template's
    std::optional<Quaternion> rotation;  // (relative to `parent`)
};

/// Clones a template into the world: every object and component is created and every field
/// set (references pointing at the clones) before any Awake runs. Returns the new root; for a
/// scene, the first new root (all of them are placed at the world's root).
SceneObject& Instantiate(World& world, const Template& tmpl, const InstantiateDef& def = {});
/// Clones a scene's roots into the world; returns them in order.
std::vector<SceneObject*> InstantiateScene(World& world, const Template& scene);

}  // namespace engine
