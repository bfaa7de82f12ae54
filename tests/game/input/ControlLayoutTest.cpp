// The shipped control layer: the joystick and the four action buttons of the Main scene and
// their templates, checked on the screens the game runs on.

#include <ostream>
#include <gtest/gtest.h>

#include <algorithm>

#include <glm/geometric.hpp>

#include <array>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Instantiate.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/resources/ContentRoot.h"
#include "engine/resources/FileIO.h"
#include "engine/templates/TemplateReader.h"
#include "engine/templates/TemplateWriter.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/core/GameComponents.h"
#include "game/base/MyEvents.h"
#include "game/input/ActionButton_UI.h"
#include "game/input/Joystick_UI.h"
#include "game/input/MyTouchHandler.h"
#include "tests/game/input/ControlsFixture.h"
#include "tests/support/ResetGameState.h"

namespace glm {
// A screen size of a table case, as "1280x720".
static void PrintTo(const vec2& size, std::ostream* out) { *out << size.x << "x" << size.y; }
}  // namespace glm

namespace game {
namespace {

using engine::Vector2;
using engine::input::TouchPhase;
using engine::resources::ContentRoot;
using engine::resources::FileIO;

// Each string is both the object's name under the layer and the id ActionButton_UI is asked about;
// the last test checks that the two agree.
constexpr std::array<const char*, 4> ButtonIds = {"Action_01", "Action_02", "Action_03", "Action_04"};
constexpr const char* Layer = "UI/layer_RoleControl";

// A control seen as a circle in screen pixels, with y counted upwards from the bottom edge, so it
// can be compared directly with the screen size.
struct Control {
  std::string Name;
  Vector2 Centre;
  float Radius;
};

// The parameter is the screen size in pixels. Every case loads the shipped scene afresh for its
// own size.
class ControlLayoutTest : public testing::TestWithParam<Vector2> {
 protected:
  // The screen size is published before the scene is read and switched on. No test here runs a
  // layout pass of its own, so the positions read later come from this loading, with the size
  // already known.
  void SetUp() override {
    testing_support::ResetGameState();
    RegisterGameComponents();
    engine::input::InputFrame screen;
    screen.ScreenSize = GetParam();
    engine::input::Input::Publish(screen);
    const std::string text = FileIO::ReadAllText(ContentRoot::Root() / "Scenes/Main.scene");
    scene->AddLoaded(engine::TemplateReader::ReadScene(text, "Scenes/Main.scene"));
    // The scene opens at the login panel with the controls off; play has them on.
    scene->Find(Layer)->SetActive(true);
  }
  // The scene goes first, so its controls are gone before the game state they use is reset.
  void TearDown() override {
    scene.reset();
    testing_support::ResetGameState();
  }

  // Takes a path below the layer, so "Joystick/Knob" works as well as "Joystick". A missing
  // element throws, which fails the test with the name in the message instead of crashing on a
  // null reference.
  engine::GameObject& Element(const std::string& name) const {
    engine::GameObject* found = scene->Find(std::string(Layer) + "/" + name);
    if (found == nullptr) throw std::runtime_error("no " + name + " under the control layer");
    return *found;
  }

  // Keeps a fixed order, the joystick at index 0 and the buttons after it; the placement test
  // relies on that.
  std::vector<Control> Controls() const {
    std::vector<Control> controls;
    for (const char* name : {"Joystick", "Action_01", "Action_02", "Action_03", "Action_04"}) {
      const engine::GameObject& object = Element(name);
      const auto* rect = object.GetComponent<engine::ui::RectTransform>();
      const engine::Vector3 position = object.GetTransform().Position();
      controls.push_back({name, Vector2(position.x, position.y), rect->Width() * 0.5f});
      // The radius comes from the width alone, so it is right only when the height is equal. This
      // is an EXPECT because a gtest ASSERT cannot stand in a function that returns a value.
      EXPECT_EQ(rect->Width(), rect->Height()) << name << " is round";
    }
    return controls;
  }

