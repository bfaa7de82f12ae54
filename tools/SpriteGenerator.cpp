/*
 * Turns JSON lists of shapes into PNG bytes and brings the PNG files beside them up to date.
 * MakeSprites drives the work: FindSprites pairs descriptions with images by path, then each
 * description passes through Parse, Rasterise and EncodePng, and the result is compared with the
 * bytes on disk. Parsing throws on the first problem, so the geometry helpers can rely on what it
 * has checked, such as positive radii and non-empty point lists. Rasterise tests subsamples
 * against the shapes in list order, adds up premultiplied colour, and converts to straight colour
 * per pixel at the end.
 */
#include "tools/SpriteGenerator.h"

// The engine's screenshot writer defines stb_image_write too; static keeps this copy (and its
// settings) private to this file so the two never clash at link time.
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <map>
#include <stdexcept>

#include <glm/common.hpp>
#include <glm/geometric.hpp>
#include <glm/vec3.hpp>

#include "engine/resources/FileIO.h"

namespace tools {
namespace {

using Json = nlohmann::json;
using engine::resources::FileIO;

// Bounds the cost of one sprite: at 1024 x 1024 the pixels take 4 MiB and 64 subsamples per pixel
// make about 67 million samples, each checked against the shapes' boxes.
constexpr int MaxSide = 1024;
// Cutting either suffix leaves the same key, so "Sprites/a.sprite.json" and "Sprites/a.png" meet
// as "Sprites/a" in FindSprites.
constexpr std::string_view DescriptionSuffix = ".sprite.json";
constexpr std::string_view PngSuffix = ".png";

// Reads one description, keeping the file name so every error says where it is.
class DescriptionReader {
 public:
  explicit DescriptionReader(const std::string& fileName) : _fileName(fileName) {}

  // The first problem throws, so a caller gets a complete description or none. An empty shapes
  // list is accepted and gives a fully transparent image.
  SpriteDescription Read(std::string_view text) const {
    const Json root = ParseJson(text);
    if (!root.is_object()) Fail("", "a sprite description is a JSON object");
    AllowOnly(root, "", {"size", "shapes"});
    SpriteDescription description;
    ReadSize(Member(root, "", "size"), description);
    const Json& shapes = Member(root, "", "shapes");
    if (!shapes.is_array()) Fail("shapes", "expected a list of shapes");
    for (std::size_t i = 0; i < shapes.size(); ++i) {
      description.Shapes.push_back(ReadShape(shapes[i], "shapes[" + std::to_string(i) + "]"));
    }
    return description;
  }

 private:
  // Builds messages such as "a.sprite.json: shapes[2].circle: missing 'radius'"; an empty place
  // stands for the root object and is left out. Because it does not return, callers may use a
  // value straight after the check that guards it.
  [[noreturn]] void Fail(const std::string& place, const std::string& problem) const {
    throw std::runtime_error(_fileName + ": " + (place.empty() ? "" : place + ": ") + problem);
  }

  Json ParseJson(std::string_view text) const {
    try {
      return Json::parse(text);
    } catch (const Json::parse_error& error) {
      // nlohmann prefixes its messages with its own exception id; the rest names line and column.
      std::string reason = error.what();
      // Drops everything up to and including the first "] "; a message without that marker is kept
      // whole.
      if (const auto end = reason.find("] "); end != std::string::npos) reason.erase(0, end + 2);
      Fail("", "not valid JSON: " + reason);
    }
  }

  static std::string Join(const std::string& place, const std::string& member) {
    return place.empty() ? member : place + "." + member;
  }

  // The reference points into the parsed tree, so it is valid only while the root held by Read is
  // alive.
  const Json& Member(const Json& object, const std::string& place, const char* name) const {
    const auto found = object.find(name);
    if (found == object.end()) Fail(place, std::string("missing '") + name + "'");
    return *found;
  }

  // Stops a misspelt optional field from being silently ignored: "widht" on a circle would
  // otherwise leave the width at 0 and fill the shape.
  void AllowOnly(const Json& object, const std::string& place, std::initializer_list<std::string_view> names) const {
    for (const auto& [key, value] : object.items()) {
      if (std::find(names.begin(), names.end(), key) == names.end()) Fail(place, "unknown field '" + key + "'");
    }
  }

