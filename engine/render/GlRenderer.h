#pragma once
// The windowed renderer: a FrameSystem whose Render stage draws the running scene through its
// main camera (the 3D pass, world labels), then the UI canvas on top, optionally writes a
// screenshot, and presents. It skips drawing while the window is minimised. The canvases'
// size is the UI layout's to set (from the input's screen size, in drawable pixels), so the
// renderer never fights it. Owned by the windowed run next to its Window.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>

#include "engine/base/FrameSystem.h"
#include "engine/render/FontLocator.h"
#include "engine/render/FrameView.h"

namespace engine::render {

class Window;
class GlyphCache;
class QuadBatch;
class ScenePass;
class SpriteTextures;
class TextDrawer;
class UiPass;
class WorldLabelPass;

struct RendererSettings {
  // Empty: the Simplified Chinese font fontconfig finds.
  std::filesystem::path FontFile;
  // When set, frame ScreenshotFrame is written there as PNG and the run stops.
  std::filesystem::path ScreenshotFile;
  std::uint64_t ScreenshotFrame = 30;
};

class GlRenderer final : public FrameSystem {
 public:
  // Throws std::runtime_error when the font or a shader cannot be set up.
  GlRenderer(Window& window, RendererSettings settings);
  ~GlRenderer() override;

  void Render(const Scene& scene) override;
  bool KeepRunning() override;

  // The next drawn frame is also written as a PNG to `file` (the screenshot key); the run goes on.
  void RequestScreenshot(std::filesystem::path file) { _requestedScreenshot = std::move(file); }

  // Draw calls of the last drawn frame, all passes together.
  int LastDrawCalls() const { return _lastDrawCalls; }
  // Triangles of the last drawn frame, all passes together.
  std::int64_t LastTriangles() const { return _lastTriangles; }
  GlyphCache& Glyphs() { return *_glyphs; }

 private:
  FrameView MakeFrameView(Vector2 drawable) const;
  void Clear(Vector2 drawable);
  void TakeScreenshotIfDue(Vector2 drawable);

  Window& _window;
  RendererSettings _settings;
  std::unique_ptr<GlyphCache> _glyphs;
  std::unique_ptr<QuadBatch> _batch;
  std::unique_ptr<SpriteTextures> _sprites;
  std::unique_ptr<TextDrawer> _text;
  std::unique_ptr<ScenePass> _scenePass;
  std::unique_ptr<WorldLabelPass> _labels;
  std::unique_ptr<UiPass> _ui;
  int _lastDrawCalls = 0;
  std::int64_t _lastTriangles = 0;
  bool _screenshotFailed = false;
  bool _screenshotTaken = false;
  std::filesystem::path _requestedScreenshot;
};

}  // namespace engine::render
