#include "app/autoplay/ScreenLook.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/ui/RectMask.h"
#include "game/input/ActionButton_UI.h"
#include "game/input/Joystick_UI.h"
#include "tests/game/input/ControlsFixture.h"

namespace app {
namespace {

using engine::Vector2;

// The joystick's knob is the element its "joystickObject" field refers to, as a panel's
// buttons are the elements its button fields refer to.
class ScreenLookTest : public game::testing_controls::ControlsFixture {
 protected:
  void SetUp() override {
    ControlsFixture::SetUp();
    base = &AddElement("Joystick", {220, 220}, {280, 280});
    // A child of the joystick at offset (0, 0), so it shares the centre of its base and disappears
    // with it.
    knob = &AddElement("Knob", {0, 0}, {120, 120}, base);
    auto& joystick = base->AddComponent<game::Joystick_UI>();
    joystick.joystickObject = engine::Weak<engine::GameObject>(knob);
    AddActionButton("Action_01", {1130, 150}, {160, 160});
    AddActionButton("Action_02", {950, 110}, {120, 120});
  }

  // The id is set before the button is enabled, as a scene file sets it.
  void AddActionButton(const char* id, engine::Vector2 centre, engine::Vector2 size) {
    auto button = std::make_unique<game::ActionButton_UI>();
    button->Id = id;
    AddElement(id, centre, size).AddComponent(std::move(button));
  }

  engine::GameObject* base = nullptr;
  engine::GameObject* knob = nullptr;
};

// A field that does not exist and a panel that is not in the scene both give an empty result
// rather than an error.
TEST_F(ScreenLookTest, APanelsButtonIsFoundThroughItsFieldAndSeenAtItsCentre) {
  const ScreenLook look(*scene);
  const std::optional<Vector2> point = look.PanelButton("Joystick_UI", "joystickObject");
  ASSERT_TRUE(point.has_value());
  EXPECT_EQ(*point, Vector2(knob->GetTransform().Position().x, knob->GetTransform().Position().y));
  EXPECT_FALSE(look.PanelButton("Joystick_UI", "noSuchField").has_value());
  EXPECT_FALSE(look.PanelButton("Start_UI", "myItemButton_UI_NewGame").has_value()) << "a panel the scene lacks";
}

TEST_F(ScreenLookTest, HiddenPanelsAndElementsAreNotOnTheScreen) {
  // Made before anything is hidden, so the answers below have to come from the scene as it is at
  // each call and not from a picture taken here.
  const ScreenLook look(*scene);
  knob->SetActive(false);
  EXPECT_FALSE(look.PanelButton("Joystick_UI", "joystickObject").has_value());
  EXPECT_TRUE(look.PanelShown("Joystick_UI"));
  // Only the base is switched off here; the Knob is then not found because an object under a
  // hidden parent is off the screen as well. Action_02, outside that branch, still is.
  base->SetActive(false);
  EXPECT_FALSE(look.PanelShown("Joystick_UI"));
  EXPECT_EQ(look.FindObject("Knob"), nullptr);
  EXPECT_NE(look.FindObject("Action_02"), nullptr);
}

TEST_F(ScreenLookTest, ComponentsAreToldApartByTheirStringFields) {
  const ScreenLook look(*scene);
  std::optional<Vector2> second;
  int buttons = 0;
  // The walk goes by type name and must pass over the joystick, hence a count of 2. The Id field
  // then singles out Action_02, whose screen point is the centre it was placed at, (950, 110).
  look.ForEachComponent("ActionButton_UI", [&](engine::Component& component) {
    ++buttons;
    if (ScreenLook::StringFieldIs(component, "Id", "Action_02")) second = ScreenLook::ScreenPoint(&component.GetGameObject());
  });
  EXPECT_EQ(buttons, 2);
  ASSERT_TRUE(second.has_value());
  EXPECT_EQ(*second, Vector2(950, 110));
}

// A list's rows scrolled out of its masked view are not on the screen: a tap at their centre
// would land on the panel's frame, not on the row (the bot once tapped the shop's last row there).
TEST_F(ScreenLookTest, RowsScrolledOutOfTheirListsViewAreNotOnTheScreen) {
  engine::GameObject& view = AddElement("View", {640, 360}, {840, 400});
  view.AddComponent<engine::ui::RectMask>();
  // Rows are placed from the view's bottom-left corner (220, 160): centres (640, 500) and (640, 56).
  engine::GameObject& shown = AddElement("ShownRow", {420, 340}, {820, 100}, &view);
  engine::GameObject& below = AddElement("RowBelow", {420, -104}, {820, 100}, &view);
  const std::optional<Vector2> shownPoint = ScreenLook::ScreenPoint(&shown);
  ASSERT_TRUE(shownPoint.has_value());
  EXPECT_EQ(*shownPoint, Vector2(640, 500));
  EXPECT_FALSE(ScreenLook::ScreenPoint(&below).has_value()) << "its centre lies below the view";
}

}  // namespace
}  // namespace app
