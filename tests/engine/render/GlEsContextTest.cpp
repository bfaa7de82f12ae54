// The renderer on an OpenGL ES 3.0 context, as on a phone (Mesa offers one under Xvfb): every
// pass (meshes, shadow discs, world labels, UI images and text) draws without a GL error and
// the picture shows the box in the middle of the sky.

#include <gtest/gtest.h>

#include <epoxy/gl.h>
#include <stb/stb_image.h>

#include <memory>
#include <string>

#include "engine/app/Application.h"
#include "engine/core/GameObject.h"
#include "engine/render/BlobShadow.h"
#include "engine/render/Camera.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Window.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextMesh.h"
#include "engine/ui/UiLayoutSystem.h"
#include "tests/support/TempDir.h"

namespace engine::render {
namespace {

// The probes below take their positions from the loaded picture's own size; the UI box is placed
// in fixed pixels instead and has to stay clear of both probes.
constexpr int Width = 320;
constexpr int Height = 240;
// The frame the renderer is asked to save. The loop runs frames 0 to ShotFrame + 1, so 0 to 4, one
// past the shot.
constexpr std::uint64_t ShotFrame = 3;

// Reports the first GL error of every frame it sees drawn.
class ErrorWatch final : public FrameSystem {
 public:
  void Render(const Scene& /*scene*/) override {
    // glGetError hands back one recorded error and clears it, so it is called every frame, while
    // First keeps the earliest error and ignores later ones.
    if (const GLenum error = glGetError(); error != GL_NO_ERROR && First == GL_NO_ERROR) First = error;
  }
  GLenum First = GL_NO_ERROR;
};

TEST(GlEsContext, EveryPassDrawsWithoutAnError) {
  std::string why;
  if (!Window::DisplayAvailable(why)) GTEST_SKIP() << why << ": the window tests need a display";
  testing_support::TempDir folder;
  WindowSettings windowSettings;
  windowSettings.Width = Width;
  windowSettings.Height = Height;
  windowSettings.Title = "gl es test";
  windowSettings.OpenGlEs = true;
  Window window(windowSettings);
  // The window comes first because epoxy answers for the current context. Without this check a
  // driver that gave desktop GL would let the test pass without touching ES.
  ASSERT_FALSE(epoxy_is_desktop_gl()) << "the context is not OpenGL ES";
  ApplicationSettings settings;
  settings.Headless = false;
  Application application(settings);
  RendererSettings rendererSettings;
  rendererSettings.ScreenshotFile = folder.Path() / "frame.png";
  rendererSettings.ScreenshotFrame = ShotFrame;
  GlRenderer renderer(window, rendererSettings);
  ui::UiLayoutSystem layout;
  ErrorWatch errors;
  application.AddSystem(layout);
  application.AddSystem(renderer);
  // Added after the renderer, so that its Render finds the errors of the frame just drawn.
  application.AddSystem(errors);

  Scene& scene = application.GetScene();
  GameObject& eye = scene.CreateObject("Camera");
  // The box stays at the origin, five units ahead of a camera looking down +z, which puts it in
  // the middle of the picture.
  eye.GetTransform().SetPosition({0.0f, 0.0f, -5.0f});
  eye.AddComponent<Camera>().BackgroundColor = Color(0.0f, 0.0f, 1.0f, 1.0f);
  GameObject& box = scene.CreateObject("Box");
  box.AddComponent<MeshRenderer>().MeshColor = Color(1.0f, 0.0f, 0.0f, 1.0f);
  box.AddComponent<BlobShadow>();
  box.CreateChild("Label").AddComponent<ui::TextMesh>().SetText("标签");
  GameObject& canvas = scene.CreateObject("UI");
  canvas.AddComponent<ui::Canvas>();
  GameObject& corner = canvas.CreateChild("Corner");
  auto& rect = corner.AddComponent<ui::RectTransform>();
  rect.AnchorMin = rect.AnchorMax = Vector2(0.0f, 0.0f);
  rect.Size = Vector2(80.0f, 30.0f);
  // The offset places the rectangle's centre from the bottom-left anchor: 45 - 40 = 5 and 20 - 15
  // = 5, so it covers x 5 to 85 and y 5 to 35, well away from the middle (160, 120).
  rect.Offset = Vector2(45.0f, 20.0f);
  corner.AddComponent<ui::Image>().TintColor = Color(0.0f, 1.0f, 0.0f, 1.0f);
  corner.AddComponent<ui::Text>().SetText("文字 text");

  for (std::uint64_t frame = 0; frame <= ShotFrame + 1 && renderer.KeepRunning(); ++frame) application.RunFrame(1.0f / 60.0f);
  EXPECT_EQ(errors.First, static_cast<GLenum>(GL_NO_ERROR)) << "GL error 0x" << std::hex << errors.First;

  int width = 0, height = 0, channels = 0;
  // The last argument forces three channels, so the step of 3 bytes in `at` holds whatever format
  // the file was saved in.
  unsigned char* pixels = stbi_load((folder.Path() / "frame.png").c_str(), &width, &height, &channels, 3);
  ASSERT_NE(pixels, nullptr) << "no screenshot";
  const auto at = [&](int x, int y) { return pixels + (static_cast<std::size_t>(y) * width + x) * 3; };
  const unsigned char* middle = at(width / 2, height / 2);
  // Row 0 is the top of the picture, so this is the top-right corner, which neither the box nor
  // the green UI rectangle reaches.
  const unsigned char* sky = at(width - 4, 4);
  // Bare sky here would give red 0 and blue 255 and fail both limits.
  EXPECT_GT(middle[0], 100) << "the box is not drawn";
  EXPECT_LT(middle[2], 60);
  EXPECT_GT(sky[2], 200) << "the sky is not the camera's colour";
  stbi_image_free(pixels);
}

}  // namespace
}  // namespace engine::render
