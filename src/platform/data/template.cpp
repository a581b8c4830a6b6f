/*
 * Turns content JSON into trees of TemplateNode and clones those trees into a World. Load answers
 * from a cache, or reads the file and hands it to Parse, where TemplateLoader builds the nodes,
 * calls Load again for nested templates and then tries the fields on throwaway components.
 * Instantiate and InstantiateScene replay the same field layers on real components, in three
 * passes: create objects, set fields, awaken. A layer's scope, the path its references start from,
 * ties both halves together. The content root, the cache and the load stack are function statics
 * shared by every caller and have no lock.
 */
#include "platform/data/template.h"

#include <algorithm>
#include <cassert>
#include <cstdint>
#include <fstream>
#include <map>
#include <sstream>

#include "platform/data/json_text.h"

namespace engine {
namespace {

// The folder of the running program; the working folder where there is no such path (the
// browser build's virtual file system).
std::filesystem::path ExecutableFolder() {
    std::error_code ec;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::filesystem::current_path(ec) : exe.parent_path();
}

// Gives out the variable itself, so that SetContentRoot can assign to it. The first call searches
// the candidates in order and keeps the first that is a folder; with none the root is an empty
// path. A candidate that does not exist is passed over without an exception.
std::filesystem::path& ContentRootPath() {
    static std::filesystem::path root = [] {
        std::error_code ec;
        for (const std::filesystem::path& candidate : Templates::ContentCandidates())
            if (std::filesystem::is_directory(candidate, ec)) return candidate;
        return std::filesystem::path();
    }();
    return root;
}
// Keyed by the content path exactly as the caller spelled it, so two spellings of one file make
// two entries. The transparent std::less<> lets Load look up a string_view without building a
// string.
std::map<std::string, std::shared_ptr<const Template>, std::less<>>& Cache() {
    static std::map<std::string, std::shared_ptr<const Template>, std::less<>> cache;
    return cache;
}
// Files being loaded right now, outermost first: a file that appears twice nests itself.
std::vector<std::string>& LoadStack() {
    static std::vector<std::string> stack;
    return stack;
}

// An empty side adds no slash, which lets "" stand for the root: "" and "Seat" give "Seat",
// "Chair" and "" give "Chair", "Chair" and "Seat" give "Chair/Seat".
std::string JoinPath(std::string_view base, std::string_view rest) {
    if (base.empty()) return std::string(rest);
    if (rest.empty()) return std::string(base);
    return std::string(base) + "/" + std::string(rest);
}

// A reference's path, relative to its layer's scope, as a path from the outermost root.
std::string FullPath(std::string_view scope, std::string_view ref) {
    // The root is written "." in JSON but is the empty path here, so scope "Chair" with "." gives
    // "Chair", and scope "" with "." gives "".
    return JoinPath(scope, ref == "." ? std::string_view{} : ref);
}

// Moves the layers of a whole subtree under a new root path. A nested template's layer with scope
// "" placed at "Room/Chair" gets that scope, and its reference "Seat" then means
// "Room/Chair/Seat". Deeper nesting adds up, because each enclosing file puts its own part in
// front.
void Prefix(TemplateNode& node, std::string_view prefix) {
    for (auto& c : node.components) {
        for (auto& layer : c.layers) layer.scope = JoinPath(prefix, layer.scope);
    }
    for (auto& child : node.children) Prefix(child, prefix);
}

// Validation: references are checked against the template's nodes and a scratch component of
// each type the node carries.
class NodeScope : public RefScope {
public:
    NodeScope(const TemplateNode& root, std::string scope) : nodes_(root), scope_(std::move(scope)) {}
    // Tells a wrong path and a wrong component type apart, so that each gets its own error text.
    // Null `accepts` means that finding the object is enough.
    std::string Check(std::string_view path, const std::function<bool(const Component&)>* accepts) override {
        const TemplateNode* node = nodes_.Find(scope_, path);
        if (!node) return "the path \"" + std::string(path) + "\" names no object in this file";
        if (!accepts) return {};
        for (const auto& entry : node->components) {
            if ((*accepts)(Scratch(*entry.type))) return {};
        }
        return "the object \"" + std::string(path) + "\" has no component of the type this field needs";
    }
    // Not reached during validation: ReadValue returns the result of Check before it would ask for
    // an object.
    SceneObject* Resolve(std::string_view) override { return nullptr; }
    std::string PathOf(const SceneObject&) override { return {}; }
    void SetScope(std::string scope) { scope_ = std::move(scope); }

private:
    // Makes one component per type name and reuses it for later checks. The predicate from
    // ReadValue is a dynamic_cast, so the component's type counts and its field values do not;
    // Validate fills separate components of its own.
    const Component& Scratch(const ComponentType& type) {
        auto& slot = scratch_[type.name];
        if (!slot) slot = type.create();
        return *slot;
    }
    NodeIndex nodes_;
    std::string scope_;
    std::map<std::string, std::unique_ptr<Component>> scratch_;
};

// Instantiation: references resolve to the clones by their path from the outermost root.
class CloneScope : public RefScope {
public:
    // Keeps a reference to the map, which must outlive the scope and be complete before the first
    // Resolve.
    explicit CloneScope(const std::map<std::string, SceneObject*>& byPath) : byPath_(byPath) {}
    std::string Check(std::string_view, const std::function<bool(const Component&)>*) override { return {}; }
    // Needs SetScope to have been called for the layer being read. With scope "Chair", the path
    // "Seat" looks up "Chair/Seat", the key under which Clone::Create stored the object.
    SceneObject* Resolve(std::string_view path) override {
        auto it = byPath_.find(FullPath(scope_, path));
        return it == byPath_.end() ? nullptr : it->second;
    }
    std::string PathOf(const SceneObject&) override { return {}; }
    void SetScope(std::string scope) { scope_ = std::move(scope); }

private:
    const std::map<std::string, SceneObject*>& byPath_;
    std::string scope_;
};

}  // namespace

bool TemplateNode::Has(std::string_view typeName) const {
    return std::any_of(components.begin(), components.end(), [&](const ComponentEntry& c) { return c.type->name == typeName; });
}

// Walks down from the root one name at a time and stops with null at the first name that has no
// match. "Seat/Leg" looks for "Seat" in the root, then for "Leg" in what it found; an empty full
// path skips the loop and gives the root.
const TemplateNode* NodeIndex::Find(std::string_view scope, std::string_view ref) {
    const std::string full = FullPath(scope, ref);
    const TemplateNode* at = &root_;
    for (std::string_view path = full; at && !path.empty();) {
        const std::size_t slash = path.find('/');
        // For the last name `slash` is npos, and substr then takes all the remaining text.
        at = Child(*at, path.substr(0, slash));
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return at;
}

// Finds a direct child by name. A node with up to 16 children is scanned and the first match wins;
// a larger one gets a name table at its first lookup. The tables hold node addresses, so the tree
// must not grow or move while the index is in use.
const TemplateNode* NodeIndex::Child(const TemplateNode& node, std::string_view name) {
    constexpr std::size_t kScanned = 16;  // fewer children are searched in place
    if (node.children.size() <= kScanned) {
        auto it = std::find_if(node.children.begin(), node.children.end(),
                               [&](const TemplateNode& c) { return c.name == name; });
        return it == node.children.end() ? nullptr : &*it;
    }
    // `fresh` is true only when this call added the node's table, so the table is filled once and
    // reused by later lookups.
    auto [table, fresh] = children_.try_emplace(&node);
    if (fresh) {
        for (const TemplateNode& child : node.children) table->second.emplace(child.name, &child);
    }
    auto it = table->second.find(name);
    return it == table->second.end() ? nullptr : it->second;
}

int Template::ObjectCount() const {
    std::function<int(const TemplateNode&)> count = [&](const TemplateNode& n) {
        int total = 1;
        for (const auto& c : n.children) total += count(c);
        return total;
    };
    // A scene's root only holds the list and is not cloned, so it is taken off. A scene of two
    // objects, one of them with a child, counts 4 nodes and reports 3 objects.
    return count(root_) - (scene_ ? 1 : 0);
}

namespace data::detail {

// Builds a template from JSON, collecting every error; the result is used only when none.
class TemplateLoader {
public:
    TemplateLoader(std::string file, std::vector<std::string>& errors) : file_(std::move(file)), errors_(errors) {}

    // Accepts two document shapes: an object with "objects" is a scene, and everything else is
    // parsed as a single root node. Returns null as soon as `errors_` holds anything, so a partly
    // built tree does not leave this method.
    std::shared_ptr<const Template> Build(const Json& doc) {
        auto result = std::make_shared<Template>();
        result->path_ = file_;
        if (doc.is_object() && doc.contains("objects")) {
            result->scene_ = true;
            const Json& objects = doc["objects"];
            if (!objects.is_array()) Error("/objects", "expected a list of objects");
            else {
                // Scene objects get an empty parent path, not a missing one, so their names begin
                // the reference paths: an object "Table" is reached as "Table". The root of a
                // plain template has no parent path and is itself the empty path.
                for (std::size_t i = 0; i < objects.size(); ++i)
                    result->root_.children.push_back(ParseNode(objects[i], "/objects/" + std::to_string(i), std::string{}));
            }
        } else {
            result->root_ = ParseNode(doc, "", std::nullopt);
        }
        // Fields are not validated on a tree with parse errors, since objects or components that
        // failed to parse would cause misleading errors about references to them.
        if (!errors_.empty()) return nullptr;
        Validate(result->root_);
        return errors_.empty() ? result : nullptr;
    }

private:
    void Error(const std::string& jsonPath, const std::string& what) {
        errors_.push_back(file_ + ": " + (jsonPath.empty() ? "/" : jsonPath) + ": " + what);
    }

    static bool Known(const std::string& key, std::initializer_list<const char*> keys) {
        return std::any_of(keys.begin(), keys.end(), [&](const char* k) { return key == k; });
    }

    // `parentPath` is the parent's path from the file's root; the file's root itself has none.
    TemplateNode ParseNode(const Json& in, const std::string& at, const std::optional<std::string>& parentPath) {
        // Problems below are recorded and parsing goes on, so one load can report many of them.
        // The order of steps matters: the nested template comes first because it replaces the
        // whole node, and this file's own keys are then laid over it.
        TemplateNode node;
        if (!in.is_object()) {
            Error(at, "expected an object");
            return node;
        }
        for (auto it = in.begin(); it != in.end(); ++it) {
            if (!Known(it.key(), {"name", "active", "layer", "transform", "components", "children", "template", "overrides"}))
                Error(at + "/" + it.key(), "unknown key (expected name, active, layer, transform, components, children, template or overrides)");
        }
        // Kept in a local until the nested template has been read, because that assignment
        // overwrites `node` and its name.
        std::string name = "Object";
        if (in.contains("name")) {
            const Json& n = in["name"];
            // A slash separates names in reference paths, so a name that contained one could not
            // be found by NodeIndex.
            if (!n.is_string() || n.get<std::string>().empty() || n.get<std::string>().find('/') != std::string::npos)
                Error(at + "/name", "expected a non-empty name without '/'");
            else
                name = n.get<std::string>();
        }
        if (in.contains("template")) {
            node = ParseInstance(in["template"], at + "/template");
            // An instance keeps the name of its template's root unless this file gives it one.
            if (!in.contains("name") && !node.name.empty()) name = node.name;
        }
        node.name = name;
        const std::string nodePath = parentPath ? JoinPath(*parentPath, name) : std::string{};
        Prefix(node, nodePath);  // a nested template's references now start from this file's root
        // Runs after Prefix, so the override layers keep the scope "" and resolve from this file's
        // root. It also runs before this file's components and children are added, so an override
        // can reach only what the nested template brought.
        if (in.contains("overrides")) ParseOverrides(in["overrides"], at + "/overrides", node);
        if (in.contains("active") && !codec::ReadBool(in["active"], node.active).empty())
            Error(at + "/active", "expected true or false");
        if (in.contains("layer")) ParseLayer(in["layer"], at + "/layer", node.layer);
        if (in.contains("transform")) ParseTransform(in["transform"], at + "/transform", node);
        if (in.contains("components")) ParseComponents(in["components"], at + "/components", node);
        if (in.contains("children")) {
            const Json& kids = in["children"];
            if (!kids.is_array()) Error(at + "/children", "expected a list of objects");
            else {
                // Appended after the children that came with a nested template, so an instance can
                // be extended but its inherited children stay.
                for (std::size_t i = 0; i < kids.size(); ++i)
                    node.children.push_back(ParseNode(kids[i], at + "/children/" + std::to_string(i), nodePath));
            }
        }
        return node;
    }

    // The nested template's tree, its references still relative to its own root.
    TemplateNode ParseInstance(const Json& in, const std::string& at) {
        if (!in.is_string()) {
            Error(at, "expected a template path inside content/");
            return {};
        }
        const std::string path = in.get<std::string>();
        // Goes through Load, so a template used many times is parsed once and a cycle is caught by
        // the load stack.
        LoadResult nested = Templates::Load(path);
        if (!nested) {
            for (const std::string& e : nested.errors) Error(at, "in \"" + path + "\": " + e);
            return {};
        }
        if (nested.value->IsScene()) {
            Error(at, "\"" + path + "\" is a scene, not a template");
            return {};
        }
        // Returned by value: the caller renames, prefixes and overrides its own copy, while the
        // cached tree stays as it was loaded for other users.
        return nested.value->Root();
    }

    // An override does not edit the component's existing fields. It adds a layer behind them, and
    // since layers are read in order, its value replaces an earlier one for the same field. A bad
    // entry is reported and skipped, and the rest are still read.
    void ParseOverrides(const Json& in, const std::string& at, TemplateNode& instance) {
        if (!in.is_array()) {
            Error(at, "expected a list of {path, type, fields}");
            return;
        }
        for (std::size_t i = 0; i < in.size(); ++i) {
            const std::string here = at + "/" + std::to_string(i);
            const Json& o = in[i];
            if (!o.is_object() || !o.contains("type") || !o["type"].is_string() || !o.contains("fields")) {
                Error(here, "expected {\"path\": ..., \"type\": ..., \"fields\": {...}}");
                continue;
            }
            if (o.contains("path") && !o["path"].is_string()) {
                Error(here + "/path", "expected a path inside the instance (\"Seat\", or \".\" for its root)");
                continue;
            }
            // Without "path" the override is for the root of the instance.
            const std::string path = o.value("path", ".");
            // The index only reads; the node it finds belongs to the instance being built.
            auto* target = const_cast<TemplateNode*>(NodeIndex(instance).Find("", path));
            if (!target) {
                Error(here + "/path", "the path \"" + path + "\" names no object in the instance");
                continue;
            }
            const std::string type = o["type"].get<std::string>();
            // When an object carries several components of the same type, the first one is
            // overridden.
            auto entry = std::find_if(target->components.begin(), target->components.end(),
                                      [&](const TemplateNode::ComponentEntry& c) { return c.type->name == type; });
            if (entry == target->components.end()) {
                Error(here + "/type", "the object \"" + path + "\" has no " + type + " component");
                continue;
            }
            entry->layers.push_back({std::make_shared<const Json>(o["fields"]), "", file_ + ": " + here + "/fields"});  // refs from this file's root
        }
    }

    void ParseLayer(const Json& in, const std::string& at, int& layer) {
        // The range is checked on a 64-bit value before the number is narrowed to int; otherwise
        // 4294967297 could wrap to 1 and pass as a layer. A refused value leaves `layer`
        // unchanged.
        if (in.is_number_integer() && in.get<std::int64_t>() >= 0 && in.get<std::int64_t>() < 32) layer = in.get<int>();
        else if (in.is_string() && Layers::Find(in.get<std::string>()) >= 0) layer = Layers::Find(in.get<std::string>());
        else Error(at, "expected a layer name or a number from 0 to 31, got " + in.dump());
    }

    // Only the keys that are present are written, so an instance that gives just a position keeps
    // the rotation and scale of its template.
    void ParseTransform(const Json& in, const std::string& at, TemplateNode& node) {
        if (!in.is_object()) {
            Error(at, "expected {position, rotation, scale}");
            return;
        }
        for (auto it = in.begin(); it != in.end(); ++it) {
            const std::string here = at + "/" + it.key();
            std::string e;
            if (it.key() == "position") e = codec::ReadVector(*it, &node.position[0], 3);
            else if (it.key() == "rotation") e = codec::ReadQuaternion(*it, node.rotation);
            else if (it.key() == "scale") {
                // Scale may be one number for all axes or a list of three: 2 becomes (2, 2, 2).
                // The number is tried first and its failure is dropped, so an error describes the
                // list form.
                float uniform = 1;
                if (codec::ReadFloat(*it, uniform).empty()) node.scale = Vector3(uniform);
                else e = codec::ReadVector(*it, &node.scale[0], 3);
            } else e = "unknown key (expected position, rotation or scale)";
            if (!e.empty()) Error(here, e);
        }
    }

    // Adds components without merging them into inherited ones of the same type; changing an
    // inherited component is the work of "overrides". Field values are only stored here, because
    // references in them may name objects that are not parsed yet.
    void ParseComponents(const Json& in, const std::string& at, TemplateNode& node) {
        if (!in.is_array()) {
            Error(at, "expected a list of components");
            return;
        }
        for (std::size_t i = 0; i < in.size(); ++i) {
            const std::string here = at + "/" + std::to_string(i);
            const Json& c = in[i];
            if (!c.is_object() || !c.contains("type") || !c["type"].is_string()) {
                Error(here, "expected {\"type\": ..., \"fields\": {...}}");
                continue;
            }
            const std::string typeName = c["type"].get<std::string>();
            // Types are looked up while the file loads, so a component type must be registered
            // before the first file that uses it.
            const ComponentType* type = ComponentTypes::Find(typeName);
            if (!type) {
                Error(here + "/type", "unknown component type \"" + typeName + "\"");
                continue;
            }
            TemplateNode::ComponentEntry entry{type, true, {}};
            for (auto it = c.begin(); it != c.end(); ++it) {
                if (!Known(it.key(), {"type", "enabled", "fields"}))
                    Error(here + "/" + it.key(), "unknown key (expected type, enabled or fields)");
            }
            if (c.contains("enabled") && !codec::ReadBool(c["enabled"], entry.enabled).empty())
                Error(here + "/enabled", "expected true or false");
            // Copies the fields, since the parsed document is gone once Parse returns. A component
            // without "fields" gets an empty object, so the readers still have an object to read.
            entry.layers.push_back({std::make_shared<const Json>(c.value("fields", Json::object())), "", file_ + ": " + here + "/fields"});
            node.components.push_back(std::move(entry));
        }
    }

    // Runs on the finished tree, so a reference may name an object that comes later in the file.
    // Layers inherited from nested templates are read again here, now with their prefixed scopes,
    // and report under their own file through `origin`.
    void Validate(const TemplateNode& root) {
        NodeScope scope(root, "");
        std::function<void(const TemplateNode&)> visit = [&](const TemplateNode& node) {
            for (const auto& entry : node.components) {
                // Each entry gets a new component that takes its layers in the same order as in
                // Clone::SetFields. It is attached to no object, so a component's constructor and
                // Describe must work without one.
                std::unique_ptr<Component> scratch = entry.type->create();
                for (const auto& layer : entry.layers) {
                    scope.SetScope(layer.scope);
                    ReadFields(*scratch, *layer.fields, scope, true, layer.origin, errors_);
                }
            }
            for (const auto& child : node.children) visit(child);
        };
        visit(root);
    }

    std::string file_;
    std::vector<std::string>& errors_;
};

}  // namespace data::detail

// The cache must be emptied along with the change: its keys are relative paths, so a template from
// the old root would otherwise be returned for the same name under the new one.
void Templates::SetContentRoot(std::filesystem::path root) {
    ContentRootPath() = std::move(root);
    ClearCache();
}

const std::filesystem::path& Templates::ContentRoot() { return ContentRootPath(); }

// The order is the priority, as the first existing folder is taken. The ".." parts are removed as
// text: for a program in /opt/game/bin the last candidate is /opt/game/content.
std::vector<std::filesystem::path> Templates::ContentCandidates() {
    const std::filesystem::path exe = ExecutableFolder();
    return {exe / "content", (exe / ".." / "share" / "gulpwood" / "content").lexically_normal(),
            (exe / ".." / "content").lexically_normal()};
}

// Returns the absolute file path, or nothing when the request is empty, absolute or leads outside
// the content root. The file need not exist: weakly_canonical accepts missing parts, and opening
// the file reports that case later.
std::optional<std::filesystem::path> Templates::Confine(std::string_view contentPath) {
    const std::filesystem::path relative(contentPath);
    if (relative.empty() || relative.is_absolute() || relative.has_root_name()) return std::nullopt;
    for (const auto& part : relative) {
        // Refused wherever it stands, even in "a/../b", which would stay inside.
        if (part == "..") return std::nullopt;
    }
    std::error_code ec;
    const auto root = std::filesystem::weakly_canonical(ContentRoot(), ec);
    const auto full = std::filesystem::weakly_canonical(ContentRoot() / relative, ec);
    if (ec) return std::nullopt;
    // A symlink inside content/ must not lead out of it either.
    auto [rootEnd, _] = std::mismatch(root.begin(), root.end(), full.begin(), full.end());
    // The paths are compared part by part, not by characters, so a neighbouring folder "content2"
    // does not count as lying in "content". The whole root has to be matched.
    if (rootEnd != root.end()) return std::nullopt;
    return full;
}

// Exactly one outcome is described by `error`: when it is empty the read succeeded, even if `text`
// is empty too. An empty file therefore passes here and fails as JSON in Parse.
Templates::Text Templates::Read(std::string_view contentPath) {
    const std::string name(contentPath);
    const auto file = Confine(contentPath);
    if (!file) return {{}, name + ": the path leaves content/ (use a path inside it, without \"..\")"};
    std::ifstream in(*file, std::ios::binary);
    if (!in) return {{}, name + ": cannot open " + file->string()};
    std::stringstream text;
    text << in.rdbuf();
    return {text.str(), {}};
}

// Looks in the cache, then for a cycle, and only then at the disk. A file still being loaded is
// not cached yet, so a cycle reaches the stack check: if a nests b and b nests a, the error shows
// "a -> b -> a".
LoadResult Templates::Load(std::string_view contentPath) {
    if (auto it = Cache().find(contentPath); it != Cache().end()) return {it->second, {}};
    const std::string name(contentPath);
    auto& stack = LoadStack();
    if (std::find(stack.begin(), stack.end(), name) != stack.end()) {
        std::string chain;
        for (const std::string& s : stack) chain += s + " -> ";
        return {nullptr, {name + ": the template nests itself (" + chain + name + ")"}};
    }
    Text file = Read(contentPath);
    if (!file.error.empty()) return {nullptr, {file.error}};
    // The name has to be on the stack while Parse runs, because nested templates call back into
    // Load from there. The earlier returns happen before the push, so pushes and pops stay paired.
    stack.push_back(name);
    LoadResult result = Parse(file.text, name);
    stack.pop_back();
    // Failures are not stored, so a corrected file is read again at the next call.
    if (result) Cache().emplace(name, result.value);
    return result;
}

// Also works for text that is not a file: `name` serves for messages and the template's path, and
// the result is not cached here. Broken JSON returns its single error at once; otherwise the
// loader's whole list is returned, with a null value if it has entries.
LoadResult Templates::Parse(std::string_view text, std::string name) {
    std::vector<std::string> errors;
    ParsedJson doc = ParseJson(text, name);
    if (!doc) return {nullptr, {doc.error}};
    data::detail::TemplateLoader loader(std::move(name), errors);
    auto value = loader.Build(doc.value);
    return {value, std::move(errors)};
}

// Templates held elsewhere stay alive through their shared pointers; later loads read the files
// again.
void Templates::ClearCache() { Cache().clear(); }

namespace {
// State of one cloning run. Create fills `byPath` and `pending` for all objects first and
// SetFields uses them afterwards, because a reference may point at an object that is created
// later. `pending` points into the template, which must outlive the run.
struct Clone {
    World& world;
    std::map<std::string, SceneObject*> byPath;
    std::vector<std::pair<Component*, const TemplateNode::ComponentEntry*>> pending;

    SceneObject& Create(const TemplateNode& node, SceneObject* parent, const std::string& path) {
        SceneObject& object = world.CreateObject(node.name, parent);
        object.layer = node.layer;
        object.transform.SetLocalPosition(node.position);
        object.transform.SetLocalRotation(node.rotation);
        object.transform.SetLocalScale(node.scale);
        if (!node.active) object.SetActive(false);
        // The path is relative to the cloned root, whose own key is "". With two siblings of the
        // same name the first keeps the key, which agrees with the scan in NodeIndex::Child.
        byPath.emplace(path, &object);
        for (const auto& entry : node.components) {
            std::unique_ptr<Component> component = entry.type->create();
            component->SetEnabled(entry.enabled);
            // The raw pointer is taken before ownership moves to the object; moving the unique_ptr
            // does not move the component, so it stays valid for SetFields.
            pending.emplace_back(component.get(), &entry);
            object.Attach(std::move(component), false);
        }
        for (const auto& child : node.children) Create(child, &object, JoinPath(path, child.name));
        return object;
    }

    // Reads each component's layers from the oldest to the newest, as Validate did, but with
    // `validating` off, so references become real objects. The scope changes with every layer,
    // since one component can mix layers from several files.
    void SetFields() {
        CloneScope scope(byPath);
        std::vector<std::string> errors;
        for (auto& [component, entry] : pending) {
            for (const auto& layer : entry->layers) {
                scope.SetScope(layer.scope);
                ReadFields(*component, *layer.fields, scope, false, layer.origin, errors);
            }
        }
        // Validated at load; an error here is a bug of the loader, not of the file.
        assert(errors.empty());
    }
};
}  // namespace

SceneObject& Instantiate(World& world, const Template& tmpl, const InstantiateDef& def) {
    assert(!tmpl.IsScene() && "a scene is cloned with InstantiateScene");
    Clone clone{world, {}, {}};
    SceneObject& root = clone.Create(tmpl.Root(), def.parent, "");
    // Replaces the position the template gave its root. Placement and fields both come before
    // Awaken, so components wake with their final place and values.
    if (def.position) root.transform.SetPosition(*def.position);
    if (def.rotation) root.transform.SetRotation(*def.rotation);
    clone.SetFields();
    world.Awaken(root);
    return root;
}

// One Clone serves the whole scene, so objects under different roots can refer to each other.
// Fields are set for all roots before the first one is awakened; otherwise an early root could
// meet components whose fields are still unset.
std::vector<SceneObject*> InstantiateScene(World& world, const Template& scene) {
    Clone clone{world, {}, {}};
    std::vector<SceneObject*> roots;
    for (const auto& node : scene.Root().children) roots.push_back(&clone.Create(node, nullptr, node.name));
    clone.SetFields();
    for (SceneObject* root : roots) world.Awaken(*root);
    return roots;
}

}  // namespace engine
