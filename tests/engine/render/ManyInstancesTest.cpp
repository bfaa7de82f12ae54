// Crowds larger than one mesh's copies: the renderer splits a mesh's instances over several
// draws of its copies, each reading its own instances from the instance texture (which grows
// for the largest crowd). The odd one out, the crowd's last instance, is drawn red at its own
// place; were a later draw to read the wrong texels it would come out as one of the crowd.

#include <gtest/gtest.h>

#include <stb/stb_image.h>

#include <string>

#include "engine/app/Application.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/MeshCopies.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/PrimitiveMesh.h"
#include "engine/render/Window.h"
#include "tests/support/TempDir.h"

namespace engine::render {
namespace {

constexpr int Width = 320;
constexpr int Height = 240;
constexpr std::uint64_t ShotFrame = 2;

const int BoxCopies = MeshCopies::CopiesFor(PrimitiveMesh::Build(Primitive::Box).Vertices.size());

// A small window with the renderer on an application, looking down +z from (0, 0, -10).
struct DrawingWindow {
  static WindowSettings SettingsTitled(const char* title) {
    WindowSettings settings;
    settings.Width = Width;
    settings.Height = Height;
    settings.Title = title;
    return settings;
  }
  static ApplicationSettings Windowed() {
    ApplicationSettings settings;
    settings.Headless = false;
    return settings;
  }

  DrawingWindow(const char* title, const RendererSettings& rendererSettings)
      : window(SettingsTitled(title)), application(Windowed()), renderer(window, rendererSettings) {
    application.AddSystem(renderer);
    GameObject& eye = application.GetScene().CreateObject("Camera");
    eye.GetTransform().SetPosition({0.0f, 0.0f, -10.0f});
    camera = &eye.AddComponent<Camera>();
  }

  Window window;
  Application application;
  GlRenderer renderer;
  Camera* camera = nullptr;
};

struct CrowdCase {
  std::string Name;
  int Boxes;
};

int DrawsFor(int boxes) { return (boxes + BoxCopies - 1) / BoxCopies; }

class ManyInstances : public testing::TestWithParam<CrowdCase> {};

TEST_P(ManyInstances, EveryDrawReadsItsOwnInstances) {
  std::string why;
  if (!Window::DisplayAvailable(why)) GTEST_SKIP() << why << ": the window tests need a display";
  testing_support::TempDir folder;
  RendererSettings rendererSettings;
  rendererSettings.ScreenshotFile = folder.Path() / "frame.png";
  rendererSettings.ScreenshotFrame = ShotFrame;
  DrawingWindow drawing("many instances test", rendererSettings);
  Application& application = drawing.application;
  GlRenderer& renderer = drawing.renderer;
  drawing.camera->BackgroundColor = Color(0.0f, 0.0f, 1.0f, 1.0f);
  Scene& scene = application.GetScene();
  // The crowd stands in one place on the left, the last box alone on the right.
  const int boxes = GetParam().Boxes;
  for (int i = 0; i < boxes; ++i) {
    const bool last = i == boxes - 1;
    GameObject& box = scene.CreateObject("Box");
    box.GetTransform().SetPosition({last ? 2.0f : -2.0f, 0.0f, 0.0f});
    box.AddComponent<MeshRenderer>().MeshColor = last ? Color(1.0f, 0.0f, 0.0f, 1.0f) : Color(0.0f, 1.0f, 0.0f, 1.0f);
  }

  for (std::uint64_t frame = 0; frame <= ShotFrame + 1 && renderer.KeepRunning(); ++frame) application.RunFrame(1.0f / 60.0f);
  EXPECT_EQ(renderer.LastDrawCalls(), DrawsFor(boxes));

  int width = 0, height = 0, channels = 0;
  unsigned char* pixels = stbi_load((folder.Path() / "frame.png").c_str(), &width, &height, &channels, 3);
  ASSERT_NE(pixels, nullptr) << "no screenshot";
  const auto at = [&](int x, int y) { return pixels + (static_cast<std::size_t>(y) * width + x) * 3; };
  const unsigned char* right = at(width / 2 + width / 8, height / 2);
  const unsigned char* left = at(width / 2 - width / 8, height / 2);
  EXPECT_GT(right[0], 100) << "the last box is not drawn red at its place";
  EXPECT_LT(right[1], 60);
  if (boxes > 1) {
    EXPECT_GT(left[1], 100) << "the crowd is not drawn green at its place";
    EXPECT_LT(left[0], 60);
  } else {
    EXPECT_GT(left[2], 200) << "a box is drawn where none stands";
  }
  stbi_image_free(pixels);
}

INSTANTIATE_TEST_SUITE_P(Crowds, ManyInstances,
                         testing::Values(CrowdCase{"One", 1}, CrowdCase{"AllCopiesInOneDraw", BoxCopies},
                                         CrowdCase{"OneMoreThanTheCopies", BoxCopies + 1},
                                         CrowdCase{"TwoDrawsAndABiggerTexture", 2 * BoxCopies + 500}),
                         [](const testing::TestParamInfo<CrowdCase>& crowd) { return crowd.param.Name; });

// The renderer walks one list of every enabled MeshRenderer; it must draw only the running
// scene's, not those of another scene alive beside it (a scene being loaded, a test's own).
TEST(ScenePassLists, MeshesOfAnotherSceneAreNotDrawn) {
  std::string why;
  if (!Window::DisplayAvailable(why)) GTEST_SKIP() << why << ": the window tests need a display";
  DrawingWindow drawing("other scene test", RendererSettings{});
  Application& application = drawing.application;
  GlRenderer& renderer = drawing.renderer;
  Scene& scene = application.GetScene();
  scene.CreateObject("Box").AddComponent<MeshRenderer>();
  Scene other("other");
  for (int i = 0; i < BoxCopies + 1; ++i) other.CreateObject("Box").AddComponent<MeshRenderer>().Mesh = Primitive::Sphere;

  application.RunFrame(1.0f / 60.0f);
  EXPECT_EQ(renderer.LastDrawCalls(), 1) << "only the running scene's one box is drawn";
  EXPECT_EQ(renderer.LastTriangles(), static_cast<std::int64_t>(PrimitiveMesh::Build(Primitive::Box).Indices.size() / 3));
}

}  // namespace
}  // namespace engine::render
