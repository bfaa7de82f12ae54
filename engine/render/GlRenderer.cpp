/*
 * Turns the scene into one presented frame. The constructor picks a font and builds the drawing
 * helpers around one glyph cache and one quad batch, which world labels and UI share. Render opens
 * both for the frame, runs the camera-dependent passes, adds the UI, submits the batch and only
 * then reads the counters and the pixels. Screenshot results are kept in flags that KeepRunning
 * turns into the end of the run.
 */
#include "engine/render/GlRenderer.h"

#include <epoxy/gl.h>

#include <utility>

#include "engine/base/Log.h"
#include "engine/base/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/DirectionalLight.h"
#include "engine/render/GlSpace.h"
#include "engine/render/GlyphCache.h"
#include "engine/render/QuadBatch.h"
#include "engine/render/ScenePass.h"
#include "engine/render/Screenshot.h"
#include "engine/render/SpriteTextures.h"
#include "engine/render/TextDrawer.h"
#include "engine/render/UiPass.h"
#include "engine/render/Window.h"
#include "engine/render/WorldLabelPass.h"

namespace engine::render {
namespace {

// Without a camera the window still shows the UI over a neutral background.
const Color NoCameraBackground{0.12f, 0.12f, 0.14f, 1.0f};
// Travels down, right and forward in world axes; normalising divides by about 1.194, giving
// roughly (0.29, -0.84, 0.46).
const Vector3 DefaultLightDirection = glm::normalize(Vector3(0.35f, -1.0f, 0.55f));

FontFile ChooseFont(const std::filesystem::path& file) {
  return file.empty() ? FontLocator::FindChinese() : FontLocator::ForFile(file);
}

}  // namespace

GlRenderer::GlRenderer(Window& window, RendererSettings settings)
    : _window(window), _settings(std::move(settings)) {
  const FontFile font = ChooseFont(_settings.FontFile);
  _glyphs = std::make_unique<GlyphCache>(font);
  Log::Info("font: {} (face {}, {})", font.Path.string(), font.FaceIndex, _glyphs->GetFont().FamilyName());
  _batch = std::make_unique<QuadBatch>();
  // Text queued during a frame can add glyphs to the cache, so changed pages must reach the GPU
  // before the quads that sample them are drawn.
  _batch->SetBeforeDraw([this] { _glyphs->UploadChangedPages(); });
  _sprites = std::make_unique<SpriteTextures>();
  _text = std::make_unique<TextDrawer>(*_glyphs);
  _scenePass = std::make_unique<ScenePass>();
  _labels = std::make_unique<WorldLabelPass>(*_batch, *_text);
  _ui = std::make_unique<UiPass>(*_batch, *_sprites, *_text);
}

// Defined here because the unique_ptr members need their types complete to delete them, and the
// header only forward-declares those.
GlRenderer::~GlRenderer() = default;

bool GlRenderer::KeepRunning() { return !_window.CloseRequested() && !_screenshotFailed && !_screenshotTaken; }

void GlRenderer::Render(const Scene& scene) {
  // The event watch only sees events once SDL has pumped them.
  SDL_PumpEvents();
  if (_window.Minimized()) return;
  const Vector2 drawable = _window.DrawableSize();
  // Also keeps a zero height out of the aspect division in MakeFrameView.
  if (drawable.x < 1.0f || drawable.y < 1.0f) return;
  _glyphs->BeginFrame();
  _batch->BeginFrame();
  glViewport(0, 0, static_cast<GLsizei>(drawable.x), static_cast<GLsizei>(drawable.y));
  Clear(drawable);
  if (Camera::MainCamera() != nullptr) {
    const FrameView view = MakeFrameView(drawable);
    _scenePass->Draw(scene, view);
    _labels->Draw(scene, view);
  }
  _ui->Draw(scene, drawable);
  _batch->Submit();
  _text->EndFrame();
  // Without a camera the scene pass did not run, so its counters would still describe an older
  // frame; they count as 0 instead.
  const bool drewScene = Camera::MainCamera() != nullptr;
  _lastDrawCalls = (drewScene ? _scenePass->LastDrawCalls() : 0) + _batch->DrawCalls();
  _lastTriangles = (drewScene ? _scenePass->LastTriangles() : 0) + _batch->Triangles();
  // Must come before Present, since the back buffer's contents are undefined after a swap.
  TakeScreenshotIfDue(drawable);
  _window.Present();
}

void GlRenderer::Clear(Vector2 /*drawable*/) {
  const Camera* camera = Camera::MainCamera();
  const Color background = camera != nullptr ? camera->BackgroundColor : NoCameraBackground;
  glClearColor(background.r, background.g, background.b, 1.0f);
  // glClear obeys the depth mask: if a pass left depth writes off, the old depth values would
  // survive.
  glDepthMask(GL_TRUE);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

// Needs a main camera, which Render checks first.
FrameView GlRenderer::MakeFrameView(Vector2 drawable) const {
  const Camera& camera = *Camera::MainCamera();
  const Transform& transform = camera.GetTransform();
  FrameView view;
  // Applied right to left: world to eye space, then to clip space. A 1920 × 1080 drawable gives an
  // aspect of about 1.78.
  view.WorldToClip = GlSpace::Projection(camera.FieldOfView, drawable.x / drawable.y, camera.NearClip, camera.FarClip) *
                     GlSpace::View(transform);
  view.CameraPosition = transform.Position();
  view.CameraRotation = transform.Rotation();
  view.FogColor = Vector3(camera.BackgroundColor);
  view.FogRange = Vector2(camera.FogStart, camera.FogEnd);
  if (const DirectionalLight* light = DirectionalLight::Active()) {
    view.LightDirection = glm::normalize(light->GetTransform().Forward());
    // Not clamped: intensity 2 turns a red of 1.0 into 2.0.
    view.LightColor = Vector3(light->LightColor) * light->Intensity;
    view.Ambient = Vector3(light->AmbientColor);
  } else {
    // Light colour and ambient keep FrameView's defaults, white and 0.4.
    view.LightDirection = DefaultLightDirection;
  }
  return view;
}

void GlRenderer::TakeScreenshotIfDue(Vector2 drawable) {
  if (!_requestedScreenshot.empty()) {
    // Emptied before writing, so a failed request is logged once and not retried every frame.
    const std::filesystem::path file = std::exchange(_requestedScreenshot, {});
    try {
      Screenshot::Write(file, static_cast<int>(drawable.x), static_cast<int>(drawable.y));
      Log::Info("screenshot written to {}", file.string());
    } catch (const std::exception& error) {
      Log::Error("{}", error.what());
    }
  }
  if (_settings.ScreenshotFile.empty() || Time::FrameCount() != _settings.ScreenshotFrame) return;
  try {
    Screenshot::Write(_settings.ScreenshotFile, static_cast<int>(drawable.x), static_cast<int>(drawable.y));
    Log::Info("screenshot of frame {} written to {}", Time::FrameCount(), _settings.ScreenshotFile.string());
  } catch (const std::exception& error) {
    Log::Error("{}", error.what());
    _screenshotFailed = true;
  }
  // Reached after a failed write too, so either outcome ends the run.
  _screenshotTaken = true;
}

}  // namespace engine::render
