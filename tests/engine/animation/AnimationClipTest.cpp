/*
 * Tests animation clips in two halves: sampling a list of keys at a given time, and parsing a clip
 * from JSON text. Sampling is called on keys built in code, so it doesn't depend on the parser.
 * Parsing is checked once on a good clip and then on a table of faulty ones, each of which must
 * raise a ContentError that names the file and the place of the fault.
 */
#include <ostream>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/animation/AnimationClip.h"
#include "engine/templates/ContentError.h"

using engine::Vector3;
using engine::animation::AnimationClip;
using testing::HasSubstr;

namespace {

struct SampleCase {
  float Time;
  Vector3 Expected;
};

// GoogleTest finds this overload by the argument's type and prints the time in its messages
// instead of the raw bytes of the struct.
void PrintTo(const SampleCase& c, std::ostream* out) { *out << "at " << c.Time << " s"; }

class ClipSampling : public testing::TestWithParam<SampleCase> {};

TEST_P(ClipSampling, InterpolatesLinearlyBetweenKeysAndHoldsTheEnds) {
  // The first key stands at 0.2 so that there is a time before it to test. Time 0.3 is (0.3 - 0.2)
  // / 0.4 = 0.25 of the way to the second key, which gives (2.5, -5, 10). Between the last two
  // keys x stays at 10 while y and z move, so each axis is seen to run on its own.
  const std::vector<AnimationClip::Key> keys = {
      {0.2f, Vector3(0.0f, 0.0f, 0.0f)}, {0.6f, Vector3(10.0f, -20.0f, 40.0f)}, {1.0f, Vector3(10.0f, 0.0f, 0.0f)}};
  const Vector3 value = AnimationClip::Sample(keys, GetParam().Time);
  // Times such as 0.2 and 0.6 have no exact float value, so the results are compared with a
  // tolerance.
  EXPECT_NEAR(value.x, GetParam().Expected.x, 1e-4f);
  EXPECT_NEAR(value.y, GetParam().Expected.y, 1e-4f);
  EXPECT_NEAR(value.z, GetParam().Expected.z, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(Times, ClipSampling,
                         testing::Values(SampleCase{0.0f, {0, 0, 0}},      // before the first key
                                         SampleCase{0.2f, {0, 0, 0}},      // on a key
                                         SampleCase{0.3f, {2.5f, -5, 10}},  // a quarter of the way
                                         SampleCase{0.6f, {10, -20, 40}},
                                         SampleCase{0.8f, {10, -10, 20}},
                                         SampleCase{1.0f, {10, 0, 0}},
                                         SampleCase{5.0f, {10, 0, 0}}));  // after the last key

TEST(AnimationClip, ReadsLengthEventsInTimeOrderAndTracks) {
  const auto clip = AnimationClip::Parse(R"({
    "length": 0.8,
    "events": [{"time": 0.5, "name": "Late"}, {"time": 0.1, "name": "Early"}, {"time": 0.5, "name": "AlsoLate"}],
    "tracks": [{"path": "Body/Arm_R", "rotation": [[0, -20, 0, 6], [0.8, 0, 70, 80]]},
               {"path": "Body", "position": [[0, 0, 0.95, 0]]}]
  })", "Animators/Clips/Swing.json");

  EXPECT_FLOAT_EQ(clip->Length(), 0.8f);
  // The size is asserted so that a short list ends the test here instead of being indexed past its
  // end.
  ASSERT_EQ(clip->Events().size(), 3u);
  EXPECT_EQ(clip->Events()[0].Name, "Early");
  EXPECT_EQ(clip->Events()[1].Name, "Late");  // ties keep the file's order
  EXPECT_EQ(clip->Events()[2].Name, "AlsoLate");
  ASSERT_EQ(clip->Tracks().size(), 2u);
  EXPECT_EQ(clip->Tracks()[0].Path, "Body/Arm_R");
  EXPECT_EQ(clip->Tracks()[0].Rotation.size(), 2u);
  EXPECT_TRUE(clip->Tracks()[0].Position.empty());
  // A key is written as time, x, y, z, so [0, 0, 0.95, 0] is the value (0, 0.95, 0) at time 0.
  EXPECT_EQ(clip->Tracks()[1].Position[0].Value, Vector3(0.0f, 0.95f, 0.0f));
}

// Name becomes part of the test's name, so it must be unique and made of letters and digits.
// Fragment is the part of the error text that must appear.
struct BadClip {
  const char* Name;
  const char* Json;
  const char* Fragment;
};

class BadClips : public testing::TestWithParam<BadClip> {};

TEST_P(BadClips, AreRefusedNamingTheFileAndThePlace) {
  try {
    AnimationClip::Parse(GetParam().Json, "Animators/Clips/Bad.json");
    // Reached only when Parse accepts the clip. An exception of another type isn't caught here,
    // and GoogleTest reports it as a failure.
    FAIL() << "no error for " << GetParam().Name;
  } catch (const engine::ContentError& error) {
    EXPECT_THAT(error.what(), HasSubstr("Animators/Clips/Bad.json"));
    EXPECT_THAT(error.what(), HasSubstr(GetParam().Fragment));
  }
}

INSTANTIATE_TEST_SUITE_P(
    Faults, BadClips,
    testing::Values(
        BadClip{"NotJson", R"({"length": )", "not valid JSON"},
        BadClip{"NoLength", R"({"tracks": []})", "missing 'length'"},
        BadClip{"ZeroLength", R"({"length": 0})", "'length' must be at least 0.01 s"},
        BadClip{"LengthBelowAFrame", R"({"length": 0.001})", "'length' must be at least 0.01 s"},
        BadClip{"MisspelledKey", R"({"length": 1, "event": []})", "unknown key 'event'"},
        BadClip{"EventAfterTheEnd", R"({"length": 1, "events": [{"time": 1.5, "name": "Hit"}]})",
                "event 'Hit': time 1.5 is outside the clip"},
        BadClip{"EventWithoutName", R"({"length": 1, "events": [{"time": 0.5}]})", "events[0]: missing 'name'"},
        BadClip{"ShortKey", R"({"length": 1, "tracks": [{"path": "Arm", "rotation": [[0, 1, 2]]}]})",
                "track 'Arm': rotation[0]: a key is [time, x, y, z]"},
        BadClip{"TextInKey", R"({"length": 1, "tracks": [{"path": "Arm", "position": [[0, 1, "2", 3]]}]})",
                "of numbers"},
        BadClip{"KeysOutOfOrder",
                R"({"length": 1, "tracks": [{"path": "Arm", "rotation": [[0.5, 0, 0, 0], [0.5, 1, 0, 0]]}]})",
                "track 'Arm': rotation[1]: key times must rise"},
        BadClip{"KeyAfterTheEnd", R"({"length": 1, "tracks": [{"path": "Arm", "position": [[2, 0, 0, 0]]}]})",
                "key time 2 is outside the clip"},
        BadClip{"TrackWithoutKeys", R"({"length": 1, "tracks": [{"path": "Arm"}]})",
                "track 'Arm': a track needs rotation or position keys"},
        BadClip{"LengthPastTheDoubleRange", R"({"length": 1e999})", "not readable"},
        BadClip{"LengthPastTheFloatRange", R"({"length": 1e39})", "'length': 1e+39 is out of range for a float"},
        BadClip{"EventTimePastTheFloatRange", R"({"length": 1, "events": [{"time": -1e39, "name": "Hit"}]})",
                "events[0]: 'time': -1e+39 is out of range"},
        BadClip{"KeyValuePastTheFloatRange", R"({"length": 1, "tracks": [{"path": "Arm", "position": [[0, 0, 1e39, 0]]}]})",
                "track 'Arm': position[0][2]: 1e+39 is out of range for a float"},
        BadClip{"TwoTracksForOnePath",
                R"({"length": 1, "tracks": [{"path": "Arm", "position": [[0, 0, 0, 0]]},
                                            {"path": "Arm", "rotation": [[0, 0, 0, 0]]}]})",
                "track 'Arm': the path has two tracks"}),
    [](const testing::TestParamInfo<BadClip>& testInfo) { return testInfo.param.Name; });

}  // namespace
