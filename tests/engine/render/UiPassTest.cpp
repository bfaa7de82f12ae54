// The UI pass in a real window (ctest runs this under Xvfb): a mask's rectangle is a scissor,
// so a picture larger than its viewport shows only inside it, nested masks show only their
// overlap, and a row scrolled out of the viewport leaves no pixel. Frames are read back from
// the screenshot the renderer writes.

#include <gtest/gtest.h>

#include <stb/stb_image.h>

#include <array>
#include <memory>
#include <string>

#include "engine/app/Application.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/input/SdlInputBackend.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/Window.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiLayoutSystem.h"
#include "tests/support/TempDir.h"

namespace engine::render {
namespace {

constexpr int Width = 400;
constexpr int Height = 300;
// The renderer is told to save this frame and PixelAt runs this many, so the two must stay equal
// for the file to be there when it is read.
constexpr std::uint64_t ShotFrame = 3;

// The limits leave room for small rounding but reject blends: half-strength red, about 128, counts
// as neither colour.
struct Rgb {
  int R, G, B;
  bool IsRed() const { return R > 200 && G < 60 && B < 60; }
  bool IsGreen() const { return G > 200 && R < 60 && B < 60; }
};

// A test builds its UI first and then asks for pixels. The first PixelAt runs the frames and keeps
// the picture, so anything added after that call never shows in it.
class UiPassTest : public testing::Test {
 protected:
  void SetUp() override {
    std::string why;
    // Skipping returns from SetUp before anything is created and the test body does not run.
    // TearDown still does, and resetting the empty pointers there has no effect.
    if (!Window::DisplayAvailable(why)) GTEST_SKIP() << why << ": the window tests need a display";
    input::Input::Reset();
    WindowSettings window;
    window.Width = Width;
    window.Height = Height;
    window.Title = "ui pass test";
    // The window comes first because the input backend and the renderer are both built from it.
    _window = std::make_unique<Window>(window);
    ApplicationSettings settings;
    settings.Headless = false;
    _application = std::make_unique<Application>(settings);
    _backend = std::make_unique<input::SdlInputBackend>(_window->Handle());
    _input = std::make_unique<input::InputSystem>(*_backend);
    RendererSettings renderer;
    renderer.ScreenshotFile = _folder / "frame.png";
    renderer.ScreenshotFrame = ShotFrame;
    _renderer = std::make_unique<GlRenderer>(*_window, renderer);
    // Input, layout, renderer is the frame order: rectangles have to be laid out before they are
    // drawn.
    _application->AddSystem(*_input);
    _application->AddSystem(_layout);
    _application->AddSystem(*_renderer);
    root = &_application->GetScene().CreateObject("UI");
    root->AddComponent<ui::Canvas>();
  }
  void TearDown() override {
    // The renderer goes while the window, and with it the GL context, still exists, and the input
    // system goes before the backend it was built on. The static input state is cleared last, so
    // nothing carries over to the next test.
    _renderer.reset();
    _input.reset();
    _backend.reset();
    _application.reset();
    _window.reset();
    input::Input::Reset();
  }

  // The offset is measured from the parent's centre, so {0, 0} centres the image. The returned
  // rectangle gives callers the object to hang a mask or further children on.
  ui::RectTransform& AddImage(GameObject& parent, Vector2 offset, Vector2 size, Color color) {
    GameObject& object = parent.CreateChild("Image");
    auto& rect = object.AddComponent<ui::RectTransform>();
    rect.Offset = offset;
    rect.Size = size;
    object.AddComponent<ui::Image>().TintColor = color;
    return rect;
  }

  // Runs to the screenshot frame and reads the pixel at (x, y), origin bottom-left.
  Rgb PixelAt(int x, int y) {
    if (!_shot) {
      for (std::uint64_t frame = 0; frame < ShotFrame; ++frame) _application->RunFrame(1.0f / 60.0f);
      int width = 0, height = 0, channels = 0;
      // The final 3 asks for RGB whatever the file holds, which the three-byte step in the index
      // below relies on.
      stbi_uc* pixels = stbi_load((_folder / "frame.png").c_str(), &width, &height, &channels, 3);
      // ASSERT macros need a function returning void, so this one throws, and the test framework
      // reports that as a failure.
      if (pixels == nullptr) throw std::runtime_error("no screenshot was written");
      _shot.reset(pixels);
      _shotWidth = width;
      _shotHeight = height;
    }
    // Image rows are stored from the top while y counts from the bottom: in a picture 300 high, y
    // 50 is row 249. Both coordinates must lie inside the picture.
    const stbi_uc* p = _shot.get() + (static_cast<std::size_t>(_shotHeight - 1 - y) * _shotWidth + x) * 3;
    return Rgb{p[0], p[1], p[2]};
  }

