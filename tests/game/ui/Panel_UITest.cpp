/*
 * Checks how a panel base starts, restarts and stops a fill that runs over several frames, and how
 * a panel is found while it exists. Filling_UI serves as the probe: its counters show how many
 * fills began and how far the current one has come.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/tasks/Awaiters.h"
#include "game/ui/Panel_UI.h"
#include "tests/game/ui/UiPanelFixture.h"

namespace {

// A panel that fills itself one row per frame, as the list panels will.
class Filling_UI : public game::PanelOf<Filling_UI> {
  ENGINE_COMPONENT(Filling_UI)

 public:
  int rows = 0;
  int fillsStarted = 0;

 protected:
  bool HasFill() const override { return true; }
  // Counts one row before its first wait and one more per frame after that. It never returns, so
  // only the panel can end it.
  engine::Task Fill() override {
    ++fillsStarted;
    rows = 0;
    for (;;) {
      ++rows;
      co_await engine::NextFrame{};
    }
  }
};

class Panel_UITest : public testing::Test, public testing_support::UiPanelFixture {
 protected:
  void SetUp() override {
    panel = &App.GetScene().CreateObject("Filling").AddComponent<Filling_UI>();
    RunFrames(1);
  }
  Filling_UI* panel = nullptr;
};

}  // namespace

TEST_F(Panel_UITest, ASecondShowRestartsTheFillInsteadOfRunningTwo) {
  panel->Show();
  RunFrames(3);
  panel->Show();
  RunFrames(2);
  EXPECT_EQ(panel->fillsStarted, 2);
  // The second fill sets rows to 0, counts 1 within Show and then 2 more in the two frames. With
  // the first fill still running the result would be 5.
  EXPECT_EQ(panel->rows, 3) << "one row per frame: a second fill would add two";
}

TEST_F(Panel_UITest, HideRunsOnCloseWithThePanelAlreadyInactiveAndStopsTheFill) {
  panel->Show();
  bool inactiveWhenClosed = false;
  panel->OnClose.Add([&] { inactiveWhenClosed = !panel->IsShown(); });
  panel->Hide();
  // Read after Hide: a fill that was still alive would add two rows in the next two frames.
  const int rows = panel->rows;
  RunFrames(2);
  EXPECT_TRUE(inactiveWhenClosed);
  EXPECT_EQ(panel->rows, rows);
}

TEST_F(Panel_UITest, ThePanelIsPublishedAndFoundWhileItExistsEvenWhenHidden) {
  panel->Hide();
  EXPECT_EQ(Filling_UI::Instance, panel);
  EXPECT_EQ(game::Panel_UI::Find("Filling_UI"), panel);
  App.GetScene().Destroy(panel->GetGameObject());
  RunFrames(1);
  EXPECT_EQ(Filling_UI::Instance, nullptr);
  EXPECT_EQ(game::Panel_UI::Find("Filling_UI"), nullptr);
}
