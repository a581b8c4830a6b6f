#pragma once
// JSON text in and out for content files, input scripts and state dumps. Parsing refuses
// nesting deeper than `kMaxJsonDepth` (a parsed tree is copied and written recursively, so a
// file of a hundred thousand '[' would overflow the stack later) and names the JSON pointer
// where the text goes wrong; writing replaces invalid UTF-8, so a damaged saved string cannot
// stop a dump.

#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace engine {

/// Deepest nesting of lists and objects that a JSON text may have.
inline constexpr int kMaxJsonDepth = 200;

// NOLINTNEXTLINE(bugprone-exception-escape): its implicit moves are the JSON value's and a string's, which do not throw
struct ParsedJson {
    nlohmann::json value;
    std::string error;  // "<name>: <JSON pointer>: what is wrong", empty on success
    explicit operator bool() const { return error.empty(); }
};

/// Parses `text`; `name` stands for the file in the error line.
ParsedJson ParseJson(std::string_view text, const std::string& name);
/// `value` as text, indented by `indent` spaces (-1: on one line), invalid UTF-8 replaced by U+FFFD.
std::string JsonText(const nlohmann::json& value, int indent = -1);
/// A JSON pointer token: "~" and "/" escaped.
std::string PointerToken(std::string_view key);

}  // namespace engine
