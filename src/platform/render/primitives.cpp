#include "platform/render/primitives.h"

#include <algorithm>
#include <cmath>

namespace engine::shapes {
namespace {

constexpr float kPi = 3.14159265358979f;

struct Builder {
    MeshData data;
    std::uint32_t Vertex(Vector3 p, Vector3 n, Vector2 uv) {
        data.positions.push_back(p);
        data.normals.push_back(n);
        data.uvs.push_back(uv);
        return static_cast<std::uint32_t>(data.positions.size() - 1);
    }
    void Triangle(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
        data.indices.insert(data.indices.end(), {a, b, c});
    }
    void QuadFace(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d) {
        Triangle(a, b, c);
        Triangle(a, c, d);
    }
    // A (columns+1) x (rows+1) vertex grid from `at(u, v)`, joined into quads.
    template <class F>
    void Grid(int columns, int rows, F&& at) {
        const auto first = static_cast<std::uint32_t>(data.positions.size());
        for (int j = 0; j <= rows; ++j) {
            for (int i = 0; i <= columns; ++i) {
                auto [p, n] = at(i, j);
                Vertex(p, n, {float(i) / columns, float(j) / rows});
            }
        }
        const auto stride = static_cast<std::uint32_t>(columns + 1);
        for (int j = 0; j < rows; ++j) {
            for (int i = 0; i < columns; ++i) {
                const std::uint32_t a = first + j * stride + i;
                QuadFace(a, a + 1, a + stride + 1, a + stride);
            }
        }
    }
    // A flat disc of `sides` at height y facing `up` (+1) or down (-1).
    void Disc(float y, float radius, int sides, float up) {
        const std::uint32_t centre = Vertex({0, y, 0}, {0, up, 0}, {0.5f, 0.5f});
        for (int i = 0; i <= sides; ++i) {
            const float a = 2 * kPi * i / sides;
            Vertex({radius * std::cos(a), y, radius * std::sin(a)}, {0, up, 0},
                   {0.5f + 0.5f * std::cos(a), 0.5f + 0.5f * std::sin(a)});
            if (i > 0) Triangle(centre, centre + i, centre + i + 1);
        }
    }
};

struct PN {
    Vector3 p, n;
};

// The six faces of the unit cube as (normal, u axis, v axis).
constexpr Vector3 kFaces[6][3] = {
    {{1, 0, 0}, {0, 0, 1}, {0, 1, 0}},  {{-1, 0, 0}, {0, 0, -1}, {0, 1, 0}},
    {{0, 1, 0}, {1, 0, 0}, {0, 0, 1}},  {{0, -1, 0}, {1, 0, 0}, {0, 0, -1}},
    {{0, 0, 1}, {-1, 0, 0}, {0, 1, 0}}, {{0, 0, -1}, {1, 0, 0}, {0, 1, 0}},
};

}  // namespace

MeshData Box() {
    Builder b;
    for (const auto& face : kFaces) {
        const Vector3 n = face[0], u = face[1], v = face[2];  // named copies: lambdas capture them
        b.Grid(1, 1, [&](int i, int j) { return PN{0.5f * (n + (i * 2.0f - 1) * u + (j * 2.0f - 1) * v), n}; });
    }
    return std::move(b.data);
}

MeshData RoundedBox(float radius) {
    const float r = Clamp(radius, 0.001f, 0.5f);
    const float h = 0.5f - r;
    constexpr int kArc = 4;
    // Grid coordinates along one face axis: the corner arcs get the vertices, the flat middle one quad.
    std::vector<float> coords;
    for (int j = 0; j <= kArc; ++j) coords.push_back(-h - r * std::sin(0.5f * kPi * (kArc - j) / kArc));
    for (int j = 0; j <= kArc; ++j) coords.push_back(h + r * std::sin(0.5f * kPi * j / kArc));
    const int cells = static_cast<int>(coords.size()) - 1;
    Builder b;
    for (const auto& face : kFaces) {
        const Vector3 n = face[0], u = face[1], v = face[2];
        b.Grid(cells, cells, [&](int i, int j) {
            const Vector3 p = 0.5f * n + coords[i] * u + coords[j] * v;
            const Vector3 inner = glm::clamp(p, Vector3(-h), Vector3(h));
            const Vector3 normal = glm::normalize(p - inner);
            return PN{inner + normal * r, normal};
        });
    }
    return std::move(b.data);
}

MeshData Cylinder(int sides) {
    Builder b;
    b.Grid(sides, 1, [&](int i, int j) {
        const float a = 2 * kPi * i / sides;
        const Vector3 n{std::cos(a), 0, std::sin(a)};
        return PN{Vector3(0.5f * n.x, j - 0.5f, 0.5f * n.z), n};
    });
    b.Disc(0.5f, 0.5f, sides, 1);
    b.Disc(-0.5f, 0.5f, sides, -1);
    return std::move(b.data);
}

MeshData Cone(int sides) {
    Builder b;
    b.Grid(sides, 1, [&](int i, int j) {
        // The apex row takes the normal of the middle of its segment so each face shades evenly.
        const float a = 2 * kPi * (i + (j == 1 ? 0.5f : 0)) / sides;
        const Vector3 n = glm::normalize(Vector3(std::cos(a), 0.5f, std::sin(a)));
        const float radius = j == 0 ? 0.5f : 0;
        return PN{Vector3(radius * std::cos(a), j - 0.5f, radius * std::sin(a)), n};
    });
    b.Disc(-0.5f, 0.5f, sides, -1);
    return std::move(b.data);
}

MeshData Sphere(int slices, int stacks) {
    Builder b;
    b.Grid(slices, stacks, [&](int i, int j) {
        const float lon = 2 * kPi * i / slices;
        const float lat = kPi * j / stacks - 0.5f * kPi;
        const Vector3 n{std::cos(lat) * std::cos(lon), std::sin(lat), std::cos(lat) * std::sin(lon)};
        return PN{0.5f * n, n};
    });
    return std::move(b.data);
}

MeshData Capsule(int slices, int capStacks) {
    // One grid from the bottom pole to the top pole; the middle row pair is the straight part.
    const int rows = 2 * capStacks + 1;
    Builder b;
    b.Grid(slices, rows, [&](int i, int j) {
        const float lon = 2 * kPi * i / slices;
        const bool top = j > capStacks;
        const int k = top ? j - 1 : j;
        const float lat = kPi * k / (2 * capStacks) - 0.5f * kPi;
        const Vector3 n{std::cos(lat) * std::cos(lon), std::sin(lat), std::cos(lat) * std::sin(lon)};
        return PN{0.5f * n + Vector3(0, top ? 0.5f : -0.5f, 0), n};
    });
    return std::move(b.data);
}

MeshData Torus(float tube, int rings, int sides) {
    const float t = Clamp(tube, 0.01f, 0.25f);
    const float major = 0.5f - t;
    Builder b;
    b.Grid(rings, sides, [&](int i, int j) {
        const float a = 2 * kPi * i / rings;
        const float c = 2 * kPi * j / sides;
        const Vector3 out{std::cos(a), 0, std::sin(a)};
        const Vector3 n = std::cos(c) * out + Vector3(0, std::sin(c), 0);
        return PN{major * out + t * n, n};
    });
    return std::move(b.data);
}

MeshData Leaf(int segments) {
    // A blade along Z with a raised midrib; the underside is its own copy of the faces, so the leaf
    // shades from both sides.
    MeshData d;
    for (int i = 0; i <= segments; ++i) {
        const float t = static_cast<float>(i) / segments;
        // The tips keep a sliver of width so that no vertex lies only on faces without area.
        const float width = 0.25f * std::max(std::pow(std::abs(std::sin(kPi * t)), 0.8f), 0.02f);
        const float z = t - 0.5f, rib = 0.04f * std::sin(kPi * t);
        d.positions.insert(d.positions.end(), {{-width, 0, z}, {0, rib, z}, {width, 0, z}});
        d.uvs.insert(d.uvs.end(), {{0, t}, {0.5f, t}, {1, t}});
    }
    const auto count = static_cast<std::uint32_t>(d.positions.size());
    for (std::uint32_t i = 0; i < static_cast<std::uint32_t>(segments); ++i) {
        const std::uint32_t a = 3 * i, b = a + 3;
        // Top faces: counter-clockwise seen from above.
        d.indices.insert(d.indices.end(), {a, a + 1, b, a + 1, b + 1, b, a + 1, a + 2, b + 1, a + 2, b + 2, b + 1});
    }
    d.positions.insert(d.positions.end(), d.positions.begin(), d.positions.end());
    d.uvs.insert(d.uvs.end(), d.uvs.begin(), d.uvs.end());
    const std::size_t topIndices = d.indices.size();
    for (std::size_t k = 0; k < topIndices; k += 3)
        d.indices.insert(d.indices.end(), {d.indices[k] + count, d.indices[k + 2] + count, d.indices[k + 1] + count});
    return d;  // normals come from the faces
}

MeshData Plane() {
    Builder b;
    b.Grid(1, 1, [](int i, int j) { return PN{Vector3(i - 0.5f, 0, j - 0.5f), Vector3(0, 1, 0)}; });
    return std::move(b.data);
}

MeshData Quad() {
    Builder b;
    b.Grid(1, 1, [](int i, int j) { return PN{Vector3(i - 0.5f, j - 0.5f, 0), Vector3(0, 0, -1)}; });
    return std::move(b.data);
}

}  // namespace engine::shapes
