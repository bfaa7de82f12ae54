/*
 * Checks the sprite generator at three levels: single pixels of small drawings, the messages for
 * bad descriptions, and MakeSprites run over whole content folders. The drawing tests go through
 * Draw, which parses and rasterises a description, and then read pixels with At or Alpha. Their
 * expected values follow from pixel (x, y) covering the square from (x, y) to (x + 1, y + 1), with
 * y growing downwards. The shipped content is read in check mode, while the test that writes works
 * in a temporary folder.
 */
#include <ostream>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <filesystem>

#include "engine/resources/FileIO.h"
#include "engine/resources/SpriteLibrary.h"
#include "tests/support/TempDir.h"
#include "tools/SpriteGenerator.h"

using engine::resources::FileIO;
using engine::resources::Sprite;
using testing::ElementsAre;
using testing::HasSubstr;
using tools::SpriteGenerator;

namespace {

const std::filesystem::path ShippedContent = std::filesystem::path(MORROWHILLDON_SOURCE_DIR) / "content";

using Rgba = std::array<int, 4>;

// The shapes are pasted between the brackets as text, so a caller passes one JSON object or
// several joined by commas, without brackets of its own. The size defaults to 16 by 16, which puts
// the middle at (8, 8), a corner shared by four pixels.
Sprite Draw(const std::string& shapes, int width = 16, int height = 16) {
  const std::string json = R"({"size": [)" + std::to_string(width) + ", " + std::to_string(height) + R"(], "shapes": [)" + shapes + "]}";
  return SpriteGenerator::Rasterise(SpriteGenerator::Parse(json, "Sprites/Test.sprite.json"));
}

// Pixels are four bytes each, in rows from the top with no padding: in a 16 wide sprite (8, 8)
// starts at byte (8 * 16 + 8) * 4 = 544. Nothing checks the range, so x and y must lie inside the
// sprite. The channels come back as int, so a failed comparison prints numbers and not characters.
Rgba At(const Sprite& sprite, int x, int y) {
  const std::uint8_t* p = sprite.Pixels.data() + (static_cast<std::size_t>(y) * sprite.Width + x) * 4;
  return {p[0], p[1], p[2], p[3]};
}

int Alpha(const Sprite& sprite, int x, int y) { return At(sprite, x, y)[3]; }

// The folders are made first, so a test can name a nested path in a temporary folder that is still
// empty.
void Write(const std::filesystem::path& file, const std::string& text) {
  std::filesystem::create_directories(file.parent_path());
  FileIO::AtomicReplace(file, text);
}

const std::string RedDisc = R"({"circle": {"centre": [8, 8], "radius": 5.5}, "color": [1, 0, 0]})";

}  // namespace

TEST(SpriteGeneratorTest, AFilledCircleIsOpaqueInsideClearOutsideAndPartlyCoveredOnItsEdge) {
  const Sprite sprite = Draw(RedDisc);
  ASSERT_EQ(sprite.Width, 16);
  ASSERT_EQ(sprite.Height, 16);
  ASSERT_EQ(sprite.Pixels.size(), 16u * 16u * 4u);
  // Pixels (8, 8) and (7, 7) touch the circle's centre from opposite sides. The centre of corner
  // pixel (0, 0) is 7.5 away on both axes, about 10.6 in all, well past the radius of 5.5.
  EXPECT_EQ(At(sprite, 8, 8), (Rgba{255, 0, 0, 255}));
  EXPECT_EQ(At(sprite, 7, 7), (Rgba{255, 0, 0, 255}));
  EXPECT_EQ(Alpha(sprite, 0, 0), 0);
  EXPECT_EQ(Alpha(sprite, 15, 15), 0);
  // The circle's edge crosses pixel 13 of row 8 near its middle (x = 13.5 to 13.41): the pixel
  // is partly covered, not a hard step, and its colour stays pure at partial cover.
  const Rgba edge = At(sprite, 13, 8);
  // Nearly half of the pixel is covered, an alpha of about 120. The wide bounds leave room for the
  // way coverage is measured and still rule out a hard 0 or 255.
  EXPECT_GT(edge[3], 40);
  EXPECT_LT(edge[3], 215);
  EXPECT_EQ((Rgba{edge[0], edge[1], edge[2], 0}), (Rgba{255, 0, 0, 0}));
  // The shape is symmetric about x = 8, so its coverage is too.
  EXPECT_EQ(Alpha(sprite, 2, 8), edge[3]);
}