  // A JSON number can exceed the range of a float: 1e39 turns infinite in the conversion, and the
  // finite check stops it before it reaches the geometry.
  float Number(const Json& value, const std::string& place) const {
    if (!value.is_number()) Fail(place, "expected a number");
    const float number = value.get<float>();
    if (!std::isfinite(number)) Fail(place, "expected a finite number");
    return number;
  }

  float NonNegative(const Json& value, const std::string& place) const {
    const float number = Number(value, place);
    if (number < 0.0f) Fail(place, "expected a number of 0 or more");
    return number;
  }

  glm::vec2 Point(const Json& value, const std::string& place) const {
    // The size is checked before indexing because reading past the end of a const JSON array is
    // undefined.
    if (!value.is_array() || value.size() != 2) Fail(place, "expected a point [x, y]");
    return {Number(value[0], place + "[0]"), Number(value[1], place + "[1]")};
  }

  glm::vec4 Colour(const Json& value, const std::string& place) const {
    if (!value.is_array() || (value.size() != 3 && value.size() != 4)) {
      Fail(place, "expected a colour [r, g, b] or [r, g, b, a] with values from 0 to 1");
    }
    // Alpha starts at 1, so a three-value colour is opaque: [1, 0, 0] becomes (1, 0, 0, 1).
    glm::vec4 colour{1.0f};
    for (std::size_t i = 0; i < value.size(); ++i) {
      const std::string channelPlace = place + "[" + std::to_string(i) + "]";
      colour[static_cast<int>(i)] = Number(value[i], channelPlace);
      if (colour[static_cast<int>(i)] < 0.0f || colour[static_cast<int>(i)] > 1.0f) Fail(channelPlace, "expected a value from 0 to 1");
    }
    return colour;
  }

  void ReadSize(const Json& size, SpriteDescription& description) const {
    // Indexes without a bounds check, so it may only run after the two-element check below. A side
    // written as 64.0 is refused, since the JSON library stores it as a floating-point number.
    const auto side = [&](std::size_t i) {
      if (!size[i].is_number_integer() || size[i].get<int>() < 1 || size[i].get<int>() > MaxSide) {
        Fail("size", "expected [width, height], whole numbers from 1 to " + std::to_string(MaxSide));
      }
      return size[i].get<int>();
    };
    if (!size.is_array() || size.size() != 2) Fail("size", "expected [width, height]");
    description.Width = side(0);
    description.Height = side(1);
  }

  SpriteShape ReadShape(const Json& entry, const std::string& place) const {
    if (!entry.is_object()) Fail(place, "a shape is a JSON object");
    SpriteShape shape;
    std::string kind;
    for (const auto& [key, value] : entry.items()) {
      // Whatever is not paint is taken as the shape's kind, and a second such key is an error. A
      // circle with a misspelt "colour" is therefore reported as two shapes, 'circle' and
      // 'colour'.
      if (key == "color" || key == "gradient") continue;
      if (!kind.empty()) Fail(place, "one shape per entry, found '" + kind + "' and '" + key + "'");
      kind = key;
    }
    if (kind.empty()) Fail(place, "no shape: give one of circle, rect, polygon or line");
    ReadGeometry(kind, entry[kind], place, shape);
    ReadPaint(entry, place, shape);
    return shape;
  }

  void ReadGeometry(const std::string& kind, const Json& geometry, const std::string& place, SpriteShape& shape) const {
    const std::string here = Join(place, kind);
    // The kind is checked before its value, so an unknown name is reported as such whatever it
    // holds.
    if (kind != "circle" && kind != "rect" && kind != "polygon" && kind != "line") Fail(place, "unknown shape '" + kind + "'");
    if (!geometry.is_object()) Fail(here, "expected an object");
    if (kind == "circle") ReadCircle(geometry, here, shape);
    if (kind == "rect") ReadRect(geometry, here, shape);
    if (kind == "polygon") ReadPoints(geometry, here, SpriteShape::Kind::Polygon, 3, shape);
    if (kind == "line") ReadPoints(geometry, here, SpriteShape::Kind::Line, 2, shape);
    // Width is shared by the four kinds, which is why each reader lists it among its allowed
    // fields. Leaving it out keeps 0, meaning filled; a line has no inside to fill, so the next
    // check demands a width for it.
    if (geometry.contains("width")) shape.Width = NonNegative(geometry["width"], Join(here, "width"));
    if (shape.Type == SpriteShape::Kind::Line && shape.Width <= 0.0f) Fail(Join(here, "width"), "a line needs a width above 0");
  }

