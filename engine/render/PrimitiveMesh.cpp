/*
 * Generates the vertices and indices of five simple shapes and maps each to its name and back.
 * Build picks a shape function, which appends triangles through AddQuad, Lathe or Disc without
 * caring which way they wind; OrientTriangles then settles the winding from the vertex normals. A
 * new shape must therefore supply outward normals, or its faces end up inside out. The helpers
 * number their indices from the current vertex count, which lets Cylinder put a tube and two discs
 * in one mesh.
 */
#include "engine/render/PrimitiveMesh.h"

#include <array>
#include <cctype>
#include <cmath>
#include <numbers>
#include <string>

namespace engine::render {
namespace {

// The order must match the Primitive enum, since Name and Parse cast between index and value.
constexpr std::array<std::string_view, PrimitiveCount> Names = {"Box", "Sphere", "Cylinder", "Capsule", "Plane"};
constexpr int Segments = 24;
constexpr int Rings = 12;
constexpr float Pi = std::numbers::pi_v<float>;

// A ring-by-ring surface of revolution around y: profile(t) gives (radius, height, normal
// radius part, normal y part) for t in 0..1 from bottom to top.
template <class Profile>
void Lathe(PrimitiveMesh& mesh, int rings, Profile profile) {
  const auto base = static_cast<std::uint32_t>(mesh.Vertices.size());
  for (int ring = 0; ring <= rings; ++ring) {
    const auto [radius, height, normalRadius, normalY] = profile(static_cast<float>(ring) / static_cast<float>(rings));
    // Segment 24 repeats the position of segment 0 up to rounding, so a ring has 25 vertices and
    // the index loop can use a + 1 without wrapping round.
    for (int segment = 0; segment <= Segments; ++segment) {
      const float angle = 2.0f * Pi * static_cast<float>(segment) / static_cast<float>(Segments);
      const float c = std::cos(angle);
      const float s = std::sin(angle);
      mesh.Vertices.push_back({Vector3(radius * c, height, radius * s), glm::normalize(Vector3(normalRadius * c, normalY, normalRadius * s))});
    }
  }
  const auto stride = static_cast<std::uint32_t>(Segments + 1);
  for (std::uint32_t ring = 0; ring < static_cast<std::uint32_t>(rings); ++ring) {
    for (std::uint32_t segment = 0; segment < static_cast<std::uint32_t>(Segments); ++segment) {
      // Here a lies on the lower ring and b right above it. With base 0, ring 2 and segment 3 give
      // a = 53 and b = 78.
      const std::uint32_t a = base + ring * stride + segment;
      const std::uint32_t b = a + stride;
      mesh.Indices.insert(mesh.Indices.end(), {a, b, a + 1, a + 1, b, b + 1});
    }
  }
}

// A fan of 24 triangles around a centre vertex. The rim has its own vertices instead of sharing
// the tube's, because its normals point along y and the tube's point sideways; shared normals
// would blur the edge.
void Disc(PrimitiveMesh& mesh, float y, float radius, float normalY) {
  const auto centre = static_cast<std::uint32_t>(mesh.Vertices.size());
  mesh.Vertices.push_back({Vector3(0.0f, y, 0.0f), Vector3(0.0f, normalY, 0.0f)});
  for (int segment = 0; segment <= Segments; ++segment) {
    const float angle = 2.0f * Pi * static_cast<float>(segment) / static_cast<float>(Segments);
    mesh.Vertices.push_back({Vector3(radius * std::cos(angle), y, radius * std::sin(angle)), Vector3(0.0f, normalY, 0.0f)});
  }
  for (std::uint32_t segment = 0; segment < static_cast<std::uint32_t>(Segments); ++segment) {
    mesh.Indices.insert(mesh.Indices.end(), {centre, centre + 1 + segment, centre + 2 + segment});
  }
}

}  // namespace

std::string_view PrimitiveMesh::Name(Primitive primitive) { return Names.at(static_cast<std::size_t>(primitive)); }

std::optional<Primitive> PrimitiveMesh::Parse(std::string_view name) {
  for (std::size_t i = 0; i < Names.size(); ++i) {
    if (Names[i].size() != name.size()) continue;
    bool same = true;
    for (std::size_t k = 0; k < name.size(); ++k) {
      // Case is ignored, so "CAPSULE" finds Capsule. The casts are needed because std::tolower is
      // undefined for a negative char.
      same = same && std::tolower(static_cast<unsigned char>(Names[i][k])) == std::tolower(static_cast<unsigned char>(name[k]));
    }
    if (same) return static_cast<Primitive>(i);
  }
  return std::nullopt;
}

PrimitiveMesh PrimitiveMesh::Build(Primitive primitive) {
  PrimitiveMesh mesh;
  switch (primitive) {
    case Primitive::Box: mesh = Box(); break;
    case Primitive::Sphere: mesh = Sphere(); break;
    case Primitive::Cylinder: mesh = Cylinder(); break;
    case Primitive::Capsule: mesh = Capsule(); break;
    case Primitive::Plane: mesh = Plane(); break;
  }
  mesh.OrientTriangles();
  return mesh;
}

void PrimitiveMesh::AddQuad(Vector3 a, Vector3 b, Vector3 c, Vector3 d, Vector3 normal) {
  const auto base = static_cast<std::uint32_t>(Vertices.size());
  for (Vector3 corner : {a, b, c, d}) Vertices.push_back({corner, normal});
  Indices.insert(Indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

PrimitiveMesh PrimitiveMesh::Box() {
  PrimitiveMesh mesh;
  for (int axis = 0; axis < 3; ++axis) {
    for (float sign : {-1.0f, 1.0f}) {
      Vector3 normal(0.0f);
      normal[axis] = sign;
      Vector3 u(0.0f);
      Vector3 v(0.0f);
      u[(axis + 1) % 3] = 0.5f;
      v[(axis + 2) % 3] = 0.5f;
      const Vector3 centre = normal * 0.5f;
      // With axis = 0, u runs along y and v along z, so u × v points to +x for both signs. The
      // face at -x therefore starts out turned, and OrientTriangles swaps it.
      mesh.AddQuad(centre - u - v, centre + u - v, centre + u + v, centre - u + v, normal);
    }
  }
  return mesh;
}

PrimitiveMesh PrimitiveMesh::Plane() {
  PrimitiveMesh mesh;
  mesh.AddQuad({-0.5f, 0.0f, -0.5f}, {0.5f, 0.0f, -0.5f}, {0.5f, 0.0f, 0.5f}, {-0.5f, 0.0f, 0.5f}, math::Up);
  return mesh;
}

PrimitiveMesh PrimitiveMesh::Sphere() {
  PrimitiveMesh mesh;
  Lathe(mesh, Rings, [](float t) {
    const float polar = Pi * (t - 0.5f);  // -90° at the bottom to +90° at the top
    return std::array<float, 4>{0.5f * std::cos(polar), 0.5f * std::sin(polar), std::cos(polar), std::sin(polar)};
  });
  return mesh;
}

PrimitiveMesh PrimitiveMesh::Cylinder() {
  PrimitiveMesh mesh;
  Lathe(mesh, 1, [](float t) { return std::array<float, 4>{0.5f, 2.0f * t - 1.0f, 1.0f, 0.0f}; });
  Disc(mesh, 1.0f, 0.5f, 1.0f);
  Disc(mesh, -1.0f, 0.5f, -1.0f);
  return mesh;
}

PrimitiveMesh PrimitiveMesh::Capsule() {
  PrimitiveMesh mesh;
  // Two half spheres of radius 0.5 around y = -0.5 and y = 0.5; the equator ring is doubled
  // so the band between them is the straight middle with level normals.
  constexpr int CapsuleRings = Rings + 1;
  Lathe(mesh, CapsuleRings, [](float t) {
    // The ring number is recovered by rounding, as ring / 13 * 13 may land just under a whole
    // number. Ring 6 gives polar 0 at y = -0.5; ring 7 counts as 6 again and gives polar 0 at y =
    // 0.5. Rings 0 and 13 are the poles at y = -1 and y = 1.
    const int ring = static_cast<int>(std::lround(t * CapsuleRings));
    const bool top = ring > Rings / 2;
    const float polar = Pi * (static_cast<float>(top ? ring - 1 : ring) / Rings - 0.5f);
    const float offset = top ? 0.5f : -0.5f;
    return std::array<float, 4>{0.5f * std::cos(polar), offset + 0.5f * std::sin(polar), std::cos(polar), std::sin(polar)};
  });
  return mesh;
}

void PrimitiveMesh::OrientTriangles() {
  std::vector<std::uint32_t> kept;
  kept.reserve(Indices.size());
  for (std::size_t i = 0; i + 2 < Indices.size(); i += 3) {
    std::uint32_t a = Indices[i];
    std::uint32_t b = Indices[i + 1];
    std::uint32_t c = Indices[i + 2];
    const Vector3 face = glm::cross(Vertices[b].Position - Vertices[a].Position, Vertices[c].Position - Vertices[a].Position);
    // The rings at a pole collapse to a point: their triangles have no area and draw nothing.
    if (glm::dot(face, face) < 1e-12f) continue;
    // Summing the three normals judges a curved face by its average direction. Swapping b and c
    // reverses the cross product but covers the same triangle.
    if (glm::dot(face, Vertices[a].Normal + Vertices[b].Normal + Vertices[c].Normal) < 0.0f) std::swap(b, c);
    kept.insert(kept.end(), {a, b, c});
  }
  Indices = std::move(kept);
}

}  // namespace engine::render
