// Culling by the camera's view: a sphere is dropped only when it lies wholly outside, so one
// that pokes into the view by a little is kept; near and far planes count as well.

#include "engine/render/Frustum.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/render/GlSpace.h"

namespace engine::render {
namespace {

struct SphereCase {
  std::string name;
  Vector3 centre;
  float radius;
  bool visible;
};

// A camera at the origin looking down GL's -z: 90 degrees up and down, square, near 1, far 100.
Frustum Camera() { return Frustum(GlSpace::Projection(90.0f, 1.0f, 1.0f, 100.0f)); }

class FrustumTest : public testing::TestWithParam<SphereCase> {};

TEST_P(FrustumTest, KeepsWhatTouchesTheView) {
  EXPECT_EQ(Camera().SphereVisible(GetParam().centre, GetParam().radius), GetParam().visible);
}

INSTANTIATE_TEST_SUITE_P(
    Spheres, FrustumTest,
    testing::Values(SphereCase{"StraightAhead", {0.0f, 0.0f, -10.0f}, 0.5f, true},
                    SphereCase{"Behind", {0.0f, 0.0f, 10.0f}, 1.0f, false},
                    // At depth 10 the side planes are at x = +-10 (and their normals lean back).
                    SphereCase{"JustOutsideTheRightEdge", {11.5f, 0.0f, -10.0f}, 1.0f, false},
                    SphereCase{"PokingInAcrossTheRightEdge", {10.5f, 0.0f, -10.0f}, 1.0f, true},
                    SphereCase{"AboveTheTop", {0.0f, 14.0f, -10.0f}, 2.0f, false},
                    SphereCase{"BeyondTheFarPlane", {0.0f, 0.0f, -103.0f}, 2.0f, false},
                    SphereCase{"ReachingBackOverTheFarPlane", {0.0f, 0.0f, -101.0f}, 2.0f, true},
                    SphereCase{"CloserThanTheNearPlane", {0.0f, 0.0f, -0.2f}, 0.5f, false},
                    SphereCase{"AroundTheCamera", {0.0f, 0.0f, 0.0f}, 3.0f, true}),
    [](const testing::TestParamInfo<SphereCase>& param) { return param.param.name; });

}  // namespace
}  // namespace engine::render
