/*
 * Drives the frame loop by hand with chosen times and checks which of three update events arrive,
 * in what order and with what value. The fixture registers one listener for the UI, role and fixed
 * role events, and the listener writes each arrival as text, so a test compares a whole frame as a
 * list of strings. Step raises the events while it runs, so the results can be read as soon as it
 * returns. Role updates are off in a new loop, so tests that expect them switch them on first.
 */
#include "game/core/MyFrameLoop.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/app/Application.h"
#include "engine/input/Input.h"
#include "engine/ui/CanvasGroup.h"
#include "game/base/MyEvents.h"
#include "game/input/MyTouchHandler.h"
#include "tests/support/ResetGameState.h"
#include "game/ui/BlackScreen_UI.h"

namespace game {
namespace {

using testing::ElementsAre;

// Records which update events arrive, with their one value, and what the touch table held
// when the UI update came.
class Listener {
 public:
  std::vector<std::string> Seen;
  // Taken inside the handler, since the count after Step would not tell whether the refresh came
  // before or after the UI event.
  std::size_t FingersAtUiUpdate = 0;
  bool ThrowOnUi = false;

  void OnUi(MyEvents::Objs objs) {
    FingersAtUiUpdate = MyTouchHandler::TouchDic().Count();
    // Recorded before the throw below, so a failing frame still leaves its entry. std::to_string
    // prints six decimals: 0.5 becomes "ui 0.500000".
    Seen.push_back("ui " + std::to_string(MyEvents::SingleFloat(objs)));
    if (ThrowOnUi) throw std::runtime_error("panel failed");
  }
  void OnRole(MyEvents::Objs objs) { Seen.push_back("role " + std::to_string(MyEvents::SingleFloat(objs))); }
  void OnFixed(MyEvents::Objs objs) { Seen.push_back("fixed " + std::to_string(MyEvents::SingleFloat(objs))); }
};

class MyFrameLoopTest : public testing::Test {
 protected:
  void SetUp() override {
    testing_support::ResetGameState();
    MyEvents::Regist(MyEvents::EventKey::OnUIUpdate, MyEvents::CommonEvent::Bind<&Listener::OnUi>(&listener));
    MyEvents::Regist(MyEvents::EventKey::OnRoleUpdate, MyEvents::CommonEvent::Bind<&Listener::OnRole>(&listener));
    MyEvents::Regist(MyEvents::EventKey::OnRoleFixedUpdate, MyEvents::CommonEvent::Bind<&Listener::OnFixed>(&listener));
  }
  // The events were registered with the address of this fixture's listener, so the reset runs
  // here, before that member is destroyed.
  void TearDown() override {
    testing_support::ResetGameState();
  }

  Listener listener;
  MyFrameLoop loop;
};

TEST_F(MyFrameLoopTest, UiUpdatesRunFromTheFirstFrameAndRoleUpdatesOnlyOnceTheyAreOn) {
  loop.Step(0.5f, 0.02f);
  loop.Step(0.25f, 0.02f);
  EXPECT_THAT(listener.Seen, ElementsAre("ui 0.500000", "ui 0.250000")) << "no role update before the first map";
  listener.Seen.clear();

  loop.SetRoleUpdatesEnabled(true);
  // The first argument reaches the UI and role events, the second the fixed one. Although 0.125 is
  // more than six times 0.02, one fixed update is expected per step.
  loop.Step(0.125f, 0.02f);
  EXPECT_THAT(listener.Seen, ElementsAre("ui 0.125000", "role 0.125000", "fixed 0.020000"));
  listener.Seen.clear();

  loop.SetRoleUpdatesEnabled(false);  // a map change under way
  loop.Step(0.125f, 0.02f);
  EXPECT_THAT(listener.Seen, ElementsAre("ui 0.125000"));
}

TEST_F(MyFrameLoopTest, TheTouchTableIsRefreshedBeforeTheUiUpdateSeesIt) {
  engine::input::InputFrame frame;
  engine::input::Touch finger;
  finger.FingerId = 3;
  finger.Position = {100.0f, 200.0f};
  frame.Touches.push_back(finger);
  engine::input::Input::Publish(frame);
  loop.Step(0.1f, 0.02f);
  EXPECT_EQ(listener.FingersAtUiUpdate, 1u);
}

TEST_F(MyFrameLoopTest, AFailingHandlerEndsThisFramesStepAndTheNextFrameStartsAfresh) {
  loop.SetRoleUpdatesEnabled(true);
  listener.ThrowOnUi = true;
  EXPECT_THROW(loop.Step(0.1f, 0.02f), std::runtime_error);
  EXPECT_THAT(listener.Seen, ElementsAre("ui 0.100000")) << "the role updates of the failed frame do not run";
  listener.ThrowOnUi = false;
  listener.Seen.clear();
  loop.Step(0.2f, 0.02f);
  // The failed frame leaves nothing to catch up: one role and one fixed update come, with this
  // step's own times.
  EXPECT_THAT(listener.Seen, ElementsAre("ui 0.200000", "role 0.200000", "fixed 0.020000"));
}

// What keeps taps from the game behind the black screen is the screen's tap blocker, not a
// frozen UI: tips, the notice's countdown, the panels and the controls keep running.
TEST_F(MyFrameLoopTest, TheUiUpdateAndTheTouchTableRunEveryFrameAlsoBehindTheBlackScreen) {
  engine::Application app(engine::ApplicationSettings{});
  engine::GameObject& screenObject = app.GetScene().CreateObject("BlackScreen");
  auto& group = screenObject.AddComponent<engine::ui::CanvasGroup>();
  screenObject.AddComponent<BlackScreen_UI>();
  app.RunFrame(1.0f / 60.0f);
  loop.SetRoleUpdatesEnabled(true);
  engine::input::InputFrame frame;
  frame.Touches.push_back(engine::input::Touch{});
  // Published once for all three passes, so the one finger must be counted again in each of them.
  engine::input::Input::Publish(frame);
  for (const float alpha : {1.0f, 0.1f, 0.0f}) {
    group.Alpha = alpha;
    listener.Seen.clear();
    // Back to zero, or the count from the pass before would satisfy the check even if no UI update
    // came.
    listener.FingersAtUiUpdate = 0;
    loop.Step(0.5f, 0.02f);
    EXPECT_THAT(listener.Seen, ElementsAre("ui 0.500000", "role 0.500000", "fixed 0.020000")) << "alpha " << alpha;
    EXPECT_EQ(listener.FingersAtUiUpdate, 1u) << "alpha " << alpha;
  }
}

}  // namespace
}  // namespace game
