/*
 * Caches parsed prefabs by normalised path and serves them at once or through polled requests.
 * Load reads a missing prototype from disk, while LoadAsync only queues a request, which Pump
 * later settles by calling the same Load. Both maps sit in one state object that all the calls
 * share.
 */
#include "engine/templates/TemplateLibrary.h"

#include <array>
#include <map>
#include <vector>

#include "engine/resources/ContentRoot.h"
#include "engine/resources/FileIO.h"
#include "engine/templates/ContentError.h"
#include "engine/templates/TemplateReader.h"

namespace engine {
namespace {

constexpr std::array<std::string_view, 1> TemplateExtensions = {".prefab"};

struct LibraryState {
  std::map<std::string, std::unique_ptr<GameObject>, std::less<>> Loaded;
  std::map<std::string, std::shared_ptr<TemplateRequest>, std::less<>> Pending;
};

// Prototypes are objects, so the object table must outlive this cache; the table is never
// destroyed (engine/core/Object.cpp), and Clear lets a program tear the cache down itself.
LibraryState& State() {
  static LibraryState state;
  return state;
}

std::unique_ptr<GameObject> ReadFromDisk(const std::string& resourcePath) {
  const auto file = resources::ContentRoot::Find(resourcePath, TemplateExtensions);
  return TemplateReader::ReadTemplate(resources::FileIO::ReadAllText(file), resourcePath + ".prefab");
}

}  // namespace

const GameObject& TemplateLibrary::Load(std::string_view resourcePath) {
  const std::string path = resources::ContentRoot::Normalize(resourcePath);
  LibraryState& state = State();
  // The map owns each prototype through a pointer, so a returned reference stays valid while other
  // templates are added, until Clear.
  if (auto found = state.Loaded.find(path); found != state.Loaded.end()) return *found->second;
  try {
    // The file is read before emplace inserts anything, so a failed load leaves no entry and the
    // next call tries again.
    auto [entry, added] = state.Loaded.emplace(path, ReadFromDisk(path));
    return *entry->second;
  } catch (const ContentError&) {
    throw;
  } catch (const std::exception& error) {
    throw ContentError(error.what());
  }
}

std::shared_ptr<const TemplateRequest> TemplateLibrary::LoadAsync(std::string_view resourcePath) {
  LibraryState& state = State();
  const std::string path = resources::ContentRoot::Normalize(resourcePath);
  if (auto found = state.Pending.find(path); found != state.Pending.end()) return found->second;
  auto request = std::make_shared<TemplateRequest>(path);
  state.Pending.emplace(path, request);
  return request;
}

void TemplateLibrary::Pump() {
  LibraryState& state = State();
  if (state.Pending.empty()) return;
  // Taking the whole map first means that a LoadAsync made while the loop runs lands in the
  // emptied map and waits for the next Pump.
  auto pending = std::move(state.Pending);
  state.Pending.clear();
  for (auto& [path, request] : pending) {
    try {
      request->Deliver(Load(path));
    } catch (const std::exception& error) {
      // A failure settles only its own request; the loop goes on with the others.
      request->Fail(error.what());
    }
  }
}

bool TemplateLibrary::IsLoaded(std::string_view resourcePath) { return State().Loaded.contains(resourcePath); }

void TemplateLibrary::Clear() {
  State().Loaded.clear();
  State().Pending.clear();
}

}  // namespace engine