TEST(SpriteGeneratorTest, ARingLeavesItsHoleClearAndCoversItsBand) {
  // The width is laid half on each side of the radius: 12 with width 4 gives the band from 10 to
  // 14.
  const Sprite sprite = Draw(R"({"circle": {"centre": [16, 16], "radius": 12, "width": 4}, "color": [1, 1, 1]})", 32, 32);
  EXPECT_EQ(Alpha(sprite, 16, 16), 0);
  EXPECT_EQ(Alpha(sprite, 20, 16), 0);  // 4.5 from the centre: inside the hole (band is 10-14)
  // This pixel lies 11 to 12 right of the centre, wholly inside the band, and (16, 4) lies as far
  // above it. Pixel 31 starts 15 away, past the outer edge.
  EXPECT_EQ(Alpha(sprite, 27, 16), 255);
  EXPECT_EQ(Alpha(sprite, 16, 4), 255);
  EXPECT_EQ(Alpha(sprite, 31, 16), 0);
}

TEST(SpriteGeneratorTest, ColourAndAlphaAreKeptStraightNotPremultiplied) {
  const Sprite sprite = Draw(R"({"rect": {"min": [0, 0], "max": [16, 16]}, "color": [0.2, 0.4, 0.6, 0.5]})");
  // 0.2, 0.4 and 0.6 times 255 are 51, 102 and 153, and 0.5 gives 127.5, rounded up to 128.
  // Colours multiplied by their alpha would come out at about half these values.
  EXPECT_EQ(At(sprite, 5, 5), (Rgba{51, 102, 153, 128}));
  EXPECT_EQ(At(sprite, 0, 15), (Rgba{51, 102, 153, 128}));
}

TEST(SpriteGeneratorTest, LaterShapesPaintOverEarlierOnesAndBlendWhereTheyAreTranslucent) {
  const Sprite sprite = Draw(R"({"rect": {"min": [0, 0], "max": [16, 16]}, "color": [0, 0, 1]},
                                {"rect": {"min": [0, 0], "max": [8, 16]}, "color": [1, 0, 0]},
                                {"rect": {"min": [8, 0], "max": [16, 16]}, "color": [1, 0, 0, 0.5]})");
  EXPECT_EQ(At(sprite, 2, 2), (Rgba{255, 0, 0, 255}));
  // Half-transparent red over opaque blue leaves half of each, 127.5 rounded to 128. The alpha
  // stays 255, because what the red does not cover shows an opaque pixel.
  EXPECT_EQ(At(sprite, 12, 2), (Rgba{128, 0, 128, 255}));
}

TEST(SpriteGeneratorTest, ARoundedRectangleCutsItsCornersAndItsOutlineLeavesTheMiddleClear) {
  const Sprite filled = Draw(R"({"rect": {"min": [0, 0], "max": [16, 16], "radius": 6}, "color": [1, 1, 1]})");
  // The corner is an arc of radius 6 around (6, 6). Even the inner corner of pixel (0, 0), at (1,
  // 1), is about 7.1 from there, so the pixel is fully clear. Pixels (8, 0) and (0, 8) lie on the
  // straight parts of the edge.
  EXPECT_EQ(Alpha(filled, 0, 0), 0);
  EXPECT_EQ(Alpha(filled, 8, 0), 255);
  EXPECT_EQ(Alpha(filled, 0, 8), 255);
  EXPECT_EQ(Alpha(filled, 8, 8), 255);

  const Sprite outlined = Draw(R"({"rect": {"min": [2, 2], "max": [14, 14], "radius": 2, "width": 2}, "color": [1, 1, 1]})");
  EXPECT_EQ(Alpha(outlined, 8, 8), 0);
  // The outline straddles the edge at y = 2 and so reaches from 1 to 3: rows 1 and 2 are full, and
  // row 4 is already clear.
  EXPECT_EQ(Alpha(outlined, 8, 1), 255);
  EXPECT_EQ(Alpha(outlined, 8, 2), 255);
  EXPECT_EQ(Alpha(outlined, 8, 4), 0);
}

