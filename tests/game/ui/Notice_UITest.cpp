/*
 * Checks a yes-or-no question whose confirm can be held back for some seconds while its label
 * counts down. Open asks the question with callbacks that count into confirms and cancels,
 * UiUpdate moves the countdown, and OnConfirm and OnCancel act as the button presses.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/ui/Text.h"
#include "game/ui/Notice_UI.h"
#include "tests/game/ui/UiPanelFixture.h"

using game::Notice_UI;

namespace {

class Notice_UITest : public testing::Test, public testing_support::UiPanelFixture {
 protected:
  void SetUp() override {
    engine::GameObject& object = App.GetScene().CreateObject("Notice");
    confirmLabel = &object.CreateChild("ConfirmLabel").AddComponent<engine::ui::Text>();
    notice = &object.AddComponent<Notice_UI>();
    notice->glyphcard_ConfirmButton = confirmLabel;
    RunFrames(1);
  }
  void Open(int wait) {
    notice->Show("清除存档？", "是", "否", [this] { ++confirms; }, [this] { ++cancels; }, wait);
  }

  engine::ui::Text* confirmLabel = nullptr;
  Notice_UI* notice = nullptr;
  int confirms = 0;
  int cancels = 0;
};

}  // namespace

TEST_F(Notice_UITest, ConfirmIsHeldBackWhileTheLabelCountsDownBySeconds) {
  Open(2);
  EXPECT_EQ(confirmLabel->GetText(), "2");
  notice->OnConfirm();
  EXPECT_EQ(confirms, 0);
  EXPECT_TRUE(notice->IsShown()) << "a held-back confirm is ignored";
  UiUpdate(0.6f);
  EXPECT_EQ(confirmLabel->GetText(), "2");
  // 0.6 + 0.5 = 1.1 seconds is the first time that a whole second has passed, so the count goes
  // from 2 to 1.
  UiUpdate(0.5f);
  EXPECT_EQ(confirmLabel->GetText(), "1");
  UiUpdate(5.0f);
  EXPECT_EQ(confirmLabel->GetText(), "0") << "a long frame lowers the count by one only";
  UiUpdate(0.01f);
  EXPECT_EQ(confirmLabel->GetText(), "是");
  notice->OnConfirm();
  EXPECT_EQ(confirms, 1);
  EXPECT_FALSE(notice->IsShown());
}

TEST_F(Notice_UITest, WithNoWaitConfirmIsAcceptedAtOnceAndTheLabelReadsZeroUntilTheNextUpdate) {
  Open(0);
  EXPECT_EQ(confirmLabel->GetText(), "0");
  notice->OnConfirm();
  EXPECT_EQ(confirms, 1);
}

TEST_F(Notice_UITest, CancelIsNeverHeldBackAndRunsOnlyTheCancelCallback) {
  Open(5);
  notice->OnCancel();
  EXPECT_FALSE(notice->IsShown());
  EXPECT_EQ(cancels, 1);
  EXPECT_EQ(confirms, 0);
}

TEST_F(Notice_UITest, AConfirmCallbackThatReopensTheNoticeKeepsTheNewQuestion) {
  bool reopened = false;
  // The callback calls Show from inside OnConfirm and replaces the stored callback while it is
  // still running. The new question stays up only if OnConfirm hides the panel before it runs the
  // callback.
  notice->Show("一", "是", "否", [&] { notice->Show("二", "好", "否", [&] { reopened = true; }, nullptr, 0); }, nullptr, 0);
  notice->OnConfirm();
  EXPECT_TRUE(notice->IsShown());
  notice->OnConfirm();
  EXPECT_TRUE(reopened);
}
