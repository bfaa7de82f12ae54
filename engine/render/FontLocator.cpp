#include "engine/render/FontLocator.h"

#include <memory>
#include <stdexcept>

#ifdef __EMSCRIPTEN__

namespace engine::render {

// A browser has no fontconfig: the page preloads a subset of the Chinese font (the characters
// of the content and the code) at this fixed place.
FontFile FontLocator::FindChinese() { return ForFile(WebFontFile); }

FontFile FontLocator::ForFile(const std::filesystem::path& file) {
  if (!std::filesystem::is_regular_file(file)) throw std::runtime_error("font file not found: " + file.string());
  return FontFile{file, 0};
}

}  // namespace engine::render

#else

#include <fontconfig/fontconfig.h>

namespace engine::render {
namespace {

struct PatternDeleter {
  void operator()(FcPattern* pattern) const { FcPatternDestroy(pattern); }
};
using Pattern = std::unique_ptr<FcPattern, PatternDeleter>;

// Only an exact zh-cn entry counts. A face that lists just another Chinese territory, such as
// zh-tw, compares as a different territory and is rejected. The language set stays owned by the
// pattern.
bool CoversSimplifiedChinese(FcPattern* pattern) {
  FcLangSet* langs = nullptr;
  if (FcPatternGetLangSet(pattern, FC_LANG, 0, &langs) != FcResultMatch) return false;
  return FcLangSetHasLang(langs, reinterpret_cast<const FcChar8*>("zh-cn")) == FcLangEqual;
}

}  // namespace

FontFile FontLocator::FindChinese() {
  // A configuration of our own, freed after the lookup: the library's global one lives forever.
  std::unique_ptr<FcConfig, void (*)(FcConfig*)> config(FcInitLoadConfigAndFonts(), FcConfigDestroy);
  if (!config) throw std::runtime_error("fontconfig could not start");
  Pattern query(FcNameParse(reinterpret_cast<const FcChar8*>(":lang=zh-cn")));
  // Both substitutions have to come before the match: they complete the query with the configured
  // rules and then with default values.
  FcConfigSubstitute(config.get(), query.get(), FcMatchPattern);
  FcDefaultSubstitute(query.get());
  FcResult result = FcResultNoMatch;
  Pattern match(FcFontMatch(config.get(), query.get(), &result));
  FcChar8* file = nullptr;
  // fontconfig always answers with its best guess; only a face that really has the
  // language will draw the game's text.
  if (!match || FcPatternGetString(match.get(), FC_FILE, 0, &file) != FcResultMatch || !CoversSimplifiedChinese(match.get())) {
    throw std::runtime_error("no font for Simplified Chinese found (install fonts-wqy-microhei or pass --font FILE)");
  }
  // Stays 0 when the pattern carries no index.
  int index = 0;
  FcPatternGetInteger(match.get(), FC_INDEX, 0, &index);
  // The file string belongs to the match pattern, so it is copied into the path before the pattern
  // is destroyed on return.
  return FontFile{reinterpret_cast<const char*>(file), index};
}

FontFile FontLocator::ForFile(const std::filesystem::path& file) {
  if (!std::filesystem::is_regular_file(file)) throw std::runtime_error("font file not found: " + file.string());
  int faces = 1;
  for (int index = 0; index < faces; ++index) {
    // The query also stores the file's real face count in faces, which extends the loop: for a
    // collection of three, the bound goes from 1 to 3 during the first pass.
    Pattern face(FcFreeTypeQuery(reinterpret_cast<const FcChar8*>(file.c_str()), static_cast<unsigned>(index), nullptr, &faces));
    if (face && CoversSimplifiedChinese(face.get())) return FontFile{file, index};
  }
  return FontFile{file, 0};
}

}  // namespace engine::render

#endif