TEST(SpriteGeneratorTest, APolygonFillsByWindingSoAPentagramIsSolidInTheMiddle) {
  const Sprite triangle = Draw(R"({"polygon": {"points": [[0, 0], [16, 0], [0, 16]]}, "color": [1, 1, 1]})");
  EXPECT_EQ(Alpha(triangle, 2, 2), 255);
  EXPECT_EQ(Alpha(triangle, 13, 13), 0);
  // The long side is the line x + y = 16, which passes through (8, 8) and (7, 9) and so cuts this
  // pixel in half.
  EXPECT_GT(Alpha(triangle, 7, 8), 0);  // the diagonal runs through this pixel's corner
  EXPECT_LT(Alpha(triangle, 7, 8), 255);

  // Five points joined every second one: the middle is wound twice, the tips once.
  const Sprite pentagram = Draw(R"({"polygon": {"points": [[30, 16], [5, 24], [20, 3], [20, 29], [5, 8]]}, "color": [1, 1, 1]})", 32, 32);
  // Filling by the even-odd rule would leave this pixel clear, since the outline goes round it
  // twice. The next check looks at the tip that points to (30, 16).
  EXPECT_EQ(Alpha(pentagram, 15, 15), 255);
  EXPECT_EQ(Alpha(pentagram, 25, 15), 255);
  EXPECT_EQ(Alpha(pentagram, 1, 1), 0);
}

TEST(SpriteGeneratorTest, ALineCoversItsWidthAroundThePathAndNothingElse) {
  const Sprite sprite = Draw(R"({"line": {"points": [[2, 8], [14, 8], [14, 2]], "width": 2}, "color": [0, 1, 0]})");
  // A width of 2 around y = 8 covers 7 to 9, which is exactly rows 7 and 8. The upright part at x
  // = 14 covers columns 13 and 14 in the same way.
  EXPECT_EQ(At(sprite, 8, 7), (Rgba{0, 255, 0, 255}));
  EXPECT_EQ(At(sprite, 8, 8), (Rgba{0, 255, 0, 255}));
  EXPECT_EQ(Alpha(sprite, 8, 5), 0);
  EXPECT_EQ(Alpha(sprite, 13, 4), 255);
  EXPECT_EQ(Alpha(sprite, 8, 12), 0);
}

TEST(SpriteGeneratorTest, AGradientRunsFromTheShapesTopToItsBottom) {
  const Sprite sprite = Draw(R"({"rect": {"min": [0, 4], "max": [16, 12]}, "gradient": {"top": [1, 0, 0], "bottom": [0, 0, 1]}})");
  const Rgba top = At(sprite, 8, 4);
  const Rgba middle = At(sprite, 8, 7);
  const Rgba bottom = At(sprite, 8, 11);
  // The gradient spans the shape, not the sprite: row 4 has its centre at 4.5, 1/16 of the way
  // from 4 to 12, so red is about 239 and blue about 16. Measured over the whole sprite, red would
  // be only about 183 here.
  EXPECT_GT(top[0], 230);
  EXPECT_LT(top[2], 25);
  EXPECT_GT(bottom[2], 230);
  EXPECT_LT(bottom[0], 25);
  EXPECT_NEAR(middle[0], 255 * 9 / 16, 2);  // pixel centre 7.5 is 7/16 of the way down
  EXPECT_EQ(middle[3], 255);
}

TEST(SpriteGeneratorTest, ClearPixelsTakeTheColourOfTheNearestPaintSoFilteredEdgesDoNotDarken) {
  const Sprite sprite = Draw(RedDisc);
  // Filtering mixes the colours of neighbouring pixels even where their alpha is 0, so clear
  // pixels left black would put a dark rim around the disc.
  EXPECT_EQ(At(sprite, 0, 0), (Rgba{255, 0, 0, 0}));
  EXPECT_EQ(At(sprite, 15, 8), (Rgba{255, 0, 0, 0}));
}

TEST(SpriteGeneratorTest, TheSameDescriptionGivesTheSamePngBytesAndThePngDecodesToItsPixels) {
  const std::string shapes = RedDisc + R"(, {"polygon": {"points": [[1, 1], [9, 3], [4, 12]], "width": 1.5}, "gradient": {"top": [0, 1, 0, 0.3], "bottom": [0, 0, 1]}})";
  const Sprite first = Draw(shapes, 24, 20);
  const std::string png = SpriteGenerator::EncodePng(first);
  // The second sprite is drawn from the text again, so both the drawing and the encoding must be
  // repeatable. Without that MakeSprites could not tell an out-of-date PNG from a current one.
  EXPECT_EQ(SpriteGenerator::EncodePng(Draw(shapes, 24, 20)), png);
  const auto decoded = engine::resources::SpriteLibrary::Decode(png, "Sprites/Test");
  EXPECT_EQ(decoded->Width, 24);
  EXPECT_EQ(decoded->Height, 20);
  // The comparison includes the colours under clear pixels, so the PNG must keep those as well.
  EXPECT_EQ(decoded->Pixels, first.Pixels);
}

