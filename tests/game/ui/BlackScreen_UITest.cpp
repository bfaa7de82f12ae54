/*
 * Checks the black screen's fade: its alpha frame by frame, when it holds back taps, and how it
 * fails without a CanvasGroup. Tests set the group's alpha directly as a starting point, call
 * ChangeAlpha and step single frames, since the fade advances with the frames and not within the
 * call.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <vector>

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TapBlocker.h"
#include "game/ui/BlackScreen_UI.h"
#include "tests/game/ui/UiPanelFixture.h"

using game::BlackScreen_UI;
using testing::FloatNear;
using testing::Pointwise;

namespace {

class BlackScreen_UITest : public testing::Test, public testing_support::UiPanelFixture {
 protected:
  void SetUp() override {
    engine::GameObject& object = App.GetScene().CreateObject("BlackScreen");
    group = &object.AddComponent<engine::ui::CanvasGroup>();
    screen = &object.AddComponent<BlackScreen_UI>();
    RunFrames(1);
  }
  // Reads after each frame, so index 0 is the value after the first frame and index 9 the value
  // after the tenth.
  std::vector<float> AlphaOverFrames(int frames) {
    std::vector<float> alphas;
    for (int i = 0; i < frames; ++i) {
      RunFrames(1);
      alphas.push_back(screen->Alpha());
    }
    return alphas;
  }

  engine::ui::CanvasGroup* group = nullptr;
  BlackScreen_UI* screen = nullptr;
};

}  // namespace

// The steps are compared with a tolerance because 0.1 has no exact float form, but the tenth value
// must equal 1 exactly. The eleventh frame shows that the fade stops there.
TEST_F(BlackScreen_UITest, AFadeStepsATenthEachFrameAndEndsExactlyOnItsTargetOnTheTenth) {
  group->Alpha = 0.0f;
  screen->ChangeAlpha(1.0f);
  EXPECT_EQ(screen->Alpha(), 0.0f) << "nothing changes in the frame of the call";
  const std::vector<float> alphas = AlphaOverFrames(11);
  const std::vector<float> expected = {0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.6f, 0.7f, 0.8f, 0.9f, 1.0f, 1.0f};
  EXPECT_THAT(alphas, Pointwise(FloatNear(1e-5f), expected));
  EXPECT_EQ(alphas[9], 1.0f) << "exactly the target, not a sum of steps";
}

TEST_F(BlackScreen_UITest, AFadeToTheCurrentValueStillTakesTenFramesAndEndsThere) {
  group->Alpha = 1.0f;
  screen->ChangeAlpha(1.0f);
  EXPECT_THAT(AlphaOverFrames(10), testing::Each(1.0f));
  // The duration does not depend on the distance: fixed steps of 0.1 would clear 0.35 in four
  // frames, yet it must still be above 0 after nine.
  group->Alpha = 0.35f;
  screen->ChangeAlpha(0.0f);
  const std::vector<float> alphas = AlphaOverFrames(10);
  EXPECT_GT(alphas[8], 0.0f);
  EXPECT_EQ(alphas[9], 0.0f);
}

// With the tap blocker the scene gives it, the screen holds every tap until it is fully clear.
TEST_F(BlackScreen_UITest, WithItsTapBlockerItCoversTapsUntilFullyClear) {
  engine::GameObject& beneath = App.GetScene().CreateObject("Beneath");
  // The screen goes last, drawn over the element.
  App.GetScene().Add(screen->GetGameObject().Detach());
  screen->GetGameObject().AddComponent<engine::ui::RectTransform>().Size = {1280, 720};
  screen->GetGameObject().AddComponent<engine::ui::TapBlocker>();
  screen->GetGameObject().GetComponent<engine::ui::RectTransform>()->Layout();
  // The blockers are taken anew before each query, so the answer follows the current alpha. The
  // point is the centre of the 1280 by 720 screen.
  const auto covered = [&beneath] {
    engine::ui::TapBlocker::TakeFrameBlockers();
    return engine::ui::TapBlocker::IsCovered(beneath, {640, 360});
  };
  group->Alpha = 1.0f;
  EXPECT_TRUE(covered());
  screen->ChangeAlpha(0.0f);
  RunFrames(9);
  EXPECT_TRUE(covered()) << "0.1 is not clear";
  // The tenth frame lands on exactly 0; a small remainder from summed steps would keep the taps
  // covered.
  RunFrames(1);
  EXPECT_FALSE(covered());
}

TEST_F(BlackScreen_UITest, WithoutACanvasGroupTheFadeFailsNamingTheObject) {
  engine::GameObject& bare = App.GetScene().CreateObject("Bare");
  auto& lone = bare.AddComponent<BlackScreen_UI>();
  EXPECT_THAT([&] { lone.ChangeAlpha(1.0f); },
              testing::ThrowsMessage<std::logic_error>(testing::HasSubstr("'Bare' has no CanvasGroup")));
}
