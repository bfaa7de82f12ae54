// A running window resized in process (ctest runs this under Xvfb): the input's screen size,
// the canvas and an element anchored to the canvas's top-right corner follow the window's new
// drawable size within a few frames, and game code in Update never sees them disagree.

#include <gtest/gtest.h>

#include <SDL.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "engine/app/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/input/SdlInputBackend.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/Window.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiLayoutSystem.h"
#include "tests/support/ResetEngineState.h"

namespace glm {
// Failures print sizes and centres as numbers rather than bytes.
inline void PrintTo(const vec2& v, std::ostream* out) { *out << '(' << v.x << ", " << v.y << ')'; }
inline void PrintTo(const vec3& v, std::ostream* out) { *out << '(' << v.x << ", " << v.y << ", " << v.z << ')'; }
}  // namespace glm

namespace engine::render {
namespace {

constexpr float FrameTime = 1.0f / 60.0f;
// A resize shows in the next frame on Xvfb; a window manager may hold it back a little.
constexpr int FramesToFollow = 3;
const Vector2 StartSize{800.0f, 600.0f};

// What game code sees of the screen during one frame's Update.
struct SeenInUpdate {
  Vector2 InputScreen;
  Vector2 CanvasScreen;
  Vector2 CornerCentre;
};

class ScreenProbe : public Component {
  ENGINE_COMPONENT(ScreenProbe)

 public:
  ui::Canvas* Canvas = nullptr;
  ui::RectTransform* Corner = nullptr;
  std::vector<SeenInUpdate>* Seen = nullptr;

 protected:
  void Update() override { Seen->push_back({input::Input::ScreenSize(), Canvas->ScreenSize(), Corner->Centre()}); }
};

ApplicationSettings WindowedSettings() {
  ApplicationSettings settings;
  settings.Headless = false;
  return settings;
}

WindowSettings WindowOf(Vector2 size) {
  WindowSettings settings;
  settings.Width = static_cast<int>(size.x);
  settings.Height = static_cast<int>(size.y);
  settings.Title = "resize test";
  return settings;
}

// The services of a windowed run, registered in the game's frame order: input, UI layout,
// renderer. Members are destroyed in reverse, so the GL objects go before the context.
class WindowedRun {
 public:
  explicit WindowedRun(Vector2 size)
      : _window(WindowOf(size)),
        _application(WindowedSettings()),
        _backend(_window.Handle()),
        _input(_backend),
        _renderer(_window, RendererSettings{}) {
    _application.AddSystem(_input);
    _application.AddSystem(_layout);
    _application.AddSystem(_renderer);
  }

  Window& GetWindow() { return _window; }
  Scene& GetScene() { return _application.GetScene(); }
  void RunFrame() { _application.RunFrame(FrameTime); }

 private:
  Window _window;
  Application _application;
  input::SdlInputBackend _backend;
  input::InputSystem _input;
  ui::UiLayoutSystem _layout;
  GlRenderer _renderer;
};

class WindowResizeTest : public testing::Test {
 protected:
  void SetUp() override {
    if (!DisplayChecked().empty()) {
      GTEST_SKIP() << DisplayChecked() << ": the window tests need a display; ctest runs them under xvfb-run "
                   << "(scripts/install-deps installs it)";
    }
    testing_support::ResetEngineState();
    _run = std::make_unique<WindowedRun>(StartSize);
  }
  void TearDown() override {
    _run.reset();
    testing_support::ResetEngineState();
  }

  // Empty when a display is there. A successful check leaves SDL's video running to the end of
  // the program, as in the game: closing the display between tests would unload Mesa's driver,
  // and the sanitizer would then report the driver's own start-up allocations as leaks.
  static const std::string& DisplayChecked() {
    static const std::string why = [] {
      std::string reason;
      return Window::DisplayAvailable(reason) ? std::string() : reason;
    }();
    return why;
  }

  // A canvas with one 100x60 box whose centre sits 60 and 40 reference pixels in from the
  // top-right corner, and a probe that writes down what Update sees each frame.
  void MakeCanvas(float referenceHeight) {
    GameObject& root = _run->GetScene().CreateObject("Canvas");
    _canvas = &root.AddComponent<ui::Canvas>();
    _canvas->ReferenceHeight = referenceHeight;
    root.AddComponent<ui::RectTransform>();
    GameObject& box = root.CreateChild("Corner");
    _corner = &box.AddComponent<ui::RectTransform>();
    _corner->AnchorMin = Vector2(1.0f, 1.0f);
    _corner->AnchorMax = Vector2(1.0f, 1.0f);
    _corner->Offset = Vector2(-60.0f, -40.0f);
    _corner->Size = Vector2(100.0f, 60.0f);
    auto& probe = root.AddComponent<ScreenProbe>();
    probe.Canvas = _canvas;
    probe.Corner = _corner;
    probe.Seen = &_seen;
  }

  // Runs frames until the input and the canvas both report `size`; returns how many it took,
  // or -1 when they had not after `limit` frames.
  int FramesUntilScreenIs(Vector2 size, int limit = FramesToFollow) {
    for (int frame = 1; frame <= limit; ++frame) {
      _run->RunFrame();
      if (input::Input::ScreenSize() == size && _canvas->ScreenSize() == size) return frame;
    }
    return -1;
  }

  void ExpectCorner(Vector2 centre, Vector2 size, const char* when) {
    EXPECT_EQ(_corner->Centre(), centre) << when;
    EXPECT_EQ(_corner->Rect().Size, size) << when;
    // Controls compare touch positions with the transform, so it has to move with the rectangle.
    EXPECT_EQ(_corner->GetTransform().Position(), Vector3(centre, 0.0f)) << when;
  }

