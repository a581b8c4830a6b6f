#pragma once
// Field reflection: each component type lists its editor-set fields once, in
// `void Describe(Fields& f)`, as `f.Add("speed", speed)`. The same list loads the fields from
// template JSON (with validation), writes them back for state dumps, and feeds the inspector.
// Supported field types: numbers, bools, strings, enums with `GW_ENUM_NAMES`, vectors,
// quaternions (Euler degrees in JSON), colours, layer masks, curves, std::vector of any of them,
// structs with their own Describe, `Ref<SceneObject>` / `Ref<T>` of a component type (a path
// inside the same file), `Asset<T>` (a named, shared asset resolved by its module as the file
// loads) and `LazyAsset<T>` (the same, resolved when first asked for).
// Only the JSON library's declarations are seen here: the templates below hand the values to the
// codec functions of fields.cpp, so the many files that describe fields never parse its header.

#include <algorithm>
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/core/scene_object.h"
#include "platform/math/animation_curve.h"
#include "platform/math/math.h"

namespace engine {

using Json = nlohmann::json;

/// Names of the 32 layers; a layer mask is written as a list of them.
class Layers {
public:
    static void SetName(int layer, std::string name);
    static const std::string& Name(int layer);
    /// The layer called `name`, or -1.
    static int Find(std::string_view name);
};

struct LayerMask {
    std::uint32_t bits = 0;
    bool Contains(int layer) const { return (bits >> layer) & 1u; }
    bool operator==(const LayerMask&) const = default;
};

/// A shared asset (clip, mesh, material, template) named in a content file.
template <class T>
struct Asset {
    std::string name;
    std::shared_ptr<T> ptr;
    explicit operator bool() const { return ptr != nullptr; }
    T* operator->() const { return ptr.get(); }
    T& operator*() const { return *ptr; }
};

/// An asset named in a content file but resolved only when the game asks for it, not when the file
/// loads: for large assets that are needed one at a time (a level's room), so that starting does
/// not pay for all of them. A name that resolves to nothing is found out then, with its reason.
template <class T>
struct LazyAsset {
    std::string name;
    std::shared_ptr<T> ptr;  // set when code hands the asset over itself; else resolved by name
    explicit operator bool() const { return ptr != nullptr || !name.empty(); }
    /// The asset; null, with the reason in `error`, when the name resolves to nothing.
    std::shared_ptr<T> Resolve(std::string& error) const;
};

/// Resolves asset names of one type; each module registers the resolver for its assets.
class AssetResolvers {
public:
    using Resolver = std::function<std::shared_ptr<void>(std::string_view name, std::string& error)>;
    template <class T>
    static void Register(std::function<std::shared_ptr<T>(std::string_view, std::string&)> fn) {
        Set(typeid(T), [fn](std::string_view n, std::string& e) -> std::shared_ptr<void> {
            return std::const_pointer_cast<std::remove_const_t<T>>(fn(n, e));
        });
    }
    template <class T>
    static std::shared_ptr<T> Resolve(std::string_view name, std::string& error) {
        return std::static_pointer_cast<T>(Resolve(typeid(T), name, error));
    }

private:
    static void Set(std::type_index type, Resolver resolver);
    static std::shared_ptr<void> Resolve(std::type_index type, std::string_view name, std::string& error);
};

template <class T>
std::shared_ptr<T> LazyAsset<T>::Resolve(std::string& error) const {
    if (ptr || name.empty()) return ptr;
    std::shared_ptr<T> resolved = AssetResolvers::Resolve<T>(name, error);
    if (!resolved && error.empty()) error = "no asset named '" + name + "'";
    return resolved;
}

/// Enum names for JSON: `GW_ENUM_NAMES(TreeState, "Idle", "Move", "VacuumProcess")` at namespace
/// scope of the enum, listing the values 0, 1, 2, ... in order.
template <class E>
struct EnumNames;
#define GW_ENUM_NAMES(Enum, ...)                                                 \
    template <>                                                                  \
    struct engine::EnumNames<Enum> {                                             \
        static constexpr std::string_view names[] = {__VA_ARGS__};               \
    }

/// What reading a reference needs: at validation the template's nodes, at instantiation the
/// clones. Paths are relative to the file's root ("." is the root itself).
class RefScope {
public:
    virtual ~RefScope() = default;
    /// Validation: an error text when `path` names no node or the node has no component that
    /// `accepts` says yes to (pass null to accept any node).
    virtual std::string Check(std::string_view path, const std::function<bool(const Component&)>* accepts) = 0;
    /// Instantiation: the clone at `path` (validated before, so never null).
    virtual SceneObject* Resolve(std::string_view path) = 0;
    /// Writing: the path of `object`, or "" when it lies outside the written tree.
    virtual std::string PathOf(const SceneObject& object) = 0;
};

struct FieldCodec;

/// The visitor that `Describe` feeds.
class Fields {
public:
    virtual ~Fields() = default;
    template <class T>
    Fields& Add(std::string_view name, T& value);
    /// `Add` for a reference or asset (or a list of them) that the component cannot do its job
    /// without: the content checker reports it when a file leaves it empty, and
    /// `MissingRequired` names it when it is empty in the world.
    template <class T>
    Fields& Require(std::string_view name, T& value);
    /// Field names in order, for the inspector.
    virtual void Visit(std::string_view name, const FieldCodec& codec, void* value) = 0;
    /// Called after `Visit` for a field added with `Require`.
    virtual void Required(std::string_view /*name*/, const FieldCodec& /*codec*/, void* /*value*/) {}
};

/// How one field type travels to and from JSON.
struct FieldCodec {
    const char* expected;  // "a number", "an object path", ... for error lines
    // Returns "" on success, else what went wrong (the JSON path is added by the caller).
    std::string (*read)(const Json& in, void* value, RefScope& scope, bool validating);
    // Replaces `out` with the value's JSON form.
    void (*write)(const void* value, RefScope& scope, Json& out);
    // True when the value names nothing: an empty reference, asset or text, an empty list or a
    // list with an empty item.
    bool (*empty)(const void* value);
};

template <class T>
const FieldCodec& CodecFor();

// ----- reading and writing whole objects -------------------------------------------------------

/// Reads `fields` (a JSON object) into `target` via its Describe. Every problem, unknown fields
/// included, is appended to `errors` as "<jsonPath>/<field>: ...".
template <class T>
void ReadFields(T& target, const Json& fields, RefScope& scope, bool validating,
                const std::string& jsonPath, std::vector<std::string>& errors);
/// Writes every field of `target` into `out` as a JSON object.
template <class T>
void WriteFields(T& target, RefScope& scope, Json& out);

class FieldReader : public Fields {
public:
    FieldReader(const Json& in, RefScope& scope, bool validating, std::string jsonPath,
                std::vector<std::string>& errors)
        : in_(in), scope_(scope), validating_(validating), path_(std::move(jsonPath)), errors_(errors) {}
    void Visit(std::string_view name, const FieldCodec& codec, void* value) override;
    /// Adds an error for every key of the input that no field consumed.
    void ReportUnknown();

private:
    const Json& in_;
    RefScope& scope_;
    bool validating_;
    std::string path_;
    std::vector<std::string>& errors_;
    std::vector<std::string> known_;
};

/// Writes the visited fields into `out`, which it makes an empty object first.
class FieldWriter : public Fields {
public:
    FieldWriter(RefScope& scope, Json& out);
    void Visit(std::string_view name, const FieldCodec& codec, void* value) override;

private:
    RefScope& scope_;
    Json& out_;
};

namespace codec {
bool IsObject(const Json& in);
}  // namespace codec

template <class T>
void ReadFields(T& target, const Json& fields, RefScope& scope, bool validating,
                const std::string& jsonPath, std::vector<std::string>& errors) {
    if (!codec::IsObject(fields)) {
        errors.push_back(jsonPath + ": expected an object of fields");
        return;
    }
    FieldReader reader(fields, scope, validating, jsonPath, errors);
    target.Describe(reader);
    reader.ReportUnknown();
}

template <class T>
void WriteFields(T& target, RefScope& scope, Json& out) {
    FieldWriter writer(scope, out);
    target.Describe(writer);
}

// ----- codecs ----------------------------------------------------------------------------------

namespace codec {
std::string ReadFloat(const Json& in, float& v);
std::string ReadDouble(const Json& in, double& v);
std::string ReadInt(const Json& in, int& v);
std::string ReadBool(const Json& in, bool& v);
std::string ReadString(const Json& in, std::string& v);
std::string ReadVector(const Json& in, float* v, int n);
std::string ReadQuaternion(const Json& in, Quaternion& q);
std::string ReadColor(const Json& in, Color& c);
std::string ReadLayerMask(const Json& in, LayerMask& m);
std::string ReadCurve(const Json& in, AnimationCurve& c);
std::string ReadEnum(const Json& in, int& v, const std::string_view* names, std::size_t count);
std::string ReadRef(const Json& in, std::string& path);
/// A list's length, or nothing when `in` is not a list.
std::optional<std::size_t> ListSize(const Json& in);
const Json& ListItem(const Json& list, std::size_t index);

void WriteDouble(Json& out, double v);
void WriteInt(Json& out, int v);
void WriteBool(Json& out, bool v);
void WriteString(Json& out, const std::string& v);
void WriteVector(Json& out, const float* v, int n);
void WriteQuaternion(Json& out, const Quaternion& q);
void WriteColor(Json& out, const Color& c);
void WriteLayerMask(Json& out, const LayerMask& m);
void WriteCurve(Json& out, const AnimationCurve& c);
/// The value's name, or its number when it has none.
void WriteEnum(Json& out, int v, const std::string_view* names, std::size_t count);
/// Makes `out` an empty list.
void WriteList(Json& out);
/// Appends a null item to `list` and returns it, to be written.
Json& AppendItem(Json& list);
}  // namespace codec

template <class T>
concept Describable = requires(T& t, Fields& f) { t.Describe(f); };

template <class T>
struct IsRef : std::false_type {};
template <class T>
struct IsRef<Ref<T>> : std::true_type {
    using Target = T;
};
template <class T>
struct IsAsset : std::false_type {};
template <class T>
struct IsAsset<Asset<T>> : std::true_type {
    using Target = T;
};
template <class T>
struct IsLazyAsset : std::false_type {};
template <class T>
struct IsLazyAsset<LazyAsset<T>> : std::true_type {};
template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {
    using Element = T;
};

template <class T>
std::string ReadValue(const Json& in, T& v, RefScope& scope, bool validating);
template <class T>
void WriteValue(const T& v, RefScope& scope, Json& out);

template <class T>
std::string ReadValue(const Json& in, T& v, RefScope& scope, bool validating) {
    if constexpr (std::is_same_v<T, float>) {
        return codec::ReadFloat(in, v);
    } else if constexpr (std::is_same_v<T, double>) {
        return codec::ReadDouble(in, v);
    } else if constexpr (std::is_same_v<T, bool>) {
        return codec::ReadBool(in, v);
    } else if constexpr (std::is_same_v<T, int>) {
        return codec::ReadInt(in, v);
    } else if constexpr (std::is_same_v<T, std::string>) {
        return codec::ReadString(in, v);
    } else if constexpr (std::is_same_v<T, Vector2> || std::is_same_v<T, Vector3> ||
                         std::is_same_v<T, Vector4>) {
        return codec::ReadVector(in, &v[0], T::length());
    } else if constexpr (std::is_same_v<T, Quaternion>) {
        return codec::ReadQuaternion(in, v);
    } else if constexpr (std::is_same_v<T, Color>) {
        return codec::ReadColor(in, v);
    } else if constexpr (std::is_same_v<T, LayerMask>) {
        return codec::ReadLayerMask(in, v);
    } else if constexpr (std::is_same_v<T, AnimationCurve>) {
        return codec::ReadCurve(in, v);
    } else if constexpr (std::is_enum_v<T>) {
        int i = static_cast<int>(v);
        constexpr auto& names = EnumNames<T>::names;
        std::string e = codec::ReadEnum(in, i, names, std::size(names));
        if (e.empty()) v = static_cast<T>(i);
        return e;
    } else if constexpr (IsRef<T>::value) {
        using Target = typename IsRef<T>::Target;
        std::string path;
        if (std::string e = codec::ReadRef(in, path); !e.empty()) return e;
        if (path.empty()) {
            v = {};
            return {};
        }
        if (validating) {
            if constexpr (std::is_same_v<Target, SceneObject>) {
                return scope.Check(path, nullptr);
            } else {
                const std::function<bool(const Component&)> accepts = [](const Component& c) {
                    return dynamic_cast<const Target*>(&c) != nullptr;
                };
                return scope.Check(path, &accepts);
            }
        }
        SceneObject* object = scope.Resolve(path);
        if constexpr (std::is_same_v<Target, SceneObject>)
            v = Ref<SceneObject>(object);
        else
            v = Ref<Target>(object ? object->GetComponent<Target>() : nullptr);
        return {};
    } else if constexpr (IsAsset<T>::value) {
        using Target = typename IsAsset<T>::Target;
        std::string name;
        if (std::string e = codec::ReadString(in, name); !e.empty()) return e;
        if (name.empty()) {
            v = {};
            return {};
        }
        std::string error;
        std::shared_ptr<Target> ptr = AssetResolvers::Resolve<Target>(name, error);
        if (!ptr) return error.empty() ? "no asset named '" + name + "'" : error;
        v = {name, std::move(ptr)};
        return {};
    } else if constexpr (IsLazyAsset<T>::value) {
        v = {};
        return codec::ReadString(in, v.name);
    } else if constexpr (IsVector<T>::value) {
        const std::optional<std::size_t> size = codec::ListSize(in);
        if (!size) return "expected a list";
        T out(*size);
        for (std::size_t i = 0; i < *size; ++i) {
            std::string e = ReadValue(codec::ListItem(in, i), out[i], scope, validating);
            if (!e.empty()) return "item " + std::to_string(i) + ": " + e;
        }
        v = std::move(out);
        return {};
    } else if constexpr (Describable<T>) {
        std::vector<std::string> errors;
        ReadFields(v, in, scope, validating, "", errors);
        return errors.empty() ? std::string{} : errors.front().substr(errors.front()[0] == '/' ? 1 : 0);
    } else {
        static_assert(sizeof(T) == 0, "this field type has no JSON form");
    }
}

template <class T>
void WriteValue(const T& v, RefScope& scope, Json& out) {
    if constexpr (std::is_same_v<T, float> || std::is_same_v<T, double>) {
        codec::WriteDouble(out, v);
    } else if constexpr (std::is_same_v<T, bool>) {
        codec::WriteBool(out, v);
    } else if constexpr (std::is_same_v<T, int>) {
        codec::WriteInt(out, v);
    } else if constexpr (std::is_same_v<T, std::string>) {
        codec::WriteString(out, v);
    } else if constexpr (std::is_same_v<T, Vector2> || std::is_same_v<T, Vector3> ||
                         std::is_same_v<T, Vector4>) {
        codec::WriteVector(out, &v[0], T::length());
    } else if constexpr (std::is_same_v<T, Quaternion>) {
        codec::WriteQuaternion(out, v);
    } else if constexpr (std::is_same_v<T, Color>) {
        codec::WriteColor(out, v);
    } else if constexpr (std::is_same_v<T, LayerMask>) {
        codec::WriteLayerMask(out, v);
    } else if constexpr (std::is_same_v<T, AnimationCurve>) {
        codec::WriteCurve(out, v);
    } else if constexpr (std::is_enum_v<T>) {
        constexpr auto& names = EnumNames<T>::names;
        codec::WriteEnum(out, static_cast<int>(v), names, std::size(names));
    } else if constexpr (IsRef<T>::value) {
        const auto* target = v.Get();
        if (!target) {
            codec::WriteString(out, "");
        } else if constexpr (std::is_same_v<typename IsRef<T>::Target, SceneObject>) {
            codec::WriteString(out, scope.PathOf(*target));
        } else {
            codec::WriteString(out, scope.PathOf(target->gameObject()));
        }
    } else if constexpr (IsAsset<T>::value || IsLazyAsset<T>::value) {
        codec::WriteString(out, v.name);
    } else if constexpr (IsVector<T>::value) {
        codec::WriteList(out);
        for (const auto& item : v) WriteValue(item, scope, codec::AppendItem(out));
    } else if constexpr (Describable<T>) {
        WriteFields(const_cast<T&>(v), scope, out);
    } else {
        static_assert(sizeof(T) == 0, "this field type has no JSON form");
    }
}

template <class T>
const char* ExpectedText() {
    if constexpr (std::is_arithmetic_v<T> && !std::is_same_v<T, bool>) return "a number";
    else if constexpr (std::is_same_v<T, bool>) return "true or false";
    else if constexpr (std::is_same_v<T, std::string>) return "a text";
    else if constexpr (std::is_enum_v<T>) return "one of the enum's names";
    else if constexpr (IsRef<T>::value) return "a path inside this file";
    else if constexpr (IsAsset<T>::value || IsLazyAsset<T>::value) return "an asset name";
    else if constexpr (IsVector<T>::value) return "a list";
    else return "a value";
}

template <class T>
bool NamesNothing(const T& v) {
    if constexpr (IsRef<T>::value || IsAsset<T>::value || IsLazyAsset<T>::value) {
        return !v;
    } else if constexpr (IsVector<T>::value) {
        return v.empty() || std::any_of(v.begin(), v.end(), [](const auto& item) { return NamesNothing(item); });
    } else if constexpr (std::is_same_v<T, std::string>) {
        return v.empty();
    } else {
        return false;
    }
}

template <class T>
const FieldCodec& CodecFor() {
    static const FieldCodec codec{
        ExpectedText<T>(),
        [](const Json& in, void* value, RefScope& scope, bool validating) {
            return ReadValue(in, *static_cast<T*>(value), scope, validating);
        },
        [](const void* value, RefScope& scope, Json& out) { WriteValue(*static_cast<const T*>(value), scope, out); },
        [](const void* value) { return NamesNothing(*static_cast<const T*>(value)); }};
    return codec;
}

template <class T>
Fields& Fields::Add(std::string_view name, T& value) {
    Visit(name, CodecFor<T>(), &value);
    return *this;
}

template <class T>
Fields& Fields::Require(std::string_view name, T& value) {
    static_assert(IsRef<T>::value || IsAsset<T>::value || IsLazyAsset<T>::value || IsVector<T>::value,
                  "Require is for references, assets and lists of them");
    Visit(name, CodecFor<T>(), &value);
    Required(name, CodecFor<T>(), &value);
    return *this;
}

/// The names of `component`'s required fields that name nothing now, comma separated; "" when
/// it has everything it needs.
std::string MissingRequired(Component& component);
/// When `component` lacks required fields: logs the error "<Type> on '<path>' lacks a, b;
/// <outcome>" and returns true.
bool ReportMissingRequired(Component& component, std::string_view outcome);
/// The names of the fields that components of this kind require (see `Fields::Require`).
std::vector<std::string> RequiredFieldNames(Component& component);

}  // namespace engine
