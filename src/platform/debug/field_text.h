#pragma once
// Field reflection as text for the debug overlay: a Fields visitor that turns each field into a
// name and one line of value text (the field's dump JSON, shortened for reading). Module-internal.

#include <string>
#include <vector>

#include "platform/data/fields.h"

namespace engine {

struct FieldLine {
    std::string name;
    std::string value;
    bool operator==(const FieldLine&) const = default;
};

/// Collects the fields that a Describe call feeds it; references read as world paths.
class FieldText : public Fields {
  public:
    void Visit(std::string_view name, const FieldCodec& codec, void* value) override;
    const std::vector<FieldLine>& Lines() const { return lines_; }

  private:
    std::vector<FieldLine> lines_;
};

/// One line for a field's JSON: numbers to 5 significant digits, texts quoted, lists in
/// brackets, structs in braces.
std::string ValueText(const Json& value);

}  // namespace engine
