#pragma once
// Turns a sprite description (content/Sprites/<path>.sprite.json) into its PNG: parses the
// shapes, rasterises them with supersampled coverage into straight RGBA and encodes the PNG.
// Used by `morrowhilldon-tools make-sprites` and by the test that keeps the committed PNGs
// in step with their descriptions; it owns nothing between calls.

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/resources/Sprite.h"

namespace tools {

// One shape of a description. Coordinates are image pixels: origin at the top-left corner,
// +x right, +y down; pixel (i, j) covers [i, i+1] x [j, j+1].
struct SpriteShape {
  enum class Kind { Circle, Rect, Polygon, Line };
  Kind Type = Kind::Circle;
  glm::vec2 Centre{0.0f};    // circle
  glm::vec2 Radii{0.0f};     // circle: x and y radius (equal for a circle, else an ellipse)
  glm::vec2 Min{0.0f};       // rect: top-left corner
  glm::vec2 Max{0.0f};       // rect: bottom-right corner
  float CornerRadius = 0.0f;  // rect
  std::vector<glm::vec2> Points;  // polygon corners in order; line: its two ends
  float Width = 0.0f;        // outline width centred on the edge; 0 fills the shape
  // Straight RGBA, 0-1. A plain colour has Top == Bottom; a gradient runs from the shape's
  // top edge to its bottom edge.
  glm::vec4 Top{1.0f};
  glm::vec4 Bottom{1.0f};
};

struct SpriteDescription {
  int Width = 0;
  int Height = 0;
  std::vector<SpriteShape> Shapes;  // painted in order, each over the ones before
};

class SpriteGenerator {
 public:
  // Subsamples per pixel along each axis: 8 x 8 gives 65 coverage levels on an edge.
  static constexpr int SamplesPerAxis = 8;

  // Throws std::runtime_error "<fileName>: <place>: <problem>" for a bad description.
  static SpriteDescription Parse(std::string_view jsonText, const std::string& fileName);
  // Straight (non-premultiplied) RGBA, rows from the top. Fully transparent pixels take the
  // colour of their nearest painted neighbours, so linear filtering shows no dark fringe.
  static engine::resources::Sprite Rasterise(const SpriteDescription& description);
  static std::string EncodePng(const engine::resources::Sprite& sprite);

  struct Outcome {
    std::vector<std::string> Written;   // PNGs (re)written, content-relative
    std::vector<std::string> Problems;  // one line per bad description or out-of-date PNG
  };
  // Every Sprites/**/*.sprite.json under `contentRoot` becomes the PNG beside it, in sorted
  // order. With `checkOnly` nothing is written and every PNG that differs from its
  // description, is missing, or has no description is listed as a problem.
  static Outcome MakeSprites(const std::filesystem::path& contentRoot, bool checkOnly);
};

}  // namespace tools
