#pragma once
// Finds the font file the game's text is drawn with: the Simplified Chinese face found by
// fontconfig (":lang=zh-cn"), or a file given on the command line, where the face of a
// collection (.ttc) that covers Simplified Chinese is chosen. Called once by the renderer.
// The browser build has one font file at a fixed place instead.

#include <filesystem>

namespace engine::render {

struct FontFile {
  std::filesystem::path Path;
  int FaceIndex = 0;
};

class FontLocator {
 public:
  // Where the browser build finds its font (preloaded with the content).
  static constexpr const char* WebFontFile = "/fonts/morrowhilldon-zh.ttf";
  // Throws std::runtime_error when no font covers Simplified Chinese.
  static FontFile FindChinese();
  // The face of `file` to use: the first that covers zh-cn, else face 0. Throws when the
  // file does not exist.
  static FontFile ForFile(const std::filesystem::path& file);
};

}  // namespace engine::render
