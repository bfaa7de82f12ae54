#pragma once
// The content root: the folder every resource path is relative to (content/, or --content DIR),
// and the cache of text resources read from it. Process-wide; the app sets the root once at
// start-up, before anything loads, and loaders call it from the main thread.

#include <filesystem>
#include <span>
#include <array>
#include <string>
#include <string_view>

namespace engine::resources {

class ContentRoot {
 public:
  // The extensions a text resource may have, tried in this order.
  static constexpr std::array<std::string_view, 3> TextExtensions = {".csv", ".json", ".txt"};

  // Points every later lookup at `root` (an empty path: back to the default) and forgets the
  // cached texts.
  static void SetRoot(std::filesystem::path root);
  // The folder in use: the one last set, else MORROWHILLDON_CONTENT, else ./content.
  static const std::filesystem::path& Root();

  // The file of `resourcePath` with the first of `extensions` that exists. Throws
  // std::invalid_argument for a path that is absolute or climbs out of the root, by ".." or
  // through a symbolic link that leads outside it, and
  // std::runtime_error naming the path when no such file exists.
  static std::filesystem::path Find(std::string_view resourcePath, std::span<const std::string_view> extensions);
  // True when a text resource exists at `resourcePath`; refused paths still throw.
  static bool Exists(std::string_view resourcePath);

  // The whole text of the text resource, read once and then served from the cache. The
  // reference stays valid until SetRoot or ClearCache.
  static const std::string& LoadText(std::string_view resourcePath);
  static void ClearCache();

  // Checks a resource path and returns it in its normal form ("CSV/./Map" -> "CSV/Map").
  static std::string Normalize(std::string_view resourcePath);
};

}  // namespace engine::resources