  void ReadCircle(const Json& geometry, const std::string& here, SpriteShape& shape) const {
    AllowOnly(geometry, here, {"centre", "radius", "width"});
    shape.Type = SpriteShape::Kind::Circle;
    shape.Centre = Point(Member(geometry, here, "centre"), Join(here, "centre"));
    const Json& radius = Member(geometry, here, "radius");
    // One number gives equal radii, a pair gives x and y separately. Both must be above 0 because
    // InsideEllipse divides by them.
    shape.Radii = radius.is_array() ? Point(radius, Join(here, "radius")) : glm::vec2(Number(radius, Join(here, "radius")));
    if (shape.Radii.x <= 0.0f || shape.Radii.y <= 0.0f) Fail(Join(here, "radius"), "expected a radius above 0");
  }

  void ReadRect(const Json& geometry, const std::string& here, SpriteShape& shape) const {
    AllowOnly(geometry, here, {"min", "max", "radius", "width"});
    shape.Type = SpriteShape::Kind::Rect;
    shape.Min = Point(Member(geometry, here, "min"), Join(here, "min"));
    shape.Max = Point(Member(geometry, here, "max"), Join(here, "max"));
    // The strict comparison gives the rectangle a positive width and height, so the corner limit
    // below is positive too.
    if (shape.Max.x <= shape.Min.x || shape.Max.y <= shape.Min.y) Fail(here, "max must lie right of and below min");
    // A 10 by 4 rectangle asking for radius 3 ends up with 2, which keeps the inner box in
    // RoundedRectDistance from getting a negative size.
    if (geometry.contains("radius")) shape.CornerRadius = NonNegative(geometry["radius"], Join(here, "radius"));
    // A corner cannot be rounder than half the shorter side.
    shape.CornerRadius = std::min(shape.CornerRadius, 0.5f * std::min(shape.Max.x - shape.Min.x, shape.Max.y - shape.Min.y));
  }

  void ReadPoints(const Json& geometry, const std::string& here, SpriteShape::Kind kind, std::size_t least,
                  SpriteShape& shape) const {
    AllowOnly(geometry, here, {"points", "width"});
    shape.Type = kind;
    const Json& points = Member(geometry, here, "points");
    const std::string pointsPlace = Join(here, "points");
    // The minimum also protects later code: BoundsOf reads the first point and NearPath subtracts
    // one from the count. There is no upper limit, so a line with more points becomes a chain of
    // segments.
    if (!points.is_array() || points.size() < least) Fail(pointsPlace, "expected at least " + std::to_string(least) + " points");
    for (std::size_t i = 0; i < points.size(); ++i) shape.Points.push_back(Point(points[i], pointsPlace + "[" + std::to_string(i) + "]"));
  }

  void ReadPaint(const Json& entry, const std::string& place, SpriteShape& shape) const {
    const bool plain = entry.contains("color");
    const bool gradient = entry.contains("gradient");
    // Equal flags mean both or neither were given, and both cases are refused.
    if (plain == gradient) Fail(place, "a shape has either a color or a gradient");
    if (plain) {
      // With equal ends PaintAt returns the same colour at every height, so plain shapes need no
      // separate path.
      shape.Top = shape.Bottom = Colour(entry["color"], Join(place, "color"));
      return;
    }
    const std::string here = Join(place, "gradient");
    const Json& stops = entry["gradient"];
    if (!stops.is_object()) Fail(here, "expected {\"top\": colour, \"bottom\": colour}");
    AllowOnly(stops, here, {"top", "bottom"});
    shape.Top = Colour(Member(stops, here, "top"), Join(here, "top"));
    shape.Bottom = Colour(Member(stops, here, "bottom"), Join(here, "bottom"));
  }

