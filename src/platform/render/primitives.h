#pragma once
// The procedural shapes behind Meshes::Find, as plain mesh data (sizes in mesh.h).

#include "platform/render/mesh.h"

namespace engine::shapes {

MeshData Box();
/// `radius`: corner radius, 0..0.5.
MeshData RoundedBox(float radius);
MeshData Cylinder(int sides = 24);
MeshData Cone(int sides = 24);
MeshData Sphere(int slices = 24, int stacks = 16);
MeshData Capsule(int slices = 24, int capStacks = 8);
/// `tube`: radius of the tube, 0..0.25; the ring's outer diameter stays 1.
MeshData Torus(float tube, int rings = 32, int sides = 12);
/// 0.5 wide along X, 1 long along Z, lying in the XZ plane; both sides shade.
MeshData Leaf(int segments = 8);
MeshData Plane();
MeshData Quad();

}  // namespace engine::shapes