  std::unique_ptr<engine::Scene> scene = std::make_unique<engine::Scene>("Main");
};

TEST_P(ControlLayoutTest, TheJoystickSitsBottomLeftAndTheButtonsBottomRightInsideTheScreenWithoutOverlapping) {
  const Vector2 screen = GetParam();
  const std::vector<Control> controls = Controls();
  for (const Control& control : controls) {
    EXPECT_GE(control.Centre.x - control.Radius, 0.0f) << control.Name;
    EXPECT_LE(control.Centre.x + control.Radius, screen.x) << control.Name;
    EXPECT_GE(control.Centre.y - control.Radius, 0.0f) << control.Name;
    // The top edge may reach 60% of the height, which is 432 pixels on a 1280x720 screen.
    EXPECT_LE(control.Centre.y + control.Radius, screen.y * 0.6f) << control.Name << " stays in the lower part";
    // A thumb is about 9 mm wide; at the reference 720 pixels high that is well under 100.
    EXPECT_GE(control.Radius * 2.0f, screen.y * 0.15f) << control.Name << " is easy to hit";
  }
  // Index 0 is the joystick, whose centre must lie in the left half; the loop from 1 puts the
  // buttons in the right half.
  EXPECT_LT(controls[0].Centre.x, screen.x * 0.5f);
  for (std::size_t i = 1; i < controls.size(); ++i) EXPECT_GT(controls[i].Centre.x, screen.x * 0.5f) << controls[i].Name;
  for (std::size_t i = 0; i < controls.size(); ++i) {
    // Starting at i + 1 takes each pair once, ten pairs for the five controls.
    for (std::size_t j = i + 1; j < controls.size(); ++j) {
      // Distance between the two edges: centres 200 apart with radii 80 and 70 leave 50, and
      // overlapping circles give a negative gap. The 20 pixels below are the same on every screen,
      // not scaled with it.
      const float gap = glm::distance(controls[i].Centre, controls[j].Centre) - controls[i].Radius - controls[j].Radius;
      EXPECT_GE(gap, 20.0f) << controls[i].Name << " and " << controls[j].Name;
    }
  }
}

TEST_P(ControlLayoutTest, ATapOnEachButtonReachesThatButtonOnly) {
  for (const char* id : ButtonIds) {
    // An untouched button must report None before the first tap; otherwise the TouchIn answers
    // below would prove nothing.
    ASSERT_EQ(ActionButton_UI::IsActionButtonInState(id, {ActionButton_UI::State::None}), 1) << id << " is enabled";
  }
  // Each button gets a finger id of its own. The next frame holds only the new finger, so the
  // earlier one vanishes without an Ended phase, and its button must have left TouchIn by then.
  int finger = 0;
  for (const Control& control : Controls()) {
    if (control.Name == "Joystick") continue;
    engine::input::InputFrame frame = testing_controls::Fingers({{finger, control.Centre.x, control.Centre.y, TouchPhase::Began}});
    // Fingers leaves the screen size at its default, so this case's size is set again before
    // publishing.
    frame.ScreenSize = GetParam();
    engine::input::Input::Publish(frame);
    // The touch table is refreshed after the input is published and before the UI event, so the
    // buttons handle this frame's finger.
    MyTouchHandler::UpdateTouchedPoints();
    MyEvents::Call(MyEvents::EventKey::OnUIUpdate, {MyEvents::Value(0.016f)});
    for (const char* id : ButtonIds) {
      // All four buttons are asked after each tap: one must answer 1 and the other three 0.
      EXPECT_EQ(ActionButton_UI::IsActionButtonInState(id, {ActionButton_UI::State::TouchIn}), control.Name == id ? 1 : 0)
          << "finger on " << control.Name << ", asked " << id;
    }
    ++finger;
  }
}

TEST_P(ControlLayoutTest, TheJoystickIsInUseWithItsKnob) {
  ASSERT_NE(Joystick_UI::Instance, nullptr);
  // Compares addresses, so the shared instance must be the joystick of the scene just loaded, not
  // merely some joystick.
  EXPECT_EQ(&Joystick_UI::Instance->GetGameObject(), &Element("Joystick"));
  EXPECT_EQ(Joystick_UI::Instance->joystickObject.Get(), &Element("Joystick/Knob"));
}

// Covers 16:9 at two sizes, 20:9, 4:3 and 18.5:9.
INSTANTIATE_TEST_SUITE_P(Screens, ControlLayoutTest,
                         testing::Values(Vector2(1280, 720), Vector2(2400, 1080), Vector2(1024, 768), Vector2(2960, 1440), Vector2(1920, 1080)),
                         [](const testing::TestParamInfo<Vector2>& screen) {
                           // Test names may hold only letters, digits and underscores. Without the
                           // cast, a float would be written as "1280.000000", with a dot.
                           return std::to_string(static_cast<int>(screen.param.x)) + "x" + std::to_string(static_cast<int>(screen.param.y));
                         });

// Needs no screen or running scene: the objects are read from the files and compared as written
// text.
TEST(ControlTemplates, TheSceneHoldsTheTemplatesOfTheControlsUnchanged) {
  RegisterGameComponents();
  const auto roots = engine::TemplateReader::ReadScene(FileIO::ReadAllText(ContentRoot::Root() / "Scenes/Main.scene"), "Scenes/Main.scene");
  const auto ui = std::find_if(roots.begin(), roots.end(), [](const auto& root) { return root->Name() == "UI"; });
  ASSERT_NE(ui, roots.end());
  const engine::GameObject* layer = (*ui)->Find("layer_RoleControl");
  ASSERT_NE(layer, nullptr);
  for (const char* name : {"Joystick", "Action_01", "Action_02", "Action_03", "Action_04"}) {
    const std::string file = std::string("Prefabs/UI/") + name + ".prefab";
    // The template is read and written back rather than compared as raw file text, so differences
    // in formatting do not count, only content.
    const auto prototype = engine::TemplateReader::ReadTemplate(FileIO::ReadAllText(ContentRoot::Root() / file), file);
    const engine::GameObject* placed = layer->FindChild(name);
    ASSERT_NE(placed, nullptr) << name;
    // A detached copy, so that references inside it are written as paths from its root.
    EXPECT_EQ(engine::TemplateWriter::WriteTemplate(*engine::CloneTree(*placed)), engine::TemplateWriter::WriteTemplate(*prototype)) << file;
  }
  // The layout tests look a button up by name and ask for its state by id, so both must be the
  // same string.
  for (const char* id : ButtonIds) EXPECT_EQ(layer->FindChild(id)->GetComponent<ActionButton_UI>()->Id, id);
}

}  // namespace
}  // namespace game
