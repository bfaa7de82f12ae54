// The sounds a fighter makes: swings, hits, blocks and deaths reach the sound front, and a hit
// played through the real mixer is heard on SDL's disk audio driver.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "engine/base/Random.h"
#include "engine/sound/SoundService.h"
#include "game/base/Sound.h"
#include "game/roles/MyRandomTool.h"
#include "game/roles/Role_HumanLike.h"
#include "tests/game/roles/RolesFixture.h"
#include "tests/support/TempDir.h"

namespace roles_testing {
namespace {

using Identity = game::RoleData::IdentityType;
using testing::ElementsAre;

FighterSetup Target() { return {"Role_Militia", "Militia", 1, Identity::Ally, 1, 1, {0, 0, 0}, 0.0f}; }

// Names in the order they were played. It stands outside the fixture because the handler plugged
// in below captures nothing.
std::vector<std::string> Heard;

class HumanLikeSounds : public RolesFixture {
 protected:
  HumanLikeSounds() {
    Heard.clear();
    game::Sound::Plug({[](std::string_view name) { Heard.emplace_back(name); }, [](std::string_view) {}});
  }
  // Unplugging keeps later tests from writing into Heard through a leftover handler.
  ~HumanLikeSounds() override { game::Sound::Unplug(); }

  // A hit strong enough to wound through the fighter's own and its shield's defence.
  static void Wound(game::Role_HumanLike& target, int extra, float breaking = 0.0f) {
    const game::RoleData& record = *target.TheRoleData;
    target.Attacked(record.DefensePower() + record.ShieldData().DefensePower + extra, breaking, true, {0, 0, 3});
    bool attackIn = false;
    // Works off the queued hit at once, so no role update is needed; the flag it fills in is not
    // looked at.
    target.HandleReceivedAttack(attackIn);
  }
};

TEST_F(HumanLikeSounds, AWoundIsAHitAndTheLastOneADeathToo) {
  game::Role_HumanLike& target = Spawn(Target());
  // 30 HP outlast the first wound but not the second, and the last hit has to be heard before the
  // death.
  target.TheRoleData->HP = 30;
  Wound(target, 5);
  Wound(target, 50);
  EXPECT_THAT(Heard, ElementsAre("hit", "hit", "death"));
}

TEST_F(HumanLikeSounds, AHitTheShieldHoldsIsABlock) {
  engine::Random::Seed(123);
  const int draw = game::MyRandomTool::GetRandomNum(0, 100);
  game::Role_HumanLike& target = Spawn(Target());
  Play(target, "defend");
  const float breaking = static_cast<float>(target.TheRoleData->ShieldData().ShieldBreakingResistanceRate + draw - 1);
  engine::Random::Seed(123);  // the block roll draws `draw` again
  Wound(target, 5, breaking);
  EXPECT_THAT(Heard, ElementsAre("block"));
}

TEST_F(HumanLikeSounds, ASwingIsHeardAndAnUpdateWithoutHitsIsSilent) {
  game::Role_HumanLike& target = Spawn(Target());
  bool attackIn = false;
  target.HandleReceivedAttack(attackIn);
  target.AnimationEvent_Attack_01();
  EXPECT_THAT(Heard, ElementsAre("swing"));
}

// The largest 16-bit sample magnitude in a raw file.
int Peak(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  int peak = 0;
  // An odd byte at the end is skipped, and an empty or unopened file yields 0.
  for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
    // Low byte first. Going through an unsigned byte stops a negative low byte from spreading its
    // sign over the high one.
    const auto sample = static_cast<std::int16_t>(static_cast<std::uint8_t>(bytes[i]) | (static_cast<std::uint8_t>(bytes[i + 1]) << 8));
    peak = std::max(peak, std::abs(static_cast<int>(sample)));
  }
  return peak;
}

engine::sound::SoundService* Mixer = nullptr;

// The disk audio driver and the game's sound front plugged into `sound`, for one test: undone
// however the test ends, so a failed assertion leaves no driver or dangling mixer behind.
class PluggedDiskAudio {
 public:
  PluggedDiskAudio(const std::filesystem::path& file, engine::sound::SoundService& sound) {
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
    Mixer = &sound;
    game::Sound::Plug({[](std::string_view name) { Mixer->Play(name); }, [](std::string_view) {}});
  }
  ~PluggedDiskAudio() {
    game::Sound::Unplug();
    Mixer = nullptr;
    unsetenv("SDL_AUDIODRIVER");
    unsetenv("SDL_DISKAUDIOFILE");
  }
  PluggedDiskAudio(const PluggedDiskAudio&) = delete;
  PluggedDiskAudio& operator=(const PluggedDiskAudio&) = delete;
};

TEST_F(HumanLikeSounds, AHitOnAFighterIsHeardOnTheDiskAudioDriver) {
  testing_support::TempDir folder;
  {
    engine::sound::SoundService sound;
    const PluggedDiskAudio plugged(folder / "out.raw", sound);
    ASSERT_TRUE(sound.Open());
    ASSERT_GT(sound.LoadFolder(std::filesystem::path(MORROWHILLDON_SOURCE_DIR) / "content/Sounds"), 0);
    game::Role_HumanLike& target = Spawn(Target());
    target.TheRoleData->HP = 1000;
    Wound(target, 5);
    ASSERT_TRUE(sound.Playing());
    // Played out, then closed: the device writes its last buffer, however slowly the machine ran.
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (sound.Playing() && std::chrono::steady_clock::now() < giveUp) std::this_thread::sleep_for(std::chrono::milliseconds(2));  // polls, never guesses a duration
    ASSERT_FALSE(sound.Playing()) << "the hit never ended";
    sound.Close();
  }
  EXPECT_GT(Peak(folder / "out.raw"), 1000);
}

}  // namespace
}  // namespace roles_testing
