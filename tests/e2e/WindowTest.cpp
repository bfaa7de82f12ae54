// The game in a real window under Xvfb (software GL): the showcase scene is drawn, written as a
// screenshot, and probed where the scene file says its pieces stand.

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>


#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/GlSpace.h"
#include "engine/resources/FileIO.h"
#include "engine/resources/SpriteLibrary.h"
#include "engine/templates/TemplateReader.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/LayoutPass.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiComponents.h"
#include "game/core/GameComponents.h"
#include "tests/e2e/ProgramRun.h"
#include "tests/support/TempDir.h"

namespace {

using engine::Vector2;
using engine::Vector3;
using engine::Vector4;

struct Rgb {
  int R = 0;
  int G = 0;
  int B = 0;
};

// Decodes the image file and reads it in the game's screen coordinates. A file that is absent or
// can't be decoded leaves the object unloaded with size 0x0 instead of throwing, so a test must
// assert Loaded() before it calls At(), which uses the image without a check.
class Screenshot {
 public:
  explicit Screenshot(const std::filesystem::path& file) {
    try {
      _image = engine::resources::SpriteLibrary::Decode(engine::resources::FileIO::ReadAllText(file), file.string());
      Width = _image->Width;
      Height = _image->Height;
    } catch (const std::exception&) {
      _image.reset();
    }
  }
  bool Loaded() const { return _image != nullptr; }
  // Screen pixels as the game uses them: origin bottom-left.
  Rgb At(Vector2 screen) const {
    // A point outside the picture reads the nearest edge pixel, so a projected position can't
    // index past the pixel data.
    const int x = std::clamp(static_cast<int>(screen.x), 0, Width - 1);
    // Image rows run from the top down, so y is flipped: in a picture 720 high, y 715 is row 4 and
    // y 5 is row 714.
    const int y = std::clamp(Height - 1 - static_cast<int>(screen.y), 0, Height - 1);
    // Four bytes per pixel with no padding between rows; the fourth byte is left out of the
    // result.
    const std::uint8_t* p = _image->Pixels.data() + (static_cast<std::size_t>(y) * Width + x) * 4;
    return Rgb{p[0], p[1], p[2]};
  }
  int Width = 0;
  int Height = 0;

 private:
  std::shared_ptr<engine::resources::Sprite> _image;
};

// The showcase scene as the game reads it, laid out for one screen size.
class ShowcaseLayout {
 public:
  // Reads the scene by a path relative to the working directory, so the tests must run from the
  // folder that holds content/. The layout is done once here; Project and RectOf then answer for
  // this one screen size.
  explicit ShowcaseLayout(Vector2 screen) : _screen(screen) {
    game::RegisterGameComponents();
    _roots = engine::TemplateReader::ReadScene(engine::resources::FileIO::ReadAllText("content/Scenes/Showcase.scene"),
                                               "Scenes/Showcase.scene");
    engine::GameObject& canvas = Find("Canvas");
    // A PixelRect is a centre and a size: for 1280x720 the centre is (640, 360).
    const engine::ui::PixelRect screenRect{screen * 0.5f, screen};
    // The canvas is given the whole screen first, because the pass below places its children from
    // that rectangle.
    canvas.GetComponent<engine::ui::RectTransform>()->PlaceAt(screenRect);
    engine::ui::LayoutPass::LayOutBelow(canvas, screenRect, canvas.GetComponent<engine::ui::Canvas>()->ScaleFactor());
  }

  // The first part of the path names a root and the rest is looked up below it:
  // "Canvas/Panel/Title" is "Panel/Title" under the root "Canvas". Without a slash the whole path
  // is the root's name. It throws when nothing matches, so callers may use the reference without a
  // null check.
  engine::GameObject& Find(std::string_view path) const {
    const std::size_t slash = path.find('/');
    for (const auto& root : _roots) {
      if (root->Name() != path.substr(0, slash)) continue;
      engine::GameObject* found = slash == std::string_view::npos ? root.get() : root->Find(path.substr(slash + 1));
      if (found != nullptr) return *found;
    }
    throw std::runtime_error("the showcase has no object " + std::string(path));
  }
  // Where a world point lands on the screen, in pixels from the bottom-left.
  Vector2 Project(Vector3 world) const {
    engine::GameObject& cameraObject = Find("Main Camera");
    const auto& camera = *cameraObject.GetComponent<engine::render::Camera>();
    const engine::Matrix4 toClip =
        engine::render::GlSpace::Projection(camera.FieldOfView, _screen.x / _screen.y, camera.NearClip, camera.FarClip) *
        engine::render::GlSpace::View(cameraObject.GetTransform());
    const Vector4 clip = toClip * Vector4(world, 1.0f);
    // Dividing by w gives -1 to 1 across the screen, which is moved to 0 to 1 and scaled to
    // pixels: an x of 0.5 after the division becomes 0.75, or pixel 960 of 1280. The point has to
    // lie in front of the camera for this to mean anything.
    return (Vector2(clip.x, clip.y) / clip.w * 0.5f + 0.5f) * _screen;
  }
  engine::ui::PixelRect RectOf(std::string_view path) const {
    return Find(path).GetComponent<engine::ui::RectTransform>()->Rect();
  }
  engine::Color Background() const { return Find("Main Camera").GetComponent<engine::render::Camera>()->BackgroundColor; }