struct BadDescription {
  const char* Json;
  const char* Message;
};

// GoogleTest finds this overload through the type's namespace and shows the expected message for a
// case in place of the struct's raw bytes.
void PrintTo(const BadDescription& c, std::ostream* out) { *out << c.Message; }

class SpriteGeneratorErrorTest : public testing::TestWithParam<BadDescription> {};

// Parse alone must refuse the text, before anything is drawn. FAIL records the failure and returns
// when nothing is thrown, and an exception that is not a runtime_error passes the handler and
// fails the test too. The message is matched as a part, so a case may leave out the start of the
// path or the JSON parser's own wording.
TEST_P(SpriteGeneratorErrorTest, ABadDescriptionIsRefusedNamingTheFileAndThePlace) {
  try {
    SpriteGenerator::Parse(GetParam().Json, "Sprites/Showcase/Star.sprite.json");
    FAIL() << "accepted: " << GetParam().Json;
  } catch (const std::runtime_error& error) {
    EXPECT_THAT(error.what(), HasSubstr(GetParam().Message));
  }
}

// Places count from 0: the hexagon is the third entry, so it is shapes[2], and the two good
// entries before it show that the index is the failing one's. Some cases also fix which fault is
// named first: 'radus' is reported as unknown although 'radius' is then missing, and two shapes in
// one entry are reported although the 'rect' is empty.
INSTANTIATE_TEST_SUITE_P(
    Descriptions, SpriteGeneratorErrorTest,
    testing::Values(
        BadDescription{R"({"size": [8, 8], "shapes": [{"circle": {"centre": [4, 4], "radius": 2}, "color": [1, 1, 1]},
                                                      {"line": {"points": [[0, 0], [8, 8]], "width": 1}, "color": [1, 1, 1]},
                                                      {"hexagon": {"centre": [4, 4]}, "color": [1, 1, 1]}]})",
                       "Sprites/Showcase/Star.sprite.json: shapes[2]: unknown shape 'hexagon'"},
        BadDescription{R"({"size": [8, 8], "shapes": [)", "Sprites/Showcase/Star.sprite.json: not valid JSON: parse error at line 1"},
        BadDescription{R"({"shapes": []})", "Sprites/Showcase/Star.sprite.json: missing 'size'"},
        BadDescription{R"({"size": [0, 8], "shapes": []})", "Star.sprite.json: size: expected [width, height], whole numbers from 1 to 1024"},
        BadDescription{R"({"size": [8.5, 8], "shapes": []})", "Star.sprite.json: size: expected [width, height]"},
        BadDescription{R"({"size": [8, 8], "shapes": [], "colour": 1})", "Star.sprite.json: unknown field 'colour'"},
        BadDescription{R"({"size": [8, 8], "shapes": [{"circle": {"centre": [4, 4], "radius": 2}, "color": [1, 1.5, 1]}]})",
                       "Star.sprite.json: shapes[0].color[1]: expected a value from 0 to 1"},
        BadDescription{R"({"size": [8, 8], "shapes": [{"circle": {"centre": [4, 4], "radius": 2}}]})",
                       "Star.sprite.json: shapes[0]: a shape has either a color or a gradient"},
        BadDescription{R"({"size": [8, 8], "shapes": [{"circle": {"centre": [4, 4], "radius": 2}, "rect": {}, "color": [1, 1, 1]}]})",
                       "Star.sprite.json: shapes[0]: one shape per entry, found 'circle' and 'rect'"},
        BadDescription{R"({"size": [8, 8], "shapes": [{"color": [1, 1, 1]}]})", "Star.sprite.json: shapes[0]: no shape"},
        BadDescription{R"({"size": [8, 8], "shapes": [{"circle": {"centre": [4, 4], "radus": 2}, "color": [1, 1, 1]}]})",
                       "Star.sprite.json: shapes[0].circle: unknown field 'radus'"},
        BadDescription{R"({"size": [8, 8], "shapes": [{"circle": {"centre": [4, "x"], "radius": 2}, "color": [1, 1, 1]}]})",
                       "Star.sprite.json: shapes[0].circle.centre[1]: expected a number"},
        BadDescription{R"({"size": [8, 8], "shapes": [{"rect": {"min": [4, 4], "max": [2, 6]}, "color": [1, 1, 1]}]})",
                       "Star.sprite.json: shapes[0].rect: max must lie right of and below min"},
        BadDescription{R"({"size": [8, 8], "shapes": [{"polygon": {"points": [[0, 0], [4, 4]]}, "color": [1, 1, 1]}]})",
                       "Star.sprite.json: shapes[0].polygon.points: expected at least 3 points"},
        BadDescription{R"({"size": [8, 8], "shapes": [{"line": {"points": [[0, 0], [4, 4]]}, "color": [1, 1, 1]}]})",
                       "Star.sprite.json: shapes[0].line.width: a line needs a width above 0"},
        BadDescription{R"({"size": [8, 8], "shapes": [{"rect": {"min": [0, 0], "max": [2, 2]}, "gradient": {"top": [1, 1, 1]}}]})",
                       "Star.sprite.json: shapes[0].gradient: missing 'bottom'"}));

