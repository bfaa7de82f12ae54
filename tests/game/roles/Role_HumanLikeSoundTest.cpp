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
#include "game/core/Sound.h"
#include "game/roles/MyRandomTool.h"
#include "game/roles/Role_HumanLike.h"
#include "tests/game/roles/RolesFixture.h"
#include "tests/support/TempDir.h"

namespace roles_testing {
namespace {

using Identity = game::RoleData::IdentityType;
using testing::ElementsAre;

FighterSetup Target() { return {"Role_Militia", "Militia", 1, Identity::Ally, 1, 1, {0, 0, 0}, 0.0f}; }

std::vector<std::string> Heard;

class HumanLikeSounds : public RolesFixture {
 protected:
  HumanLikeSounds() {
    Heard.clear();
    game::Sound::Plug({[](std::string_view name) { Heard.emplace_back(name); }, [](std::string_view) {}});
  }
  ~HumanLikeSounds() override { game::Sound::Unplug(); }

  // A hit strong enough to wound through the fighter's own and its shield's defence.
  static void Wound(game::Role_HumanLike& target, int extra, float breaking = 0.0f) {
    const game::RoleData& record = *target.TheRoleData;
    target.Attacked(record.DefensePower() + record.ShieldData().DefensePower + extra, breaking, true, {0, 0, 3});
    bool attackIn = false;
    target.HandleReceivedAttack(attackIn);
  }
};

TEST_F(HumanLikeSounds, AWoundIsAHitAndTheLastOneADeathToo) {
  game::Role_HumanLike& target = Spawn(Target());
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
  for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
    const auto sample = static_cast<std::int16_t>(static_cast<std::uint8_t>(bytes[i]) | (static_cast<std::uint8_t>(bytes[i + 1]) << 8));
    peak = std::max(peak, std::abs(static_cast<int>(sample)));
  }
  return peak;
}

engine::sound::SoundService* Mixer = nullptr;

TEST_F(HumanLikeSounds, AHitOnAFighterIsHeardOnTheDiskAudioDriver) {
  testing_support::TempDir folder;
  setenv("SDL_AUDIODRIVER", "disk", 1);
  setenv("SDL_DISKAUDIOFILE", (folder / "out.raw").c_str(), 1);
  {
    engine::sound::SoundService sound;
    ASSERT_TRUE(sound.Open());
    ASSERT_GT(sound.LoadFolder(std::filesystem::path(MORROWHILLDON_SOURCE_DIR) / "content/Sounds"), 0);
    Mixer = &sound;
    game::Sound::Plug({[](std::string_view name) { Mixer->Play(name); }, [](std::string_view) {}});
    game::Role_HumanLike& target = Spawn(Target());
    target.TheRoleData->HP = 1000;
    Wound(target, 5);
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
    game::Sound::Unplug();
    Mixer = nullptr;
  }
  unsetenv("SDL_AUDIODRIVER");
  unsetenv("SDL_DISKAUDIOFILE");
  EXPECT_GT(Peak(folder / "out.raw"), 1000);
}

}  // namespace
}  // namespace roles_testing