  std::string _fileName;
};

// Axis-aligned box a shape's paint can reach, outline included.
struct Box {
  glm::vec2 Min;
  glm::vec2 Max;
  bool Holds(glm::vec2 p) const { return p.x >= Min.x && p.x <= Max.x && p.y >= Min.y && p.y <= Max.y; }
};

// The box serves two purposes: SampleAt uses it to skip shapes quickly, and PaintAt spreads the
// gradient over its height, so a wider outline also stretches the gradient. A circle at (10, 10)
// with radius 4 and width 2 gets the box (5, 5) to (15, 15).
Box BoundsOf(const SpriteShape& shape) {
  const glm::vec2 stroke(0.5f * shape.Width);
  switch (shape.Type) {
    case SpriteShape::Kind::Circle:
      return {shape.Centre - shape.Radii - stroke, shape.Centre + shape.Radii + stroke};
    case SpriteShape::Kind::Rect:
      return {shape.Min - stroke, shape.Max + stroke};
    case SpriteShape::Kind::Polygon:
    case SpriteShape::Kind::Line:
      break;
  }
  Box box{shape.Points.front(), shape.Points.front()};
  for (const glm::vec2& point : shape.Points) {
    box.Min = glm::min(box.Min, point);
    box.Max = glm::max(box.Max, point);
  }
  return {box.Min - stroke, box.Max + stroke};
}

// t is where the nearest point lies along the segment. Clamping it to the ends gives thick lines
// round caps: from (0, 0) to (4, 0), the point (6, 0) has t = 24 / 16 = 1.5, clamped to 1, so its
// distance is 2. A segment of zero length is treated as a point, which avoids dividing by zero.
float DistanceToSegment(glm::vec2 p, glm::vec2 a, glm::vec2 b) {
  const glm::vec2 ab = b - a;
  const float lengthSquared = glm::dot(ab, ab);
  const float t = lengthSquared > 0.0f ? std::clamp(glm::dot(p - a, ab) / lengthSquared, 0.0f, 1.0f) : 0.0f;
  return glm::length(p - (a + t * ab));
}

bool InsideEllipse(glm::vec2 p, glm::vec2 centre, glm::vec2 radii) {
  // Shrunken radii from CircleHolds can be zero or negative. Such an ellipse holds nothing, so a
  // ring with radius 2 and width 6 becomes a solid disc of radius 5.
  if (radii.x <= 0.0f || radii.y <= 0.0f) return false;
  const glm::vec2 d = (p - centre) / radii;
  return glm::dot(d, d) <= 1.0f;
}

// The outline of an ellipse is the band between the ellipses grown and shrunk by half the
// width: exact for circles and close enough for the gentle ellipses icons use.
bool CircleHolds(const SpriteShape& shape, glm::vec2 p) {
  if (shape.Width <= 0.0f) return InsideEllipse(p, shape.Centre, shape.Radii);
  const glm::vec2 half(0.5f * shape.Width);
  return InsideEllipse(p, shape.Centre, shape.Radii + half) && !InsideEllipse(p, shape.Centre, shape.Radii - half);
}

// Signed distance to a rounded rectangle: negative inside.
float RoundedRectDistance(const SpriteShape& shape, glm::vec2 p) {
  // The absolute value folds the point into one quadrant, where it is measured against the box
  // shrunk by the corner radius. For (0, 0) to (10, 6) with radius 2, the inner half size is (3,
  // 1). The point (10, 3) gives q = (2, -1) and 2 + 0 - 2 = 0, on the edge; the centre gives q =
  // (-3, -1) and 0 - 1 - 2 = -3, its depth below the nearest side.
  const glm::vec2 centre = 0.5f * (shape.Min + shape.Max);
  const glm::vec2 inner = 0.5f * (shape.Max - shape.Min) - glm::vec2(shape.CornerRadius);
  const glm::vec2 q = glm::abs(p - centre) - inner;
  return glm::length(glm::max(q, glm::vec2(0.0f))) + std::min(std::max(q.x, q.y), 0.0f) - shape.CornerRadius;
}

// An outline takes points within half the width on either side of the edge. Its outer corners come
// out rounded even with a corner radius of 0, because distance beyond a corner is measured to the
// corner point.
bool RectHolds(const SpriteShape& shape, glm::vec2 p) {
  const float distance = RoundedRectDistance(shape, p);
  return shape.Width <= 0.0f ? distance <= 0.0f : std::abs(distance) <= 0.5f * shape.Width;
}

// Non-zero winding, so a star drawn as a pentagram is filled in the middle too.
bool InsidePolygon(const std::vector<glm::vec2>& points, glm::vec2 p) {
  int winding = 0;
  for (std::size_t i = 0; i < points.size(); ++i) {
    const glm::vec2 a = points[i];
    const glm::vec2 b = points[(i + 1) % points.size()];
    // The sign tells which side of the edge the point is on, so only crossings to one side of the
    // point are counted.
    const float side = (b.x - a.x) * (p.y - a.y) - (p.x - a.x) * (b.y - a.y);
    // One end is compared inclusively and the other strictly, so a corner shared by two edges is
    // not counted twice and horizontal edges never count. In the square (0, 0), (4, 0), (4, 4),
    // (0, 4), the point (2, 2) gets +1 from the right edge and nothing from the left, so it is
    // inside.
    if (a.y <= p.y && b.y > p.y && side > 0.0f) ++winding;
    if (a.y > p.y && b.y <= p.y && side < 0.0f) --winding;
  }
  return winding != 0;
}

bool NearPath(const std::vector<glm::vec2>& points, bool closed, glm::vec2 p, float halfWidth) {
  // A closed path has one more segment, from the last point back to the first, which the modulo
  // below provides. An open path needs at least one point, or the unsigned subtraction would wrap.
  const std::size_t segments = closed ? points.size() : points.size() - 1;
  for (std::size_t i = 0; i < segments; ++i) {
    if (DistanceToSegment(p, points[i], points[(i + 1) % points.size()]) <= halfWidth) return true;
  }
  return false;
}

bool ShapeHolds(const SpriteShape& shape, glm::vec2 p) {
  switch (shape.Type) {
    case SpriteShape::Kind::Circle:
      return CircleHolds(shape, p);
    case SpriteShape::Kind::Rect:
      return RectHolds(shape, p);
    case SpriteShape::Kind::Polygon:
      return shape.Width <= 0.0f ? InsidePolygon(shape.Points, p) : NearPath(shape.Points, true, p, 0.5f * shape.Width);
    case SpriteShape::Kind::Line:
      return NearPath(shape.Points, false, p, 0.5f * shape.Width);
  }
  return false;
}

glm::vec4 Premultiplied(glm::vec4 colour) { return {glm::vec3(colour) * colour.a, colour.a}; }

// A shape ready to paint: its box, and its gradient as premultiplied colours so that
// blending towards a transparent stop does not drift towards that stop's colour.
struct PreparedShape {
  // Points into the description passed to Rasterise, which must outlive this struct.
  const SpriteShape* Shape;
  Box Bounds;
  glm::vec4 Top;
  glm::vec4 Bottom;

