/*
 * Checks the table that ties each player action to one key: its defaults, rebinding, reset, name
 * lookup and the steering read from it. The table tests work on a local KeyBindings value alone.
 * The steering cases also go through the global Input: they publish one frame of held keys and
 * read the axes back through the bindings, so their fixture resets Input after each case.
 */
#include "game/input/KeyBindings.h"

#include <ostream>
#include <gtest/gtest.h>

#include <vector>

#include "engine/input/Input.h"

namespace game {
namespace {

using engine::input::Input;
using engine::input::InputFrame;
using engine::input::Key;

TEST(KeyBindingsTest, DefaultsAreWasdJklIAndQ) {
  const KeyBindings bindings;
  const std::vector<std::pair<KeyAction, Key>> expected{
      {KeyAction::MoveUp, Key::W},  {KeyAction::MoveLeft, Key::A}, {KeyAction::MoveDown, Key::S},
      {KeyAction::MoveRight, Key::D}, {KeyAction::Attack1, Key::J}, {KeyAction::Attack2, Key::K},
      {KeyAction::Attack3, Key::L}, {KeyAction::Defend, Key::I},    {KeyAction::Save, Key::Q}};
  for (const auto& [action, key] : expected) EXPECT_EQ(bindings.KeyOf(action), key) << KeyActionName(action);
}

TEST(KeyBindingsTest, RebindingToAFreeKeyDisplacesNothing) {
  KeyBindings bindings;
  const auto result = bindings.Rebind(KeyAction::Attack1, Key::Space);
  EXPECT_FALSE(result.Displaced.has_value());
  EXPECT_EQ(bindings.KeyOf(KeyAction::Attack1), Key::Space);
  EXPECT_FALSE(bindings.ActionOf(Key::J).has_value());
}

TEST(KeyBindingsTest, RebindingToABoundKeyMovesItAndTellsTheCaller) {
  KeyBindings bindings;
  const auto result = bindings.Rebind(KeyAction::Attack1, Key::K);
  ASSERT_TRUE(result.Displaced.has_value());
  EXPECT_EQ(*result.Displaced, KeyAction::Attack2);
  EXPECT_EQ(bindings.KeyOf(KeyAction::Attack1), Key::K);
  // The displaced action takes the freed key, so K is bound once and every action keeps one.
  EXPECT_EQ(bindings.KeyOf(KeyAction::Attack2), Key::J);
  EXPECT_EQ(bindings.ActionOf(Key::K), KeyAction::Attack1);
}

TEST(KeyBindingsTest, RebindingAnActionToItsOwnKeyChangesNothing) {
  KeyBindings bindings;
  const auto result = bindings.Rebind(KeyAction::Defend, Key::I);
  EXPECT_FALSE(result.Displaced.has_value());
  EXPECT_TRUE(bindings.IsDefault());
}

TEST(KeyBindingsTest, ResetBringsBackTheDefaults) {
  KeyBindings bindings;
  bindings.Rebind(KeyAction::MoveUp, Key::Up);
  // W is free by now, because MoveUp has just left it for Up. Two actions are off their defaults,
  // so a reset that restored only one of them would fail.
  bindings.Rebind(KeyAction::Save, Key::W);
  ASSERT_FALSE(bindings.IsDefault());
  bindings.ResetToDefaults();
  EXPECT_EQ(bindings, KeyBindings());
}

TEST(KeyBindingsTest, ActionNamesRoundTripAndUnknownNamesAreRefused) {
  // Walking by index needs the KeyAction values to run from 0 to KeyActionCount - 1 without gaps.
  for (std::size_t i = 0; i < KeyActionCount; ++i) {
    const auto action = static_cast<KeyAction>(i);
    EXPECT_EQ(KeyActionFromName(KeyActionName(action)), action);
  }
  EXPECT_FALSE(KeyActionFromName("Jump").has_value());
}

struct SteeringCase {
  std::vector<Key> held;
  engine::Vector2 axes;
};

void PrintTo(const SteeringCase& c, std::ostream* out) { *out << c.held.size() << " keys held"; }

class KeyBindingsSteeringTest : public ::testing::TestWithParam<SteeringCase> {
 protected:
  // The published frame is global, so its held keys would otherwise stay visible to the next test.
  void TearDown() override { Input::Reset(); }
};

TEST_P(KeyBindingsSteeringTest, HeldKeysGiveTheGroundAxes) {
  KeyBindings bindings;
  bindings.Rebind(KeyAction::MoveUp, Key::Up);  // W is free now: it must steer nothing
  InputFrame frame;
  for (Key key : GetParam().held) frame.Hold(key);
  Input::Publish(frame);
  EXPECT_EQ(bindings.SteeringAxes(), GetParam().axes);
}

// Opposite keys do not cancel out: A with D gives -1, so left wins, and Up with S gives 1, so up
// wins. Diagonals are not scaled to length one: D with S gives (1, -1).
INSTANTIATE_TEST_SUITE_P(
    Keys, KeyBindingsSteeringTest,
    ::testing::Values(SteeringCase{{}, {0, 0}}, SteeringCase{{Key::Up}, {0, 1}}, SteeringCase{{Key::W}, {0, 0}},
                      SteeringCase{{Key::A, Key::D}, {-1, 0}}, SteeringCase{{Key::D, Key::S}, {1, -1}},
                      SteeringCase{{Key::Up, Key::S}, {0, 1}}));

}  // namespace
}  // namespace game
