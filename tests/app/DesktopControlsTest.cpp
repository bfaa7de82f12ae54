// The settings panel over a running game in the shipped Main.scene, with the desktop controls
// the program runs: a tap on a panel button changes the settings in use, takes effect at once
// (the sound's volumes, the touch controls, the UI scale, the FPS corner) and is in
// settings.json, which reads back equal to the settings in use; a key rebound to one that is
// taken moves it and says so; the reset brings back the defaults.

#include "app/DesktopControls.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "game/input/GameSettings.h"
#include "game/input/KeyBindings.h"
#include "game/input/TouchControls_UI.h"
#include "game/ui/Setting_UI.h"
#include "tests/game/core/GameFixture.h"

namespace {

using game::GameSettings;
using game::KeyAction;
using game::KeyBindings;
using game::Setting_UI;
using Value = game::SettingValues::Value;
using engine::input::Key;

// Starts a new game with the settings panel already open, so each test begins at its first tap.
// The helpers act on the panel's buttons and on published input frames, and read results from the
// running game and from the settings file.
class DesktopControlsTest : public testing::Test, public testing_support::GameFixture {
 public:
  void SetUp() override {
    desktop = std::make_unique<app::DesktopControls>(Data.Path(), nullptr, false);
    App->AddSystem(*desktop);
    LogInAndStartNewGame();
    Manager->Show_Setting_UI();
    RunFrames(1);
    ASSERT_TRUE(Panel().IsShown());
    // Stops the test here if the rows are missing, since the tests tap these buttons.
    ASSERT_NE(Panel().StepButton(Value::SoundVolume, 1), nullptr) << "the panel built no rows";
  }
  void TearDown() override {
    // The app was given a reference to the system, so it has to be taken out before the object is
    // destroyed.
    App->RemoveSystem(*desktop);
    desktop.reset();
  }

  static Setting_UI& Panel() { return *Setting_UI::Instance; }
  // Fires the button's click event directly, with no touch or layout involved. A null button fails
  // the test, but the assertion leaves only this helper, so the calling test runs on.
  static void Tap(game::MyItemButton_UI* button) {
    ASSERT_NE(button, nullptr);
    button->OnItemButtonClicked.Invoke();
  }
  // Loads the file anew on each call, so a comparison with the active settings shows what was
  // really written.
  GameSettings OnDisk() const { return GameSettings::Load(Data.Path() / GameSettings::FileName); }
  engine::GameObject& Joystick() const { return *App->GetScene().Find("UI/layer_RoleControl/Joystick"); }
  // A frame in which `key` went down, then a quiet one.
  void PressKey(Key key) {
    engine::input::InputFrame frame;
    // The new frame replaces the published one, so the current screen size is carried over into
    // it.
    frame.ScreenSize = engine::input::Input::ScreenSize();
    frame.Press(key);
    engine::input::Input::Publish(frame);
    RunFrames(1);
    // Both sets are cleared so that the key counts as released; the same key can then be pressed
    // afresh, as the Escape test does twice in a row.
    frame.HeldKeys.reset();
    frame.PressedKeys.reset();
    engine::input::Input::Publish(frame);
    RunFrames(1);
  }