 private:
  Vector2 _screen;
  std::vector<std::unique_ptr<engine::GameObject>> _roots;
};

bool XvfbAvailable() { return std::system("command -v xvfb-run > /dev/null 2>&1") == 0; }

// Each test has its own folder for the screenshot and the saves, and its own _output, which
// collects what the program printed so that a failed check can show it.
class WindowTest : public testing::Test {
 protected:
  void SetUp() override {
    // A skip in SetUp keeps the test's body from running, so a machine without Xvfb reports these
    // tests as skipped, not failed.
    if (!XvfbAvailable()) GTEST_SKIP() << "xvfb-run is not installed (scripts/install-deps installs it): no window tests";
  }

  // Runs the showcase in a window of `size` and returns its screenshot of frame 5.
  Screenshot RunShowcase(Vector2 size) {
    const std::filesystem::path file = _folder / "shot.png";
    // libdbus (reached through SDL and Mesa) keeps one buffer until the process ends; the
    // sanitizer build would report it as ours.
    const std::string suppressions = std::filesystem::absolute("tests/e2e/SystemLibraryLeaks.supp").string();
    // With -a, xvfb-run picks a free display number, so runs side by side don't collide. The
    // virtual screen is larger than both window sizes used below. Errors are joined to the normal
    // output so that they reach _output too.
    const std::string command = "LSAN_OPTIONS=suppressions='" + suppressions + "' xvfb-run -a -s '-screen 0 1920x1080x24' '" +
                                std::string(MORROWHILLDON_EXECUTABLE) +
                                "' --scene Showcase --log-level warning --save-dir '" + _folder.Path().string() + "' --window " +
                                std::to_string(static_cast<int>(size.x)) + "x" + std::to_string(static_cast<int>(size.y)) +
                                " --screenshot '" + file.string() + "' --screenshot-frame 5 2>&1";
    FILE* pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr) throw std::runtime_error("cannot start " + command);
    std::array<char, 4096> buffer{};
    // The pipe is read to its end before pclose, since a program blocked on a full pipe would
    // never exit and pclose waits for that exit.
    std::size_t read = 0;
    while ((read = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0) _output.append(buffer.data(), read);
    const int status = ::pclose(pipe);
    // ASSERT can't be used in a function that returns a value, so a failed run is recorded here
    // and the test goes on to its own check of Loaded().
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << _output;
    return Screenshot(file);
  }

