#include "platform/data/component_types.h"

#include <algorithm>
#include <cassert>

namespace engine {
namespace {
std::vector<ComponentType>& Table() {
    static std::vector<ComponentType> table;
    return table;
}
}  // namespace

void ComponentTypes::Add(ComponentType type) {
    assert(!Find(type.name) && "two component types share a name");
    Table().push_back(std::move(type));
}

const ComponentType* ComponentTypes::Find(std::string_view name) {
    for (const ComponentType& t : Table()) {
        if (t.name == name) return &t;
    }
    return nullptr;
}

std::vector<std::string> ComponentTypes::Names() {
    std::vector<std::string> names;
    for (const ComponentType& t : Table()) names.push_back(t.name);
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace engine
