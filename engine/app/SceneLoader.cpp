/*
 * Reads and builds all the objects of a scene before touching the running one, so a load that
 * fails while reading changes nothing.
 */
#include "engine/app/SceneLoader.h"

#include <array>
#include <fmt/format.h>

#include "engine/resources/ContentRoot.h"
#include "engine/resources/FileIO.h"
#include "engine/templates/ContentError.h"
#include "engine/templates/TemplateReader.h"

namespace engine {
namespace {

constexpr std::array<std::string_view, 1> SceneExtensions = {".scene"};

std::string ResourcePathOf(std::string_view sceneName) { return fmt::format("Scenes/{}", sceneName); }

}  // namespace

bool SceneLoader::Exists(std::string_view sceneName) {
  const auto base = resources::ContentRoot::Root() / resources::ContentRoot::Normalize(ResourcePathOf(sceneName));
  // The += operator appends plain text, where / would start a subfolder: Scenes/Town becomes
  // Scenes/Town.scene.
  return resources::FileIO::Exists(std::filesystem::path(base) += SceneExtensions[0]);
}

Scene& SceneLoader::Load(Application& application, std::string_view sceneName) {
  const std::string resourcePath = ResourcePathOf(sceneName);
  std::vector<std::unique_ptr<GameObject>> roots;
  try {
    const auto file = resources::ContentRoot::Find(resourcePath, SceneExtensions);
    roots = TemplateReader::ReadScene(resources::FileIO::ReadAllText(file), resourcePath + ".scene");
  } catch (const ContentError&) {
    // Passes through unchanged; the handler below turns other standard exceptions into
    // ContentError, keeping just their message.
    throw;
  } catch (const std::exception& error) {
    throw ContentError(error.what());
  }
  // From here the old scene is gone. The application owns the new one, so the returned reference
  // lasts until the next replacement.
  Scene& scene = application.ReplaceScene(std::make_unique<Scene>(std::string(sceneName)));
  scene.AddLoaded(std::move(roots));
  return scene;
}

}  // namespace engine
