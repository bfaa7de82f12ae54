// The cost of the engine's steady frame: update hooks of many components and many frame
// tasks waiting on a condition that is not yet met. Steady frames must allocate nothing.

#include <benchmark/benchmark.h>

#include "bench/support/AllocationCounter.h"
#include "engine/app/Application.h"
#include "engine/core/GameObject.h"
#include "engine/tasks/Awaiters.h"

namespace {

class Ticker : public engine::Component {
  ENGINE_COMPONENT(Ticker)

 public:
  int Ticks = 0;
  bool Released = false;

  engine::Task WaitForRelease() {
    co_await engine::Until([this] { return Released; });
  }

 protected:
  void Update() override { ++Ticks; }
};

void FrameWithUpdatesAndWaitingTasks(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  engine::ApplicationSettings settings;
  engine::Application application(settings);
  for (int i = 0; i < count; ++i) {
    auto& ticker = application.GetScene().CreateObject("ticker").AddComponent<Ticker>();
    ticker.StartTask(ticker.WaitForRelease());
  }
  // Warm-up: starts run and every buffer reaches its steady size.
  for (int i = 0; i < 3; ++i) application.RunFrame(1.0f / 60.0f);

  bench::AllocationCounter allocations;
  for (auto _ : state) application.RunFrame(1.0f / 60.0f);
  allocations.ReportPerIteration(state);
  state.counters["components"] = count;
  state.counters["tasks"] = static_cast<double>(application.GetScene().Tasks().ActiveCount());
}

BENCHMARK(FrameWithUpdatesAndWaitingTasks)->Arg(10'000)->Unit(benchmark::kMicrosecond);

// Starting a short task and letting it finish a frame later, the pattern of tips and template
// requests: once the frame pool is warm, no heap allocation.
void StartAndFinishShortTasks(benchmark::State& state) {
  engine::ApplicationSettings settings;
  engine::Application application(settings);
  auto& ticker = application.GetScene().CreateObject("ticker").AddComponent<Ticker>();
  ticker.Released = true;
  auto shortTask = [](Ticker& owner) -> engine::Task {
    co_await engine::NextFrame();
    ++owner.Ticks;
  };
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 100; ++j) ticker.StartTask(shortTask(ticker));
    application.RunFrame(1.0f / 60.0f);
  }
  bench::AllocationCounter allocations;
  for (auto _ : state) {
    for (int j = 0; j < 100; ++j) ticker.StartTask(shortTask(ticker));
    application.RunFrame(1.0f / 60.0f);
  }
  allocations.ReportPerIteration(state);
  state.SetItemsProcessed(state.iterations() * 100);
}

BENCHMARK(StartAndFinishShortTasks)->Unit(benchmark::kMicrosecond);

}  // namespace
