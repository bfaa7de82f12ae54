#pragma once
// The start every benchmark of the shipped game shares: Main.scene loaded and its first frame
// run, then, since no store answers in a benchmark, the login panel closed and a new game
// started as the start panel does. The map change it begins is the caller's to run.

namespace engine {
class Application;
}
namespace game {
class MyGameManager;
}

namespace bench {

// The game manager of the loaded scene, or nullptr when the scene has none or no login panel
// came up (nothing is started then).
game::MyGameManager* StartNewGameOnMainScene(engine::Application& app, float frameTime);

}  // namespace bench
