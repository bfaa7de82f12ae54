/*
 * Walks the content folder, reads each template file and records the key and extensionless
 * resource path of those whose root carries a description. ScanPrefabs resets the results, fixes
 * the root path, recurses through ScanDirectory and saves only if every template could be read.
 * The nodes and the error count are members because the recursion adds to them across folders.
 */
#include "game/world/MyPrefabScanner.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/resources/ContentRoot.h"
#include "engine/resources/FileIO.h"
#include "engine/templates/TemplateReader.h"
#include "game/data/MyJsonTool.h"
#include "game/world/MyPrefabDescription.h"

namespace game {
namespace {

std::vector<std::filesystem::directory_entry> SortedEntries(const std::filesystem::path& folder) {
  std::vector<std::filesystem::directory_entry> entries(std::filesystem::directory_iterator(folder), {});
  // Directory iteration has no defined order; sorting by name gives the same list for the same
  // files on every run.
  std::sort(entries.begin(), entries.end(),
            [](const auto& a, const auto& b) { return a.path().filename() < b.path().filename(); });
  return entries;
}

}  // namespace

int MyPrefabScanner::ScanPrefabs() {
  TryInit();
  nodes.clear();
  _errors = 0;
  ScanDirectory(orvixResourcesRootPath);
  engine::Log::Info("scan finish");
  // A template that failed to read would drop out of the list, and every map naming it with it.
  if (_errors > 0) {
    engine::Log::Error("{} template(s) failed to read; the template list {} is left as it was", _errors, _jsonPath);
    return _errors;
  }
  SaveToJson(_jsonPath);
  return _errors;
}

void MyPrefabScanner::TryInit() {
  // A root path that is already set is kept as it stands. It must end in a separator, since
  // ScanDirectory cuts exactly its length off the front of each file path.
  if (!orvixResourcesRootPath.empty()) return;
  orvixResourcesRootPath = std::filesystem::absolute(engine::resources::ContentRoot::Root()).lexically_normal().string();
  if (orvixResourcesRootPath.back() != '/') orvixResourcesRootPath += '/';
}

void MyPrefabScanner::ScanDirectory(const std::filesystem::path& path) {
  const auto entries = SortedEntries(path);
  for (const auto& entry : entries) {
    if (!entry.is_regular_file() || entry.path().extension().string() != extension) continue;
    const std::string absolute = entry.path().lexically_normal().string();
    engine::Log::Info("扫描到的预制体: {}", absolute);
    // With the root "/data/" (6 characters), "/data/Maps/Tree.prefab" becomes "Maps/Tree.prefab";
    // dropping the 7 characters of ".prefab" from those 16 leaves "Maps/Tree".
    std::string relative = absolute.substr(orvixResourcesRootPath.size());
    relative.resize(relative.size() - extension.size());
    // Stays null when reading throws, so one bad file is counted and the scan goes on to report
    // the others.
    std::unique_ptr<engine::GameObject> root;
    try {
      root = engine::TemplateReader::ReadTemplate(engine::resources::FileIO::ReadAllText(entry.path()), relative + extension);
    } catch (const std::exception& error) {
      engine::Log::Error("{}", error.what());
      ++_errors;
    }
    const MyPrefabDescription* description = root ? root->GetComponent<MyPrefabDescription>() : nullptr;
    if (description == nullptr) {
      engine::Log::Warning("预制体 {}, 不包含脚本 MyPrefabDescription, 已跳过", relative);
      continue;
    }
    std::replace(relative.begin(), relative.end(), '\\', '/');
    engine::Log::Info("加入记录的预制体: {}", relative);
    nodes.push_back({description->Key(), relative});
  }
  for (const auto& entry : entries) {
    // Extends the path passed in, so deeper files still begin with the root path that is cut off
    // above.
    if (entry.is_directory()) ScanDirectory(path / entry.path().filename());
  }
}

void MyPrefabScanner::SaveToJson(const std::string& jsonPath) const {
  MyJsonTool document;
  document.AddList("nodes", nodes);
  const std::filesystem::path target = std::filesystem::path(jsonPath).is_absolute()
                                           ? std::filesystem::path(jsonPath)
                                           : std::filesystem::path(orvixResourcesRootPath) / jsonPath;
  std::filesystem::create_directories(target.parent_path());
  document.SaveJson_ToJsonFilePath(target.string());
}

}  // namespace game
