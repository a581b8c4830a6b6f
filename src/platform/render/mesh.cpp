#include "platform/render/mesh.h"

#include <atomic>
#include <cassert>
#include <cctype>
#include <cstdlib>
#include <functional>
#include <map>
#include <string>

#include "platform/data/fields.h"
#include "platform/render/primitives.h"

namespace engine {
namespace {

std::uint64_t NextMeshId() {
    static std::atomic<std::uint64_t> next{1};
    return next++;
}

// Turns every triangle to face along its vertex normals, so callers need not care about winding:
// front faces are counter-clockwise on screen, which in a left-handed space means the face normal
// is cross(c - a, b - a).
void OrientToNormals(MeshData& data) {
    if (data.normals.size() != data.positions.size()) return;
    for (std::size_t t = 0; t + 2 < data.indices.size(); t += 3) {
        const std::uint32_t a = data.indices[t], b = data.indices[t + 1], c = data.indices[t + 2];
        const Vector3& pa = data.positions[a];
        const Vector3 face = glm::cross(data.positions[c] - pa, data.positions[b] - pa);
        const Vector3 normal = data.normals[a] + data.normals[b] + data.normals[c];
        if (glm::dot(face, normal) < 0) std::swap(data.indices[t + 1], data.indices[t + 2]);
    }
}

// Smooth normals from the faces, for mesh data that came without them.
void ComputeNormals(MeshData& data) {
    data.normals.assign(data.positions.size(), Vector3(0));
    for (std::size_t t = 0; t + 2 < data.indices.size(); t += 3) {
        const std::uint32_t a = data.indices[t], b = data.indices[t + 1], c = data.indices[t + 2];
        const Vector3& pa = data.positions[a];
        const Vector3 face = glm::cross(data.positions[c] - pa, data.positions[b] - pa);
        for (std::uint32_t i : {a, b, c}) data.normals[i] += face;
    }
    for (Vector3& n : data.normals) n = Normalized(n);
}

bool IndicesInRange(const MeshData& data) {
    for (std::uint32_t i : data.indices) {
        if (i >= data.positions.size()) return false;
    }
    return true;
}

struct Shape {
    std::function<MeshData(float)> make;
    float defaultParameter;
    float minParameter, maxParameter;
    // Rounds its vertices by the parameter p: each is a point of the sharp shape scaled by
    // 1 - 2p, pushed p along its normal (which p does not change).
    bool rounds = false;
};

const std::map<std::string, Shape, std::less<>>& ShapeTable() {
    static const std::map<std::string, Shape, std::less<>> table = {
        {"box", {[](float) { return shapes::Box(); }, 0, 0, 0}},
        {"rounded_box", {[](float r) { return shapes::RoundedBox(r); }, 0.12f, 0.001f, 0.5f, true}},
        {"cylinder", {[](float) { return shapes::Cylinder(); }, 0, 0, 0}},
        {"cone", {[](float) { return shapes::Cone(); }, 0, 0, 0}},
        {"sphere", {[](float) { return shapes::Sphere(); }, 0, 0, 0}},
        {"capsule", {[](float) { return shapes::Capsule(); }, 0, 0, 0}},
        {"torus", {[](float t) { return shapes::Torus(t); }, 0.15f, 0.01f, 0.25f, true}},
        {"leaf", {[](float) { return shapes::Leaf(); }, 0, 0, 0}},
        {"plane", {[](float) { return shapes::Plane(); }, 0, 0, 0}},
        {"quad", {[](float) { return shapes::Quad(); }, 0, 0, 0}},
    };
    return table;
}

std::shared_ptr<Mesh> Make(std::string_view name) {
    const std::size_t colon = name.find(':');
    const auto it = ShapeTable().find(name.substr(0, colon));
    if (it == ShapeTable().end()) return nullptr;
    const Shape& shape = it->second;
    float parameter = shape.defaultParameter;
    if (colon != std::string_view::npos) {
        const std::string_view text = name.substr(colon + 1);
        // strtof, not from_chars: the web build's standard library parses no floats that way.
        const std::string digits(text);
        char* end = nullptr;
        if (digits.empty() || std::isspace(static_cast<unsigned char>(digits[0]))) return nullptr;
        parameter = std::strtof(digits.c_str(), &end);
        if (end != digits.c_str() + digits.size()) return nullptr;
        if (!(parameter >= shape.minParameter && parameter <= shape.maxParameter)) return nullptr;  // NaN too
    }
    if (!shape.rounds || parameter == shape.defaultParameter) return std::make_shared<Mesh>(shape.make(parameter));
    // Drawn from the shape at its default parameter p0: a point c(1 - 2p) + np of this mesh is
    // the base's point c(1 - 2p0) + np0 times s = (1 - 2p) / (1 - 2p0), pushed by p - p0 s.
    const float scale = (1 - 2 * parameter) / (1 - 2 * shape.defaultParameter);
    return std::make_shared<Mesh>(shape.make(parameter),
                                  MeshMorph{Meshes::Find(it->first), scale, parameter - shape.defaultParameter * scale});
}

}  // namespace

Mesh::Mesh() : id_(NextMeshId()) {}

Mesh::Mesh(MeshData data) : Mesh() { Set(std::move(data)); }

Mesh::Mesh(MeshData data, MeshMorph morph) : Mesh(std::move(data)) { morph_ = std::move(morph); }

void Mesh::Set(MeshData data) {
    data_ = std::move(data);
    Settle();
}

void Mesh::Settle() {
    if (!IndicesInRange(data_)) {
        assert(false && "mesh indices point past the vertices");
        data_.indices.clear();
    }
    if (data_.normals.empty()) ComputeNormals(data_);
    OrientToNormals(data_);
    morph_ = {};
    ++version_;
    min_ = max_ = data_.positions.empty() ? Vector3(0) : data_.positions.front();
    for (const Vector3& p : data_.positions) {
        min_ = glm::min(min_, p);
        max_ = glm::max(max_, p);
    }
    radius_ = 0.5f * glm::length(max_ - min_);
}

std::string Meshes::Names() {
    std::string names;
    for (const auto& [name, shape] : ShapeTable()) names += (names.empty() ? "" : ", ") + name;
    return names;
}

std::shared_ptr<Mesh> Meshes::Find(std::string_view name) {
    static std::map<std::string, std::shared_ptr<Mesh>, std::less<>> made;
    if (auto it = made.find(name); it != made.end()) return it->second;
    std::shared_ptr<Mesh> mesh = Make(name);
    if (mesh) made.emplace(std::string(name), mesh);
    return mesh;
}

}  // namespace engine
