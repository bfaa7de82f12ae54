// Frames per second of the showcase scene in a 1280x720 window (run under xvfb-run for
// software GL) with extra boxes, the allocations a steady frame makes (at malloc level, the GL
// driver's included; the game's own through operator new must be none), and the glyph atlas
// filled with thousands of distinct Chinese characters. Figures, never pass/fail.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <exception>
#include <memory>
#include <string>

#include "bench/support/AllocationCounter.h"
#include "engine/animation/AnimationComponents.h"

#include "engine/app/Application.h"
#include "engine/core/GameObject.h"
#include "engine/render/Font.h"
#include "engine/render/FontLocator.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/GlyphAtlas.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderComponents.h"
#include "engine/render/Window.h"
#include "engine/app/SceneLoader.h"
#include "engine/ui/UiComponents.h"

namespace {

void AddBoxes(engine::Scene& scene, int count) {
  engine::GameObject& crowd = scene.CreateObject("Crowd");
  for (int i = 0; i < count; ++i) {
    engine::GameObject& box = crowd.CreateChild("Box");
    // A grid in front of the camera, inside the fog's clear range.
    box.GetTransform().SetLocalPosition(engine::Vector3(static_cast<float>(i % 50) * 0.8f - 20.0f, 0.3f,
                                                        static_cast<float>(i / 50) * 0.8f - 4.0f));
    box.GetTransform().SetLocalScale(engine::Vector3(0.5f));
    auto& mesh = box.AddComponent<engine::render::MeshRenderer>();
    mesh.MeshColor = engine::Color(0.3f + 0.0007f * static_cast<float>(i % 1000), 0.5f, 0.6f, 1.0f);
  }
}

void ShowcaseFrames(benchmark::State& state) {
  std::string why;
  if (!engine::render::Window::DisplayAvailable(why)) {
    state.SkipWithError(("needs a display, run it under xvfb-run: " + why).c_str());
    return;
  }
  // Every kind of component the showcase uses, as the game registers them.
  engine::ui::RegisterComponents();
  engine::render::RegisterComponents();
  engine::animation::RegisterComponents();
  engine::render::Window window(engine::render::WindowSettings{});
  engine::ApplicationSettings settings;
  settings.Headless = false;
  engine::Application application(settings);
  engine::render::GlRenderer renderer(window, engine::render::RendererSettings{});
  application.AddSystem(renderer);
  try {
    engine::SceneLoader::Load(application, "Showcase");
  } catch (const std::exception& error) {
    state.SkipWithError(("the showcase does not load: " + std::string(error.what())).c_str());
    return;
  }
  AddBoxes(application.GetScene(), static_cast<int>(state.range(0)));
  // Warm-up: every sprite, glyph and buffer the scene needs has been made once.
  for (int warm = 0; warm < 5; ++warm) application.RunFrame(1.0f / 60.0f);
  bench::AllocationCounter allocations;
  for (auto _ : state) application.RunFrame(1.0f / 60.0f);
  const std::uint64_t made = allocations.NewAllocations();
  allocations.ReportPerIteration(state);
  // The game's steady frames allocate nothing; a frame that does is a fault, not a figure. The
  // driver's own allocations (all allocations at malloc level) are a figure.
  if (made > 0) {
    state.SkipWithError(("steady frames allocated " + std::to_string(made) + " times through operator new in " +
                         std::to_string(state.iterations()) + " frames")
                            .c_str());
    return;
  }
  state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["drawCalls"] = renderer.LastDrawCalls();
}
BENCHMARK(ShowcaseFrames)->Arg(0)->Arg(500)->Arg(2000)->Unit(benchmark::kMillisecond)->UseRealTime();

void GlyphAtlasFillWithChinese(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  engine::render::Font font(engine::render::FontLocator::FindChinese());
  double fill = 0.0;
  int pages = 0;
  std::uint64_t evictions = 0;
  for (auto _ : state) {
    engine::render::GlyphAtlas atlas;
    for (int i = 0; i < count; ++i) {
      const char32_t character = 0x4E00 + static_cast<char32_t>(i);
      const engine::render::GlyphBitmap glyph = font.Render(character, 24);
      atlas.Insert(engine::render::GlyphKey{0, static_cast<std::uint32_t>(character), 24}, glyph.Width, glyph.Height,
                   glyph.Pixels.data(), glyph.Width);
    }
    fill = atlas.FillRatio();
    pages = atlas.PageCount();
    evictions = atlas.Evictions();
  }
  state.counters["fill"] = fill;
  state.counters["pages"] = pages;
  state.counters["evictions"] = static_cast<double>(evictions);
  state.counters["glyphs/s"] = benchmark::Counter(static_cast<double>(state.iterations()) * count, benchmark::Counter::kIsRate);
}
BENCHMARK(GlyphAtlasFillWithChinese)->Arg(3000)->Unit(benchmark::kMillisecond);

}  // namespace