  // Belongs to the application's scene, so it is valid only until TearDown destroys the
  // application.
  GameObject* root = nullptr;

 private:
  // Pixels allocated by stb_image have to be released by its own function, not by delete.
  struct Free {
    void operator()(stbi_uc* pixels) const { stbi_image_free(pixels); }
  };
  testing_support::TempDir _folder;
  std::unique_ptr<Window> _window;
  std::unique_ptr<Application> _application;
  std::unique_ptr<input::SdlInputBackend> _backend;
  std::unique_ptr<input::InputSystem> _input;
  ui::UiLayoutSystem _layout;
  std::unique_ptr<GlRenderer> _renderer;
  std::unique_ptr<stbi_uc, Free> _shot;
  int _shotWidth = 0;
  int _shotHeight = 0;
};

// The viewport is 200x100 in the middle of the 400x300 window: x 100..300, y 100..200.
TEST_F(UiPassTest, APictureLargerThanItsViewportShowsOnlyInsideIt) {
  // Alpha 0 keeps the viewport itself invisible, so pixels found come from its children.
  ui::RectTransform& viewport = AddImage(*root, {0, 0}, {200, 100}, Color(0, 0, 0, 0));
  viewport.GetGameObject().AddComponent<ui::RectMask>();
  // This picture covers the whole window, so without clipping every probed pixel outside would be
  // red.
  AddImage(viewport.GetGameObject(), {0, 0}, {400, 300}, Color(1, 0, 0, 1));
  AddImage(viewport.GetGameObject(), {0, -100}, {200, 40}, Color(0, 1, 0, 1));  // a row below, at y 30..70
  EXPECT_TRUE(PixelAt(200, 150).IsRed());
  // This probe and the next sit just inside opposite corners, so a scissor that is shifted or too
  // small by a few pixels fails.
  EXPECT_TRUE(PixelAt(101, 101).IsRed());
  EXPECT_TRUE(PixelAt(298, 198).IsRed());
  // One point on each side: left, right, above and below. The last, y 80, lies between the
  // viewport's edge at 100 and the green row's top at 70.
  for (const auto [x, y] : std::array<std::array<int, 2>, 4>{{{50, 150}, {350, 150}, {200, 250}, {200, 80}}}) {
    EXPECT_FALSE(PixelAt(x, y).IsRed()) << "outside the viewport at " << x << ", " << y;
  }
  EXPECT_FALSE(PixelAt(200, 50).IsGreen()) << "the row outside the viewport is not drawn";
}

TEST_F(UiPassTest, NestedMasksShowOnlyTheirOverlap) {
  ui::RectTransform& outer = AddImage(*root, {0, 0}, {200, 100}, Color(0, 0, 0, 0));
  outer.GetGameObject().AddComponent<ui::RectMask>();
  ui::RectTransform& inner = AddImage(outer.GetGameObject(), {100, 0}, {200, 100}, Color(0, 0, 0, 0));  // x 200..400
  inner.GetGameObject().AddComponent<ui::RectMask>();
  // The inner mask is centred at x 300, so -100 brings the picture back to the window's centre,
  // where it covers all 400 columns. The outer mask spans 100 to 300 and the inner 200 to 400,
  // leaving 200 to 300 visible.
  AddImage(inner.GetGameObject(), {-100, 0}, {400, 300}, Color(0, 1, 0, 1));
  EXPECT_TRUE(PixelAt(250, 150).IsGreen());
  EXPECT_FALSE(PixelAt(150, 150).IsGreen()) << "inside the outer mask only";
  EXPECT_FALSE(PixelAt(350, 150).IsGreen()) << "inside the inner mask only";
}

}  // namespace
}  // namespace engine::render
