/*
 * Checks the engine's rendering at three depths: mesh, font and distance data by itself, frames
 * gathered without any GL, and pictures drawn through an offscreen GL context, saved as PNG and
 * sampled pixel by pixel. World-based tests put objects in a World, call Step, and read the
 * Renderer's Stats. Where the contents or order of batches matter, tests drive a FrameBuilder by
 * hand (SetView, SetLight, Add, Finish) and look into the FrameData it fills. The GL tests need
 * StartGl and SetScreenSize to come before the Step whose image they save. The furnished scene,
 * its screen UI and the small camera and prop helpers are shared, so changing their positions,
 * sizes or counts moves numbers that the tests rely on.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/app/window.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/data/template.h"
#include "platform/render/distance_field.h"
#include "platform/render/font.h"
#include "platform/render/frame_builder.h"
#include "platform/render/primitives.h"
#include "platform/render/render.h"
#include "platform/render/render_backend.h"

#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>

#include <nlohmann/json.hpp>

using namespace engine;
using namespace engine::render::detail;

namespace {

// A furnished corner of a room: lit props on a floor, a glass bottle, a world text, a path line.
constexpr const char* kSceneJson = R"({"objects": [
  {"name": "Camera", "transform": {"position": [0, 12, -7], "rotation": [46, 0, 0]},
   "components": [{"type": "Camera", "fields": {"fieldOfView": 48}}]},
  {"name": "Sun", "transform": {"rotation": [45, -40, 0]}, "components": [{"type": "DirectionalLight"}]},
  {"name": "Floor", "transform": {"position": [0, 0, 6], "scale": [40, 1, 40]},
   "components": [{"type": "MeshRenderer", "fields": {"mesh": "plane", "color": "#f6e3c8"}}]},
  {"name": "Rug", "transform": {"position": [0.5, 0.02, 3.5], "scale": [6, 0.04, 4.5]},
   "components": [{"type": "MeshRenderer", "fields": {"mesh": "rounded_box:0.3", "color": "#8ecae6"}}]},
  {"name": "Table", "transform": {"position": [-2.6, 0, 7]}, "children": [
    {"name": "Top", "transform": {"position": [0, 1.5, 0], "scale": [3, 0.25, 2]},
     "components": [{"type": "MeshRenderer", "fields": {"mesh": "rounded_box:0.2", "color": "#d4915d"}}]},
    {"name": "Leg", "transform": {"position": [0, 0.7, 0], "scale": [0.4, 1.4, 0.4]},
     "components": [{"type": "MeshRenderer", "fields": {"mesh": "cylinder", "color": "#a86d44"}}]}]},
  {"name": "Ball", "transform": {"position": [2.4, 0.8, 4.2], "scale": [1.6, 1.6, 1.6]},
   "components": [{"type": "MeshRenderer", "fields": {"mesh": "sphere", "color": "#ff6b6b"}}]},
  {"name": "Ring", "transform": {"position": [2.4, 0.2, 8], "scale": [1.8, 1.8, 1.8]},
   "components": [{"type": "MeshRenderer", "fields": {"mesh": "torus:0.2", "color": "#ffd166"}}]},
  {"name": "Tree", "transform": {"position": [-2.8, 0, 1.2]}, "children": [
    {"name": "Trunk", "transform": {"position": [0, 0.5, 0], "scale": [0.35, 1, 0.35]},
     "components": [{"type": "MeshRenderer", "fields": {"mesh": "cylinder", "color": "#8d5a3b"}}]},
    {"name": "Crown", "transform": {"position": [0, 1.9, 0], "scale": [1.6, 2.2, 1.6]},
     "components": [{"type": "MeshRenderer", "fields": {"mesh": "cone", "color": "#52b788"}}]}]},
  {"name": "Pill", "transform": {"position": [0.2, 0.5, 9], "rotation": [0, 20, 90]},
   "components": [{"type": "MeshRenderer", "fields": {"mesh": "capsule", "color": "#b68cff"}}]},
  {"name": "Crate", "transform": {"position": [2.6, 0.6, 1], "rotation": [0, 25, 0], "scale": [1.2, 1.2, 1.2]},
   "components": [{"type": "MeshRenderer", "fields": {"mesh": "box", "color": "#f4a259"}}]},
  {"name": "Bottle", "transform": {"position": [-2.6, 2.3, 7], "scale": [0.6, 0.8, 0.6]},
   "components": [{"type": "MeshRenderer", "fields": {"mesh": "capsule", "color": [0.75, 0.95, 1, 0.35],
                                                       "transparent": true, "castShadows": false}}]},
  {"name": "Score", "transform": {"position": [2.4, 2.5, 4.2], "rotation": [46, 0, 0]},
   "components": [{"type": "WorldText", "fields": {"text": "<wave>+25</wave>", "size": 1.1, "color": "#ffffff",
                                                    "outline": 0.1, "outlineColor": "#e76f51"}}]},
  {"name": "Path", "components": [{"type": "LineRenderer", "fields": {
     "positions": [[0, 0.06, -1], [0.6, 0.06, 3], [1.5, 0.06, 6], [0.8, 0.06, 10]], "width": 0.2, "color": "#ffffff"}}]}
]})";

// A curved tube of `rings` rings, the way the tree's body is laid along its trail.
MeshData CurvedTube(int rings, int sides, float radius) {
    // Needs at least two rings and one side, as both counts end up in divisors. A call with 40
    // rings and 16 sides gives 40 * 17 = 680 vertices and 39 * 16 * 2 = 1248 triangles, a count
    // that a GL test computes again.
    MeshData m;
    for (int i = 0; i < rings; ++i) {
        const float t = static_cast<float>(i) / (rings - 1);
        const Vector3 centre{-1 + 1.5f * std::sin(t * 3.0f), 0.6f, -1 + 5 * t};
        // The tangent is a finite difference: the same curve evaluated 0.01 further on. The last
        // ring steps past t = 1, so it gets a direction in the same way as the others.
        const Vector3 next{-1 + 1.5f * std::sin((t + 0.01f) * 3.0f), 0.6f, -1 + 5 * (t + 0.01f)};
        const Vector3 along = glm::normalize(next - centre);
        // The curve keeps a constant height, so `along` is horizontal and can't be parallel to the
        // Y axis. That keeps this cross product away from zero, where normalizing would give NaN.
        const Vector3 side = glm::normalize(glm::cross(Vector3(0, 1, 0), along));
        const Vector3 up = glm::cross(along, side);
        // The loop includes s == sides, so each ring ends with a second vertex at its starting
        // point, with u = 1 instead of 0. The texture can then close at the seam, and a ring takes
        // sides + 1 vertices.
        for (int s = 0; s <= sides; ++s) {
            const float a = 6.2831853f * s / sides;
            const Vector3 n = std::cos(a) * side + std::sin(a) * up;
            // The tube widens along its length, from 0.6 of the radius at the first ring to all of
            // it at the last: 0.27 to 0.45 for a radius of 0.45. The normals leave this slope out.
            m.positions.push_back(centre + n * radius * (0.6f + 0.4f * t));
            m.normals.push_back(n);
            m.uvs.push_back({static_cast<float>(s) / sides, t});
        }
    }
    for (int i = 0; i + 1 < rings; ++i) {
        for (int s = 0; s < sides; ++s) {
            // Here b is the vertex of the next ring that lies opposite a. With 16 sides, ring 2
            // and side 3 give a = 2 * 17 + 3 = 37 and b = 54, so the quad becomes the triangles
            // (37, 54, 38) and (38, 54, 55).
            const auto a = static_cast<std::uint32_t>(i * (sides + 1) + s), b = a + sides + 1;
            m.indices.insert(m.indices.end(), {a, b, a + 1, a + 1, b, b + 1});
        }
    }
    return m;
}

// Returns void because ASSERT_TRUE leaves a function with a plain return. A scene that doesn't
// parse therefore ends the building here with a recorded failure, while the calling test runs on.
// The order of creation matters little, but the name "Tube" is looked up by a test.
void BuildScene(World& world) {
    LoadResult scene = Templates::Parse(kSceneJson, "render test scene");
    ASSERT_TRUE(scene) << (scene.errors.empty() ? "" : scene.errors.front());
    InstantiateScene(world, *scene.value);
    SceneObject& tube = world.CreateObject("Tube");
    auto& body = tube.AddComponent<MeshRenderer>();
    // This mesh is made for the tube alone instead of coming from Meshes::Find, so the test that
    // reshapes it with Set doesn't touch a named shape that others share.
    body.SetMesh(std::make_shared<Mesh>(CurvedTube(40, 16, 0.45f)));
    body.color = Color::Hex(0x6ab04c);
    // Leaves on the tube, as repeats along the tree's body are drawn: one renderer, many placements.
    auto& leaves = world.CreateObject("Leaves").AddComponent<MeshRenderer>();
    leaves.SetMesh(Meshes::Find("leaf"), "leaf");
    leaves.color = Color::Hex(0x95d5b2);
    for (int i = 1; i < 10; ++i) {
        // Odd leaves go to one side and even ones to the other. With i from 1 to 9, t runs from
        // 0.1 to 0.9, so neither end of the tube gets a leaf. The centre below follows the formula
        // of CurvedTube, 0.1 higher; the two have to change together.
        const float t = i / 10.0f, side = i % 2 ? 1.0f : -1.0f;
        const Vector3 centre{-1 + 1.5f * std::sin(t * 3.0f), 0.7f, -1 + 5 * t};
        const Quaternion turn = Euler(-25, 90 * side + 20, 30 * side);
        // The product applies from right to left: the leaf is scaled, turned and then moved. The
        // 0.55 step is taken along the leaf's own turned Z axis, which is more than the tube's
        // largest radius of 0.45.
        leaves.placements.push_back(glm::translate(Matrix4(1), centre + turn * Vector3(0, 0, 0.55f)) *
                                    glm::mat4_cast(turn) * glm::scale(Matrix4(1), Vector3(0.9f)));
    }
    SceneObject& sparks = world.CreateObject("Sparks");
    auto& particles = sparks.AddComponent<ParticleRenderer>();
    for (int i = 0; i < 12; ++i) {
        // 0.5236 is a twelfth of a full turn in radians, so the twelve particles close a circle of
        // radius 1.4 around x = 3, z = 4. Their height follows 3 * a and so rises and falls three
        // times on the way round.
        const float a = i * 0.5236f;
        particles.particles.push_back({{3 + 1.4f * std::cos(a), 2.0f + 0.3f * std::sin(3 * a), 4 + 1.4f * std::sin(a)},
                                       0.35f, Color::Hex(0xfff3b0, 0.9f)});
    }
}

// The screen UI of the test scene, in pixels of a 540x960 screen.
const UiQuad kButton{.rect = {170, 780, 200, 84}, .color = Color::Hex(0x4caf50), .sprite = SpriteShape::RoundedRect,
                     .cornerRadius = 30, .outline = 5, .outlineColor = Color::Hex(0x2e7d32)};
// The bar is two quads over the same rectangle, a full dark one and a partly filled one, so the
// dark one shows wherever the fill stops.
const UiQuad kBarBack{.rect = {70, 60, 400, 36}, .color = Color::Hex(0x2b2d42, 0.85f),
                      .sprite = SpriteShape::RoundedRect, .cornerRadius = 18};
// With a fill of 0.6, 240 of the 400 pixels are covered, from x = 70 to 310. The GL test samples
// at 0.3 and 0.8 of the width, x = 190 and 390, one on each side of that edge; a new fill amount
// must stay between them.
const UiQuad kBarFill{.rect = {70, 60, 400, 36}, .color = Color::Hex(0xffb703), .sprite = SpriteShape::RoundedRect,
                      .cornerRadius = 18, .fill = FillMethod::Horizontal, .fillAmount = 0.6f};

// Queue order is drawing order, so the bar's back has to come before its fill and the button
// before its label. Tests register this as a screen pass, which queues the quads again in each
// Step; quads queued once would be gone after one frame.
void DrawScreenUi(Renderer& r) {
    r.DrawQuad(kBarBack);
    r.DrawQuad(kBarFill);
    r.DrawQuad(kButton);
    r.DrawText({.text = "PLAY", .rect = kButton.rect, .size = 52, .color = Color::White()});
    r.DrawText({.text = "Level <wave>7</wave>", .rect = {0, 110, 540, 60}, .size = 50,
                .color = Color::White(), .outline = 4, .outlineColor = Color::Hex(0x3d5a80)});
    const SpriteShape shapes[] = {SpriteShape::Star, SpriteShape::Hand, SpriteShape::Gear, SpriteShape::JoystickRing,
                                  SpriteShape::Arrow, SpriteShape::Circle};
    r.DrawQuad({.rect = {60, 186, 420, 76}, .color = Color::Hex(0x3d5a80, 0.55f), .sprite = SpriteShape::RoundedRect,
                .cornerRadius = 38});
    // Icons 56 pixels wide stand 66 apart, leaving gaps of 10. The first starts at x = 80 and the
    // last ends at 80 + 5 * 66 + 56 = 466, inside the strip behind them, which covers 60 to 480.
    // The bound of 6 is the length of `shapes`.
    for (int i = 0; i < 6; ++i) {
        r.DrawQuad({.rect = {80.0f + i * 66, 196, 56, 56}, .color = Color::Hex(0xffffff), .sprite = shapes[i],
                    .outline = 3, .outlineColor = Color::Hex(0x3d5a80)});
    }
    r.DrawQuad({.rect = {440, 680, 80, 80}, .color = Color::Hex(0xe63946), .sprite = SpriteShape::Circle,
                .fill = FillMethod::Radial, .fillAmount = 0.7f});
}

// A decoded picture with four bytes per pixel, row after row from the top, which matches the
// screen's downward y. When the file couldn't be loaded, `rgba` is empty, so tests check the size
// or the saving before they sample.
struct Image {
    int width = 0, height = 0;
    std::vector<unsigned char> rgba;
    // Pixel (2, 1) of an image 540 wide starts at byte (1 * 540 + 2) * 4 = 2168. Coordinates
    // aren't checked against the size; callers keep them inside. The stored alpha is ignored and 1
    // is returned in its place.
    Color At(int x, int y) const {
        const unsigned char* p = &rgba[(static_cast<std::size_t>(y) * width + x) * 4];
        return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, 1};
    }
};

// The last argument of stbi_load asks for four channels whatever the file holds, which is the
// layout that At() indexes. The pixels are copied into the vector so that stb's buffer can be
// freed here; freeing null after a failed load does nothing.
Image LoadPng(const std::string& path) {
    Image image;
    int channels = 0;
    unsigned char* data = stbi_load(path.c_str(), &image.width, &image.height, &channels, 4);
    if (data) image.rgba.assign(data, data + static_cast<std::size_t>(image.width) * image.height * 4);
    stbi_image_free(data);
    return image;
}

// Sums the differences of the three colour channels and ignores alpha, so colours within 0..1 are
// between 0 and 3 apart. A limit of 0.06 allows about 15 of 255 steps in one channel, or 5 in each
// of the three.
float ColorDistance(Color a, Color b) { return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b); }

// ----- meshes -------------------------------------------------------------------------------------

TEST(RenderMeshes, NamedShapesFitTheUnitCubeAndFaceOutwards) {
    struct Case {
        const char* name;
        Vector3 size;
    };
    // The sizes are those of the bounding box. A torus is twice its tube radius high, so 0.25
    // gives 0.5, and the plain torus with its height of 0.3 has a tube radius of 0.15. The capsule
    // is the one shape here that is 2 high instead of fitting into 1.
    const Case cases[] = {{"box", {1, 1, 1}},      {"rounded_box", {1, 1, 1}}, {"rounded_box:0.5", {1, 1, 1}},
                          {"cylinder", {1, 1, 1}}, {"cone", {1, 1, 1}},        {"sphere", {1, 1, 1}},
                          {"capsule", {1, 2, 1}},  {"torus", {1, 0.3f, 1}},   {"torus:0.25", {1, 0.5f, 1}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::shared_ptr<Mesh> mesh = Meshes::Find(c.name);
        ASSERT_TRUE(mesh);
        EXPECT_GT(mesh->TriangleCount(), 10);
        const Vector3 size = mesh->BoundsMax() - mesh->BoundsMin();
        for (int axis = 0; axis < 3; ++axis) EXPECT_NEAR(size[axis], c.size[axis], 1e-3f);
        // Every closed shape here is star-shaped about its centre: faces point away from it.
        const MeshData& d = mesh->Data();
        for (std::size_t t = 0; t < d.indices.size(); t += 3) {
            const Vector3 a = d.positions[d.indices[t]], b = d.positions[d.indices[t + 1]], cc = d.positions[d.indices[t + 2]];
            // The operands are in the order (c - a) x (b - a), which gives the outward side for
            // the way this engine orders its indices. Swapping them flips the sign and would fail
            // every shape; the test of Set further down uses the same order.
            const Vector3 face = glm::cross(cc - a, b - a);
            // The cross product's length is twice the triangle's area, so a triangle collapsed to
            // a line or point, as can occur at a pole, has no direction to test. Tori are left out
            // because the faces around the hole point towards the centre.
            if (glm::length(face) < 1e-7f || std::string(c.name).starts_with("torus")) continue;
            // a + b + c is three times the triangle's centroid, and only the sign of the dot
            // product counts. The shapes lie around the origin, so a positive value means that the
            // face looks away from the centre.
            ASSERT_GT(glm::dot(face, a + b + cc), 0) << "triangle " << t / 3 << " faces inwards";
        }
    }
}

TEST(RenderMeshes, FlatShapesFaceTheirDocumentedSide) {
    EXPECT_EQ(Meshes::Find("plane")->Data().normals.front(), Vector3(0, 1, 0));
    EXPECT_EQ(Meshes::Find("quad")->Data().normals.front(), Vector3(0, 0, -1));
    const MeshData& leaf = Meshes::Find("leaf")->Data();
    // The test relies on the leaf's vertex order: the first half is the top side and the second
    // half the same number of vertices for the underside. half / 2 then picks a vertex in the
    // middle of each side, away from the ends.
    const std::size_t half = leaf.positions.size() / 2;
    EXPECT_GT(leaf.normals[half / 2].y, 0.9f) << "the top side faces up";
    EXPECT_LT(leaf.normals[half + half / 2].y, -0.9f) << "the underside faces down";
    for (const Vector3& p : leaf.positions) ASSERT_FALSE(glm::any(glm::isnan(p)));
    const Vector3 size = Meshes::Find("leaf")->BoundsMax() - Meshes::Find("leaf")->BoundsMin();
    EXPECT_NEAR(size.x, 0.5f, 1e-3f);
    EXPECT_NEAR(size.z, 1, 1e-3f);
}

// The names cover each way a lookup can miss: an unknown shape, a radius that is too large, a
// parameter that isn't a number, a colon with nothing after it, letters after a number, and an
// empty name. All of them give an empty pointer, which callers can test for.
TEST(RenderMeshes, UnknownNamesAndParametersOutOfRangeFindNothing) {
    for (const char* name : {"blob", "rounded_box:0.9", "torus:x", "box:", "sphere:0.2x", ""}) {
        EXPECT_FALSE(Meshes::Find(name)) << name;
    }
    // Comparing shared pointers compares addresses, so this asks for the very same mesh and not
    // for an equal copy. Batching by mesh depends on it.
    EXPECT_EQ(Meshes::Find("rounded_box:0.25"), Meshes::Find("rounded_box:0.25")) << "shared by name";
}

// A shape's meshes at other corner or tube radii are what their morph makes of the shape at its
// default radius, triangle for triangle, so that drawing the base morphed draws each of them.
TEST(RenderMeshes, MeshesOfAShapeFamilyAreTheirBaseMorphed) {
    for (const char* name : {"rounded_box:0.001", "rounded_box:0.05", "rounded_box:0.3", "rounded_box:0.5",
                             "torus:0.01", "torus:0.1", "torus:0.25"}) {
        SCOPED_TRACE(name);
        const std::shared_ptr<Mesh> mesh = Meshes::Find(name);
        ASSERT_TRUE(mesh && mesh->Morph());
        // The part before the colon names the family's base, so "torus:0.1" leads to "torus".
        const std::string shape(std::string_view(name).substr(0, std::string_view(name).find(':')));
        const MeshMorph& morph = *mesh->Morph();
        ASSERT_EQ(morph.base, Meshes::Find(shape));
        const MeshData& base = morph.base->Data();
        const MeshData& own = mesh->Data();
        ASSERT_EQ(own.positions.size(), base.positions.size());
        EXPECT_EQ(own.indices, base.indices) << "the same triangles, turned the same way";
        for (std::size_t i = 0; i < own.positions.size(); ++i) {
            // The base is scaled and then pushed out along its normals. For a rounded box of
            // radius 0.3, a scale of about 0.526 and a push of about 0.237 keep the flat sides at
            // 0.5 * 0.526 + 0.237 = 0.5 and turn the base's corner radius of 0.12 into 0.12 *
            // 0.526 + 0.237 = 0.3. The normals stay as they are, which the next check confirms.
            const Vector3 drawn = base.positions[i] * morph.scale + base.normals[i] * morph.push;
            ASSERT_NEAR(glm::distance(drawn, own.positions[i]), 0, 1e-5f) << "vertex " << i;
            ASSERT_NEAR(glm::distance(base.normals[i], own.normals[i]), 0, 1e-4f) << "vertex " << i;
        }
    }
    // The bases have no morph, and neither does a name that spells out the base's own radius, such
    // as 0.12 for the rounded box; these are drawn from their own triangles.
    for (const char* drawnAsItIs : {"rounded_box", "torus", "rounded_box:0.12", "box", "sphere"})
        EXPECT_FALSE(Meshes::Find(drawnAsItIs)->Morph()) << drawnAsItIs;
    // Starts from a copy of a family member's data together with its morph. If Set kept the morph,
    // drawing would go on using the torus base and the new box would never show.
    Mesh reshaped(Meshes::Find("torus:0.1")->Data(), *Meshes::Find("torus:0.1")->Morph());
    reshaped.Set(shapes::Box());
    EXPECT_FALSE(reshaped.Morph()) << "new triangles leave the family";
}

TEST(RenderMeshes, ContentNamingAnUnknownShapeFailsWithTheShapeList) {
    // "cube" isn't one of the shape names, and the mistake has to surface while parsing, before
    // any world is filled from the template. The message must name the wrong shape and also list
    // valid ones, for which "rounded_box" stands as the sample.
    const LoadResult r = Templates::Parse(
        R"({"name": "A", "components": [{"type": "MeshRenderer", "fields": {"mesh": "cube"}}]})", "bad.json");
    ASSERT_FALSE(r);
    ASSERT_FALSE(r.errors.empty());
    EXPECT_NE(r.errors.front().find("no mesh shape 'cube'"), std::string::npos) << r.errors.front();
    EXPECT_NE(r.errors.front().find("rounded_box"), std::string::npos);
}

// A mesh remade in place ends up as one Set with the same data: a smaller shape after a bigger
// one leaves nothing of the bigger behind, missing normals are computed, the bounds follow.
TEST(RenderMeshes, UpdateInPlaceGivesWhatSetGives) {
    MeshData small = shapes::Box();
    // Without normals in the source, both ways of changing a mesh have to compute them, so the
    // comparison below covers the computed normals as well as the copied arrays.
    small.normals.clear();
    Mesh set(shapes::Sphere());
    set.Set(small);
    Mesh updated(shapes::Sphere());
    const std::uint64_t before = updated.Version();
    // Update hands the callback the arrays that the mesh already holds, here still full of the
    // sphere. The normals must be cleared along with the rest, or the sphere's would be left
    // beside the box's positions, with a different count.
    updated.Update([&](MeshData& data) {
        data.positions = small.positions;
        data.normals.clear();
        data.uvs = small.uvs;
        data.indices = small.indices;
    });
    EXPECT_GT(updated.Version(), before);
    EXPECT_EQ(updated.Data().positions, set.Data().positions);
    EXPECT_EQ(updated.Data().normals, set.Data().normals);
    EXPECT_EQ(updated.Data().indices, set.Data().indices);
    EXPECT_EQ(updated.BoundsMax(), set.BoundsMax());
    EXPECT_EQ(updated.Data().normals.size(), small.positions.size());
}

TEST(RenderMeshes, SetTurnsTrianglesToTheirNormalsAndComputesMissingNormals) {
    // One triangle in the XY plane, written clockwise seen from -Z, with normals towards -Z.
    MeshData d{.positions = {{0, 0, 0}, {0, 1, 0}, {1, 0, 0}}, .normals = {{0, 0, -1}, {0, 0, -1}, {0, 0, -1}},
               .indices = {0, 1, 2}};
    // The mesh takes a copy of d, which stays as written and is used again below after its normals
    // are cleared.
    Mesh mesh(d);
    const auto& i = mesh.Data().indices;
    // With the indices as written this product is (1, 0, 0) x (0, 1, 0) = (0, 0, 1), against the
    // given normals. A negative z therefore shows that the mesh swapped two indices to make the
    // triangle agree with them.
    const Vector3 face = glm::cross(mesh.Data().positions[i[2]] - mesh.Data().positions[i[0]],
                                    mesh.Data().positions[i[1]] - mesh.Data().positions[i[0]]);
    EXPECT_LT(face.z, 0);
    d.normals.clear();
    mesh.Set(d);
    // Construction counts as version 1, so a single Set brings it to 2.
    EXPECT_EQ(mesh.Version(), 2u);
    ASSERT_EQ(mesh.Data().normals.size(), 3u);
    // With no normals to follow, the side comes from the index order alone. The test accepts
    // either sign and only asks for a unit normal across the XY plane.
    EXPECT_NEAR(std::abs(mesh.Data().normals[0].z), 1, 1e-5f);
}

// ----- text ---------------------------------------------------------------------------------------

// The distance from a block's centre pixel to the nearest wanted pixel, found by looking at all of them.
float NearestByLooking(const std::vector<std::uint8_t>& seed, std::uint8_t wanted, int w, int h, int x, int y) {
    // The start value is also the answer when no pixel matches. The "every pixel" case searched
    // for 0 ends that way, so BlockDistance has to return the same 1e10 for it.
    float best = 1e10f;
    for (int sy = 0; sy < h; ++sy)
        for (int sx = 0; sx < w; ++sx)
            if (seed[sy * w + sx] == wanted) best = std::min(best, std::hypot(float(sx - x), float(sy - y)));
    return best;
}

// Compares the fast block-wise computation with a plain search over all pixels, for discs, lone
// pixels, empty columns and noise. Each case's width and height are multiples of its step, so the
// blocks cover the picture without a remainder.
TEST(RenderText, BlockDistancesAreTheExactDistancesToTheNearestWantedPixel) {
    struct Case {
        const char* name;
        int w, h, step;
        std::function<std::uint8_t(int, int)> pixel;
    };
    unsigned noise = 12345;
    // A small generator with a fixed start, so every run sees the same noise; unsigned overflow
    // wraps and is well defined. About one pixel in 23 is set. The state is captured by reference,
    // so the second scattered case continues the sequence instead of repeating the first, and
    // reordering the cases changes their pixels.
    const auto random = [&noise](int, int) {
        noise = noise * 1103515245u + 12345u;
        return static_cast<std::uint8_t>((noise >> 16) % 23 == 0);
    };
    const Case cases[] = {
        {"a disc", 36, 30, 3, [](int x, int y) { return std::uint8_t((x - 17) * (x - 17) + (y - 12) * (y - 12) < 40); }},
        {"one pixel in a corner", 27, 21, 3, [](int x, int y) { return std::uint8_t(x == 26 && y == 0); }},
        {"a column with every other column empty", 24, 18, 3, [](int x, int y) { return std::uint8_t(x == 5 && y > 9); }},
        {"scattered pixels", 45, 39, 3, random},
        {"scattered pixels, blocks of five", 40, 35, 5, random},
        {"every pixel", 9, 6, 3, [](int, int) { return std::uint8_t(1); }},
    };
    for (const Case& c : cases) {
        std::vector<std::uint8_t> seed(static_cast<std::size_t>(c.w) * c.h);
        for (int y = 0; y < c.h; ++y)
            for (int x = 0; x < c.w; ++x) seed[y * c.w + x] = c.pixel(x, y);
        for (const std::uint8_t wanted : {std::uint8_t(1), std::uint8_t(0)}) {
            // One distance comes back per block, not per pixel: 36 by 30 pixels at step 3 give 12
            // by 10 values. Both pixel values are searched for, so distances to set and to clear
            // pixels are covered.
            const std::vector<float> d = BlockDistance(seed, wanted, c.w, c.h, c.step);
            const int bw = c.w / c.step, bh = c.h / c.step;
            ASSERT_EQ(d.size(), static_cast<std::size_t>(bw * bh)) << c.name;
            for (int r = 0; r < bh; ++r)
                for (int b = 0; b < bw; ++b) {
                    // The centre pixel of block 2 at step 3 is 2 * 3 + 1 = 7. Both steps in use, 3
                    // and 5, are odd, so a block has a true middle pixel.
                    const int x = b * c.step + c.step / 2, y = r * c.step + c.step / 2;
                    ASSERT_FLOAT_EQ(d[r * bw + b], NearestByLooking(seed, wanted, c.w, c.h, x, y))
                        << c.name << ", wanted " << int(wanted) << ", block " << b << "," << r;
                }
        }
    }
}

// Tags must not add to the measured size, and a line is exactly as high as the text size: two
// lines at 40 make 80. Widths grow in proportion to the size, which is why 80 gives twice the
// width of 40.
TEST(RenderText, WaveTagsTakeNoRoomAndLineBreaksStack) {
    const Font& font = Font::Default();
    if (!font.Loaded()) GTEST_SKIP() << "no font file on this machine";
    EXPECT_EQ(font.Measure("<wave>Hello</wave> you", 40), font.Measure("Hello you", 40));
    const Vector2 two = font.Measure("one\ntwo", 40);
    EXPECT_FLOAT_EQ(two.y, 80);
    EXPECT_FLOAT_EQ(font.Measure("", 40).x, 0);
    EXPECT_NEAR(font.Measure("abc", 80).x, 2 * font.Measure("abc", 40).x, 1e-3f);
}

// The last glyph is the "x" on the short second line. Aligning right moves it by all the room that
// the wide line leaves over, and centring moves it by half of that, compared with its place when
// aligned left.
TEST(RenderText, LinesAlignInsideTheirBlock) {
    const Font& font = Font::Default();
    if (!font.Loaded()) GTEST_SKIP() << "no font file on this machine";
    TextLayout left, right, centre;
    font.Layout("wide line\nx", 40, TextAlign::Left, left);
    font.Layout("wide line\nx", 40, TextAlign::Right, right);
    font.Layout("wide line\nx", 40, TextAlign::Center, centre);
    const float shortWidth = font.Measure("x", 40).x;
    EXPECT_NEAR(right.glyphs.back().max.x, left.glyphs.back().max.x + (left.size.x - shortWidth), 1e-3f);
    EXPECT_NEAR(centre.glyphs.back().min.x, left.glyphs.back().min.x + 0.5f * (left.size.x - shortWidth), 1e-3f);
    EXPECT_EQ(left.glyphs.front().min.x, right.glyphs.front().min.x) << "the widest line does not move";
}

TEST(RenderText, ScreenTextSitsInItsRectangleAsAligned) {
    const Font& font = Font::Default();
    if (!font.Loaded()) GTEST_SKIP() << "no font file on this machine";
    const UiRect box{100, 200, 300, 120};
    // Lays out one text in a frame of its own and joins the rectangles of its glyphs. A rectangle
    // holds x, y, width and height, while b holds left, top, right and bottom. It starts inside
    // out, so the first glyph sets all four sides, and a frame without glyphs would fail the
    // checks below.
    const auto bounds = [&](TextAlign align, TextVerticalAlign vertical) {
        FrameData frame;
        FrameBuilder build(frame, font, 0);
        build.Add(UiText{.text = "Mm", .rect = box, .size = 40, .align = align, .verticalAlign = vertical});
        Vector4 b{1e9f, 1e9f, -1e9f, -1e9f};
        for (const ScreenInstance& s : frame.screen2d) {
            b = {std::min(b.x, s.rect.x), std::min(b.y, s.rect.y), std::max(b.z, s.rect.x + s.rect.z),
                 std::max(b.w, s.rect.y + s.rect.w)};
        }
        return b;
    };
    const Vector4 topLeft = bounds(TextAlign::Left, TextVerticalAlign::Top);
    const Vector4 bottomRight = bounds(TextAlign::Right, TextVerticalAlign::Bottom);
    const Vector4 middle = bounds(TextAlign::Center, TextVerticalAlign::Middle);
    // This comes to 5 + 2 = 7 pixels, so the bottom edge below may be up to 19 off. The middle
    // needs no margin of this kind, since equal margins on both sides cancel out.
    const float pad = 40 * 8 / 64.0f + 2;  // the glyphs' distance margins, in pixels at this size
    EXPECT_NEAR(topLeft.x, box.x, pad);
    EXPECT_NEAR(topLeft.y, box.y, pad);
    EXPECT_NEAR(bottomRight.z, box.x + box.width, pad);
    EXPECT_NEAR(bottomRight.w, box.y + box.height, pad + 12);  // the line's room below the baseline
    EXPECT_NEAR(0.5f * (middle.x + middle.z), box.x + 0.5f * box.width, 2);
}

TEST(RenderText, OnlyLettersInsideWaveTagsBob) {
    const Font& font = Font::Default();
    if (!font.Loaded()) GTEST_SKIP() << "no font file on this machine";
    // Builds the same text at a given time and returns the top of each glyph in the order of the
    // letters. The tags produce no quads of their own, so there are four entries and the last two
    // belong to the wave.
    const auto glyphTops = [&](double time) {
        FrameData frame;
        FrameBuilder build(frame, font, time);
        build.Add(UiText{.text = "ab<wave>cd</wave>", .rect = {0, 0, 400, 100}, .size = 40});
        std::vector<float> tops;
        for (const ScreenInstance& s : frame.screen2d) tops.push_back(s.rect.y);
        return tops;
    };
    const std::vector<float> a = glyphTops(0.0), b = glyphTops(0.2);
    ASSERT_EQ(a.size(), 4u);
    EXPECT_EQ(a[0], b[0]);
    EXPECT_EQ(a[1], b[1]);
    EXPECT_NE(a[2], b[2]);
    EXPECT_NE(a[3], b[3]);
    // The comparison uses how far each letter moved, not where it is, because c and d have
    // different heights to begin with.
    EXPECT_NE(b[2] - a[2], b[3] - a[3]) << "neighbours are out of phase";
}

// ----- scene gathering (null renderer) ------------------------------------------------------------

SceneObject& AddCamera(World& world, Vector3 position, Vector3 euler) {
    SceneObject& o = world.CreateObject("Camera");
    o.transform.SetLocalPosition(position);
    o.transform.SetLocalEulerAngles(euler);
    o.AddComponent<Camera>();
    return o;
}

// Returns the renderer, so tests can change one property in the same statement or reach the object
// through it. Props built with the same shape name share one mesh, which is what lets them share a
// batch.
MeshRenderer& AddProp(World& world, const char* mesh, Vector3 position, Color color = Color::White()) {
    SceneObject& o = world.CreateObject("Prop");
    o.transform.SetLocalPosition(position);
    auto& r = o.AddComponent<MeshRenderer>();
    r.SetMesh(Meshes::Find(mesh), mesh);
    r.color = color;
    return r;
}

// The two boxes differ only in colour and must still share a draw: two meshes in the shadow pass,
// the same two in the opaque pass and one sky make 5. The three instances are counted once,
// although they are drawn in both passes.
TEST(RenderBatching, OneBatchPerMeshWhateverTheColours) {
    World world;
    AddCamera(world, {0, 5, -10}, {20, 0, 0});
    AddProp(world, "box", {0, 0, 0}, Color::Hex(0xff0000));
    AddProp(world, "box", {2, 0, 0}, Color::Hex(0x00ff00));
    AddProp(world, "sphere", {-2, 0, 0});
    world.Step(0.016f);
    const RenderStats& s = world.Get<Renderer>().Stats();
    EXPECT_EQ(s.instances, 3);
    EXPECT_EQ(s.shadowDrawCalls, 2);
    EXPECT_EQ(s.drawCalls, 2 + 2 + 1) << "shadow and opaque per mesh, and the sky";
}

TEST(RenderBatching, HiddenRenderersAndPropsOutOfViewAreNotDrawn) {
    World world;
    AddCamera(world, {0, 0, -10}, {0, 0, 0});
    AddProp(world, "box", {0, 0, 0});
    AddProp(world, "box", {0, 0, -30});  // behind the camera
    // These three stand exactly where the visible box stands, so only the switched-off renderer,
    // the inactive object or the missing mesh can keep them out of the count.
    AddProp(world, "box", {0, 0, 0}).SetEnabled(false);
    AddProp(world, "box", {0, 0, 0}).gameObject().SetActive(false);
    AddProp(world, "box", {0, 0, 0}).mesh = {};
    world.Step(0.016f);
    EXPECT_EQ(world.Get<Renderer>().Stats().instances, 1);
}

TEST(RenderBatching, WithoutACameraOnlyTheBackgroundAndScreenDraw) {
    World world;
    AddProp(world, "box", {0, 0, 0});
    Renderer& r = world.Get<Renderer>();
    r.DrawQuad({.rect = {0, 0, 10, 10}});
    world.Step(0.016f);
    // The two draws are the background and the one quad. The box adds nothing, as there is no
    // camera to see it from.
    EXPECT_EQ(r.Stats().drawCalls, 2);
    EXPECT_EQ(r.Stats().uiQuads, 1);
    world.Step(0.016f);
    EXPECT_EQ(r.Stats().uiQuads, 0) << "screen quads last one frame";
}

TEST(RenderBatching, PlacementsDrawOneInstanceEachInsteadOfTheTransform) {
    World world;
    AddCamera(world, {0, 0, -10}, {0, 0, 0});
    MeshRenderer& leaves = AddProp(world, "sphere", {0, 0, -40});  // its own place is out of view
    // Placements are used without the object's own transform. If they were relative to it, they
    // would lie at z = -40, behind the camera, and the count would be 0. Clearing the list brings
    // the transform back into use, and the sphere is out of view again.
    for (float x : {-1.0f, 0.0f, 1.0f}) leaves.placements.push_back(glm::translate(Matrix4(1), Vector3(x, 0, 0)));
    world.Step(0.016f);
    EXPECT_EQ(world.Get<Renderer>().Stats().instances, 3);
    leaves.placements.clear();
    world.Step(0.016f);
    EXPECT_EQ(world.Get<Renderer>().Stats().instances, 0);
}

TEST(RenderBatching, GlassDrawsBackToFrontInRunsOfOneMesh) {
    World world;
    AddCamera(world, {0, 0, -10}, {0, 0, 0});
    // The camera looks along +Z from -10, so a larger z is further away. The props are added out
    // of order on purpose, and the box at 6 falls between the spheres at 8 and 5. Transparent
    // things blend correctly only from back to front, so the spheres can't all be joined into one
    // batch across the box.
    for (float z : {2.0f, 8.0f, 5.0f}) AddProp(world, "sphere", {0, 0, z}).transparent = true;
    AddProp(world, "box", {1, 0, 6}).transparent = true;
    FrameData frame;
    FrameBuilder build(frame, Font::Default(), 0);
    build.SetView(world.FindFirst<Camera>());
    build.SetLight(nullptr);
    for (MeshRenderer* r : world.FindAll<MeshRenderer>()) build.Add(*r);
    build.Finish();
    ASSERT_EQ(frame.glass.size(), 3u);  // sphere at 8, box at 6, spheres at 5 and 2
    EXPECT_EQ(frame.glass[0].instances.size(), 1u);
    EXPECT_EQ(frame.glass[1].mesh, Meshes::Find("box"));
    ASSERT_EQ(frame.glass[2].instances.size(), 2u);
    // model[3] is the translation column. Order also matters inside a batch: the sphere at 5 has
    // to come before the one at 2.
    EXPECT_GT(frame.glass[2].instances[0].model[3].z, frame.glass[2].instances[1].model[3].z);
    EXPECT_TRUE(frame.shadowCasters.empty()) << "glass casts no shadow";
}

// Renderers of one shape at different radii share a batch in each pass; each instance carries
// its own morph of the base.
TEST(RenderBatching, AShapeFamilySharesOneBatchInEveryPass) {
    World world;
    AddCamera(world, {0, 5, -10}, {20, 0, 0});
    world.CreateObject("Sun").AddComponent<DirectionalLight>();
    const char* meshes[] = {"rounded_box:0.1", "rounded_box", "rounded_box:0.4", "torus:0.05", "torus", "box"};
    // Meshes are added in the order of the table, and the checks below expect the batches in order
    // of first appearance: rounded boxes, tori, the box. A batch of a family holds the base mesh,
    // even when its first member has another radius.
    for (int i = 0; i < 6; ++i) AddProp(world, meshes[i], {i - 3.0f, 0, 0});
    FrameData frame;
    FrameBuilder build(frame, Font::Default(), 0);
    build.SetView(world.FindFirst<Camera>());
    build.SetLight(world.FindFirst<DirectionalLight>());
    for (MeshRenderer* r : world.FindAll<MeshRenderer>()) build.Add(*r);
    build.Finish();
    for (const auto* list : {&frame.opaque, &frame.shadowCasters}) {
        ASSERT_EQ(list->size(), 3u);
        EXPECT_EQ((*list)[0].mesh, Meshes::Find("rounded_box"));
        EXPECT_EQ((*list)[1].mesh, Meshes::Find("torus"));
        EXPECT_EQ((*list)[2].mesh, Meshes::Find("box"));
        const std::vector<MeshInstance>& boxes = (*list)[0].instances;
        ASSERT_EQ(boxes.size(), 3u);
        const MeshMorph& thin = *Meshes::Find("rounded_box:0.1")->Morph();
        EXPECT_EQ(boxes[0].morph, Vector4(thin.scale, thin.push, 0, 0));
        // A scale of 1 with a push of 0 leaves the vertices where they are. Both the base and
        // shapes without a family carry this morph, so one rule serves all instances.
        EXPECT_EQ(boxes[1].morph, Vector4(1, 0, 0, 0));
        // A radius of 0.1 is below the base's 0.12, so its push works out slightly negative, at
        // about -0.026, against about 0.368 for a radius of 0.4.
        EXPECT_GT(boxes[2].morph.y, boxes[0].morph.y) << "rounder corners push further out";
        EXPECT_EQ((*list)[2].instances[0].morph, Vector4(1, 0, 0, 0));
    }
}

// What one frame holds, for comparing two builders' frames.
std::string Describe(const FrameData& frame) {
    // Batches, instances and glyphs are written in list order, so two frames give the same string
    // only if their order agrees too. Meshes go in by id, places by x and z, and letters by their
    // texture coordinate. Colours, heights and sizes aren't included, so a difference in those
    // goes unnoticed here.
    std::string out;
    for (const auto* list : {&frame.shadowCasters, &frame.opaque, &frame.glass, &frame.screenMeshes}) {
        out += "|";
        for (const MeshBatch& batch : *list) {
            out += " " + std::to_string(batch.mesh->Id()) + ":";
            for (const MeshInstance& i : batch.instances)
                out += std::to_string(i.model[3].x) + "," + std::to_string(i.model[3].z) + ";";
        }
    }
    for (const auto* list : {&frame.worldText, &frame.particles}) {
        out += "|";
        for (const SpriteInstance& s : *list) out += std::to_string(s.center.x) + "," + std::to_string(s.uv.x) + ";";
    }
    out += "|";
    for (const ScreenInstance& s : frame.screen2d) out += std::to_string(s.rect.x) + "," + std::to_string(s.uv.x) + ";";
    return out + "| under " + std::to_string(frame.screen2dUnderMeshes);
}

// A frame of every mesh renderer and world text of `world`, a screen text and a screen mesh.
std::string BuildFrame(World& world, FrameBuilder& build, const FrameData& frame, std::string_view screenText) {
    // `frame` has to be the one that `build` writes into, as it is only read here at the end. A
    // builder that is used again needs its Begin before this call; a new one doesn't.
    build.SetView(world.FindFirst<Camera>());
    build.SetLight(nullptr);
    for (MeshRenderer* r : world.FindAll<MeshRenderer>()) build.Add(*r);
    for (WorldText* t : world.FindAll<WorldText>()) build.Add(*t);
    build.Add(UiText{.text = screenText, .rect = {0, 0, 540, 80}, .size = 40});
    // Only texts longer than three characters bring the cone along, so "ok" and the empty text
    // give frames without a screen mesh. The quad is added after it, which makes it the one that
    // lies over the mesh.
    if (screenText.size() > 3) build.Add(UiMesh{.mesh = Meshes::Find("cone")});
    build.Add(UiQuad{.rect = {5, 5, 10, 10}});
    build.Finish();
    return Describe(frame);
}

// A builder kept from frame to frame, through frames that drop meshes, change texts and move
// things, gives each frame exactly what a new builder gives it.
TEST(RenderBatching, KeptBuilderGivesWhatANewOneGives) {
    World world;
    AddCamera(world, {0, 5, -10}, {20, 0, 0});
    std::vector<MeshRenderer*> props;
    const char* meshes[] = {"box", "sphere", "cylinder", "box", "cone", "sphere"};
    for (int i = 0; i < 6; ++i) props.push_back(&AddProp(world, meshes[i], {i - 3.0f, 0, i * 0.5f}));
    // The cone and the last sphere become glass. The other sphere stays opaque, so one mesh
    // appears in both the opaque and the glass list.
    props[4]->transparent = props[5]->transparent = true;
    WorldText& label = world.CreateObject("Label").AddComponent<WorldText>();
    label.text = "12";
    world.Step(0.016f);
    std::string screenText = "Score 1";
    // Each change is applied on top of the ones before it, and the first does nothing, so frame 0
    // shows the scene as built. Reordering the entries alters the state that the later ones start
    // from.
    const std::function<void()> changes[] = {
        [] {},
        [&] { props[0]->SetEnabled(false); },  // the first batch goes: every later one moves up
        [&] { label.text = "a longer text"; },
        [&] {
            // The sphere moves far back and the screen text grows by one letter in the same frame,
            // which shifts the quads that follow the text.
            props[1]->transform().SetLocalPosition({0, 0, 30});
            screenText = "Score 22";
        },
        [&] {
            // One batch returns while the cylinder's leaves, and both texts shrink, so whatever
            // was left from longer lists would show up in the kept builder's frame.
            props[0]->SetEnabled(true);
            props[2]->gameObject().SetActive(false);
            label.text = "12";
            screenText = "ok";  // and the screen mesh goes
        },
        [&] { props[5]->transform().SetLocalPosition({2, 0, -2}); },  // glass changes its order
        [&] { screenText = "Score 1"; },
    };
    FrameData keptFrame;
    FrameBuilder kept(keptFrame, Font::Default(), 0);
    for (std::size_t frame = 0; frame < std::size(changes); ++frame) {
        changes[frame]();
        // Begin empties what the last frame gathered and sets the time, 0 here, to match the new
        // builder's. Without it the kept frame would still hold the earlier content.
        kept.Begin(0);
        FrameData fresh;
        FrameBuilder once(fresh, Font::Default(), 0);
        // Both calls read the same unchanged world and write to separate frames, so it doesn't
        // matter which argument is evaluated first.
        EXPECT_EQ(BuildFrame(world, kept, keptFrame, screenText), BuildFrame(world, once, fresh, screenText))
            << "frame " << frame;
    }
}

// A mesh's batch takes the instance list its batch had the frame before, wherever the batch
// now stands among the others, so that a many-instance batch does not grow its list again.
TEST(RenderBatching, AMeshsBatchKeepsItsListWhenTheBatchesMoveUp) {
    World world;
    AddCamera(world, {0, 5, -10}, {20, 0, 0});
    MeshRenderer& first = AddProp(world, "sphere", {0, 0, 0});
    // The boxes form a grid of 11 by 11, half a unit apart: i = 25 is column 3, row 2, at x = -1
    // and z = 1. All of them must stay in view, as the checks below count on 121 instances.
    for (int i = 0; i < 121; ++i) AddProp(world, "box", {-2.5f + 0.5f * (i % 11), 0, 0.5f * (i / 11)});
    world.Step(0.016f);
    FrameData frame;
    FrameBuilder build(frame, Font::Default(), 0);
    // Builds the next frame and points at the box batch inside it. The pointer is good only until
    // the next call rebuilds the frame, so the test saves the list's address and doesn't look at
    // `before` again. The empty text keeps the screen mesh out.
    const auto boxes = [&]() -> const MeshBatch* {
        build.Begin(0);
        BuildFrame(world, build, frame, "");
        for (const MeshBatch& batch : frame.opaque)
            if (batch.mesh.get() == Meshes::Find("box").get()) return &batch;
        return nullptr;
    };
    const MeshBatch* before = boxes();
    ASSERT_TRUE(before && before->instances.size() == 121);
    ASSERT_NE(&frame.opaque.front(), before) << "the sphere's batch comes first";
    // This address is only compared and never read through. If the list had been allocated again
    // for the second frame, data() would normally differ.
    const MeshInstance* list = before->instances.data();
    first.SetEnabled(false);
    const MeshBatch* after = boxes();
    ASSERT_TRUE(after && after->instances.size() == 121);
    EXPECT_EQ(after, &frame.opaque.front()) << "the boxes' batch moved up";
    EXPECT_EQ(after->instances.data(), list) << "and kept its list";
}

// A screen text queued from a string that is gone by the time the frame is drawn still draws
// its own letters, also in a slot where a longer text was queued the frame before.
TEST(RenderBatching, QueuedScreenTextsKeepTheirOwnLetters) {
    if (!Font::Default().Loaded()) GTEST_SKIP() << "no font file on this machine";
    World world;
    Renderer& r = world.Get<Renderer>();
    const auto queue = [&](const char* letters) {
        std::string text = letters;
        r.DrawText({.text = text, .rect = {0, 0, 540, 80}});
        // Overwrites the letters while the string still exists, before it is destroyed. A renderer
        // that had kept a view instead of its own copy would then draw blanks or read freed
        // memory.
        text.assign(text.size(), ' ');
    };
    queue("a much longer text than the next one");
    world.Step(0.016f);
    const int longQuads = r.Stats().uiQuads;
    queue("abc");
    world.Step(0.016f);
    // One quad per letter. Leftover letters from the longer text, which has 29 without its spaces,
    // would push this number up.
    EXPECT_EQ(r.Stats().uiQuads, 3);
    EXPECT_GT(longQuads, 20);
    world.Step(0.016f);
    EXPECT_EQ(r.Stats().uiQuads, 0) << "a text is drawn in the frame it was queued for";
}

// A room of 300 props made of 1 to 4 parts each, in eight colours, seen from above.
void FurnishRoom(World& world) {
    AddCamera(world, {0, 30, -25}, {50, 0, 0});
    world.CreateObject("Sun").AddComponent<DirectionalLight>();
    AddProp(world, "plane", {0, 0, 0}).transform().SetLocalScale({60, 1, 60});
    // A row ends at its first null, but the last row uses all four places and has none. The loop
    // over the parts therefore needs both of its conditions.
    const char* parts[][4] = {{"box", "cylinder", nullptr}, {"rounded_box", "cylinder", "sphere", nullptr},
                              {"sphere", nullptr},          {"cone", "cylinder", nullptr},
                              {"capsule", "torus", nullptr}, {"rounded_box:0.25", "box", "cone", "sphere"}};
    for (int i = 0; i < 300; ++i) {
        SceneObject& prop = world.CreateObject("Prop" + std::to_string(i));
        // Twenty columns and fifteen rows, 2.5 apart: x runs from -25 to 22.5 and z from -15 to
        // 20, which stays on the 60 by 60 floor.
        prop.transform.SetLocalPosition({(i % 20) * 2.5f - 25, 0, (i / 20) * 2.5f - 15});
        const auto& model = parts[i % 6];
        for (int p = 0; p < 4 && model[p]; ++p) {
            // Parts are children of the prop, so their positions are relative to it and stack
            // upwards at 0.5, 1.1, 1.7 and 2.3.
            SceneObject& part = world.CreateObject(model[p], &prop);
            part.transform.SetLocalPosition({0, 0.5f + p * 0.6f, 0});
            auto& r = part.AddComponent<MeshRenderer>();
            r.SetMesh(Meshes::Find(model[p]), model[p]);
            // The factor runs from 1 to 8, which spreads the colours over parts of one mesh.
            // Batching by colour would multiply the draw calls.
            r.color = Color::Hex(0x203040 * (1 + (i + p) % 8));
        }
    }
}

TEST(RenderBatching, ARoomOfThreeHundredPropsTakesAtMostSixtyDrawCalls) {
    World world;
    FurnishRoom(world);
    Renderer& r = world.Get<Renderer>();
    for (int i = 0; i < 8; ++i) r.DrawQuad({.rect = {10.0f * i, 0, 8, 8}});
    r.DrawText({.text = "Score 120", .rect = {0, 0, 540, 80}});
    world.Step(0.016f);
    EXPECT_GT(r.Stats().instances, 300);
    // The room uses eight batches of meshes, as rounded_box:0.25 joins rounded_box. Drawn in the
    // shadow and the opaque pass, they come to about 16 calls, plus the sky and the screen. A draw
    // for each prop would already exceed 300.
    EXPECT_LE(r.Stats().drawCalls, 60);
}

// ----- cameras ------------------------------------------------------------------------------------

TEST(RenderCamera, ScreenAndWorldPointsRoundTrip) {
    World world;
    // Turning pixels into rays depends on the screen size, so it is set before the camera is
    // asked. The centre pixel of 540 by 960 is (270, 480).
    world.Get<Renderer>().SetScreenSize(540, 960);
    Camera& camera = *AddCamera(world, {1, 2, -3}, {30, 20, 0}).GetComponent<Camera>();
    const Ray centre = camera.ScreenPointToRay({270, 480});
    EXPECT_NEAR(glm::dot(centre.direction, camera.transform().Forward()), 1, 1e-4f);
    for (Vector2 pixel : {Vector2(0, 0), Vector2(540, 960), Vector2(100, 700)}) {
        // The 12 is the distance from the camera itself and not the depth along its view, as the
        // check below shows: even for the corner pixels the point is 12 away.
        const Vector3 world3 = camera.ScreenToWorldPoint(pixel, 12);
        EXPECT_NEAR(glm::distance(world3, camera.transform().Position()), 12, 1e-3f);
        const Vector3 back = camera.WorldToScreenPoint(world3);
        EXPECT_NEAR(back.x, pixel.x, 0.05f);
        EXPECT_NEAR(back.y, pixel.y, 0.05f);
        EXPECT_GT(back.z, 0);
    }
    // Half a unit up at ten units ahead lies above the line of sight, so its y has to be less than
    // the centre's 480.
    const Vector3 top = camera.WorldToScreenPoint(camera.transform().Position() + camera.transform().Up() * 0.5f +
                                                  camera.transform().Forward() * 10.0f);
    EXPECT_LT(top.y, 480) << "up in the world is up on the screen (smaller y)";
}

// Screens narrower than the reference see as far to the sides as it does (and more above and
// below); the reference and wider screens keep the set vertical view.
TEST(RenderCamera, NarrowScreensKeepTheReferenceHorizontalView) {
    World world;
    Camera& camera = *AddCamera(world, {}, {}).GetComponent<Camera>();
    camera.fieldOfView = 50;
    // For a perspective matrix, [0][0] is one over the half width seen at distance 1, and [1][1]
    // is one over the half height. The inverses can be compared directly with the tangent of half
    // the field of view.
    const auto halfWidth = [&](float aspect) { return 1 / camera.ProjectionMatrix(aspect)[0][0]; };
    const auto halfHeight = [&](float aspect) { return 1 / camera.ProjectionMatrix(aspect)[1][1]; };
    const float reference = 1080.0f / 1920.0f;
    const float set = std::tan(glm::radians(50.0f) / 2);
    for (float aspect : {1080.0f / 2400.0f, 0.3f}) {
        // With 50 degrees the half height is tan(25°), about 0.466, and the reference half width
        // 0.466 * 0.5625, about 0.262. A screen of aspect 0.3 keeps that width and so sees about
        // 0.262 / 0.3 = 0.874 upwards.
        SCOPED_TRACE(aspect);
        EXPECT_NEAR(halfWidth(aspect), set * reference, 1e-5f);
        EXPECT_GT(halfHeight(aspect), set);
    }
    for (float aspect : {reference, 1.0f, 16.0f / 9.0f}) {
        SCOPED_TRACE(aspect);
        EXPECT_NEAR(halfHeight(aspect), set, 1e-5f);
    }
}

TEST(RenderCamera, MainIsTheFirstEnabledCameraMarkedMain) {
    World world;
    EXPECT_EQ(Camera::Main(), nullptr);
    // Each of the first two cameras is ruled out by a different condition, one by its `main` flag
    // and one by being disabled. The third passes both without setting anything, so cameras are
    // marked main by default.
    Camera& side = *AddCamera(world, {}, {}).GetComponent<Camera>();
    side.main = false;
    Camera& disabled = *AddCamera(world, {}, {}).GetComponent<Camera>();
    disabled.SetEnabled(false);
    Camera& main = *AddCamera(world, {}, {}).GetComponent<Camera>();
    EXPECT_EQ(Camera::Main(), &main);
}

TEST(RenderScreenshot, HeadlessRunsHaveNoImageToSave) {
    World world;
    LogCapture log;
    world.Step(0.016f);
    // The world has stepped, but GL was never started, so there is no picture behind the frame.
    // Saving must report this by returning false and logging a single error.
    EXPECT_FALSE(world.Get<Renderer>().SaveScreenshot(testing::TempDir() + "none.png"));
    EXPECT_EQ(log.Count(LogLevel::Error, "RENDER: no frame"), 1);
}

// A driver asked for that does not exist, and no display at all with nothing asked for (where SDL
// would fall back to a driver that shows nothing and the game would run invisibly).
TEST(RenderWindow, WithoutADisplayOpeningFailsWithOneLineNamingTheWayOut) {
    struct Case {
        const char* name;
        std::vector<std::pair<const char*, const char*>> environment;  // null: unset
    };
    const Case cases[] = {
        {"unknown driver asked for", {{"SDL_VIDEODRIVER", "no-such-display"}}},
        {"no display, nothing asked for",
         {{"SDL_VIDEODRIVER", nullptr}, {"DISPLAY", nullptr}, {"WAYLAND_DISPLAY", nullptr}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The old values are copied into strings, as the pointer from getenv may stop being valid
        // once the environment changes. An empty optional records that the variable wasn't set,
        // which differs from being set to an empty text.
        std::vector<std::pair<std::string, std::optional<std::string>>> saved;
        for (const auto& [name, value] : c.environment) {
            const char* previous = std::getenv(name);
            saved.emplace_back(name, previous ? std::optional<std::string>(previous) : std::nullopt);
            value ? setenv(name, value, 1) : unsetenv(name);
        }
        LogCapture log;
        EXPECT_FALSE(Window::Open({}));
        // The environment is restored before the checks that can leave the function. A failing
        // ASSERT above this line would leave the changed variables behind for the tests that
        // follow.
        for (const auto& [name, value] : saved) value ? setenv(name.c_str(), value->c_str(), 1) : unsetenv(name.c_str());
        ASSERT_EQ(log.Problems().size(), 1u);
        EXPECT_NE(log.Problems().front().text.find("WINDOW: no display"), std::string::npos);
        EXPECT_NE(log.Problems().front().text.find("--headless"), std::string::npos);
        EXPECT_NE(log.Problems().front().text.find("SDL_VIDEODRIVER=offscreen"), std::string::npos);
    }
}

// ----- OpenGL, offscreen --------------------------------------------------------------------------

// A hidden window with a GL context from SDL's offscreen driver, or a skip.
class RenderGl : public testing::Test {
protected:
    void SetUp() override {
        // SDL reads this variable when its video part starts, so it has to be set before the
        // window is opened.
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        LogCapture quiet;
        window_ = Window::Open({.width = 540, .height = 960, .vsync = false});
        // Skipping in SetUp keeps the test's body from running, but TearDown is still called, with
        // window_ null.
        if (!window_) GTEST_SKIP() << "SDL's offscreen video driver is not available here";
    }
    void TearDown() override {
        // The world goes first, because its GL objects need the window's context to still exist
        // when they are released.
        world_.reset();
        window_.reset();
    }
    // Members are destroyed in reverse order, which on its own would end the window before the
    // world. That is why TearDown resets both explicitly.
    std::unique_ptr<World> world_ = std::make_unique<World>();
    std::unique_ptr<Window> window_;
};

TEST_F(RenderGl, TestSceneDrawsLitPropsAndTheScreenUiWhereItsRectanglesSay) {
    World& world = *world_;
    Renderer& renderer = world.Get<Renderer>();
    ASSERT_TRUE(renderer.StartGl());
    renderer.SetScreenSize(window_->Width(), window_->Height());
    BuildScene(world);
    // The pass is called during Step, so the UI is queued for the very frame that is being drawn.
    renderer.AddScreenPass([&] { DrawScreenUi(renderer); });
    LogCapture log;
    world.Step(0.016f);
    // The text after << is evaluated only when the expectation fails, and then the list has a
    // first entry to show.
    EXPECT_TRUE(log.Problems().empty()) << log.Problems().front().text;
    const std::string path = testing::TempDir() + "render_scene.png";
    ASSERT_TRUE(renderer.SaveScreenshot(path));
    const Image image = LoadPng(path);
    ASSERT_EQ(image.width, 540);
    ASSERT_EQ(image.height, 960);

    // Not blank: many distinct colours across the frame.
    std::set<int> colours;
    for (int y = 0; y < image.height; y += 7)
        for (int x = 0; x < image.width; x += 7) {
            const Color c = image.At(x, y);
            // Reduces each channel to the levels 0 to 15 and packs them into one number, white
            // becoming 15 * 256 + 15 * 16 + 15 = 4095. Tiny differences in shade mostly fall
            // together, so the count reflects colours that really differ.
            colours.insert(int(c.r * 15) * 256 + int(c.g * 15) * 16 + int(c.b * 15));
        }
    EXPECT_GT(colours.size(), 40u);

    const auto inside = [](const UiRect& r, float fx, float fy) {
        return std::pair<int, int>(int(r.x + r.width * fx), int(r.y + r.height * fy));
    };
    // A point near (194, 822): past the 5-pixel outline and left of the centred label, so it shows
    // the plain body colour.
    auto [bx, by] = inside(kButton.rect, 0.12f, 0.5f);
    EXPECT_LT(ColorDistance(image.At(bx, by), kButton.color), 0.06f) << "button body";
    // Two hundredths of the 84-pixel height put this point less than 2 pixels below the top edge,
    // within the outline.
    auto [ox, oy] = inside(kButton.rect, 0.5f, 0.02f);
    EXPECT_LT(ColorDistance(image.At(ox, oy), kButton.outlineColor), 0.06f) << "button outline";
    EXPECT_GT(ColorDistance(image.At(int(kButton.rect.x) - 6, by), kButton.color), 0.2f) << "left of the button";
    auto [fx, fy] = inside(kBarFill.rect, 0.3f, 0.5f);
    EXPECT_LT(ColorDistance(image.At(fx, fy), kBarFill.color), 0.06f) << "the filled part of the bar";
    auto [ex, ey] = inside(kBarFill.rect, 0.8f, 0.5f);
    EXPECT_GT(ColorDistance(image.At(ex, ey), kBarFill.color), 0.5f) << "the empty part of the bar";
    EXPECT_GT(renderer.Stats().shadowDrawCalls, 0);
}

TEST_F(RenderGl, GlDrawCallsMatchTheNullCountAndDynamicMeshesReupload) {
    World& world = *world_;
    Renderer& renderer = world.Get<Renderer>();
    BuildScene(world);
    renderer.SetScreenSize(window_->Width(), window_->Height());
    renderer.AddScreenPass([&] { DrawScreenUi(renderer); });
    world.Step(0.016f);
    // Taken as a copy, since the next Step changes the renderer's own stats. This first frame ran
    // before StartGl, so it holds the counts made without drawing.
    const RenderStats counted = renderer.Stats();
    ASSERT_TRUE(renderer.StartGl());
    world.Step(0.016f);
    EXPECT_EQ(renderer.Stats().drawCalls, counted.drawCalls);
    EXPECT_EQ(renderer.Stats().shadowDrawCalls, counted.shadowDrawCalls);

    auto* tube = world.Find("Tube")->GetComponent<MeshRenderer>();
    const int before = renderer.Stats().triangles;
    tube->mesh->Set(CurvedTube(10, 8, 0.4f));
    world.Step(0.016f);
    // The tube's 39 * 16 * 2 = 1248 triangles are replaced by 9 * 8 * 2 = 144, so the total drops
    // by 1104. The numbers come from CurvedTube(40, 16) in BuildScene and must follow any change
    // there.
    EXPECT_EQ(renderer.Stats().triangles, before - 39 * 16 * 2 + 9 * 8 * 2);
}

// A debug line draws over the scene: one passing behind a box still shows across its face, and
// only in the frame that asked for it.
TEST_F(RenderGl, DebugLinesDrawOverWhatStandsInFrontOfThem) {
    World& world = *world_;
    Renderer& renderer = world.Get<Renderer>();
    ASSERT_TRUE(renderer.StartGl());
    renderer.SetScreenSize(window_->Width(), window_->Height());
    AddCamera(world, {0, 0, -10}, {0, 0, 0});
    AddProp(world, "box", {0, 0, 0}).transform().SetLocalScale({4, 4, 4});  // its face is 8 units off
    DebugDraw& debug = world.Get<DebugDraw>();
    debug.SetEnabled(true);
    debug.Line({0, -3, 5}, {0, 3, 5}, Color{1, 0, 0, 1});  // 15 units off, behind the box
    // Each call steps the world by one frame, so the two calls below look at successive frames and
    // their order matters: the line was queued before the first and not again for the second. The
    // box is white, so its red and green stay close, while the line lifts red alone.
    const auto redness = [&](const char* name) {
        world.Step(0.016f);
        const std::string path = testing::TempDir() + name;
        EXPECT_TRUE(renderer.SaveScreenshot(path));
        const Image image = LoadPng(path);
        float most = -1;  // the line is a pixel wide: the reddest pixel of a short row across it
        for (int x = image.width / 2 - 4; x <= image.width / 2 + 4; ++x) {
            const Color c = image.At(x, image.height / 2 - 100);
            most = std::max(most, c.r - c.g);
        }
        return most;
    };
    EXPECT_GT(redness("render_debug_line.png"), 0.3f) << "across the box's face";
    EXPECT_LT(redness("render_debug_line_next.png"), 0.1f) << "gone the next frame";
}

// A member of a shape family is drawn at its own radius: a rounded box with corners of radius
// 0.5 is a ball, so the corners of its square on the screen show the sky, while the square of
// the shape's base (radius 0.12) is filled nearly to its corners; in the shadow pass too.
TEST_F(RenderGl, ShapeFamilyMembersDrawAtTheirOwnRadius) {
    World& world = *world_;
    Renderer& renderer = world.Get<Renderer>();
    ASSERT_TRUE(renderer.StartGl());
    renderer.SetScreenSize(window_->Width(), window_->Height());
    // A narrow view from 20 units away is nearly parallel, so each box shows little more than its
    // front face and its outline stays close to a plain square.
    AddCamera(world, {0, 0, -20}, {0, 0, 0}).GetComponent<Camera>()->fieldOfView = 20;
    world.CreateObject("Sun").AddComponent<DirectionalLight>();
    const Color red = Color::Hex(0xff2020);
    // Scaled to 1.4, the two shapes cover x from -1.5 to -0.1 and from 0.1 to 1.5, so they don't
    // hide each other.
    AddProp(world, "rounded_box:0.5", {-0.8f, 0, 0}, red).transform().SetLocalScale(Vector3(1.4f));
    AddProp(world, "rounded_box", {0.8f, 0, 0}, red).transform().SetLocalScale(Vector3(1.4f));
    world.Step(0.016f);
    const std::string path = testing::TempDir() + "render_family.png";
    ASSERT_TRUE(renderer.SaveScreenshot(path));
    const Image image = LoadPng(path);
    const Camera& camera = *world.FindFirst<Camera>();
    // Finds the pixel of a world point through the same camera that drew the picture. A point off
    // the screen is reported as a failure, and the clamp still keeps the read inside the image, as
    // EXPECT doesn't stop the test.
    const auto at = [&](Vector3 p) {
        const Vector3 s = camera.WorldToScreenPoint(p);
        EXPECT_TRUE(s.x >= 0 && s.y >= 0 && s.x < image.width && s.y < image.height) << "off the screen";
        return image.At(std::clamp(static_cast<int>(s.x), 0, image.width - 1),
                        std::clamp(static_cast<int>(s.y), 0, image.height - 1));
    };
    const auto isRed = [](Color c) { return c.r > c.g + 0.25f && c.r > c.b + 0.25f; };
    // In the square's plane this point is 0.6 * 1.414 = 0.85 from the centre, outside the ball's
    // radius of 0.7. The base's corner arc has a radius of 0.12 * 1.4 = 0.168 around (0.532,
    // 0.532), and the point is only 0.096 from there, so it falls on the box.
    const Vector3 corner{0.6f, 0.6f, -0.7f};  // near a corner of the 1.4 wide square, in front of it
    EXPECT_FALSE(isRed(at(Vector3(-0.8f, 0, 0) + corner))) << "the ball leaves its square's corner empty";
    EXPECT_TRUE(isRed(at(Vector3(0.8f, 0, 0) + corner))) << "the base rounded box fills its corner";
    EXPECT_TRUE(isRed(at({-0.8f, 0, -0.7f}))) << "the ball's middle";
}

// Every shader also compiles as GLSL ES 3.00: the test scene drawn on an OpenGL ES 3 context.
TEST_F(RenderGl, TestSceneDrawsOnOpenGlEs) {
    SDL_Window* window = SDL_CreateWindow("es", 0, 0, 270, 480, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    ASSERT_TRUE(window);
    // SDL reads these attributes when a context is created, so they have to be set before
    // SDL_GL_CreateContext.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GLContext context = SDL_GL_CreateContext(window);  // current from here on
    // The skip returns from the test at once, so this window has to be destroyed first; the
    // fixture knows nothing of it.
    if (!context) {
        SDL_DestroyWindow(window);
        GTEST_SKIP() << "no OpenGL ES 3 context here";
    }
    {
        LogCapture log;
        Renderer& renderer = world_->Get<Renderer>();
        EXPECT_TRUE(renderer.StartGl()) << (log.Lines().empty() ? "" : log.Lines().back().text);
        renderer.SetScreenSize(270, 480);
        BuildScene(*world_);
        renderer.AddScreenPass([&] { DrawScreenUi(renderer); });
        world_->Step(0.016f);
        EXPECT_TRUE(log.Problems().empty()) << log.Problems().front().text;
        const std::string path = testing::TempDir() + "render_scene_es.png";
        ASSERT_TRUE(renderer.SaveScreenshot(path));
        const Image image = LoadPng(path);
        ASSERT_EQ(image.width, 270);
        EXPECT_GT(ColorDistance(image.At(135, 300), image.At(135, 5)), 0.05f) << "more than one colour";
        // This has to happen before the context is deleted below. TearDown later resets a pointer
        // that is already empty, and the enclosing block keeps `renderer` from being used after
        // its world is gone.
        world_.reset();  // its GL objects belong to this context
    }
    SDL_GL_DeleteContext(context);
    SDL_DestroyWindow(window);
}

}  // namespace

namespace {

// A quad, a box on the screen over it, and a smaller quad queued after the box over both.
void DrawScreenLayers(Renderer& r) {
    r.DrawQuad({.rect = {100, 100, 200, 200}, .color = Color::Hex(0x3050ff)});
    // The box is scaled first and then moved, so it covers 150 to 250 in both directions. Screen y
    // grows downwards, and the negative y scale keeps the mesh's upper side at the top.
    const Matrix4 box = glm::scale(glm::translate(Matrix4(1), Vector3(200, 200, 0)), Vector3(100, -100, 100));
    r.DrawMesh({.mesh = Meshes::Find("box"), .model = box, .color = Color::Hex(0xff2020)});
    r.DrawQuad({.rect = {190, 190, 20, 20}, .color = Color::Hex(0x20ff40)});
}

}  // namespace

TEST(RenderBatching, ScreenMeshesCountOneDrawPerMeshAndSplitTheScreenQuads) {
    World world;
    Renderer& r = world.Get<Renderer>();
    r.AddScreenPass([&] { DrawScreenLayers(r); });
    world.Step(0.016f);
    // Without the mesh between them, the two quads would fit into one draw. There is no camera in
    // this world, so nothing of a scene is added.
    EXPECT_EQ(r.Stats().drawCalls, 1 + 1 + 2) << "the sky, the box, the quads under it and over it";
    EXPECT_EQ(r.Stats().instances, 0) << "screen meshes are not part of the scene";
}

TEST_F(RenderGl, ScreenMeshesDrawOverTheQuadsBeforeThemAndUnderTheOnesAfter) {
    World& world = *world_;
    Renderer& renderer = world.Get<Renderer>();
    ASSERT_TRUE(renderer.StartGl());
    renderer.SetScreenSize(window_->Width(), window_->Height());
    renderer.AddScreenPass([&] { DrawScreenLayers(renderer); });
    world.Step(0.016f);
    const std::string path = testing::TempDir() + "render_screen_mesh.png";
    ASSERT_TRUE(renderer.SaveScreenshot(path));
    const Image image = LoadPng(path);
    // All three points lie on the row y = 200. x = 235 is on the box (150 to 250) but outside the
    // small quad (190 to 210), x = 280 is on the large quad only, and x = 200 is on the small
    // quad.
    const Color box = image.At(235, 200), under = image.At(280, 200), over = image.At(200, 200);
    // Lighting changes the box's shade, so only the lead of red over the other channels is tested.
    // The quads aren't lit and can be compared with their exact colours.
    EXPECT_GT(box.r, box.g + 0.3f) << "the lit red box";
    EXPECT_GT(box.r, box.b + 0.3f);
    EXPECT_LT(ColorDistance(under, Color::Hex(0x3050ff)), 0.1f) << "the quad beside the box";
    EXPECT_LT(ColorDistance(over, Color::Hex(0x20ff40)), 0.1f) << "the quad queued after the box";
}
