/*
 * Loads the main scene and runs one frame before reading the two Instance pointers; the login
 * panel is hidden before GameStart, and neither happens if either pointer is null.
 */
#include "bench/support/MainSceneStart.h"

#include "engine/app/Application.h"
#include "engine/app/SceneLoader.h"
#include "game/core/MyGameManager.h"
#include "game/ui/Login_UI.h"

namespace bench {

game::MyGameManager* StartNewGameOnMainScene(engine::Application& app, float frameTime) {
  engine::SceneLoader::Load(app, "Main");
  app.RunFrame(frameTime);
  game::MyGameManager* manager = game::MyGameManager::Instance;
  if (manager == nullptr || game::Login_UI::Instance == nullptr) return nullptr;
  game::Login_UI::Instance->Hide();
  manager->GameStart(true);
  return manager;
}

}  // namespace bench
