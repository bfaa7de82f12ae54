// The controls under a busy frame: ten fingers over a panel of 100 tap buttons, the joystick
// and the four action buttons. One iteration is the frame loop's input work: the input system
// publishes the frame, the UI is laid out, the touch table is refreshed and the UI update
// event reaches every control. Fingers go down, slide, lift and come back, so taps fire.

#include <benchmark/benchmark.h>

#include <cstddef>
#include <vector>

#include "bench/support/AllocationCounter.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/input/InputBackend.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiLayoutSystem.h"
#include "game/base/MyEvents.h"
#include "game/input/ActionButton_UI.h"
#include "game/input/Joystick_UI.h"
#include "game/input/MyItemButton_UI.h"
#include "game/input/MyTouchHandler.h"

namespace {

using engine::Vector2;
using engine::input::InputFrame;
using engine::input::Touch;
using engine::input::TouchPhase;
using game::MyEvents;

constexpr int Fingers = 10;
constexpr int StrokeLength = 8;  // began, six moves, ended
// Two strokes per finger, the second under another id: a finger id reused in the very next
// frame would keep its old table entry (and start point) and never tap.
constexpr int CycleLength = 2 * StrokeLength;

// Plays a fixed cycle of frames for ever, so the benchmark can run any number of iterations.
class LoopingBackend final : public engine::input::InputBackend {
 public:
  explicit LoopingBackend(std::vector<InputFrame> cycle) : _cycle(std::move(cycle)) {}
  void Poll(InputFrame& frame) override {
    frame = _cycle[_next];
    _next = (_next + 1) % _cycle.size();
  }
  void SetTouchMouseEvents(bool) override {}

 private:
  std::vector<InputFrame> _cycle;
  std::size_t _next = 0;
};

engine::GameObject& AddElement(engine::GameObject& parent, const char* name, Vector2 anchor, Vector2 offset, Vector2 size) {
  engine::GameObject& object = parent.CreateChild(name);
  object.SetActive(false);  // fields first, then enable, as a loaded scene does
  auto& rect = object.AddComponent<engine::ui::RectTransform>();
  rect.AnchorMin = rect.AnchorMax = anchor;
  rect.Offset = offset;
  rect.Size = size;
  return object;
}

// Finger 0 steers, fingers 1-4 press the action buttons, fingers 5-9 tap panel buttons; in
// each stroke a finger goes down, slides 3 pixels a frame and lifts, and the strokes of the
// fingers are staggered so every frame has ten fingers, some beginning, moving and ending.
std::vector<InputFrame> FingerCycle(const std::vector<Vector2>& starts) {
  std::vector<InputFrame> cycle(CycleLength);
  for (int frame = 0; frame < CycleLength; ++frame) {
    for (int finger = 0; finger < Fingers; ++finger) {
      const int step = (frame + finger) % StrokeLength;
      const int id = finger + Fingers * (((frame + finger) / StrokeLength) % 2);
      const TouchPhase phase = step == 0 ? TouchPhase::Began : step == StrokeLength - 1 ? TouchPhase::Ended : TouchPhase::Moved;
      const Vector2 position = starts[static_cast<std::size_t>(finger)] + Vector2(3.0f * static_cast<float>(step), 0.0f);
      cycle[static_cast<std::size_t>(frame)].Touches.push_back(Touch{id, position, Vector2(3.0f, 0.0f), 1.0f, phase});
    }
  }
  return cycle;
}

class ControlsScene {
 public:
  ControlsScene() {
    engine::GameObject& ui = _scene.CreateObject("UI");
    ui.AddComponent<engine::ui::Canvas>();
    engine::GameObject& layer = ui.CreateChild("layer_RoleControl");
    engine::GameObject& joystick = AddElement(layer, "Joystick", {0, 0}, {220, 220}, {280, 280});
    engine::GameObject& knob = AddElement(joystick, "Knob", {0.5f, 0.5f}, {0, 0}, {120, 120});
    knob.SetActive(true);
    joystick.AddComponent<game::Joystick_UI>().joystickObject = &knob;
    const Vector2 actions[4] = {{-150, 150}, {-330, 110}, {-150, 340}, {-310, 290}};
    const char* ids[4] = {"Action_01", "Action_02", "Action_03", "Action_04"};
    for (int i = 0; i < 4; ++i) {
      engine::GameObject& button = AddElement(layer, ids[i], {1, 0}, actions[i], {120, 120});
      button.AddComponent<game::ActionButton_UI>().Id = ids[i];
      button.SetActive(true);
    }
    joystick.SetActive(true);
    engine::GameObject& panel = ui.CreateChild("Panel");
    for (int row = 0; row < 10; ++row) {
      for (int column = 0; column < 10; ++column) {
        engine::GameObject& button = AddElement(panel, "Item", {0, 0}, {240.0f + 90.0f * column, 80.0f + 60.0f * row}, {80, 50});
        button.AddComponent<game::MyItemButton_UI>().OnItemButtonClicked.Add([this] { ++Taps; });
        button.SetActive(true);
      }
    }
  }