TEST(SpriteGeneratorTest, TheCommittedSpritePngsMatchTheirDescriptions) {
  // True asks for the check alone, which must leave the source folder untouched.
  const auto outcome = SpriteGenerator::MakeSprites(ShippedContent, true);
  EXPECT_TRUE(outcome.Problems.empty()) << testing::PrintToString(outcome.Problems)
                                        << "\nrun: build/morrowhilldon-tools make-sprites";
  EXPECT_TRUE(outcome.Written.empty());
}

TEST(SpriteGeneratorTest, MakeSpritesWritesOutOfDatePngsAndTheCheckListsEveryMismatchWithoutWriting) {
  testing_support::TempDir content;
  const std::string disc = R"({"size": [8, 8], "shapes": [{"circle": {"centre": [4, 4], "radius": 3}, "color": [1, 0, 0]}]})";
  // The files give one mismatch of each kind: Disc has no PNG, Stale has a wrong one, Orphan has
  // no description and Broken does not parse. Disc and Stale share a description, so the same
  // bytes are expected of both.
  Write(content / "Sprites/Props/Disc.sprite.json", disc);
  Write(content / "Sprites/Props/Stale.sprite.json", disc);
  Write(content / "Sprites/Props/Stale.png", "not this picture");
  Write(content / "Sprites/Orphan.png", "drawn by hand");
  Write(content / "Sprites/Broken.sprite.json", R"({"size": [8, 8], "shapes": [{"hexagon": {}, "color": [1, 1, 1]}]})");

  const auto check = SpriteGenerator::MakeSprites(content.Path(), true);
  // ElementsAre compares the order as well, so the list must come sorted by path whatever order
  // the folder is read in.
  EXPECT_THAT(check.Problems, ElementsAre("Sprites/Broken.sprite.json: shapes[0]: unknown shape 'hexagon'",
                                          "Sprites/Orphan.png: no description Sprites/Orphan.sprite.json",
                                          "Sprites/Props/Disc.png: missing, described by Sprites/Props/Disc.sprite.json",
                                          "Sprites/Props/Stale.png: differs from Sprites/Props/Stale.sprite.json"));
  EXPECT_TRUE(check.Written.empty());
  EXPECT_FALSE(FileIO::Exists(content / "Sprites/Props/Disc.png"));
  EXPECT_EQ(FileIO::ReadAllText(content / "Sprites/Props/Stale.png"), "not this picture");

  const auto made = SpriteGenerator::MakeSprites(content.Path(), false);
  // A broken description must not stop the others from being written.
  EXPECT_THAT(made.Written, ElementsAre("Sprites/Props/Disc.png", "Sprites/Props/Stale.png"));
  EXPECT_EQ(made.Problems.size(), 2u);  // the broken description and the orphan remain
  // The name given to Parse differs from the real path, so this also shows that the name has no
  // effect on the picture.
  const std::string expected = SpriteGenerator::EncodePng(SpriteGenerator::Rasterise(SpriteGenerator::Parse(disc, "Disc")));
  EXPECT_EQ(FileIO::ReadAllText(content / "Sprites/Props/Disc.png"), expected);
  EXPECT_EQ(FileIO::ReadAllText(content / "Sprites/Props/Stale.png"), expected);

  // A second run finds both PNGs up to date and writes nothing, while the two problems it cannot
  // mend are still listed.
  EXPECT_TRUE(SpriteGenerator::MakeSprites(content.Path(), false).Written.empty());
  EXPECT_THAT(SpriteGenerator::MakeSprites(content.Path(), true).Problems, testing::SizeIs(2));
}