  std::unique_ptr<app::DesktopControls> desktop;
};

// One setting and the button step to tap, -1 or 1. InUse looks at the stored value, Applied at its
// effect in the running game, so a value that is saved but has no effect still fails.
struct ValueCase {
  const char* Name;
  Value Changed;
  int Direction;
  std::function<bool(const GameSettings&)> InUse;
  std::function<bool(DesktopControlsTest&)> Applied;
};

class DesktopControlsValueTest : public DesktopControlsTest, public testing::WithParamInterface<ValueCase> {};

TEST_P(DesktopControlsValueTest, APanelButtonChangesTheSettingAppliesItAndSavesIt) {
  const ValueCase& c = GetParam();
  // Without this a case whose effect was there from the start would pass even if the tap did
  // nothing.
  EXPECT_FALSE(c.Applied(*this)) << "already applied before the tap";
  Tap(Panel().StepButton(c.Changed, c.Direction));
  // The text on the panel must match the text made from the active settings right after the tap,
  // before any frame runs.
  EXPECT_EQ(Panel().Shown(c.Changed), game::SettingValues::Shown(c.Changed, GameSettings::Active()));
  // The touch controls are off under the panel; they follow once it closes.
  Panel().Hide();
  RunFrames(2);
  EXPECT_TRUE(c.InUse(GameSettings::Active()));
  EXPECT_TRUE(c.Applied(*this));
  EXPECT_EQ(OnDisk(), GameSettings::Active()) << "settings.json reads back as the settings in use";
}

// The expected values are one step away from the defaults. Music, for example, goes up to 0.7 here
// and down to 0.5 in the restart test below, so changing a default or a step size means changing
// these numbers too.
INSTANTIATE_TEST_SUITE_P(
    Cases, DesktopControlsValueTest,
    testing::Values(
        ValueCase{"SoundVolume", Value::SoundVolume, -1, [](const GameSettings& s) { return s.SoundVolume == 0.9f; },
                  [](DesktopControlsTest& run) { return run.desktop->Sound().SoundVolume() == 0.9f; }},
        ValueCase{"MusicVolume", Value::MusicVolume, 1, [](const GameSettings& s) { return s.MusicVolume == 0.7f; },
                  [](DesktopControlsTest& run) { return run.desktop->Sound().MusicVolume() == 0.7f; }},
        ValueCase{"ControlOpacity", Value::ControlOpacity, -1, [](const GameSettings& s) { return s.ControlOpacity == 0.7f; },
                  [](DesktopControlsTest& run) {
                    const auto* group = run.Joystick().GetComponent<engine::ui::CanvasGroup>();
                    const float scene = run.Joystick().GetComponent<game::TouchControls_UI>()->Opacity;
                    // The setting multiplies the opacity given in the scene instead of replacing
                    // it: a scene value of 0.5 would give an alpha of 0.35. The tolerance absorbs
                    // float rounding.
                    return group != nullptr && std::abs(group->Alpha - scene * 0.7f) < 1e-5f;
                  }},
        ValueCase{"ControlSize", Value::ControlSize, 1, [](const GameSettings& s) { return s.ControlSize == 1.25f; },
                  [](DesktopControlsTest& run) {
                    // The joystick is 280 wide and high at size 1, so 1.25 makes it 350 both ways.
                    return run.Joystick().GetComponent<engine::ui::RectTransform>()->Size == engine::Vector2(280.0f * 1.25f);
                  }},
        ValueCase{"UiScale", Value::UiScale, 1, [](const GameSettings& s) { return s.UiScale == 1.1f; },
                  [](DesktopControlsTest&) {
                    const engine::ui::Canvas* canvas = engine::ui::Canvas::Main();
                    // The player's scale comes on top of the fit to the screen: at a screen height
                    // twice the reference height the factor would be 2.2.
                    return std::abs(canvas->ScaleFactor() - 1.1f * canvas->ScreenSize().y / canvas->ReferenceHeight) < 1e-5f;
                  }},
        ValueCase{"ShowFps", Value::ShowFps, 1, [](const GameSettings& s) { return s.ShowFps; },
                  [](DesktopControlsTest&) {
                    const engine::GameObject* label = engine::ui::Canvas::Main()->GetGameObject().FindChild("FpsOverlay");
                    // A label that does not exist and one that is switched off both count as not
                    // shown, so the test before the tap holds in either case.
                    return label != nullptr && label->ActiveSelf();
                  }}),
    [](const testing::TestParamInfo<ValueCase>& param) { return param.param.Name; });

// --ui-scale: the run's scale wins over the display's and the settings file's, the file keeps
// its own value, and once the player picks a scale on the panel the pick counts.
TEST_F(DesktopControlsTest, TheCommandLinesUiScaleWinsUntilThePlayerPicksOneAndTheFileKeepsItsOwn) {
  // The first instance is removed and destroyed before the file is written, so the second one
  // starts on a file that holds 0.75.
  App->RemoveSystem(*desktop);
  desktop.reset();
  // Copied from the active settings so that the scale is the only value that differs.
  GameSettings inFile = GameSettings::Active();
  inFile.UiScale = 0.75f;
  inFile.Save(Data.Path() / GameSettings::FileName);
  desktop = std::make_unique<app::DesktopControls>(Data.Path(), nullptr, false, 1.5f);
  App->AddSystem(*desktop);
  EXPECT_EQ(engine::ui::Canvas::PlayerScale, 1.5f);
  // Tapping an unrelated setting makes the panel save, which is the moment the run's 1.5 could
  // slip into the file.
  Tap(Panel().StepButton(Value::SoundVolume, -1));
  EXPECT_EQ(engine::ui::Canvas::PlayerScale, 1.5f) << "another setting leaves the run's scale";
  EXPECT_EQ(OnDisk().UiScale, 0.75f) << "the run's scale is not written to the file";
  // The step starts from the file's 0.75 and not from the run's 1.5, which is why one tap up lands
  // on 0.9.
  Tap(Panel().StepButton(Value::UiScale, 1));
  EXPECT_EQ(engine::ui::Canvas::PlayerScale, 0.9f) << "the player's pick on the panel counts";
  EXPECT_EQ(OnDisk().UiScale, 0.9f);
}

TEST_F(DesktopControlsTest, AKeyTakenByAnotherActionMovesWithAWarningAndIsSaved) {
  Tap(Panel().PageTab(Setting_UI::Page::Keys));
  EXPECT_EQ(Panel().ShownKey(KeyAction::Attack1), "J");
  Tap(Panel().KeyButton(KeyAction::Attack1));
  EXPECT_EQ(Panel().WaitingFor(), KeyAction::Attack1);
  EXPECT_EQ(Panel().ShownKey(KeyAction::Attack1), "请按键");
  PressKey(Key::I);  // the defend key
  EXPECT_EQ(Panel().WaitingFor(), std::nullopt);
  EXPECT_EQ(KeyBindings::Active().KeyOf(KeyAction::Attack1), Key::I);
  EXPECT_EQ(KeyBindings::Active().KeyOf(KeyAction::Defend), Key::J) << "the old key went to the action that had I";
  EXPECT_EQ(Panel().Notice(), "I 已用于 防御，防御 改为 J");
  EXPECT_EQ(Panel().ShownKey(KeyAction::Attack1), "I");
  EXPECT_EQ(Panel().ShownKey(KeyAction::Defend), "J");
  // Compares the whole set of bindings, so a change to an action that took no part in the swap
  // would show up too.
  EXPECT_EQ(OnDisk().Keys, KeyBindings::Active());
}

TEST_F(DesktopControlsTest, EscapeAndTheFunctionKeysLeaveTheKeysAsTheyAre) {
  Tap(Panel().PageTab(Setting_UI::Page::Keys));
  Tap(Panel().KeyButton(KeyAction::Save));
  PressKey(Key::F5);
  EXPECT_EQ(Panel().WaitingFor(), KeyAction::Save) << "a function key is not taken";
  // F5 left the panel still waiting, so this Escape has a rebind to cancel.
  PressKey(Key::Escape);
  EXPECT_EQ(Panel().WaitingFor(), std::nullopt);
  EXPECT_EQ(Panel().Notice(), "已取消");
  EXPECT_TRUE(KeyBindings::Active().IsDefault());
  // This also requires that opening the panel and starting a game write no settings file.
  EXPECT_FALSE(std::filesystem::exists(Data.Path() / GameSettings::FileName)) << "nothing changed, nothing written";
}

TEST_F(DesktopControlsTest, EscapeClosesThePanelUnlessItCancelsARebind) {
  Tap(Panel().PageTab(Setting_UI::Page::Keys));
  Tap(Panel().KeyButton(KeyAction::Save));
  // The same key has two meanings, told apart by whether the panel is waiting for a key. The first
  // press ends the wait, so the second finds none and closes the panel.
  PressKey(Key::Escape);
  EXPECT_TRUE(Panel().IsShown()) << "the first Esc only cancels the rebind";
  PressKey(Key::Escape);
  EXPECT_FALSE(Panel().IsShown());
}

TEST_F(DesktopControlsTest, TheResetBringsBackTheDefaultKeysInUseAndOnDisk) {
  Tap(Panel().PageTab(Setting_UI::Page::Keys));
  Tap(Panel().KeyButton(KeyAction::MoveUp));
  PressKey(Key::Up);
  Tap(Panel().KeyButton(KeyAction::Attack2));
  PressKey(Key::Space);
  // Makes sure a changed key had reached the file; otherwise the default keys found there after
  // the reset would prove nothing.
  ASSERT_EQ(OnDisk().Keys.KeyOf(KeyAction::MoveUp), Key::Up);
  Tap(Panel().ResetKeysButton());
  RunFrames(1);
  EXPECT_TRUE(KeyBindings::Active().IsDefault());
  EXPECT_TRUE(OnDisk().Keys.IsDefault());
  EXPECT_EQ(Panel().ShownKey(KeyAction::MoveUp), "W");
  EXPECT_EQ(Panel().Notice(), "按键已恢复默认");
}

TEST_F(DesktopControlsTest, EverythingThePanelChangedReadsBackEqualAtTheNextStart) {
  Tap(Panel().StepButton(Value::SoundVolume, -1));
  Tap(Panel().StepButton(Value::MusicVolume, -1));
  Tap(Panel().StepButton(Value::UiScale, -1));
  Tap(Panel().StepButton(Value::ControlSize, -1));
  Tap(Panel().StepButton(Value::Fullscreen, 1));
  Tap(Panel().PageTab(Setting_UI::Page::Keys));
  Tap(Panel().KeyButton(KeyAction::MoveLeft));
  PressKey(Key::Left);
  // A copy, not a reference, because the active settings are overwritten below.
  const GameSettings changed = GameSettings::Active();
  App->RemoveSystem(*desktop);
  desktop.reset();
  // The active settings are static and outlive the destroyed instance. Setting them to defaults
  // means that the equality below can come only from the file.
  GameSettings::Active() = GameSettings{};
  desktop = std::make_unique<app::DesktopControls>(Data.Path(), nullptr, false);
  App->AddSystem(*desktop);
  EXPECT_EQ(GameSettings::Active(), changed);
  EXPECT_EQ(KeyBindings::Active().KeyOf(KeyAction::MoveLeft), Key::Left);
  // These two look past the stored values at the sound and the touch controls, to show that loaded
  // settings are also applied at the start.
  EXPECT_FLOAT_EQ(desktop->Sound().MusicVolume(), 0.5f);
  EXPECT_FLOAT_EQ(game::TouchControls_UI::PlayerSize, 0.75f);
}

// The F3 corner: frame rate and frame time, then the last frame's draw calls and triangles
// (thousands shortened from ten thousand on).
struct FpsLineCase {
  std::string Name;
  float FrameSeconds;
  int DrawCalls;
  std::int64_t Triangles;
  std::string Line;
};

class FpsLineTest : public testing::TestWithParam<FpsLineCase> {};

// FpsLine is called without an instance, so no game or panel is needed and the whole line is
// compared, spacing included.
TEST_P(FpsLineTest, ShowsDrawsAndTrianglesBesideTheFrameRate) {
  EXPECT_EQ(app::DesktopControls::FpsLine(GetParam().FrameSeconds, GetParam().DrawCalls, GetParam().Triangles), GetParam().Line);
}

// A frame of 1/60 s gives 60 FPS and 16.7 ms. 7292 triangles stay in full, while 1,234,567 become
// 1234.6k. A frame time of zero has no rate, so the line shows dashes and leaves out the
// milliseconds.
INSTANTIATE_TEST_SUITE_P(
    Lines, FpsLineTest,
    testing::Values(FpsLineCase{"SmallScene", 1.0f / 60.0f, 25, 7292, "60 FPS  16.7 ms  25 draws  7292 tris"},
                    FpsLineCase{"BigBattle", 0.05f, 31, 1'234'567, "20 FPS  50.0 ms  31 draws  1234.6k tris"},
                    FpsLineCase{"NothingDrawnYet", 0.0f, 0, 0, "-- FPS  0 draws  0 tris"}),
    [](const testing::TestParamInfo<FpsLineCase>& param) { return param.param.Name; });

}  // namespace
