#pragma once
// The built-in meshes as triangle lists in world conventions (+y up, +z forward): a unit box,
// a sphere of diameter 1, a cylinder and a capsule of height 2 and diameter 1 (all centred on
// the origin) and a 1 × 1 plane on x/z facing +y. Front faces wind so that their normal is
// (b - a) × (c - a). Built once by the renderer at start-up.

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

namespace engine::render {

enum class Primitive { Box = 0, Sphere, Cylinder, Capsule, Plane };
inline constexpr int PrimitiveCount = 5;

struct MeshVertex {
  Vector3 Position;
  Vector3 Normal;
};

class PrimitiveMesh {
 public:
  std::vector<MeshVertex> Vertices;
  std::vector<std::uint32_t> Indices;

  static PrimitiveMesh Build(Primitive primitive);
  static std::string_view Name(Primitive primitive);
  // "Box", "box", ... or nothing for an unknown name.
  static std::optional<Primitive> Parse(std::string_view name);

 private:
  static PrimitiveMesh Box();
  static PrimitiveMesh Plane();
  static PrimitiveMesh Sphere();
  static PrimitiveMesh Cylinder();
  static PrimitiveMesh Capsule();
  // Turns every triangle whose winding disagrees with its vertex normals; drops empty ones.
  void OrientTriangles();
  void AddQuad(Vector3 a, Vector3 b, Vector3 c, Vector3 d, Vector3 normal);
};

}  // namespace engine::render
