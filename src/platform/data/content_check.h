#pragma once
// What the game needs of its content beyond the file format, for the content checker: every
// field a component requires (`Fields::Require`) names something, and each component class's
// own check (`CheckContent`) passes. Loading does not ask for this: the game logs a missing part
// and takes a safe way round it, while the checker names every gap before a player meets it.

#include <string>
#include <vector>

#include "platform/data/template.h"

namespace engine {

/// One line per shortfall of `tmpl`'s components: "<file>: <JSON path>/<field>: what is wrong".
std::vector<std::string> CheckNeeds(const Template& tmpl);

}  // namespace engine
