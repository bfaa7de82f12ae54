#pragma once
// Loads a scene by name from content/Scenes/<name>.scene into the application: the old scene
// is torn down, then every active object gets Awake and OnEnable, then Start.

#include <string_view>

#include "engine/app/Application.h"

namespace engine {

class SceneLoader {
 public:
  // Throws ContentError naming the file and the place; the running scene is kept then.
  static Scene& Load(Application& application, std::string_view sceneName);
  // Whether Scenes/<name>.scene exists; a name that climbs out of the content root is refused
  // (std::invalid_argument naming it), as every resource path is.
  static bool Exists(std::string_view sceneName);
};

}  // namespace engine
