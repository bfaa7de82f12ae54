/*
 * Dirties a sample of the game's and the engine's statics, calls ResetGameState once and checks
 * that each is back at its start.
 */
#include <gtest/gtest.h>

#include <string_view>

#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/resources/ContentRoot.h"
#include "game/base/MyEvents.h"
#include "game/base/Tips.h"
#include "game/input/Joystick_UI.h"
#include "game/world/MyPrefabLoader.h"
#include "tests/support/ResetGameState.h"

namespace {

int calls = 0;
void CountCall(game::MyEvents::Objs) { ++calls; }
void IgnoreTip(int, std::string_view, int) {}

TEST(ResetGameState, LeavesNoHandlerSinkInstanceOrEngineSettingOfTheTestBefore) {
  // Read before the test changes it, so the last check needs no fixed path for the default.
  const std::filesystem::path defaultRoot = engine::resources::ContentRoot::Root();
  game::MyEvents::Regist(game::MyEvents::EventKey::OnUIUpdate, game::MyEvents::CommonEvent::Bind<&CountCall>());
  game::Tips::Plug(&IgnoreTip);
  game::Joystick_UI joystick;
  game::Joystick_UI::Instance = &joystick;
  game::MyPrefabLoader loader;
  game::MyPrefabLoader::Instance = &loader;
  engine::Clock::SetFixedTicks(5);
  engine::Log::SetLevel(engine::LogLevel::Off);
  engine::resources::ContentRoot::SetRoot("/nowhere");

  testing_support::ResetGameState();

  // Counting starts after the reset, so a handler that was still registered would make this 1.
  calls = 0;
  game::MyEvents::Call(game::MyEvents::EventKey::OnUIUpdate, {0.1f});
  EXPECT_EQ(calls, 0);
  EXPECT_FALSE(game::Tips::Plugged());
  EXPECT_EQ(game::Joystick_UI::Instance, nullptr);
  EXPECT_EQ(game::MyPrefabLoader::Instance, nullptr);
  // The fixed clock would still answer 5; the system clock is taken never to show that very value.
  EXPECT_NE(engine::Clock::NowTicks(), 5);
  EXPECT_EQ(engine::Log::Level(), engine::LogLevel::Info);
  EXPECT_EQ(engine::resources::ContentRoot::Root(), defaultRoot);
}

}  // namespace