  glm::vec4 PaintAt(float y) const {
    const float height = Bounds.Max.y - Bounds.Min.y;
    // A filled polygon whose points share one y has a box of no height and takes the top colour.
    // Otherwise, in a box from 10 to 20, y = 12.5 gives t = 0.25, three quarters top colour.
    const float t = height > 0.0f ? std::clamp((y - Bounds.Min.y) / height, 0.0f, 1.0f) : 0.0f;
    return Top + (Bottom - Top) * t;
  }
};

// The premultiplied colour of one subsample: every shape that holds it, painted over the ones before.
glm::vec4 SampleAt(const std::vector<PreparedShape>& shapes, glm::vec2 p) {
  glm::vec4 colour{0.0f};
  for (const PreparedShape& prepared : shapes) {
    // The box test comes first because it is much cheaper than walking a polygon's edges.
    if (!prepared.Bounds.Holds(p) || !ShapeHolds(*prepared.Shape, p)) continue;
    const glm::vec4 paint = prepared.PaintAt(p.y);
    // This form of blending is right only for premultiplied colours. Half-transparent white, (0.5,
    // 0.5, 0.5, 0.5), over opaque black gives (0.5, 0.5, 0.5, 1).
    colour = paint + colour * (1.0f - paint.a);
  }
  return colour;
}

// Clamping comes first because a value outside 0 to 255 would wrap in the cast. Rounding is to
// nearest: 0.5 becomes 127.5 and then 128.
std::uint8_t ToByte(float value) { return static_cast<std::uint8_t>(std::lround(std::clamp(value, 0.0f, 1.0f) * 255.0f)); }

// Gives fully transparent pixels the average colour of their painted neighbours, ring by
// ring outwards, so a filtered edge blends towards the shape's own colour.
void BleedIntoTransparent(engine::resources::Sprite& sprite) {
  const int width = sprite.Width;
  const int height = sprite.Height;
  std::vector<bool> known(static_cast<std::size_t>(width) * height);
  // Goes by the stored byte, so a pixel whose faint coverage rounded to alpha 0 also has its
  // colour replaced.
  for (std::size_t i = 0; i < known.size(); ++i) known[i] = sprite.Pixels[i * 4 + 3] != 0;
  // Ends after a pass that fills nothing, which is the first pass for an image that is wholly
  // painted or wholly transparent.
  for (bool grew = true; grew;) {
    grew = false;
    // Newly filled pixels are marked in a copy, so they do not count as neighbours until the next
    // pass. Marking them in place would smear colours along the scan direction.
    std::vector<bool> nextKnown = known;
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x) {
        const std::size_t at = static_cast<std::size_t>(y) * width + x;
        if (known[at]) continue;
        int sum[3] = {0, 0, 0};
        int count = 0;
        for (int dy = -1; dy <= 1; ++dy) {
          for (int dx = -1; dx <= 1; ++dx) {
            const int nx = x + dx, ny = y + dy;
            if (nx < 0 || ny < 0 || nx >= width || ny >= height) continue;
            const std::size_t near = static_cast<std::size_t>(ny) * width + nx;
            if (!known[near]) continue;
            for (int c = 0; c < 3; ++c) sum[c] += sprite.Pixels[near * 4 + c];
            ++count;
          }
        }
        if (count == 0) continue;
        // Adding half the count rounds to nearest: a sum of 5 over 2 neighbours gives 3. Alpha is
        // left at 0, so the pixel stays invisible.
        for (int c = 0; c < 3; ++c) sprite.Pixels[at * 4 + c] = static_cast<std::uint8_t>((sum[c] + count / 2) / count);
        nextKnown[at] = true;
        grew = true;
      }
    }
    known.swap(nextKnown);
  }
}

