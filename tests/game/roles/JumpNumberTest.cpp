/*
 * Exercises a pooled pop-up number through its life: taken from the loader, filled by Init, driven
 * by role updates, then returned to its pool. Motion, fading and release all happen inside the
 * role update event, so the tests advance time by raising that event and then read the transform,
 * colour and active flag.
 */
#include "game/roles/JumpNumber.h"

#include <stdexcept>
#include <string>

#include <gtest/gtest.h>

#include "game/base/MyEvents.h"
#include "tests/game/roles/RolesFixture.h"

namespace roles_testing {
namespace {

class JumpNumberTest : public RolesFixture {
 protected:
  game::JumpNumber& Take() {
    auto* number = Loader->Get<game::JumpNumber>("JumpNumber");
    EXPECT_NE(number, nullptr);
    return *number;
  }
};

TEST_F(JumpNumberTest, ShowsTheNumberInDecimal) {
  game::JumpNumber& number = Take();
  for (int value : {12, 0, -7, 123456}) {
    number.Init(value, {1, 2, 3}, {1, 0, 0, 1});
    EXPECT_EQ(number.glyphcard->GetText(), std::to_string(value));
  }
  EXPECT_EQ(number.GetTransform().Position(), engine::Vector3(1, 2, 3));
}

TEST_F(JumpNumberTest, RisesFadesAndGoesBackToItsPoolAfterAFifthOfASecond) {
  game::JumpNumber& number = Take();
  // Starting at y = 2, the number rises five units a second: 2.5 after the first 0.1 s and 3.0
  // after the second, when it is released.
  number.Init(9, {0, 2, 0}, {1, 1, 1, 1});
  number.GetGameObject().SetActive(true);
  RaiseRoleUpdate(0.1f);
  EXPECT_TRUE(number.GetGameObject().ActiveSelf());
  EXPECT_NEAR(number.GetTransform().Position().y, 2.5f, 1e-5f);
  EXPECT_LT(number.glyphcard->TextColor.a, 1.0f);
  RaiseRoleUpdate(0.1f);
  EXPECT_FALSE(number.GetGameObject().ActiveSelf());
  EXPECT_NEAR(number.GetTransform().Position().y, 3.0f, 1e-5f);
  EXPECT_EQ(number.ShownTime(), 0.0f);
  EXPECT_EQ(Loader->FindPool("JumpNumber")->PoolSize(), 1);
  RaiseRoleUpdate(0.1f);  // a released number no longer listens
  EXPECT_NEAR(number.GetTransform().Position().y, 3.0f, 1e-5f);
}

TEST_F(JumpNumberTest, RefusesAnUpdateWithoutExactlyOneTimeStep) {
  game::JumpNumber& number = Take();
  number.GetGameObject().SetActive(true);
  try {
    // The number is active and so listens; its exception has to travel out through Call to reach
    // the catch below.
    game::MyEvents::Call(game::MyEvents::EventKey::OnRoleUpdate, {});
    FAIL() << "no exception";
  } catch (const std::exception& error) {
    EXPECT_STREQ(error.what(), "objs length not 1");
  }
}

}  // namespace
}  // namespace roles_testing
