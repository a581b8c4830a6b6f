/*
 * Walks a template's nodes depth first and gathers a line for each required field that names
 * nothing and for each problem a component class reports about itself. A class's own check runs on
 * a scratch component, built by replaying the entry's field layers, and calls back into the
 * checker to report problems or to look at other components. Those callbacks carry no entry, so
 * the checker remembers which one it is on. Nothing is added to a world, and the template must
 * outlive the run because entries are known by address.
 */
#include "platform/data/content_check.h"

#include <map>
#include <memory>
#include <unordered_map>

#include <nlohmann/json.hpp>

namespace engine {
namespace {

// Validation has resolved every reference already; here fields are only read.
class ReadOnlyScope : public RefScope {
public:
    std::string Check(std::string_view, const std::function<bool(const Component&)>*) override { return {}; }
    SceneObject* Resolve(std::string_view) override { return nullptr; }
    std::string PathOf(const SceneObject&) override { return {}; }
};

// A value that names nothing: null, an empty text, an empty list or a list with such an item.
bool NamesNothing(const Json& v) {
    if (v.is_null()) return true;
    if (v.is_string()) return v.get_ref<const std::string&>().empty();
    if (v.is_array()) return v.empty() || std::any_of(v.begin(), v.end(), [](const Json& item) { return NamesNothing(item); });
    return false;
}

using Entry = TemplateNode::ComponentEntry;
using Layer = TemplateNode::FieldLayer;

// The layer that sets `field` last (overrides come after the file's own fields), or null.
const Layer* LastSetting(const Entry& entry, std::string_view field) {
    // Goes from the newest layer back: if a file sets the field and an override sets it again, the
    // override's layer is returned. An override that sets null still counts as setting it, so the
    // older value stays hidden.
    for (auto it = entry.layers.rbegin(); it != entry.layers.rend(); ++it) {
        if (it->fields->is_object() && it->fields->contains(field)) return &*it;
    }
    return nullptr;
}

class TemplateCheck : public ContentCheck {
public:
    explicit TemplateCheck(const Template& tmpl) : nodes_(tmpl.Root()) {}

    std::vector<std::string> Run(const TemplateNode& root) {
        Visit(root);
        return std::move(lines_);
    }

    void Problem(std::string_view field, std::string what) override {
        // A field that no layer sets has no place of its own, so the line points at the entry's
        // first layer. This relies on each entry having at least one layer.
        const Layer* at = LastSetting(*entry_, field);
        lines_.push_back((at ? at : &entry_->layers.front())->origin + "/" + std::string(field) + ": " + what);
    }

protected:
    const Component* FindTarget(std::string_view field, const std::function<bool(const Component&)>& accepts) override {
        const Layer* at = LastSetting(*entry_, field);
        if (!at) return nullptr;
        const Json& ref = (*at->fields)[std::string(field)];
        // The path is looked up from the scope of the layer that set it, since another layer of
        // the same entry may have a different scope.
        const TemplateNode* node = ref.is_string() ? nodes_.Find(at->scope, ref.get_ref<const std::string&>()) : nullptr;
        if (!node) return nullptr;
        for (const Entry& e : node->components) {
            const Component& target = Scratch(e);
            if (accepts(target)) return &target;
        }
        return nullptr;
    }

private:
    struct TypeNeeds {
        std::vector<std::string> required;
        bool checked = false;
    };

    void Visit(const TemplateNode& node) {
        for (const Entry& entry : node.components) CheckEntry(entry);
        for (const TemplateNode& child : node.children) Visit(child);
    }

    // Most components need nothing more than their format: they are passed over unread.
    void CheckEntry(const Entry& entry) {
        const TypeNeeds& needs = Needs(*entry.type);
        if (needs.required.empty() && !needs.checked) return;
        // Problem and FindTarget work on this entry, so it must be set before either can be
        // called. Building a target's scratch component leaves it alone, so later reports still
        // land on the component being checked.
        entry_ = &entry;
        for (const std::string& field : needs.required) {
            const Layer* at = LastSetting(entry, field);
            if (!at || NamesNothing((*at->fields)[field]))
                Problem(field, "missing: " + entry.type->name + " cannot do without it");
        }
        if (needs.checked) entry.type->check(Scratch(entry), *this);
    }

    const TypeNeeds& Needs(const ComponentType& type) {
        auto it = needs_.find(type.name);
        if (it != needs_.end()) return it->second;
        // Required fields are known only by running Describe on an instance, so one throwaway
        // sample is made per type name and the answer kept. Map entries do not move, so the
        // returned reference survives later insertions.
        std::unique_ptr<Component> sample = type.create();
        return needs_.emplace(type.name, TypeNeeds{RequiredFieldNames(*sample), type.check != nullptr}).first->second;
    }

    // The component as validation read it (kept while the check runs: checks look at each other).
    const Component& Scratch(const Entry& entry) {
        std::unique_ptr<Component>& slot = scratch_[&entry];
        if (slot) return *slot;
        slot = entry.type->create();
        ReadOnlyScope scope;
        std::vector<std::string> errors;  // none: the template was validated
        // Layers go onto the same component from first to last, so a later one replaces just the
        // fields it names.
        for (const Layer& layer : entry.layers) ReadFields(*slot, *layer.fields, scope, true, layer.origin, errors);
        return *slot;
    }

    NodeIndex nodes_;
    std::unordered_map<const Entry*, std::unique_ptr<Component>> scratch_;
    std::map<std::string, TypeNeeds, std::less<>> needs_;
    const Entry* entry_ = nullptr;
    std::vector<std::string> lines_;
};

}  // namespace

std::vector<std::string> CheckNeeds(const Template& tmpl) {
    TemplateCheck check(tmpl);
    return check.Run(tmpl.Root());
}

}  // namespace engine