// Generic form uses forward slashes on every platform, so keys and messages do not depend on where
// the tool runs.
std::string Relative(const std::filesystem::path& file, const std::filesystem::path& contentRoot) {
  return file.lexically_relative(contentRoot).generic_string();
}

bool EndsWith(std::string_view text, std::string_view suffix) {
  // The text must be longer than the suffix, so cutting the suffix off never leaves an empty name.
  return text.size() > suffix.size() && text.substr(text.size() - suffix.size()) == suffix;
}

// Sprite paths (content-relative, no suffix) with whether each has a description and a PNG.
struct SpriteFiles {
  bool Described = false;
  bool Drawn = false;
};

// The sorted map gives MakeSprites a stable order, which directory iteration does not promise. A
// missing Sprites folder counts as having no sprites.
std::map<std::string, SpriteFiles> FindSprites(const std::filesystem::path& contentRoot) {
  std::map<std::string, SpriteFiles> sprites;
  const std::filesystem::path folder = contentRoot / "Sprites";
  if (!std::filesystem::is_directory(folder)) return sprites;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
    if (!entry.is_regular_file()) continue;
    const std::string name = Relative(entry.path(), contentRoot);
    // Either file creates the entry, so an image without a description and a description without
    // an image both show up with one flag unset.
    if (EndsWith(name, DescriptionSuffix)) sprites[name.substr(0, name.size() - DescriptionSuffix.size())].Described = true;
    if (EndsWith(name, PngSuffix)) sprites[name.substr(0, name.size() - PngSuffix.size())].Drawn = true;
  }
  return sprites;
}

}  // namespace

SpriteDescription SpriteGenerator::Parse(std::string_view jsonText, const std::string& fileName) {
  return DescriptionReader(fileName).Read(jsonText);
}

