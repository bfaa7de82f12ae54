/*
 * Checks that a front occupies the slot of its own kind from construction until it is destroyed,
 * replaced or forgotten by a state reset. The slots are static and outlive a test, so the fixture
 * resets the game state before and after each one. The session front used here does nothing in its
 * operations, which leaves construction, Reinstall and destruction as the events under test.
 */
#include <gtest/gtest.h>

#include <memory>

#include "game/base/EconomyFront.h"
#include "game/base/GameView.h"
#include "game/base/MapFront.h"
#include "game/base/SessionFront.h"
#include "tests/support/InstalledFronts.h"
#include "tests/support/ResetGameState.h"

namespace {

class QuietSession final : public testing_support::InstalledFronts<game::SessionFront> {
 public:
  void Login() override {}
  void Logout() override {}
  void GameStart(bool /*newGame*/) override {}
  void Save() override {}
  void QuitGame() override {}
};

class FrontSlotTest : public testing::Test {
 protected:
  FrontSlotTest() { testing_support::ResetGameState(); }
  ~FrontSlotTest() override { testing_support::ResetGameState(); }
};

TEST_F(FrontSlotTest, AFrontIsInstalledWhileItLivesAndOnlyInItsOwnSlot) {
  {
    QuietSession session;
    EXPECT_EQ(game::SessionFront::Instance(), &session);
    EXPECT_EQ(game::GameView::Instance(), nullptr);
    EXPECT_EQ(game::EconomyFront::Instance(), nullptr);
    EXPECT_EQ(game::MapFront::Instance(), nullptr);
  }
  EXPECT_EQ(game::SessionFront::Instance(), nullptr) << "a front gone while installed leaves its slot empty";
}

TEST_F(FrontSlotTest, AFrontGoingAfterAnotherTookItsSlotLeavesTheOtherInstalled) {
  auto first = std::make_unique<QuietSession>();
  QuietSession second;
  ASSERT_EQ(game::SessionFront::Instance(), &second);
  // second took the slot when it was constructed, so the end of first must not empty it.
  first.reset();
  EXPECT_EQ(game::SessionFront::Instance(), &second);
  // Construction gives the slot to the new first, and Reinstall hands it back to second.
  first = std::make_unique<QuietSession>();
  second.Reinstall();
  first.reset();
  EXPECT_EQ(game::SessionFront::Instance(), &second);
}

TEST_F(FrontSlotTest, AStateResetForgetsTheInstalledFrontAndItsLaterEndTouchesNothing) {
  auto session = std::make_unique<QuietSession>();
  testing_support::ResetGameState();
  EXPECT_EQ(game::SessionFront::Instance(), nullptr);
  QuietSession next;
  session.reset();
  EXPECT_EQ(game::SessionFront::Instance(), &next);
}

}  // namespace