  testing_support::TempDir _folder;
  std::string _output;
};

// Compares channel by channel. The scene's colours run from 0 to 1 and are cut to whole steps of
// 255, so 0.5 becomes 127; the tolerance takes up that rounding.
bool Near(Rgb pixel, engine::Color color, int tolerance) {
  return std::abs(pixel.R - static_cast<int>(color.r * 255.0f)) <= tolerance &&
         std::abs(pixel.G - static_cast<int>(color.g * 255.0f)) <= tolerance &&
         std::abs(pixel.B - static_cast<int>(color.b * 255.0f)) <= tolerance;
}

TEST_F(WindowTest, TheShowcaseShowsSkyGroundAndEachPrimitiveInItsColour) {
  const Screenshot shot = RunShowcase(Vector2(1280.0f, 720.0f));
  ASSERT_TRUE(shot.Loaded()) << _output;
  EXPECT_EQ(shot.Width, 1280);
  EXPECT_EQ(shot.Height, 720);
  const ShowcaseLayout scene(Vector2(1280.0f, 720.0f));

  EXPECT_TRUE(Near(shot.At(Vector2(640.0f, 715.0f)), scene.Background(), 3)) << "the sky at the top";
  const Rgb ground = shot.At(Vector2(640.0f, 5.0f));
  // Only the channels are compared with each other, not with a fixed colour, so the check doesn't
  // hang on the exact shade the lighting gives. The same holds for the primitives below.
  EXPECT_TRUE(ground.G > ground.R + 20 && ground.G > ground.B + 20) << "the ground at the bottom: " << ground.R << "," << ground.G << "," << ground.B;

  // The object's position comes from the scene file and is projected through the scene's own
  // camera, so the probe follows a piece that is moved there.
  const Rgb box = shot.At(scene.Project(scene.Find("RedBox").GetTransform().Position()));
  EXPECT_TRUE(box.R > 2 * box.G && box.R > 2 * box.B) << "red box: " << box.R << "," << box.G << "," << box.B;
  const Rgb sphere = shot.At(scene.Project(scene.Find("BlueSphere").GetTransform().Position()));
  EXPECT_TRUE(sphere.B > sphere.R + 40 && sphere.B > sphere.G) << "blue sphere: " << sphere.R << "," << sphere.G << "," << sphere.B;
  const Rgb capsule = shot.At(scene.Project(scene.Find("PurpleCapsule").GetTransform().Position()));
  EXPECT_TRUE(capsule.R > capsule.G + 30 && capsule.B > capsule.G + 30) << "purple capsule: " << capsule.R << "," << capsule.G << "," << capsule.B;
  const Rgb cylinder = shot.At(scene.Project(scene.Find("YellowCylinder").GetTransform().Position()));
  EXPECT_TRUE(cylinder.R > cylinder.B + 60 && cylinder.G > cylinder.B + 60) << "yellow cylinder: " << cylinder.R << "," << cylinder.G << "," << cylinder.B;
}

TEST_F(WindowTest, ChineseTextDrawsInsideItsRectangleAndTheCanvasFollowsTheWindowSize) {
  const Vector2 size(800.0f, 600.0f);
  const Screenshot shot = RunShowcase(size);
  ASSERT_TRUE(shot.Loaded()) << _output;
  EXPECT_EQ(shot.Width, 800);
  EXPECT_EQ(shot.Height, 600);
  const ShowcaseLayout scene(size);

  // White glyphs on the dark panel: only the text can make near-white pixels there.
  const engine::ui::PixelRect title = scene.RectOf("Canvas/Panel/Title");
  int textPixels = 0;
  // Goes through the rectangle pixel by pixel. The rectangle comes from the layout computed here,
  // not from the picture, so text drawn somewhere else leaves the count too low.
  for (float y = title.Min().y; y < title.Max().y; y += 1.0f) {
    for (float x = title.Min().x; x < title.Max().x; x += 1.0f) {
      const Rgb pixel = shot.At(Vector2(x, y));
      if (pixel.R > 200 && pixel.G > 200 && pixel.B > 200) ++textPixels;
    }
  }
  EXPECT_GT(textPixels, 300) << "the title's glyphs";

  // The star is anchored to the top-right corner: it sits there only if the canvas has the
  // window's size rather than the default 1280x720.
  const Rgb star = shot.At(scene.RectOf("Canvas/Star").Centre);
  EXPECT_TRUE(star.R > 200 && star.G > 150 && star.B < 120) << "star: " << star.R << "," << star.G << "," << star.B;
}

// The test's own environment may name a display; these runs get none.
constexpr const char* NoDisplay = "env -u DISPLAY -u WAYLAND_DISPLAY";

// A machine without sound plays silent and says so in one line; the sound libraries' own
// complaints ("ALSA lib ...") never reach the console.
TEST_F(WindowTest, AWindowedStartWithoutSoundSaysSoInOneQuietLine) {
  const std::string suppressions = std::filesystem::absolute("tests/e2e/SystemLibraryLeaks.supp").string();
  const testing_support::ProgramResult run = testing_support::RunGameProgram(
      "--frames 5 --save-dir '" + _folder.Path().string() + "'", "LSAN_OPTIONS=suppressions='" + suppressions + "' xvfb-run -a");
  // The exit code is asserted first, because the log of a run that broke off says nothing about
  // the sound lines.
  ASSERT_EQ(run.ExitCode, 0) << run.Output;
  EXPECT_EQ(run.Output.find("ALSA lib"), std::string::npos) << run.Output;
  std::size_t soundLines = 0;
  // Both outcomes are counted, since the machine running the test may have sound: exactly one of
  // the two messages must appear, and only once.
  for (const char* said : {"] no sound: ", "] sound on ("}) {
    // The search goes on just behind each hit, so a message logged twice counts as two.
    for (std::size_t at = run.Output.find(said); at != std::string::npos; at = run.Output.find(said, at + 1)) ++soundLines;
  }
  EXPECT_EQ(soundLines, 1u) << run.Output;
}

// Both display variables are removed from the environment, so the program finds no display even
// when the test is started from a desktop session.
TEST(HeadlessWithoutDisplayTest, SaysSoInOneLineAndRunsHeadless) {
  testing_support::TempDir folder;
  const auto run = testing_support::RunGameProgram("--scene Showcase --frames 3 --save-dir '" + folder.Path().string() + "'", NoDisplay);
  EXPECT_EQ(run.ExitCode, 0) << run.Output;
  EXPECT_NE(run.Output.find("no display (neither DISPLAY nor WAYLAND_DISPLAY is set): running headless"), std::string::npos) << run.Output;
  EXPECT_NE(run.Output.find("stopped after 3 frames"), std::string::npos) << run.Output;
}

TEST(HeadlessWithoutDisplayTest, WithoutAFrameCountTheRunPlaysItselfAShortWhileAndPrintsItsReport) {
  testing_support::TempDir folder;
  const auto run = testing_support::RunGameProgram("--save-dir '" + folder.Path().string() + "'", NoDisplay);
  EXPECT_EQ(run.ExitCode, 0) << run.Output;
  // 3600 frames in 60.0 s of game time is 60 frames a second. No option asks for this length or
  // for autoplay; both follow from having neither a display nor a frame count.
  EXPECT_NE(run.Output.find("stopped after 3600 frames (60.0 s of game time) in scene 'Main'"), std::string::npos) << run.Output;
  EXPECT_NE(run.Output.find("autoplay report (seed 1): 3600 frames"), std::string::npos) << run.Output;
  EXPECT_TRUE(std::filesystem::exists(folder / "autoplay-report.json"));
}

}  // namespace
