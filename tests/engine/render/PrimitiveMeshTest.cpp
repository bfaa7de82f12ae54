/*
 * Builds the primitive meshes on the CPU and checks their geometry, names and sizes, then checks
 * the matrices that lead into GL space; no window or context is needed. The parameterised tests
 * run once per primitive, each building its own mesh, so nothing is shared between cases. The
 * GlSpace tests push known points through a matrix and compare the results with GL's conventions:
 * a camera looking down -z and clip corners at -1 and 1.
 */
#include "engine/render/PrimitiveMesh.h"

#include <ostream>
#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/GameObject.h"
#include "engine/render/GlSpace.h"

namespace engine::render {

// A table case prints as its primitive's number (Box 0 .. Plane 4).
static void PrintTo(Primitive primitive, std::ostream* out) { *out << "primitive " << static_cast<int>(primitive); }

namespace {

class PrimitiveMeshTest : public testing::TestWithParam<Primitive> {};

// Winding and normals have to agree, since back-face culling goes by the first and lighting by the
// second.
TEST_P(PrimitiveMeshTest, EveryTriangleFacesOutwardAlongItsNormals) {
  const PrimitiveMesh mesh = PrimitiveMesh::Build(GetParam());
  ASSERT_FALSE(mesh.Indices.empty());
  ASSERT_EQ(mesh.Indices.size() % 3, 0u);
  for (std::size_t i = 0; i < mesh.Indices.size(); i += 3) {
    // at() throws on an index past the vertices, so a bad index fails the test instead of reading
    // foreign memory.
    const MeshVertex& a = mesh.Vertices.at(mesh.Indices[i]);
    const MeshVertex& b = mesh.Vertices.at(mesh.Indices[i + 1]);
    const MeshVertex& c = mesh.Vertices.at(mesh.Indices[i + 2]);
    // The cross product is zero for a triangle without area, and the strict comparisons below then
    // fail it too.
    const Vector3 face = glm::cross(b.Position - a.Position, c.Position - a.Position);
    const Vector3 centre = (a.Position + b.Position + c.Position) / 3.0f;
    // The closed shapes surround the origin, so a triangle's centre also serves as its outward
    // direction. A plane encloses nothing and has no outside to compare with.
    if (GetParam() != Primitive::Plane) {
      EXPECT_GT(glm::dot(face, centre), 0.0f) << "triangle " << i / 3 << " faces inward";
    }
    EXPECT_GT(glm::dot(face, a.Normal), 0.0f) << "triangle " << i / 3 << " winds against its normal";
    EXPECT_NEAR(glm::length(a.Normal), 1.0f, 1e-4f);
  }
}

TEST_P(PrimitiveMeshTest, NameRoundTripsWhateverTheCase) {
  const std::string name(PrimitiveMesh::Name(GetParam()));
  std::string lower = name;
  // tolower is undefined for negative values, which a plain char can hold, hence the cast to
  // unsigned char first.
  for (char& ch : lower) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  EXPECT_EQ(PrimitiveMesh::Parse(name), GetParam());
  EXPECT_EQ(PrimitiveMesh::Parse(lower), GetParam());
}

INSTANTIATE_TEST_SUITE_P(All, PrimitiveMeshTest,
                         testing::Values(Primitive::Box, Primitive::Sphere, Primitive::Cylinder, Primitive::Capsule, Primitive::Plane));

TEST(PrimitiveMeshNames, AnUnknownMeshNameIsRefused) {
  // Parse knows the box by its own name only and answers an unknown one with an empty optional,
  // not a default shape.
  EXPECT_FALSE(PrimitiveMesh::Parse("Cube").has_value());
  EXPECT_FALSE(PrimitiveMesh::Parse("").has_value());
}

TEST(PrimitiveMeshSizes, PrimitivesHaveTheirDocumentedExtents) {
  const auto extent = [](Primitive primitive) {
    // The bounds start inside out, so the first vertex replaces both. A mesh without vertices
    // would come out at about -2e9 and fail.
    Vector3 low(1e9f);
    Vector3 high(-1e9f);
    for (const MeshVertex& v : PrimitiveMesh::Build(primitive).Vertices) {
      low = glm::min(low, v.Position);
      high = glm::max(high, v.Position);
    }
    return high - low;
  };
  const Vector3 box = extent(Primitive::Box);
  const Vector3 capsule = extent(Primitive::Capsule);
  EXPECT_NEAR(box.x, 1.0f, 1e-5f);
  EXPECT_NEAR(box.y, 1.0f, 1e-5f);
  EXPECT_NEAR(capsule.y, 2.0f, 1e-5f);
  EXPECT_NEAR(capsule.x, 1.0f, 1e-5f);
  EXPECT_NEAR(extent(Primitive::Cylinder).y, 2.0f, 1e-5f);
  EXPECT_NEAR(extent(Primitive::Plane).y, 0.0f, 1e-6f);
}

TEST(GlSpaceTest, TheCameraLooksDownGlMinusZWithWorldRightOnScreenRight) {
  GameObject camera("Camera");
  camera.GetTransform().SetPosition(Vector3(1.0f, 2.0f, 3.0f));
  // Moved off the origin and turned about two axes, so a view that lost its translation or
  // rotation could not pass.
  camera.GetTransform().SetEulerAngles(Vector3(30.0f, 40.0f, 0.0f));
  const Matrix4 view = GlSpace::View(camera.GetTransform());
  const Transform& t = camera.GetTransform();
  const Vector4 ahead = view * Vector4(t.Position() + t.Forward() * 5.0f, 1.0f);
  const Vector4 right = view * Vector4(t.Position() + t.Right(), 1.0f);
  const Vector4 up = view * Vector4(t.Position() + t.Up(), 1.0f);
  // Five units ahead becomes z = -5 in GL's view space. A mirrored conversion would show up below
  // as right.x = -1.
  EXPECT_NEAR(ahead.z, -5.0f, 1e-4f);
  EXPECT_NEAR(ahead.x, 0.0f, 1e-4f);
  EXPECT_NEAR(right.x, 1.0f, 1e-4f);
  EXPECT_NEAR(up.y, 1.0f, 1e-4f);
}

TEST(GlSpaceTest, PixelsMapTheScreenCornersToClipCorners) {
  // The origin is the bottom-left pixel with y upward: x = 0 maps to -1 and x = 800 to 2 * 800 /
  // 800 - 1 = 1.
  const Matrix4 pixels = GlSpace::Pixels(Vector2(800.0f, 600.0f));
  const Vector4 bottomLeft = pixels * Vector4(0.0f, 0.0f, 0.0f, 1.0f);
  const Vector4 topRight = pixels * Vector4(800.0f, 600.0f, 0.0f, 1.0f);
  EXPECT_NEAR(bottomLeft.x, -1.0f, 1e-6f);
  EXPECT_NEAR(bottomLeft.y, -1.0f, 1e-6f);
  EXPECT_NEAR(topRight.x, 1.0f, 1e-6f);
  EXPECT_NEAR(topRight.y, 1.0f, 1e-6f);
}

}  // namespace
}  // namespace engine::render
