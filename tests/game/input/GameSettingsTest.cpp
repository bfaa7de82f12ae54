/*
 * Checks that settings survive a save and load, and that bad input never stops the game from
 * getting usable ones. A file that cannot be read as a whole gives all defaults, while a single
 * bad value loses only itself. The cases compare whole GameSettings objects, so an unexpected
 * change in another compared field fails them too.
 */
#include "game/input/GameSettings.h"

#include <ostream>
#include <gtest/gtest.h>

#include <string>

#include "engine/resources/FileIO.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"

namespace game {
namespace {

using engine::input::Key;
using engine::resources::FileIO;

TEST(GameSettingsTest, AMissingFileGivesTheDefaults) {
  testing_support::TempDir folder;
  EXPECT_EQ(GameSettings::Load(folder / GameSettings::FileName), GameSettings{});
}

TEST(GameSettingsTest, SavedSettingsLoadBackTheSame) {
  testing_support::TempDir folder;
  GameSettings settings;
  settings.SoundVolume = 0.25f;
  // Zero is a valid volume and must come back as zero, not be taken for a missing value.
  settings.MusicVolume = 0.0f;
  settings.UiScale = 1.5f;
  settings.ControlSize = 1.25f;
  settings.ControlOpacity = 0.5f;
  settings.ShowFps = true;
  settings.Fullscreen = true;
  settings.Keys.Rebind(KeyAction::Attack1, Key::K);
  settings.Keys.Rebind(KeyAction::MoveUp, Key::Up);
  settings.Save(folder / GameSettings::FileName);
  EXPECT_EQ(GameSettings::Load(folder / GameSettings::FileName), settings);
}

TEST(GameSettingsTest, ABrokenFileGivesTheDefaultsWithALogLineNamingIt) {
  testing_support::TempDir folder;
  const auto file = folder / GameSettings::FileName;
  // The text breaks off after the comma, so even the well-formed SoundVolume before it must not be
  // kept.
  FileIO::AtomicReplace(file, "{\"SoundVolume\": 0.5,");
  testing_support::LogCapture log;
  EXPECT_EQ(GameSettings::Load(file), GameSettings{});
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, file.string()));
}

// Here the path exists but cannot be read as a file. Load must still return, with exactly one
// warning.
TEST(GameSettingsTest, AFolderInThePlaceOfTheFileGivesTheDefaults) {
  testing_support::TempDir folder;
  std::filesystem::create_directory(folder / GameSettings::FileName);
  testing_support::LogCapture log;
  EXPECT_EQ(GameSettings::Load(folder / GameSettings::FileName), GameSettings{});
  EXPECT_EQ(log.Count(engine::LogLevel::Warning), 1u);
}

// The json is one member without the outer braces; the field is the name the warning must quote,
// with a dotted path for a nested entry.
struct BadValueCase {
  std::string json;
  std::string field;
};

// gtest finds this through the argument's type, so it has to stay in the same namespace as
// BadValueCase.
void PrintTo(const BadValueCase& c, std::ostream* out) { *out << c.field; }

class GameSettingsBadValueTest : public ::testing::TestWithParam<BadValueCase> {};

// One bad value takes its default; the good value next to it is kept.
TEST_P(GameSettingsBadValueTest, ABadValueFallsBackToItsDefaultAndIsLogged) {
  testing_support::LogCapture log;
  const std::string text = "{\"ShowFps\": true, " + GetParam().json + "}";
  const GameSettings settings = GameSettings::FromJsonText(text, "settings.json");
  GameSettings expected;
  expected.ShowFps = true;
  EXPECT_EQ(settings, expected);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "'" + GetParam().field + "'"));
}

// The cases cover wrong types, numbers out of range, an unknown action and an unknown key name.
INSTANTIATE_TEST_SUITE_P(
    Values, GameSettingsBadValueTest,
    ::testing::Values(BadValueCase{"\"SoundVolume\": \"loud\"", "SoundVolume"},
                      BadValueCase{"\"MusicVolume\": 1.5", "MusicVolume"},
                      BadValueCase{"\"UiScale\": 0.1", "UiScale"},
                      BadValueCase{"\"ControlOpacity\": 0", "ControlOpacity"},
                      BadValueCase{"\"Fullscreen\": 1", "Fullscreen"},
                      BadValueCase{"\"KeyBindings\": []", "KeyBindings"},
                      BadValueCase{"\"KeyBindings\": {\"Jump\": \"Space\"}", "KeyBindings.Jump"},
                      BadValueCase{"\"KeyBindings\": {\"Attack1\": \"Banana\"}", "KeyBindings.Attack1"}));

// Both actions ask for K. Attack2 ends up with it and Attack1 on J, so the two never share a key.
TEST(GameSettingsTest, AKeyWrittenTwiceEndsUpBoundOnce) {
  const GameSettings settings =
      GameSettings::FromJsonText("{\"KeyBindings\": {\"Attack1\": \"K\", \"Attack2\": \"K\"}}", "settings.json");
  EXPECT_EQ(settings.Keys.KeyOf(KeyAction::Attack2), Key::K);
  EXPECT_EQ(settings.Keys.KeyOf(KeyAction::Attack1), Key::J);
}

// With the default scale the display's 2.0 comes back. A scale of 1.25 replaces it rather than
// multiplying it, which would give 2.5.
TEST(GameSettingsTest, AZeroUiScaleFollowsTheDisplay) {
  GameSettings settings;
  EXPECT_FLOAT_EQ(settings.EffectiveUiScale(2.0f), 2.0f);
  settings.UiScale = 1.25f;
  EXPECT_FLOAT_EQ(settings.EffectiveUiScale(2.0f), 1.25f);
}

}  // namespace
}  // namespace game
