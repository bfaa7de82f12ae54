/*
 * Checks a menu that makes one button per choice from a prefab and keeps its buttons from one Show
 * to the next. The fixture builds the title and the prefab by hand. Choices supplies data whose
 * callbacks record a tag and an index in calls, so a test can tell which Show a clicked button is
 * serving.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "game/ui/InteractWays_UI.h"
#include "tests/game/ui/TownPanelFixture.h"

using game::InteractWays_UI;

namespace {

class InteractWays_UITest : public town_testing::TownPanelFixture {
 protected:
  InteractWays_UITest() {
    engine::GameObject& object = Canvas->CreateChild("Menu");
    engine::GameObject& prefab = Canvas->CreateChild("ButtonPrefab");
    prefab.AddComponent<engine::ui::RectTransform>();
    prefab.AddComponent<engine::ui::Button>();
    prefab.CreateChild("Label").AddComponent<engine::ui::Text>();
    // The prefab hangs under the canvas, not under the menu, and is inactive, so it is neither
    // shown as a choice nor counted among the menu's children.
    prefab.SetActive(false);
    menu = &object.AddComponent<InteractWays_UI>();
    menu->title = &object.CreateChild("Title").AddComponent<engine::ui::Text>();
    menu->buttonPrefab = prefab.GetComponent<engine::ui::Button>();
    RunFrames(1);
  }
  // Names and callbacks are parallel lists matched by index: Choices(3, "b") gives the labels b0,
  // b1 and b2, and clicking the last one adds "b2" to calls.
  InteractWays_UI::InData Choices(int count, const std::string& tag) {
    InteractWays_UI::InData data;
    data.titleText = tag;
    for (int i = 0; i < count; ++i) {
      data.buttonNames.push_back(tag + std::to_string(i));
      // tag and i are captured by value because the callbacks run long after this function has
      // returned.
      data.buttonClickEvents.emplace_back([this, tag, i] { calls.push_back(tag + std::to_string(i)); });
    }
    return data;
  }
  std::string LabelOf(std::size_t index) const {
    return menu->ButtonAt(index)->GetGameObject().GetComponentInChildren<engine::ui::Text>(true)->GetText();
  }

  InteractWays_UI* menu = nullptr;
  std::vector<std::string> calls;
};

}  // namespace

TEST_F(InteractWays_UITest, TheMenuStartsHiddenAndPublished) {
  EXPECT_EQ(InteractWays_UI::Instance, menu);
  EXPECT_FALSE(menu->GetGameObject().ActiveSelf());
}

TEST_F(InteractWays_UITest, FewerChoicesDestroyTheLastButtonsAndTheRestRunTheNewChoices) {
  menu->Show(Choices(5, "a"));
  ASSERT_EQ(menu->ButtonCount(), 5u);
  engine::ui::Button* first = menu->ButtonAt(0);
  menu->Show(Choices(3, "b"));
  // Lets the removal of the two surplus buttons finish before the menu's children are counted.
  RunFrames(1);
  ASSERT_EQ(menu->ButtonCount(), 3u);
  EXPECT_EQ(menu->ButtonAt(0), first) << "kept buttons are reused";
  EXPECT_EQ(menu->GetGameObject().ChildCount(), 4u) << "the title and three buttons";
  EXPECT_EQ(LabelOf(2), "b2");
  EXPECT_EQ(menu->title->GetText(), "b");
  menu->ButtonAt(2)->Click();
  EXPECT_EQ(calls, std::vector<std::string>{"b2"});
  EXPECT_TRUE(menu->GetGameObject().ActiveSelf()) << "the menu does not close itself";
}

TEST_F(InteractWays_UITest, AChoiceWithoutACallbackOnlyWritesItsLine) {
  auto data = Choices(2, "c");
  // Only the callback is emptied; its entry stays, so both lists keep the same length and index 1
  // still has a button.
  data.buttonClickEvents[1] = nullptr;
  menu->Show(std::move(data));
  menu->ButtonAt(1)->Click();
  EXPECT_TRUE(calls.empty());
  EXPECT_TRUE(Log.Contains(engine::LogLevel::Info, "call event 1"));
  menu->Close();
  EXPECT_FALSE(menu->GetGameObject().ActiveSelf());
}
