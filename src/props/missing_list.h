#pragma once

#include <string>

/// Gathers the names of a component's missing content references into one log line's text.
class MissingList {
  public:
    /// Notes `name` when `present` is false.
    void Note(bool present, const char* name) {
        if (present) return;
        if (!text_.empty()) text_ += ", ";
        text_ += name;
    }
    /// Nothing is missing.
    bool Empty() const { return text_.empty(); }
    /// The noted names, comma separated.
    const std::string& Text() const { return text_; }

  private:
    std::string text_;
};
