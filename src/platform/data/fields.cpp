/*
 * Moves component fields between JSON and C++ values. A component's Describe feeds its fields,
 * each with a codec, to a visitor that reads them, writes them or collects the required names. The
 * codec readers share one contract: an empty string means success, other text is the error, and
 * the target changes only on success. FieldReader puts the field's path before that text and
 * carries on, so one pass can report several bad fields. Layer names and asset resolvers live in
 * process-wide tables, which must be filled before content that relies on them is read.
 */
#include "platform/data/fields.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <map>

#include <nlohmann/json.hpp>

#include "platform/core/log.h"
#include "platform/data/template.h"

namespace engine {
namespace {
// One name for each bit of a LayerMask, so a layer number is also a bit position. An empty name
// marks a layer that has not been named.
std::array<std::string, 32>& LayerNames() {
    static std::array<std::string, 32> names = [] {
        std::array<std::string, 32> n;
        n[0] = "Default";
        return n;
    }();
    return names;
}
// Templates are this module's own assets; other modules add theirs with their component types.
std::shared_ptr<void> ResolveTemplate(std::string_view name, std::string& error) {
    // Only the first load error is passed on, because a resolver reports a single text. The cast
    // drops const just to fit the shared_ptr<void> that resolvers return; the table lists this one
    // under const Template.
    LoadResult result = Templates::Load(name);
    if (!result) error = result.errors.empty() ? "cannot load" : result.errors.front();
    return std::const_pointer_cast<Template>(result.value);
}
std::map<std::type_index, AssetResolvers::Resolver>& ResolverTable() {
    static std::map<std::type_index, AssetResolvers::Resolver> table{{typeid(const Template), ResolveTemplate}};
    return table;
}
std::string Got(const Json& in) { return std::string(", got ") + in.type_name(); }
// A whole number that an int holds (unsigned JSON numbers are never negative).
bool InIntRange(const Json& in) {
    // Unsigned values are compared before any signed read: 18446744073709551615 read as a signed
    // 64-bit number would become -1 and pass the range test below. The caller must have made sure
    // that the value is a whole number.
    if (in.is_number_unsigned()) return in.get<std::uint64_t>() <= static_cast<std::uint64_t>(std::numeric_limits<int>::max());
    const std::int64_t i = in.get<std::int64_t>();
    return i >= std::numeric_limits<int>::min() && i <= std::numeric_limits<int>::max();
}
}  // namespace

// A layer outside 0..31 makes at() throw std::out_of_range; a negative one does too, as it
// converts to a huge index.
void Layers::SetName(int layer, std::string name) { LayerNames().at(layer) = std::move(name); }
const std::string& Layers::Name(int layer) { return LayerNames().at(layer); }
int Layers::Find(std::string_view name) {
    const auto& names = LayerNames();
    for (int i = 0; i < 32; ++i) {
        // Unnamed layers are skipped, so looking up an empty name gives -1 and not the first
        // unnamed layer.
        if (!names[i].empty() && names[i] == name) return i;
    }
    return -1;
}

void AssetResolvers::Set(std::type_index type, Resolver resolver) {
    // Setting a type again replaces its resolver, the built-in one for templates included.
    ResolverTable()[type] = std::move(resolver);
}

std::shared_ptr<void> AssetResolvers::Resolve(std::type_index type, std::string_view name,
                                              std::string& error) {
    auto it = ResolverTable().find(type);
    if (it == ResolverTable().end()) {
        error = "no module loads assets of this kind";
        return nullptr;
    }
    return it->second(name, error);
}

void FieldReader::Visit(std::string_view name, const FieldCodec& codec, void* value) {
    // Noted even when the JSON lacks the field, because ReportUnknown measures the JSON's keys
    // against this list. Describe must therefore have run in full before ReportUnknown is called,
    // or valid fields would be reported as unknown.
    known_.emplace_back(name);
    auto it = in_.find(name);
    if (it == in_.end()) return;  // absent fields keep their defaults
    std::string error = codec.read(*it, value, scope_, validating_);
    if (!error.empty()) errors_.push_back(path_ + "/" + std::string(name) + ": " + error);
}

void FieldReader::ReportUnknown() {
    for (auto it = in_.begin(); it != in_.end(); ++it) {
        if (std::find(known_.begin(), known_.end(), it.key()) != known_.end()) continue;
        std::string list;
        for (const std::string& k : known_) list += (list.empty() ? "" : ", ") + k;
        errors_.push_back(path_ + "/" + it.key() + ": unknown field (expected one of: " +
                          (list.empty() ? "none" : list) + ")");
    }
}

FieldWriter::FieldWriter(RefScope& scope, Json& out) : scope_(scope), out_(out) { out_ = Json::object(); }

void FieldWriter::Visit(std::string_view name, const FieldCodec& codec, void* value) {
    // Indexing creates the entry first and the codec then fills it in place, so a field visited
    // twice under one name keeps the later value.
    codec.write(value, scope_, out_[std::string(name)]);
}

namespace {
// Collects the required fields that a Describe call feeds it.
class RequiredFields : public Fields {
public:
    explicit RequiredFields(bool onlyEmpty) : onlyEmpty_(onlyEmpty) {}
    void Visit(std::string_view, const FieldCodec&, void*) override {}
    void Required(std::string_view name, const FieldCodec& codec, void* value) override {
        // With onlyEmpty set, a required field is listed only if its codec finds the current value
        // empty; without it, the value is not looked at.
        if (!onlyEmpty_ || codec.empty(value)) names.emplace_back(name);
    }
    std::vector<std::string> names;

private:
    bool onlyEmpty_;
};
}  // namespace

std::string MissingRequired(Component& component) {
    RequiredFields missing(true);
    component.Describe(missing);
    std::string text;
    for (const std::string& name : missing.names) text += (text.empty() ? "" : ", ") + name;
    return text;
}

// Returns true when something is missing, so a caller can report and back out in one condition.
// The outcome text ends the logged line and tells what happens as a result.
bool ReportMissingRequired(Component& component, std::string_view outcome) {
    const std::string missing = MissingRequired(component);
    if (missing.empty()) return false;
    Log::Error(std::string(component.TypeName()) + " on '" + component.gameObject().Path() + "' lacks " + missing +
               "; " + std::string(outcome));
    return true;
}

std::vector<std::string> RequiredFieldNames(Component& component) {
    RequiredFields all(false);
    component.Describe(all);
    return std::move(all.names);
}

namespace codec {

bool IsObject(const Json& in) { return in.is_object(); }

// No value means "not a list", while an empty list gives 0, so the two can be told apart.
std::optional<std::size_t> ListSize(const Json& in) {
    if (!in.is_array()) return std::nullopt;
    return in.size();
}

// The index is not checked here; it must be below what ListSize returned.
const Json& ListItem(const Json& list, std::size_t index) { return list[index]; }

void WriteDouble(Json& out, double v) { out = v; }
void WriteInt(Json& out, int v) { out = v; }
void WriteBool(Json& out, bool v) { out = v; }
void WriteString(Json& out, const std::string& v) { out = v; }

void WriteVector(Json& out, const float* v, int n) {
    out = Json::array();
    for (int i = 0; i < n; ++i) out.push_back(v[i]);
}

void WriteEnum(Json& out, int v, const std::string_view* names, std::size_t count) {
    // A negative value turns into a huge index, so it fails the test below and is written as a
    // plain number, like one past the last name.
    const auto i = static_cast<std::size_t>(v);
    if (i < count) out = std::string(names[i]);
    else out = v;
}

void WriteList(Json& out) { out = Json::array(); }

Json& AppendItem(Json& list) { return list.emplace_back(); }

std::string ReadDouble(const Json& in, double& v) {
    if (!in.is_number()) return "expected a number" + Got(in);
    const double d = in.get<double>();
    if (!std::isfinite(d)) return "expected a finite number";
    v = d;
    return {};
}

std::string ReadFloat(const Json& in, float& v) {
    double d = 0;
    if (std::string e = ReadDouble(in, d); !e.empty()) return e;
    // Checked before narrowing, since converting a double beyond float's range is undefined: 1e39
    // is refused here.
    if (std::abs(d) > std::numeric_limits<float>::max()) return "expected a number within +-3.4e38, got " + in.dump();
    v = static_cast<float>(d);
    return {};
}

std::string ReadInt(const Json& in, int& v) {
    // The JSON library keeps 3.0 as a floating-point number, so it is refused although its value
    // is whole.
    if (!in.is_number_integer()) return "expected a whole number" + Got(in);
    if (!InIntRange(in)) return "expected a whole number within " + std::to_string(std::numeric_limits<int>::min()) +
                                "..." + std::to_string(std::numeric_limits<int>::max()) + ", got " + in.dump();
    v = in.get<int>();
    return {};
}

std::string ReadBool(const Json& in, bool& v) {
    if (!in.is_boolean()) return "expected true or false" + Got(in);
    v = in.get<bool>();
    return {};
}

std::string ReadString(const Json& in, std::string& v) {
    if (!in.is_string()) return "expected a text" + Got(in);
    v = in.get<std::string>();
    return {};
}

std::string ReadVector(const Json& in, float* v, int n) {
    if (!in.is_array() || static_cast<int>(in.size()) != n || !std::all_of(in.begin(), in.end(), [](const Json& x) { return x.is_number(); }))
        return "expected a list of " + std::to_string(n) + " numbers" + (in.is_array() ? std::string{} : Got(in));
    // Items are read into a buffer and copied once all are good, so a bad third number cannot
    // leave the first two changed. The buffer holds four, which is the largest n allowed.
    std::array<float, 4> read{};
    for (int i = 0; i < n; ++i) {
        if (std::string e = ReadFloat(in[static_cast<std::size_t>(i)], read[static_cast<std::size_t>(i)]); !e.empty())
            return "item " + std::to_string(i) + ": " + e;
    }
    std::copy_n(read.begin(), n, v);
    return {};
}

std::string ReadQuaternion(const Json& in, Quaternion& q) {
    Vector3 euler;
    // The length of the list picks the form: three numbers are angles, four a quaternion. A failed
    // try leaves its target alone and its error is dropped, as the message at the end covers both
    // forms.
    if (ReadVector(in, &euler[0], 3).empty()) {
        q = Euler(euler);
        return {};
    }
    Vector4 xyzw;
    if (ReadVector(in, &xyzw[0], 4).empty() && glm::length(xyzw) > 0) {
        // JSON keeps w last but the constructor takes it first. The result is scaled to unit
        // length, so [0, 0, 0, 2] becomes [0, 0, 0, 1].
        q = glm::normalize(Quaternion(xyzw.w, xyzw.x, xyzw.y, xyzw.z));
        return {};
    }
    return "expected Euler angles [x, y, z] in degrees or a non-zero quaternion [x, y, z, w]";
}

void WriteQuaternion(Json& out, const Quaternion& q) { out = {q.x, q.y, q.z, q.w}; }

std::string ReadColor(const Json& in, Color& c) {
    if (in.is_string()) {
        const std::string s = in.get<std::string>();
        // Length and digits are checked first, so the stoi calls below get two hex digits each and
        // cannot throw.
        const bool ok = (s.size() == 7 || s.size() == 9) && s[0] == '#' &&
                        s.find_first_not_of("0123456789abcdefABCDEF", 1) == std::string::npos;
        if (!ok) return "expected a colour \"#RRGGBB\" or \"#RRGGBBAA\", got \"" + s + "\"";
        auto byte = [&](std::size_t at) { return std::stoi(s.substr(at, 2), nullptr, 16) / 255.0f; };
        // "#FF8000" gives 255/255 = 1, 128/255 = about 0.5 and 0, with alpha 1 because no fourth
        // pair is there.
        c = {byte(1), byte(3), byte(5), s.size() == 9 ? byte(7) : 1.0f};
        return {};
    }
    // Alpha starts at 1 and the failed four-number try leaves it so, which makes [r, g, b] opaque.
    Vector4 rgba{1, 1, 1, 1};
    if (ReadVector(in, &rgba[0], 4).empty() || ReadVector(in, &rgba[0], 3).empty()) {
        c = {rgba.r, rgba.g, rgba.b, rgba.a};
        return {};
    }
    return "expected a colour \"#RRGGBB\" or [r, g, b(, a)] in 0..1";
}

void WriteColor(Json& out, const Color& c) { out = {c.r, c.g, c.b, c.a}; }

std::string ReadLayerMask(const Json& in, LayerMask& m) {
    // A plain number is taken as the raw bits, which is the form WriteLayerMask uses when a layer
    // has no name.
    if (in.is_number_unsigned() && in.get<std::uint64_t>() <= std::numeric_limits<std::uint32_t>::max()) {
        m.bits = in.get<std::uint32_t>();
        return {};
    }
    if (!in.is_array()) return "expected a list of layer names" + Got(in);
    LayerMask out;
    for (const Json& name : in) {
        const int layer = name.is_string() ? Layers::Find(name.get<std::string>()) : -1;
        if (layer < 0) return "unknown layer " + name.dump();
        // Layer 3 sets bit 1 << 3 = 8. Naming a layer twice changes nothing, and one unknown name
        // rejects the whole list.
        out.bits |= 1u << layer;
    }
    m = out;
    return {};
}

void WriteLayerMask(Json& out, const LayerMask& m) {
    out = Json::array();
    for (int i = 0; i < 32; ++i) {
        if (!m.Contains(i)) continue;
        // One unnamed layer turns the whole mask into a number and drops the names gathered so
        // far: with layer 0 named and layer 5 not, a mask of both is written as 1 + 32 = 33.
        if (Layers::Name(i).empty()) {
            out = m.bits;  // an unnamed layer: keep the number
            return;
        }
        out.push_back(Layers::Name(i));
    }
}

std::string ReadCurve(const Json& in, AnimationCurve& c) {
    if (!in.is_array()) return "expected a list of keys [time, value, inTangent, outTangent]" + Got(in);
    std::vector<AnimationCurve::Key> keys;
    for (const Json& k : in) {
        Vector4 v{0, 0, 0, 0};
        // Four numbers are tried first, then two. The failed try leaves the zeros in place, so
        // [0.5, 1] becomes time 0.5, value 1 and both tangents 0. An empty list gives a curve
        // without keys.
        if (!ReadVector(k, &v[0], 4).empty() && !ReadVector(k, &v[0], 2).empty())
            return "expected each key as [time, value] or [time, value, inTangent, outTangent]";
        keys.push_back({v.x, v.y, v.z, v.w});
    }
    c = AnimationCurve(std::move(keys));
    return {};
}

void WriteCurve(Json& out, const AnimationCurve& c) {
    out = Json::array();
    for (const AnimationCurve::Key& k : c.Keys()) out.push_back({k.time, k.value, k.inTangent, k.outTangent});
}

// Takes a name, matched exactly with its case, or the index of one: with three names, 2 is
// accepted and 3 is refused. A number written as text is compared as a name.
std::string ReadEnum(const Json& in, int& v, const std::string_view* names, std::size_t count) {
    if (in.is_string()) {
        const std::string s = in.get<std::string>();
        for (std::size_t i = 0; i < count; ++i) {
            if (names[i] == s) {
                v = static_cast<int>(i);
                return {};
            }
        }
    } else if (in.is_number_integer() && in.get<std::int64_t>() >= 0 && in.get<std::uint64_t>() < count) {
        v = in.get<int>();
        return {};
    }
    std::string list;
    for (std::size_t i = 0; i < count; ++i) list += (i ? ", " : "") + std::string(names[i]);
    return "expected one of: " + list + ", got " + in.dump();
}

// Only the form is checked here, not whether the path leads anywhere. Null and an empty text both
// give an empty path.
std::string ReadRef(const Json& in, std::string& path) {
    if (in.is_null()) {
        path.clear();
        return {};
    }
    if (!in.is_string()) return "expected a path inside this file (\"Head/Mouth\")" + Got(in);
    path = in.get<std::string>();
    return {};
}

}  // namespace codec
}  // namespace engine
