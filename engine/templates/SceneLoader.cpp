/*
 * Turns a scene name into the application's current scene: finds the file, parses it into detached
 * root objects, then replaces the scene and hands the roots over.
 */
#include "engine/templates/SceneLoader.h"

#include <array>
#include <fmt/format.h>

#include "engine/resources/ContentRoot.h"
#include "engine/resources/FileIO.h"
#include "engine/templates/ContentError.h"
#include "engine/templates/TemplateReader.h"

namespace engine {

Scene& SceneLoader::Load(Application& application, std::string_view sceneName) {
  constexpr std::array<std::string_view, 1> extensions = {".scene"};
  const std::string resourcePath = fmt::format("Scenes/{}", sceneName);
  // Filled completely before ReplaceScene runs, so a missing or malformed file throws while the
  // current scene is still in place.
  std::vector<std::unique_ptr<GameObject>> roots;
  try {
    const auto file = resources::ContentRoot::Find(resourcePath, extensions);
    roots = TemplateReader::ReadScene(resources::FileIO::ReadAllText(file), resourcePath + ".scene");
  } catch (const ContentError&) {
    throw;
  } catch (const std::exception& error) {
    throw ContentError(error.what());
  }
  Scene& scene = application.ReplaceScene(std::make_unique<Scene>(std::string(sceneName)));
  scene.AddLoaded(std::move(roots));
  return scene;
}

}  // namespace engine