engine::resources::Sprite SpriteGenerator::Rasterise(const SpriteDescription& description) {
  // Boxes and premultiplied colours are worked out once per shape here, since every subsample
  // reads them.
  std::vector<PreparedShape> shapes;
  for (const SpriteShape& shape : description.Shapes) {
    shapes.push_back({&shape, BoundsOf(shape), Premultiplied(shape.Top), Premultiplied(shape.Bottom)});
  }
  engine::resources::Sprite sprite;
  sprite.Width = description.Width;
  sprite.Height = description.Height;
  sprite.Pixels.resize(static_cast<std::size_t>(sprite.Width) * sprite.Height * 4);
  constexpr float Step = 1.0f / SamplesPerAxis;
  constexpr float SampleCount = SamplesPerAxis * SamplesPerAxis;
  for (int y = 0; y < sprite.Height; ++y) {
    for (int x = 0; x < sprite.Width; ++x) {
      glm::vec4 sum{0.0f};
      for (int sy = 0; sy < SamplesPerAxis; ++sy) {
        for (int sx = 0; sx < SamplesPerAxis; ++sx) {
          // Samples sit at the centres of an even grid, from x + 0.0625 to x + 0.9375, so none
          // falls on the pixel's own border.
          sum += SampleAt(shapes, {x + (sx + 0.5f) * Step, y + (sy + 0.5f) * Step});
        }
      }
      const float alpha = sum.a / SampleCount;
      // Dividing by the summed alpha, not the sample count, undoes the premultiplication. A pixel
      // half covered by opaque red sums to (32, 0, 0, 32): alpha is 32 / 64 = 0.5 while red stays
      // 1. With no coverage there is nothing to divide by.
      const glm::vec3 straight = sum.a > 0.0f ? glm::vec3(sum) / sum.a : glm::vec3(0.0f);
      std::uint8_t* pixel = sprite.Pixels.data() + (static_cast<std::size_t>(y) * sprite.Width + x) * 4;
      pixel[0] = ToByte(straight.r);
      pixel[1] = ToByte(straight.g);
      pixel[2] = ToByte(straight.b);
      pixel[3] = ToByte(alpha);
    }
  }
  // Has to wait until every pixel is written, because it reads neighbours on all sides.
  BleedIntoTransparent(sprite);
  return sprite;
}

std::string SpriteGenerator::EncodePng(const engine::resources::Sprite& sprite) {
  std::string bytes;
  // The lambda captures nothing so that it can convert to the C callback stb expects; the string
  // travels through the context pointer. Appending keeps the result right even if the data arrives
  // in several pieces.
  const auto append = [](void* context, void* data, int size) {
    static_cast<std::string*>(context)->append(static_cast<const char*>(data), static_cast<std::size_t>(size));
  };
  if (stbi_write_png_to_func(append, &bytes, sprite.Width, sprite.Height, 4, sprite.Pixels.data(), sprite.Width * 4) == 0) {
    throw std::runtime_error("cannot encode the sprite " + sprite.ResourcePath + " as PNG");
  }
  return bytes;
}

SpriteGenerator::Outcome SpriteGenerator::MakeSprites(const std::filesystem::path& contentRoot, bool checkOnly) {
  Outcome outcome;
  for (const auto& [path, files] : FindSprites(contentRoot)) {
    const std::string descriptionName = path + std::string(DescriptionSuffix);
    const std::string pngName = path + std::string(PngSuffix);
    // An image without a description is reported in both modes and is never deleted.
    if (!files.Described) {
      outcome.Problems.push_back(pngName + ": no description " + descriptionName);
      continue;
    }
    std::string png;
    // A failure here costs only this sprite: its message is recorded and the loop goes on. Parse
    // errors already begin with the file name, so nothing is added to them.
    try {
      auto sprite = Rasterise(Parse(FileIO::ReadAllText(contentRoot / descriptionName), descriptionName));
      sprite.ResourcePath = path;
      png = EncodePng(sprite);
    } catch (const std::exception& error) {
      outcome.Problems.push_back(error.what());
      continue;
    }
    const std::filesystem::path pngFile = contentRoot / pngName;
    // Compares encoded bytes, not pixels, so the same picture saved by another encoder counts as
    // out of date. Files that already match are left untouched in both modes.
    if (files.Drawn && FileIO::ReadAllText(pngFile) == png) continue;
    if (checkOnly) {
      outcome.Problems.push_back(pngName + (files.Drawn ? ": differs from " : ": missing, described by ") + descriptionName);
      continue;
    }
    FileIO::AtomicReplace(pngFile, png);
    // Recorded only once the replacement has returned, so the list does not name a file whose
    // write threw.
    outcome.Written.push_back(pngName);
  }
  return outcome;
}

}  // namespace tools
