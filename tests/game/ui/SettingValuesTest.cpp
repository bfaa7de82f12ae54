// The settings panel's values and keys in words: each value's steps stop at the ends the
// settings file accepts, the UI scale walks its steps through "from the display", switches
// flip, and the key page writes keys and its rebind tip as the player reads them.

#include "game/ui/SettingValues.h"

#include <gtest/gtest.h>

#include <vector>

#include "game/ui/SettingKeys.h"

namespace game {
namespace {

using Value = SettingValues::Value;
using engine::input::Key;

// One row of the table below. Starting from default settings, Changed is stepped Presses times in
// Direction, +1 or -1. Shown needs an entry for each press because the test indexes it by press
// number. Name becomes part of the test's name, so it may hold only letters and digits.
struct StepCase {
  const char* Name;
  Value Changed;
  int Direction;
  int Presses;
  std::vector<const char*> Shown;  // after each press
};

class SettingValuesSteps : public testing::TestWithParam<StepCase> {};

TEST_P(SettingValuesSteps, EachPressShowsTheNextStepAndTheFileTakesIt) {
  GameSettings settings;
  for (int i = 0; i < GetParam().Presses; ++i) {
    // The settings carry over from press to press, so each step starts from the value the one
    // before left.
    SettingValues::Step(GetParam().Changed, settings, GetParam().Direction);
    EXPECT_EQ(SettingValues::Shown(GetParam().Changed, settings), GetParam().Shown[static_cast<std::size_t>(i)]) << "press " << i;
  }
  // Whatever the steps leave is a value the file keeps as it is.
  EXPECT_EQ(GameSettings::FromJsonText(settings.ToJsonText(), "settings.json"), settings);
}

// The first entry of a row follows from the default: music starts at 60%, so going up shows 70%,
// 80%, 90%, 100% and then 100% again. A repeated last entry is a press at the end of the range,
// which changes nothing. The switches ignore the direction and flip at each press.
INSTANTIATE_TEST_SUITE_P(
    Cases, SettingValuesSteps,
    testing::Values(StepCase{"SoundDownToSilence", Value::SoundVolume, -1, 11,
                             {"90%", "80%", "70%", "60%", "50%", "40%", "30%", "20%", "10%", "0%", "0%"}},
                    StepCase{"SoundStopsAtFull", Value::SoundVolume, 1, 1, {"100%"}},
                    StepCase{"MusicUpToFull", Value::MusicVolume, 1, 5, {"70%", "80%", "90%", "100%", "100%"}},
                    StepCase{"UiScaleUpFromTheDisplay", Value::UiScale, 1, 3, {"110%", "125%", "125%"}},
                    StepCase{"UiScaleDown", Value::UiScale, -1, 3, {"90%", "75%", "75%"}},
                    StepCase{"ControlSizeDownStopsAtHalf", Value::ControlSize, -1, 3, {"75%", "50%", "50%"}},
                    StepCase{"ControlSizeUpStopsAtDouble", Value::ControlSize, 1, 5, {"125%", "150%", "175%", "200%", "200%"}},
                    StepCase{"OpacityStopsAtATenth", Value::ControlOpacity, -1, 8,
                             {"70%", "60%", "50%", "40%", "30%", "20%", "10%", "10%"}},
                    StepCase{"FpsSwitchFlipsEitherWay", Value::ShowFps, -1, 2, {"开", "关"}},
                    StepCase{"FullscreenSwitch", Value::Fullscreen, 1, 2, {"开", "关"}}),
    [](const testing::TestParamInfo<StepCase>& param) { return param.param.Name; });

TEST(SettingValuesTest, TheUiScaleComesBackToTheDisplayAndANumberAtItsEndIsNoChange) {
  GameSettings settings;
  EXPECT_EQ(SettingValues::Shown(Value::UiScale, settings), "跟随屏幕");
  // Up from the display setting gives 110%, and down again must give back the setting itself and
  // not a fixed 100%.
  EXPECT_TRUE(SettingValues::Step(Value::UiScale, settings, 1));
  EXPECT_TRUE(SettingValues::Step(Value::UiScale, settings, -1));
  EXPECT_EQ(settings.UiScale, GameSettings::UiScaleFromDisplay);
  // A hand-written scale between steps goes to the step next to it.
  settings.UiScale = 1.2f;
  // 1.2 is nearer to 1.25 than to 1.1, but the press goes down, so the direction decides and the
  // result is 1.1.
  SettingValues::Step(Value::UiScale, settings, -1);
  EXPECT_FLOAT_EQ(settings.UiScale, 1.1f);
  // 2.0 lies above the highest step, 1.25. Going up there is no step left, so Step returns false;
  // going down the first one is 1.25.
  settings.UiScale = 2.0f;
  EXPECT_FALSE(SettingValues::Step(Value::UiScale, settings, 1)) << "+ never makes the UI smaller";
  EXPECT_TRUE(SettingValues::Step(Value::UiScale, settings, -1));
  EXPECT_FLOAT_EQ(settings.UiScale, 1.25f);
  EXPECT_FALSE(SettingValues::Step(Value::SoundVolume, settings, 1)) << "already at 100%";
}

TEST(SettingKeysTest, KeysReadAsTheirCapsAndEscapeAndTheFunctionKeysCannotBeBound) {
  EXPECT_EQ(SettingKeys::KeyLabel(Key::J), "J");
  EXPECT_EQ(SettingKeys::KeyLabel(Key::Space), "空格");
  EXPECT_TRUE(SettingKeys::Bindable(Key::Space));
  EXPECT_FALSE(SettingKeys::Bindable(Key::Escape));
  EXPECT_FALSE(SettingKeys::Bindable(Key::F3));
  EXPECT_FALSE(SettingKeys::Bindable(Key::F12));
  engine::input::InputFrame frame;
  // F11 is down in the same frame and comes first, yet it is passed over and U is reported. A
  // frame with no key gives nullopt.
  frame.Press(Key::F11);
  frame.Press(Key::U);
  EXPECT_EQ(SettingKeys::PressedKey(frame), Key::U);
  EXPECT_EQ(SettingKeys::PressedKey(engine::input::InputFrame{}), std::nullopt);
}

TEST(SettingKeysTest, TheTipOfAMovedKeySaysWhichActionHadItAndWhatItHasNow) {
  KeyBindings keys;
  // Nothing else uses U, so the tip names only the action and its new key.
  const auto free = keys.Rebind(KeyAction::Attack1, Key::U);
  EXPECT_EQ(SettingKeys::RebindTip(free, keys), "攻击一 改为 U");
  const auto moved = keys.Rebind(KeyAction::Attack1, Key::I);
  EXPECT_EQ(SettingKeys::RebindTip(moved, keys), "I 已用于 防御，防御 改为 U");
}

}  // namespace
}  // namespace game
