/*
 * Turns the relative paths that loaders ask for into files below one root folder, and caches the
 * texts read from them. A request is first normalized, which refuses bad paths by their spelling
 * alone; then extensions are appended in turn until a regular file turns up, and that file's
 * resolved location is checked against the resolved root. The root and the cache live in one
 * process-wide state without a lock, and replacing the root also empties the cache.
 */
#include "engine/resources/ContentRoot.h"

#include <cstdlib>
#include <iterator>
#include <optional>
#include <stdexcept>
#include <unordered_map>
#include <vector>

#include <fmt/format.h>

#include "engine/resources/FileIO.h"

namespace engine::resources {
namespace {

struct State {
  std::optional<std::filesystem::path> Root;
  // Keyed by the normalized path without its extension, so "CSV/./Map" and "CSV/Map" share one
  // entry.
  std::unordered_map<std::string, std::string> Texts;
};

State& Shared() {
  static State state;
  return state;
}

std::filesystem::path DefaultRoot() {
  // A variable that is set but empty counts as unset.
  if (const char* fromEnvironment = std::getenv("MORROWHILLDON_CONTENT"); fromEnvironment && *fromEnvironment) {
    return fromEnvironment;
  }
  return std::filesystem::current_path() / "content";
}

[[noreturn]] void Refuse(std::string_view resourcePath, std::string_view reason) {
  throw std::invalid_argument(fmt::format("resource path \"{}\" {}", resourcePath, reason));
}

// Splits at "/" and folds "." and "name/.." away; what is left must stay below the root.
std::vector<std::string_view> Segments(std::string_view resourcePath) {
  std::vector<std::string_view> kept;
  std::size_t start = 0;
  // The bound is <= so that the position just past the last character is still visited; start then
  // becomes size + 1 and the loop ends. "a/b/../c" keeps a and b, drops b at "..", and leaves a,
  // c.
  while (start <= resourcePath.size()) {
    std::size_t end = resourcePath.find('/', start);
    if (end == std::string_view::npos) end = resourcePath.size();
    const std::string_view segment = resourcePath.substr(start, end - start);
    if (segment == "..") {
      // Checked at each step, not at the end: "../content/Map" is refused even though it would
      // come back into the root.
      if (kept.empty()) Refuse(resourcePath, "climbs out of the content root");
      kept.pop_back();
    } else if (!segment.empty() && segment != ".") {
      kept.push_back(segment);
    }
    start = end + 1;
  }
  return kept;
}

// Compares whole path components, not characters, so "/data/content2" does not count as within
// "/data/content".
bool IsWithin(const std::filesystem::path& path, const std::filesystem::path& folder) {
  auto inside = path.begin();
  for (auto part = folder.begin(); part != folder.end(); ++part, ++inside) {
    if (part->empty() && std::next(part) == folder.end()) break;  // a trailing "/"
    if (inside == path.end() || *inside != *part) return false;
  }
  return true;
}

// A link inside the content folder that leads out of it is refused like "..": a resource
// path names content, never another file of the machine.
void RefuseLinksOut(std::string_view resourcePath, const std::filesystem::path& file) {
  std::error_code error;
  const std::filesystem::path real = std::filesystem::weakly_canonical(file, error);
  if (error) Refuse(resourcePath, fmt::format("cannot be resolved: {}", error.message()));
  // The root is resolved too, since it may itself be reached through a link; comparing a resolved
  // file with an unresolved root would then refuse everything.
  const std::filesystem::path realRoot = std::filesystem::weakly_canonical(ContentRoot::Root(), error);
  if (error) Refuse(resourcePath, fmt::format("cannot be resolved: {}", error.message()));
  if (!IsWithin(real, realRoot)) Refuse(resourcePath, "leads out of the content root through a link");
}

}  // namespace

void ContentRoot::SetRoot(std::filesystem::path root) {
  if (root.empty()) {
    Shared().Root.reset();
  } else {
    Shared().Root = std::move(root);
  }
  // The keys are relative to the root, so texts of the old folder would otherwise be served for
  // the new one.
  Shared().Texts.clear();
}

const std::filesystem::path& ContentRoot::Root() {
  State& state = Shared();
  // The default is worked out once and kept; later changes of the environment or the working
  // directory have no effect until SetRoot is given an empty path.
  if (!state.Root) state.Root = DefaultRoot();
  return *state.Root;
}

std::string ContentRoot::Normalize(std::string_view resourcePath) {
  // This check must stay first, because front() below needs a non-empty string.
  if (resourcePath.empty()) Refuse(resourcePath, "is empty");
  if (resourcePath.find('\0') != std::string_view::npos) Refuse(resourcePath, "holds a NUL character");
  if (resourcePath.find('\\') != std::string_view::npos) Refuse(resourcePath, "uses \\ instead of /");
  if (resourcePath.front() == '/' || std::filesystem::path(resourcePath).has_root_name()) {
    Refuse(resourcePath, "is absolute");
  }
  const std::vector<std::string_view> segments = Segments(resourcePath);
  // Reached by paths that fold away entirely, such as "." or "CSV/..".
  if (segments.empty()) Refuse(resourcePath, "names no file");
  std::string normal;
  for (const std::string_view segment : segments) {
    if (!normal.empty()) normal += '/';
    normal += segment;
  }
  return normal;
}

std::filesystem::path ContentRoot::Find(std::string_view resourcePath, std::span<const std::string_view> extensions) {
  const std::filesystem::path base = Root() / Normalize(resourcePath);
  for (const std::string_view extension : extensions) {
    // Appends to a copy of base, so each round starts from the bare path. A dot in the name
    // survives: "Map.v2" becomes "Map.v2.csv".
    std::filesystem::path candidate = std::filesystem::path(base) += extension;
    if (!FileIO::Exists(candidate)) continue;
    RefuseLinksOut(resourcePath, candidate);
    return candidate;
  }
  std::string tried;
  for (const std::string_view extension : extensions) tried += fmt::format("{}{}", tried.empty() ? "" : ", ", extension);
  throw std::runtime_error(
      fmt::format("resource \"{}\" not found in {} (tried {})", resourcePath, Root().string(), tried));
}

bool ContentRoot::Exists(std::string_view resourcePath) {
  const std::filesystem::path base = Root() / Normalize(resourcePath);
  for (const std::string_view extension : TextExtensions) {
    const std::filesystem::path candidate = std::filesystem::path(base) += extension;
    if (!FileIO::Exists(candidate)) continue;
    RefuseLinksOut(resourcePath, candidate);
    return true;
  }
  return false;
}

const std::string& ContentRoot::LoadText(std::string_view resourcePath) {
  std::string key = Normalize(resourcePath);
  // References into an unordered_map survive rehashing, so a text handed out earlier stays valid
  // while others are added.
  auto& texts = Shared().Texts;
  if (auto cached = texts.find(key); cached != texts.end()) return cached->second;
  // A failed lookup or read throws before anything is stored, so the next call tries the disk
  // again.
  std::string text = FileIO::ReadAllText(Find(resourcePath, TextExtensions));
  return texts.emplace(std::move(key), std::move(text)).first->second;
}

void ContentRoot::ClearCache() { Shared().Texts.clear(); }

}  // namespace engine::resources
