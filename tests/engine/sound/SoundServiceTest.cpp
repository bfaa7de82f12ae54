/*
 * Plays sounds through SoundService with SDL's disk driver in place of a device, so that a test
 * can measure what would have been heard. DiskAudio selects the driver through environment
 * variables, which must be set before Open, and Peak reads the raw samples after Close. Other
 * tests cover a service that was never opened, a driver that does not exist, and repeated requests
 * for a sound or a music track.
 */
#include "engine/sound/SoundService.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <thread>
#include <vector>

#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"

namespace engine::sound {
namespace {

const std::filesystem::path SoundsFolder = std::filesystem::path(MORROWHILLDON_SOURCE_DIR) / "content/Sounds";

// SDL's disk audio driver: whatever the mixer plays is written to a file as raw samples.
class DiskAudio {
 public:
  explicit DiskAudio(const std::filesystem::path& file) : _file(file) {
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
  }
  // The environment belongs to the whole process, so the variables are removed for later tests. In
  // the tests the service is declared after this object and is therefore destroyed before it.
  ~DiskAudio() {
    unsetenv("SDL_AUDIODRIVER");
    unsetenv("SDL_DISKAUDIOFILE");
  }

  // The largest sample magnitude written (16-bit stereo).
  int Peak() const {
    std::ifstream in(_file, std::ios::binary);
    const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    int peak = 0;
    // Stops before an odd last byte. An empty or missing file gives a peak of 0.
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
      // The low byte comes first, and the unsigned casts stop it from spreading its sign: 0x18,
      // 0xFC becomes 0xFC18, which is -1000 and counts as 1000.
      const auto sample = static_cast<std::int16_t>(static_cast<std::uint8_t>(bytes[i]) | (static_cast<std::uint8_t>(bytes[i + 1]) << 8));
      peak = std::max(peak, std::abs(static_cast<int>(sample)));
    }
    return peak;
  }

 private:
  std::filesystem::path _file;
};

// Lets the driver write about `seconds` of output.
void Listen(double seconds) { std::this_thread::sleep_for(std::chrono::duration<double>(seconds)); }

TEST(SoundServiceTest, AHitIsHeardOnTheDiskAudioDriver) {
  testing_support::TempDir folder;
  DiskAudio disk(folder / "out.raw");
  SoundService sound;
  ASSERT_TRUE(sound.Open());
  ASSERT_GT(sound.LoadFolder(SoundsFolder), 0);
  ASSERT_TRUE(sound.Has("hit"));
  sound.Play("hit");
  Listen(0.4);
  // Closing comes before Peak, so the file is measured only once playback has ended.
  sound.Close();
  EXPECT_GT(disk.Peak(), 1000);
}

TEST(SoundServiceTest, MutedTheHitWritesOnlySilence) {
  testing_support::TempDir folder;
  DiskAudio disk(folder / "out.raw");
  SoundService sound;
  ASSERT_TRUE(sound.Open());
  sound.LoadFolder(SoundsFolder);
  sound.SetMuted(true);
  sound.Play("hit");
  Listen(0.3);
  sound.Close();
  EXPECT_EQ(disk.Peak(), 0);
}

// Open is never called here: loading reports 0 sounds and the other calls do nothing.
TEST(SoundServiceTest, AClosedServiceIsSilentAndSafeToCall) {
  SoundService sound;
  EXPECT_EQ(sound.LoadFolder(SoundsFolder), 0);
  sound.Play("hit");
  sound.PlayMusic("music_home");
  sound.SetMuted(true);
  EXPECT_FALSE(sound.IsOpen());
  EXPECT_TRUE(sound.MusicPlaying().empty());
}

TEST(SoundServiceTest, WithoutAnAudioDeviceOpeningFailsWithOneLogLine) {
  setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  testing_support::LogCapture log;
  SoundService sound;
  // EXPECT, unlike ASSERT, lets the test go on after a failure, so the variable below is still
  // unset.
  EXPECT_FALSE(sound.Open());
  EXPECT_TRUE(log.Contains(LogLevel::Info, "no sound"));
  unsetenv("SDL_AUDIODRIVER");
}

TEST(SoundServiceTest, AnUnknownNameIsLoggedOnceAndTheMusicLoopIsKeptWhenAskedAgain) {
  testing_support::TempDir folder;
  DiskAudio disk(folder / "out.raw");
  SoundService sound;
  ASSERT_TRUE(sound.Open());
  sound.LoadFolder(SoundsFolder);
  // The capture starts after loading, so only warnings from the calls below are counted.
  testing_support::LogCapture log;
  sound.Play("trumpet");
  sound.Play("trumpet");
  EXPECT_EQ(log.Count(LogLevel::Warning), 1u);
  sound.PlayMusic("music_home");
  sound.PlayMusic("music_home");
  EXPECT_EQ(sound.MusicPlaying(), "music_home");
  sound.PlayMusic("music_battle");
  EXPECT_EQ(sound.MusicPlaying(), "music_battle");
  sound.Close();
}

}  // namespace
}  // namespace engine::sound
