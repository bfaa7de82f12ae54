// The layout of a 200-row scroll list, each row an icon and four labels in a horizontal
// group: one pass after a row changed size, one after a scroll, and a still frame, which
// should compute nothing and allocate nothing. Figures, never pass/fail; the counters say
// how many rectangles and groups each pass really computed.

#include <benchmark/benchmark.h>

#include <stdexcept>

#include "bench/support/AllocationCounter.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutStats.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiLayoutSystem.h"
#include "engine/ui/VerticalLayoutGroup.h"

namespace {

using namespace engine;
using namespace engine::ui;

// With rows 48 high and a spacing of 4 the list adds up to 200 * 48 + 199 * 4 = 10396 against a
// viewport of 600, so the scroll positions 200 and 500 used below lie well inside the range.
constexpr int Rows = 200;

RectTransform& AddElement(GameObject& parent, const char* name, Vector2 size) {
  auto& rect = parent.CreateChild(name).AddComponent<RectTransform>();
  rect.Size = size;
  return rect;
}

// Scroll and FirstRow point into objects that Stage holds, so they are valid only as long as this
// struct lives.
struct ScrollList {
  Scene Stage;
  ScrollRect* Scroll = nullptr;
  RectTransform* FirstRow = nullptr;

  ScrollList() {
    // Input is static and shared by the whole process, so whatever an earlier benchmark left there
    // is dropped before a ScrollRect exists.
    input::Input::Reset();
    GameObject& root = Stage.CreateObject("UI");
    root.AddComponent<Canvas>().ReferenceHeight = 720.0f;
    RectTransform& viewport = AddElement(root, "Viewport", {900, 600});
    viewport.GetGameObject().AddComponent<RectMask>();
    // The height starts at 0 because it has to come from the rows, through the layout group and
    // the fitter added below.
    RectTransform& content = AddElement(viewport.GetGameObject(), "Content", {900, 0});
    content.AnchorMin = content.AnchorMax = Vector2(0.5f, 1.0f);
    content.GetGameObject().AddComponent<VerticalLayoutGroup>().Spacing = 4.0f;
    content.GetGameObject().AddComponent<ContentSizeFitter>();
    for (int i = 0; i < Rows; ++i) AddRow(content.GetGameObject());
    Scroll = &viewport.GetGameObject().AddComponent<ScrollRect>();
    Scroll->Content = &content.GetGameObject();
    // Needs the rows to be there already: front() is the first one AddRow made.
    FirstRow = content.GetGameObject().Children().front()->GetComponent<RectTransform>();
    // The first full layout happens here, outside any measured loop, and the height check below
    // relies on it.
    UiLayoutSystem::LayOutCanvases();
    if (Scroll->MaxScroll().y <= 0.0f) throw std::runtime_error("the list did not lay out taller than its viewport");
  }

  static void AddRow(GameObject& content) {
    // The children fit the row's width: 40 for the icon, 4 * 200 for the labels and 4 gaps of 8
    // make 872 of 900.
    RectTransform& row = AddElement(content, "Row", {900, 48});
    auto& group = row.GetGameObject().AddComponent<HorizontalLayoutGroup>();
    group.Spacing = 8.0f;
    group.ChildAlignment = TextAlignment::MiddleLeft;
    AddElement(row.GetGameObject(), "Icon", {40, 40}).GetGameObject().AddComponent<Image>();
    for (const char* label : {"Name", "Count", "Price", "Owner"}) {
      AddElement(row.GetGameObject(), label, {200, 40}).GetGameObject().AddComponent<Text>().SetText(label);
    }
  }
};

// The layout counters are running totals, so they are divided by the iterations. Call it after the
// loop, with LayoutStats reset just before the loop, or the set-up's own layout is counted too.
void ReportWork(benchmark::State& state, const bench::AllocationCounter& allocations) {
  allocations.ReportPerIteration(state);
  const auto iterations = static_cast<double>(state.iterations());
  state.counters["placements_per_pass"] = static_cast<double>(LayoutStats::Placements()) / iterations;
  state.counters["arrangements_per_pass"] = static_cast<double>(LayoutStats::Arrangements()) / iterations;
}

void LayoutAfterARowGrew(benchmark::State& state) {
  ScrollList list;
  bool taller = false;
  LayoutStats::Reset();
  bench::AllocationCounter allocations;
  for (auto _ : state) {
    taller = !taller;
    // Rows are built 48 high, so the first pass must write 60 to be a change; after that the two
    // heights alternate and each pass has new work.
    list.FirstRow->Size.y = taller ? 60.0f : 48.0f;  // every row below moves
    UiLayoutSystem::LayOutCanvases();
  }
  ReportWork(state, allocations);
}

void LayoutAfterAScroll(benchmark::State& state) {
  ScrollList list;
  bool down = false;
  LayoutStats::Reset();
  bench::AllocationCounter allocations;
  for (auto _ : state) {
    down = !down;
    // Alternating between two positions makes each iteration a real move; setting the same one
    // again would leave nothing to scroll.
    list.Scroll->SetScrollPosition({0.0f, down ? 500.0f : 200.0f});
    UiLayoutSystem::LayOutCanvases();
  }
  ReportWork(state, allocations);
}

void StillFrame(benchmark::State& state) {
  ScrollList list;
  // The constructor has laid the list out once already; this second pass takes up anything the
  // first left to settle, before the counters are reset.
  UiLayoutSystem::LayOutCanvases();
  LayoutStats::Reset();
  bench::AllocationCounter allocations;
  for (auto _ : state) UiLayoutSystem::LayOutCanvases();
  ReportWork(state, allocations);
}

BENCHMARK(LayoutAfterARowGrew)->Unit(benchmark::kMicrosecond);
BENCHMARK(LayoutAfterAScroll)->Unit(benchmark::kMicrosecond);
BENCHMARK(StillFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
