// The animator poses bones from quaternion keys made once per clip: the pose they give stays
// within AnimationClip::TurnToleranceDegrees of the pose the Euler keys describe, at every time,
// for swings of more than half a turn, several axes at once and every shipped clip.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/animation/AnimationClip.h"
#include "engine/resources/ContentRoot.h"

using engine::Quaternion;
using engine::Vector3;
using engine::animation::AnimationClip;

namespace {

// The angle between two rotations from the chord between their unit quaternions (on the same
// side), which keeps its precision for angles a float's cosine cannot tell from zero.
double DegreesApart(const Quaternion& a, const Quaternion& b) {
  const Quaternion p = glm::normalize(a);
  const Quaternion q = glm::normalize(b);
  const double side = glm::dot(p, q) < 0.0f ? -1.0 : 1.0;
  const double dw = p.w - side * q.w, dx = p.x - side * q.x, dy = p.y - side * q.y, dz = p.z - side * q.z;
  return 4.0 * std::asin(std::min(1.0, std::sqrt(dw * dw + dx * dx + dy * dy + dz * dz) / 2.0)) * 180.0 /
         3.14159265358979323846;
}

// The largest distance, over many times across the keys, between the two ways to pose.
double WorstStray(const std::vector<AnimationClip::Key>& eulerKeys, const std::vector<AnimationClip::TurnKey>& turns) {
  double worst = 0.0;
  const float first = eulerKeys.front().Time - 0.1f;
  const float last = eulerKeys.back().Time + 0.1f;
  constexpr int Samples = 997;
  for (int i = 0; i <= Samples; ++i) {
    const float time = first + (last - first) * static_cast<float>(i) / Samples;
    const Quaternion wanted = engine::math::FromEuler(AnimationClip::Sample(eulerKeys, time));
    worst = std::max(worst, DegreesApart(wanted, AnimationClip::Sample(turns, time)));
  }
  return worst;
}

// The floats of the poses themselves round by a few thousandths of a degree.
constexpr double Allowed = AnimationClip::TurnToleranceDegrees + 0.01;

struct TurnCase {
  const char* Name;
  std::vector<AnimationClip::Key> Keys;
};

class ClipTurns : public testing::TestWithParam<TurnCase> {};

TEST_P(ClipTurns, FollowTheEulerKeysWithinTheTolerance) { EXPECT_LE(WorstStray(GetParam().Keys, AnimationClip::MakeTurns(GetParam().Keys)), Allowed); }

INSTANTIATE_TEST_SUITE_P(
    Swings, ClipTurns,
    testing::Values(TurnCase{"OneKey", {{0.3f, {10, 20, 30}}}},
                    TurnCase{"OneAxis", {{0.0f, {0, 0, 0}}, {0.5f, {0, 90, 0}}}},
                    // More than half a turn: blending the quaternions alone would swing the short way.
                    TurnCase{"MoreThanHalfATurn", {{0.3f, {0, -200, 0}}, {0.45f, {5, 5, 5}}}},
                    TurnCase{"AFullTurnAndMore", {{0.0f, {0, 0, 0}}, {1.0f, {400, 0, 0}}}},
                    TurnCase{"ThreeAxesAtOnce", {{0.0f, {-60, 45, 30}}, {0.2f, {80, -70, -45}}, {0.9f, {0, 170, 10}}}},
                    TurnCase{"NearTheGimbalLock", {{0.0f, {89, 10, 0}}, {0.4f, {91, -30, 60}}}}),
    [](const testing::TestParamInfo<TurnCase>& testInfo) { return std::string(testInfo.param.Name); });

TEST(ClipTurns, HoldTheEndKeysBeforeAndAfter) {
  const std::vector<AnimationClip::Key> keys = {{0.2f, {0, 30, 0}}, {0.6f, {0, 60, 0}}};
  const auto turns = AnimationClip::MakeTurns(keys);
  EXPECT_LT(DegreesApart(AnimationClip::Sample(turns, 0.0f), engine::math::FromEuler({0, 30, 0})), 1e-3);
  EXPECT_LT(DegreesApart(AnimationClip::Sample(turns, 9.0f), engine::math::FromEuler({0, 60, 0})), 1e-3);
}

TEST(ClipTurns, EveryShippedClipPosesAsItsEulerKeys) {
  const std::filesystem::path clips = engine::resources::ContentRoot::Root() / "Animators" / "Clips";
  int tracks = 0;
  for (const auto& file : std::filesystem::directory_iterator(clips)) {
    if (file.path().extension() != ".json") continue;
    const auto clip = AnimationClip::Load("Animators/Clips/" + file.path().stem().string());
    for (const AnimationClip::Track& track : clip->Tracks()) {
      if (track.Rotation.empty()) continue;
      ++tracks;
      EXPECT_LE(WorstStray(track.Rotation, track.Turns), Allowed) << file.path().filename() << " " << track.Path;
    }
  }
  EXPECT_GT(tracks, 50);
}

}  // namespace