  int Taps = 0;

 private:
  engine::Scene _scene{"Bench"};
};

std::vector<Vector2> FingerStarts() {
  std::vector<Vector2> starts = {{220, 220}, {1130, 150}, {950, 110}, {1130, 340}, {970, 290}};
  for (int finger = 5; finger < Fingers; ++finger) starts.emplace_back(235.0f + 90.0f * finger, 80.0f + 60.0f * finger);
  return starts;
}

void RunControlsFrame(engine::input::InputSystem& input, engine::ui::UiLayoutSystem& layout) {
  input.PollInput();
  layout.LayOutUi();
  game::MyTouchHandler::UpdateTouchedPoints();
  MyEvents::Call(MyEvents::EventKey::OnUIUpdate, {MyEvents::Value(1.0f / 60.0f)});
}

void BM_ControlsFrame(benchmark::State& state) {
  ControlsScene scene;
  LoopingBackend backend(FingerCycle(FingerStarts()));
  engine::input::InputSystem input(backend);
  engine::ui::UiLayoutSystem layout;
  // Warm-up: every list reaches its steady size before counting starts.
  for (int i = 0; i < 2 * CycleLength; ++i) RunControlsFrame(input, layout);

  bench::AllocationCounter allocations;
  for (auto _ : state) RunControlsFrame(input, layout);
  allocations.ReportPerIteration(state);

  state.counters["taps_per_frame"] = benchmark::Counter(scene.Taps, benchmark::Counter::kAvgIterations);
  benchmark::DoNotOptimize(game::Joystick_UI::Instance->Direction());
}
BENCHMARK(BM_ControlsFrame);

// The same frame without the layout pass, to show what the controls themselves cost.
void BM_ControlsFrameWithoutLayout(benchmark::State& state) {
  ControlsScene scene;
  LoopingBackend backend(FingerCycle(FingerStarts()));
  engine::input::InputSystem input(backend);
  for (int i = 0; i < 2 * CycleLength; ++i) {
    input.PollInput();
    game::MyTouchHandler::UpdateTouchedPoints();
    MyEvents::Call(MyEvents::EventKey::OnUIUpdate, {MyEvents::Value(1.0f / 60.0f)});
  }

  bench::AllocationCounter allocations;
  for (auto _ : state) {
    input.PollInput();
    game::MyTouchHandler::UpdateTouchedPoints();
    MyEvents::Call(MyEvents::EventKey::OnUIUpdate, {MyEvents::Value(1.0f / 60.0f)});
  }
  allocations.ReportPerIteration(state);
  benchmark::DoNotOptimize(scene.Taps);
}
BENCHMARK(BM_ControlsFrameWithoutLayout);

}  // namespace
