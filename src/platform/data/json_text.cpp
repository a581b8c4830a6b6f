#include "platform/data/json_text.h"

#include <vector>

namespace engine {
namespace {

using Json = nlohmann::json;
using DomBuilder = nlohmann::detail::json_sax_dom_parser<Json>;

// Builds the tree as the library's own parser does, and on the way keeps the path to the
// value being read, so that an error or a too deep nesting can be named by its JSON pointer.
class TrackingBuilder {
public:
    explicit TrackingBuilder(Json& out) : dom_(out, false) {}

    bool null() { return Value() && dom_.null(); }
    bool boolean(bool v) { return Value() && dom_.boolean(v); }
    bool number_integer(Json::number_integer_t v) { return Value() && dom_.number_integer(v); }
    bool number_unsigned(Json::number_unsigned_t v) { return Value() && dom_.number_unsigned(v); }
    bool number_float(Json::number_float_t v, const Json::string_t& s) { return Value() && dom_.number_float(v, s); }
    bool string(Json::string_t& v) { return Value() && dom_.string(v); }
    bool binary(Json::binary_t& v) { return Value() && dom_.binary(v); }
    bool start_object(std::size_t n) { return Open(false) && dom_.start_object(n); }
    bool start_array(std::size_t n) { return Open(true) && dom_.start_array(n); }
    bool key(Json::string_t& k) {
        frames_.back().token = PointerToken(k);
        return dom_.key(k);
    }
    bool end_object() { return Close() && dom_.end_object(); }
    bool end_array() { return Close() && dom_.end_array(); }
    template <class Exception>
    bool parse_error(std::size_t, const std::string&, const Exception& e) {
        // The failing value is the one after the last item read in a list.
        if (!frames_.empty() && frames_.back().list) frames_.back().token = std::to_string(frames_.back().items);
        error_ = Pointer() + ": " + e.what();
        return false;
    }

    const std::string& Error() const { return error_; }

private:
    struct Frame {
        bool list;
        std::size_t items = 0;
        std::string token;
    };

    // A new value starts: in a list it is the next item.
    bool Value() {
        if (!frames_.empty() && frames_.back().list) frames_.back().token = std::to_string(frames_.back().items++);
        return true;
    }
    bool Open(bool list) {
        Value();
        if (static_cast<int>(frames_.size()) >= kMaxJsonDepth) {
            error_ = Pointer() + ": nested deeper than " + std::to_string(kMaxJsonDepth) + " lists and objects";
            return false;
        }
        frames_.push_back({list});
        return true;
    }
    bool Close() {
        frames_.pop_back();
        return true;
    }
    std::string Pointer() const {
        std::string out;
        for (const Frame& f : frames_) {
            if (!f.token.empty()) out += "/" + f.token;
        }
        return out.empty() ? "/" : out;
    }

    DomBuilder dom_;
    std::vector<Frame> frames_;
    std::string error_;
};

}  // namespace

ParsedJson ParseJson(std::string_view text, const std::string& name) {
    ParsedJson result;
    TrackingBuilder builder(result.value);
    if (!Json::sax_parse(text, &builder) || !builder.Error().empty()) {
        result.value = nullptr;
        result.error = name + ": " + builder.Error();
    }
    return result;
}

std::string JsonText(const Json& value, int indent) {
    return value.dump(indent, ' ', false, Json::error_handler_t::replace);
}

std::string PointerToken(std::string_view key) {
    std::string out;
    for (const char c : key) {
        if (c == '~') out += "~0";
        else if (c == '/') out += "~1";
        else out += c;
    }
    return out;
}

}  // namespace engine
