/*
 * Keeps one process-wide list of component types, which registration appends to and name lookup
 * walks from the front. Add looks a name up before appending, so a name is in the list at most
 * once and the first match is the only one.
 */
#include "platform/data/component_types.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace engine {
namespace {
std::vector<ComponentType>& Table() {
    static std::vector<ComponentType> table;
    return table;
}
}  // namespace

void ComponentTypes::Add(ComponentType type) {
    if (const ComponentType* known = Find(type.name)) {
        if (known->cls == type.cls) return;
        // Content naming this type would get either class depending on who registered first.
        std::fprintf(stderr, "gulpwood: two component classes are both named \"%s\"\n", type.name.c_str());
        std::abort();
    }
    Table().push_back(std::move(type));
}

// The pointer leads into the table's vector, so it holds only until the next Add makes that vector
// grow.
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
