/*
 * Checks how JSON sound descriptions become 16-bit samples and WAV bytes. The synthesis tests pass
 * a small inline description through Parse and Synthesize, then measure the loudest sample in
 * chosen windows with Peak, so they depend on timing and level rather than on exact waveforms. At
 * the 8000 samples a second used here, one millisecond is 8 samples. Further tests cover the WAV
 * header, the errors for bad descriptions and the sounds kept in the content folder.
 */
#include "tools/SoundGenerator.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <stdexcept>

namespace tools {
namespace {

const std::filesystem::path ContentRoot = std::filesystem::path(MORROWHILLDON_SOURCE_DIR) / "content";

// Looks at samples from up to but not including to, with to cut back to the sample count. An empty
// window gives 0, just like silence, so a test for silence needs to know that its window lies
// inside the sound.
int Peak(const std::vector<std::int16_t>& samples, std::size_t from = 0, std::size_t to = SIZE_MAX) {
  int peak = 0;
  for (std::size_t i = from; i < std::min(to, samples.size()); ++i) peak = std::max(peak, std::abs(static_cast<int>(samples[i])));
  return peak;
}

TEST(SoundGeneratorTest, TheCommittedSoundsMatchTheirDescriptions) {
  const auto outcome = SoundGenerator::MakeSounds(ContentRoot, true);
  EXPECT_THAT(outcome.Problems, testing::IsEmpty());
}

TEST(SoundGeneratorTest, ALayerLastsItsLengthRisesThroughItsAttackAndFadesToSilence) {
  const SoundDescription sound = SoundGenerator::Parse(
      R"({"sampleRate": 8000, "seconds": 0.5, "layers": [{"wave": "square", "from": 100, "length": 0.25, "attack": 0.05, "decay": 0.1, "gain": 1}]})",
      "beep.sound.json");
  // At 8000 Hz the layer lasts 0.25 s = 2000 samples. Its attack fills the first 400 and its decay
  // the last 800, which leaves 400 to 1200 at full level.
  const auto samples = SoundGenerator::Synthesize(sound);
  // 0.5 s at 8000 Hz. Stopping here on a mismatch keeps the windows below from being empty and
  // passing for silence.
  ASSERT_EQ(samples.size(), 4000u);
  EXPECT_LT(Peak(samples, 0, 40), Peak(samples, 400, 1200)) << "the first 5 ms are still rising";
  EXPECT_EQ(Peak(samples, 400, 1200), 32767);
  EXPECT_EQ(Peak(samples, 2000), 0) << "silent after the layer's quarter second";
  // 50 samples before the end of an 800-sample decay: at most 1/16 of full scale.
  EXPECT_LE(Peak(samples, 1950, 2000), 32767 / 16 + 1) << "the decay has almost reached silence";
}

TEST(SoundGeneratorTest, LoudLayersAreScaledDownToTheVolumeNotClipped) {
  const SoundDescription sound = SoundGenerator::Parse(
      R"({"sampleRate": 8000, "seconds": 0.1, "volume": 0.5, "layers": [{"wave": "square", "from": 50, "gain": 1}, {"wave": "square", "from": 50, "gain": 1}]})",
      "loud.sound.json");
  // Two full-gain square waves add up to 2. Scaling brings that peak to the volume, 0.5 * 32767 =
  // about 16384, while clipping would leave a higher one. The tolerance of 2 absorbs rounding.
  EXPECT_NEAR(Peak(SoundGenerator::Synthesize(sound)), 16384, 2);
}

TEST(SoundGeneratorTest, ASequenceRestsOnZeroPitches) {
  const SoundDescription sound = SoundGenerator::Parse(
      R"({"sampleRate": 8000, "seconds": 0.3, "layers": [{"wave": "sine", "step": 0.1, "notes": [440, 0, 440], "gain": 1}]})",
      "seq.sound.json");
  const auto samples = SoundGenerator::Synthesize(sound);
  EXPECT_GT(Peak(samples, 0, 800), 30000);
  // Each 0.1 s step is 800 samples, so the rest spans 800 to 1600. The window stays 10 samples
  // clear of both neighbouring notes.
  EXPECT_EQ(Peak(samples, 810, 1590), 0);
  EXPECT_GT(Peak(samples, 1600, 2400), 30000);
}

TEST(SoundGeneratorTest, TheWavHeaderDescribesSixteenBitMonoPcm) {
  const std::string wav = SoundGenerator::EncodeWav({1, -1, 300}, 22050);
  // A 44-byte header, then three samples of two bytes each.
  ASSERT_EQ(wav.size(), 44u + 6u);
  EXPECT_EQ(wav.substr(0, 4), "RIFF");
  // Bytes 4 to 7 hold the RIFF size and are passed over. The format tag is four characters long,
  // hence the trailing space.
  EXPECT_EQ(wav.substr(8, 8), "WAVEfmt ");
  // WAV fields are little-endian, so the low byte comes first and is enough for these values below
  // 256.
  EXPECT_EQ(static_cast<unsigned char>(wav[22]), 1);   // channels
  EXPECT_EQ(static_cast<unsigned char>(wav[34]), 16);  // bits per sample
  EXPECT_EQ(static_cast<unsigned char>(wav[40]), 6);   // data bytes
}

struct BadDescription {
  const char* Name;
  const char* Json;
  const char* Message;
};

class SoundGeneratorErrors : public testing::TestWithParam<BadDescription> {};

TEST_P(SoundGeneratorErrors, ABadDescriptionIsRefusedNamingTheFile) {
  try {
    SoundGenerator::Parse(GetParam().Json, "bad.sound.json");
    // Reached when Parse accepts the text. FAIL records the failure and returns from the test.
    FAIL() << "no error";
  } catch (const std::runtime_error& error) {
    EXPECT_THAT(error.what(), testing::HasSubstr(GetParam().Message));
    EXPECT_THAT(error.what(), testing::StartsWith("bad.sound.json"));
  }
}

// Layer numbers in messages count from 0, as the unknown wave case shows.
INSTANTIATE_TEST_SUITE_P(
    Cases, SoundGeneratorErrors,
    testing::Values(BadDescription{"NotJson", "{", "not a JSON object"},
                    BadDescription{"NoLength", R"({"layers": [{"wave": "sine"}]})", "'seconds'"},
                    BadDescription{"NoLayers", R"({"seconds": 1, "layers": []})", "'layers'"},
                    BadDescription{"UnknownWave", R"({"seconds": 1, "layers": [{"wave": "kazoo"}]})", "layer 0: unknown wave 'kazoo'"},
                    BadDescription{"NotesWithoutStep", R"({"seconds": 1, "layers": [{"wave": "sine", "notes": [1]}]})", "'step'"},
                    BadDescription{"NegativeDecay", R"({"seconds": 1, "layers": [{"wave": "sine", "decay": -1}]})", "negative"}),
    [](const testing::TestParamInfo<BadDescription>& example) { return example.param.Name; });

}  // namespace
}  // namespace tools
