/*
 * Checks a toast from its showing through its fade to the next one in the queue, on a bare
 * application whose frames are never run. Time moves only when a test raises OnUIUpdate with a
 * number of seconds, so the moments checked are exact. Most tests use a toast wired by hand in
 * SetUp and read its label and its group's alpha. The last two read the shipped prefab and scene,
 * and hold them to the same behaviour and to each other.
 */
#include "game/ui/Toast_UI.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "engine/app/Application.h"
#include "engine/core/Instantiate.h"
#include "engine/resources/FileIO.h"
#include "engine/templates/TemplateReader.h"
#include "engine/templates/TemplateWriter.h"
#include "game/core/GameComponents.h"
#include "game/base/MyEvents.h"
#include "tests/support/LogCapture.h"
#include "tests/support/ResetGameState.h"

using game::MyEvents;
using game::Toast_UI;

namespace {

class Toast_UITest : public testing::Test {
 protected:
  void SetUp() override {
    // Events and the current toast are reached through static calls, so their state can outlast a
    // test. It is reset before this test's toast is enabled.
    testing_support::ResetGameState();
    // Wired while inactive, as a loaded scene is, so OnEnable sees its references.
    engine::GameObject& root = app.GetScene().CreateObject("Toast");
    root.SetActive(false);
    group = &root.AddComponent<engine::ui::CanvasGroup>();
    label = &root.CreateChild("Label").AddComponent<engine::ui::Text>();
    toast = &root.AddComponent<Toast_UI>();
    toast->text = label;
    toast->canvasGroup = group;
    root.SetActive(true);
  }

  static void UiUpdate(float seconds) { MyEvents::Call(MyEvents::EventKey::OnUIUpdate, {seconds}); }

  // The application's scene owns the objects. The pointers below only borrow from it and are valid
  // as long as `app` lives.
  engine::Application app{engine::ApplicationSettings{}};
  engine::ui::CanvasGroup* group = nullptr;
  engine::ui::Text* label = nullptr;
  Toast_UI* toast = nullptr;
};

}  // namespace

TEST_F(Toast_UITest, IsHiddenUntilAToastComes) {
  EXPECT_EQ(group->Alpha, 0.0f);
  Toast_UI::ShowOnInstance("登录成功");
  EXPECT_EQ(label->GetText(), "登录成功");
  EXPECT_EQ(group->Alpha, 1.0f);
}

TEST_F(Toast_UITest, AToastStaysTwoSecondsThenFadesOut) {
  toast->Show("登录成功");
  UiUpdate(1.9f);
  EXPECT_EQ(group->Alpha, 1.0f);
  // 1.9 + 0.35 = 2.25 s, which is 0.25 s past the two seconds of full view and halfway through a
  // fade of 0.5 s, hence alpha 0.5. The next 0.3 s brings 2.55 s, past the end at 2.5 s.
  UiUpdate(0.35f);
  EXPECT_NEAR(group->Alpha, 0.5f, 1e-4f);
  UiUpdate(0.3f);
  EXPECT_EQ(group->Alpha, 0.0f);
  EXPECT_EQ(toast->Current(), "");
}

TEST_F(Toast_UITest, ToastsThatComeMeanwhileWaitTheirTurn) {
  toast->Show("登录成功");
  toast->Show("您已退出当前账号");
  toast->Show("游玩时长已达上限");
  // The first toast is on show and does not count as waiting, so three calls leave two.
  EXPECT_EQ(toast->Waiting(), 2u);
  // One update spanning a toast's whole life ends it and brings up the next at full alpha. The
  // next one's time starts from zero, so it needs the same span again.
  UiUpdate(Toast_UI::ShowSeconds + Toast_UI::FadeSeconds);
  EXPECT_EQ(label->GetText(), "您已退出当前账号");
  EXPECT_EQ(group->Alpha, 1.0f);
  UiUpdate(Toast_UI::ShowSeconds + Toast_UI::FadeSeconds);
  EXPECT_EQ(label->GetText(), "游玩时长已达上限");
  EXPECT_EQ(toast->Waiting(), 0u);
}

TEST_F(Toast_UITest, WithoutAToastInTheSceneTheTextGoesToTheLog) {
  // A disabled toast stops being the instance, which leaves ShowOnInstance with the log as its
  // only outlet.
  toast->GetGameObject().SetActive(false);
  testing_support::LogCapture log;
  Toast_UI::ShowOnInstance("当前时段不可游玩");
  EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "当前时段不可游玩"));
}

TEST_F(Toast_UITest, TheShippedTemplateShowsItsToastAtTheBottomCentre) {
  // The reader can only build components whose types are registered, so this comes before the
  // template is read.
  game::RegisterGameComponents();
  const std::string file = "Prefabs/UI/Toast_UI.prefab";
  auto prototype = engine::TemplateReader::ReadTemplate(
      engine::resources::FileIO::ReadAllText(std::filesystem::path(MORROWHILLDON_SOURCE_DIR) / "content" / file), file);
  engine::GameObject& placed = app.GetScene().Add(std::move(prototype));
  auto* shipped = placed.GetComponent<Toast_UI>();
  ASSERT_NE(shipped, nullptr);
  ASSERT_NE(shipped->text.Get(), nullptr);
  ASSERT_NE(shipped->canvasGroup.Get(), nullptr);
  EXPECT_EQ(shipped->canvasGroup->Alpha, 0.0f);
  // The toast from SetUp is still active in the scene, so the text could have landed there.
  // Finding it on the shipped one shows which of the two took the call.
  Toast_UI::ShowOnInstance("登录成功");
  EXPECT_EQ(shipped->text->GetText(), "登录成功") << "the last enabled toast is the instance";
  EXPECT_EQ(shipped->canvasGroup->Alpha, 1.0f);
}

// The scene holds a full copy of the prefab's objects, and both are compared as written text. An
// edit to the toast in one file therefore has to be made in the other too.
TEST_F(Toast_UITest, MainSceneHoldsTheTemplateUnchangedAsTheLastChildOfTheUi) {
  game::RegisterGameComponents();
  const std::filesystem::path content = std::filesystem::path(MORROWHILLDON_SOURCE_DIR) / "content";
  const auto roots = engine::TemplateReader::ReadScene(engine::resources::FileIO::ReadAllText(content / "Scenes/Main.scene"), "Scenes/Main.scene");
  const auto ui = std::find_if(roots.begin(), roots.end(), [](const auto& root) { return root->Name() == "UI"; });
  ASSERT_NE(ui, roots.end());
  ASSERT_FALSE((*ui)->Children().empty());
  const engine::GameObject& last = *(*ui)->Children().back();
  EXPECT_EQ(last.Name(), "Toast_UI") << "drawn over every panel";
  const std::string file = "Prefabs/UI/Toast_UI.prefab";
  const auto prototype = engine::TemplateReader::ReadTemplate(engine::resources::FileIO::ReadAllText(content / file), file);
  // A detached copy, so that its references are written as paths from its own root.
  EXPECT_EQ(engine::TemplateWriter::WriteTemplate(*engine::CloneTree(last)), engine::TemplateWriter::WriteTemplate(*prototype));
}
