/*
 * Clears the game's statics and then calls ResetEngineState, so a game fixture needs only this one
 * call. Registrations and installed fronts go through their owners' resets, while published
 * pointers are simply set to null. A new static or Instance in the game needs a line here as well.
 */
#include "tests/support/ResetGameState.h"

#include "game/base/BattleFront.h"
#include "game/base/EconomyFront.h"
#include "game/base/GameView.h"
#include "game/base/Logger_UI.h"
#include "game/base/MapFront.h"
#include "game/base/PanelsFront.h"
#include "game/base/SessionFront.h"
#include "game/core/MyGameManager.h"
#include "game/base/MyEvents.h"
#include "game/base/MyLogger.h"
#include "game/base/Sound.h"
#include "game/base/Tips.h"
#include "game/data/MyCommonData.h"
#include "game/input/Joystick_UI.h"
#include "game/input/GameSettings.h"
#include "game/input/KeyBindings.h"
#include "game/input/TouchControls_UI.h"
#include "game/input/MyTouchHandler.h"
#include "game/ui/BlackScreen_UI.h"
#include "game/ui/GameTips_UI.h"
#include "game/platform/AndroidBridge.h"
#include "game/ui/Login_UI.h"
#include "game/ui/Notice_UI.h"
#include "game/ui/Setting_UI.h"
#include "game/ui/Start_UI.h"
#include "game/ui/Toast_UI.h"
#include "game/world/MyMapHandler.h"
#include "game/world/MyPrefabLoader.h"
#include "tests/support/ResetEngineState.h"

namespace testing_support {

void ResetGameState() {
  game::MyEvents::ResetForTests();
  game::MyTouchHandler::ResetForTests();
  game::Tips::ResetForTests();
  game::Sound::Unplug();
  // A fake front that is still alive is no longer installed after these six calls; InstalledFronts
  // has Reinstall to put it back.
  game::GameView::ResetForTests();
  game::EconomyFront::ResetForTests();
  game::MapFront::ResetForTests();
  game::PanelsFront::ResetForTests();
  game::SessionFront::ResetForTests();
  game::BattleFront::ResetForTests();
  // From here on, pointers are cleared without deleting what they point to. The objects belong to
  // whoever made them, and may even stand on a test's stack, as in ResetGameStateTest.
  game::MyLogger::ScreenLog = nullptr;
  game::Logger_UI::Instance = nullptr;
  game::Joystick_UI::Instance = nullptr;
  // Resets the active bindings in place.
  game::KeyBindings::Active().ResetToDefaults();
  game::GameSettings::ResetForTests();
  game::TouchControls_UI::PlayerOpacity = 1.0f;
  game::TouchControls_UI::PlayerSize = 1.0f;
  game::GameTips_UI::Instance = nullptr;
  game::MyGameManager::Instance = nullptr;
  game::BlackScreen_UI::Instance = nullptr;
  game::Notice_UI::Instance = nullptr;
  game::Toast_UI::Instance = nullptr;
  game::Start_UI::Instance = nullptr;
  game::Login_UI::Instance = nullptr;
  game::Setting_UI::Instance = nullptr;
  game::AndroidBridge::Instance = nullptr;
  game::MyPrefabLoader::Instance = nullptr;
  game::MyMapHandler::Instance = nullptr;
  game::MyCommonData::Clear();
  ResetEngineState();
}

}  // namespace testing_support