  void ExpectEveryUpdateSawOneScreen() {
    for (std::size_t frame = 0; frame < _seen.size(); ++frame) {
      const SeenInUpdate& seen = _seen[frame];
      EXPECT_EQ(seen.CanvasScreen, seen.InputScreen) << "frame " << frame + 1 << ": the canvas and the input disagree";
      const float scale = _canvas->ReferenceHeight > 0.0f ? seen.CanvasScreen.y / _canvas->ReferenceHeight : 1.0f;
      EXPECT_EQ(seen.CornerCentre, seen.CanvasScreen + _corner->Offset * scale)
          << "frame " << frame + 1 << ": the box is not at the corner of the canvas of that frame";
    }
  }

  SDL_Window* Handle() { return _run->GetWindow().Handle(); }
  Vector2 Drawable() { return _run->GetWindow().DrawableSize(); }

  std::unique_ptr<WindowedRun> _run;
  ui::Canvas* _canvas = nullptr;
  ui::RectTransform* _corner = nullptr;
  std::vector<SeenInUpdate> _seen;
};

struct ResizeCase {
  const char* Name;
  float ReferenceHeight;  // 0: a fixed scale of 1
  Vector2 NewSize;
  Vector2 Centre;  // of the corner box after the resize
  Vector2 BoxSize;
};

class WindowResize : public WindowResizeTest, public testing::WithParamInterface<ResizeCase> {};

TEST_P(WindowResize, TheCanvasAndTheTopRightBoxFollowTheResizedWindowWithinAFewFrames) {
  const ResizeCase& c = GetParam();
  MakeCanvas(c.ReferenceHeight);
  ASSERT_EQ(Drawable(), StartSize);
  ASSERT_NE(FramesUntilScreenIs(StartSize), -1) << "the first frames never showed the window's size";
  ExpectCorner(Vector2(740.0f, 560.0f), Vector2(100.0f, 60.0f), "before the resize");

  SDL_SetWindowSize(Handle(), static_cast<int>(c.NewSize.x), static_cast<int>(c.NewSize.y));
  SDL_PumpEvents();
  const int frames = FramesUntilScreenIs(c.NewSize);
  ASSERT_NE(frames, -1) << "after " << FramesToFollow << " frames the input says "
                        << testing::PrintToString(input::Input::ScreenSize()) << " and the canvas "
                        << testing::PrintToString(_canvas->ScreenSize());
  EXPECT_EQ(Drawable(), c.NewSize) << "the window took another size than it was given";
  EXPECT_EQ(input::Input::ScreenSize(), Drawable());
  ExpectCorner(c.Centre, c.BoxSize, "after the resize");

  // One more frame: nothing flips back to the old size.
  _run->RunFrame();
  EXPECT_EQ(_canvas->ScreenSize(), c.NewSize);
  ExpectCorner(c.Centre, c.BoxSize, "a frame later");
  ExpectEveryUpdateSawOneScreen();
}

INSTANTIATE_TEST_SUITE_P(
    Sizes, WindowResize,
    testing::Values(ResizeCase{"Grows", 0.0f, {1024, 768}, {964, 728}, {100, 60}},
                    ResizeCase{"Shrinks", 0.0f, {640, 480}, {580, 440}, {100, 60}},
                    ResizeCase{"WidensOnly", 0.0f, {1200, 600}, {1140, 560}, {100, 60}},
                    // 900 over 600: offsets and sizes grow by half; the anchor stays at the corner.
                    ResizeCase{"ScalesWithTheReferenceHeight", 600.0f, {1200, 900}, {1110, 840}, {150, 90}}),
    [](const testing::TestParamInfo<ResizeCase>& testCase) { return testCase.param.Name; });

// Xvfb has no window manager to minimise a window; hiding it is the same to the renderer
// (Window::Minimized), which then skips drawing.
TEST_F(WindowResizeTest, AWindowResizedWhileHiddenKeepsItsUiLaidOutAndDrawsItAtTheNewSizeWhenShown) {
  MakeCanvas(0.0f);
  ASSERT_NE(FramesUntilScreenIs(StartSize), -1);
  SDL_HideWindow(Handle());
  _run->RunFrame();
  ASSERT_TRUE(_run->GetWindow().Minimized()) << "the hidden window does not count as minimised";

  const Vector2 newSize(1024.0f, 768.0f);
  SDL_SetWindowSize(Handle(), static_cast<int>(newSize.x), static_cast<int>(newSize.y));
  ASSERT_NE(FramesUntilScreenIs(newSize), -1) << "the UI kept the old size while the window was hidden";
  ExpectCorner(Vector2(964.0f, 728.0f), Vector2(100.0f, 60.0f), "while hidden");

  SDL_ShowWindow(Handle());
  for (int frame = 0; frame < FramesToFollow && _run->GetWindow().Minimized(); ++frame) _run->RunFrame();
  ASSERT_FALSE(_run->GetWindow().Minimized()) << "the window did not come back";
  _run->RunFrame();
  EXPECT_EQ(Drawable(), newSize);
  EXPECT_EQ(input::Input::ScreenSize(), newSize);
  EXPECT_EQ(_canvas->ScreenSize(), newSize);
  ExpectCorner(Vector2(964.0f, 728.0f), Vector2(100.0f, 60.0f), "shown again");
  ExpectEveryUpdateSawOneScreen();
}

}  // namespace
}  // namespace engine::render
