// The event bus under the frame loop's load: one update call fanned out to many components,
// and a component enabling and disabling while thousands of others stay registered.

#include <benchmark/benchmark.h>

#include <cstddef>
#include <vector>

#include "bench/support/AllocationCounter.h"
#include "game/base/MyEvents.h"

namespace {

using game::MyEvents;

constexpr MyEvents::EventKey Key = MyEvents::EventKey::OnUIUpdate;
constexpr float FrameTime = 1.0f / 60.0f;

// Does what a typical update handler does with its payload: checks it and reads the time.
class UpdateReceiver {
 public:
  void OnUIUpdate(MyEvents::Objs objs) { _elapsed += MyEvents::SingleFloat(objs); }
  MyEvents::CommonEvent Handler() { return MyEvents::CommonEvent::Bind<&UpdateReceiver::OnUIUpdate>(this); }
  float Elapsed() const { return _elapsed; }

 private:
  float _elapsed = 0.0f;
};

void RegistAll(std::vector<UpdateReceiver>& receivers) {
  for (UpdateReceiver& receiver : receivers) MyEvents::Regist(Key, receiver.Handler());
}

// Newest first, so each removal finds its entry at the end of the list.
void RemoveAll(std::vector<UpdateReceiver>& receivers) {
  for (auto it = receivers.rbegin(); it != receivers.rend(); ++it) MyEvents::Remove(Key, it->Handler());
}

void BM_CallOverHandlers(benchmark::State& state) {
  const auto handlers = static_cast<std::size_t>(state.range(0));
  std::vector<UpdateReceiver> receivers(handlers);
  RegistAll(receivers);

  bench::AllocationCounter allocations;
  for (auto _ : state) MyEvents::Call(Key, {MyEvents::Value(FrameTime)});
  allocations.ReportPerIteration(state);

  benchmark::DoNotOptimize(receivers.back().Elapsed());
  state.SetItemsProcessed(state.iterations() * static_cast<benchmark::IterationCount>(handlers));
  // Seconds per handler, printed with an SI prefix (n for nanoseconds).
  state.counters["time_per_handler"] = benchmark::Counter(
      static_cast<double>(handlers), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  RemoveAll(receivers);
}
BENCHMARK(BM_CallOverHandlers)->Arg(1)->Arg(100)->Arg(10000);

// One component enabled and disabled each iteration while the others stay registered.
void BM_RegistAndRemoveAmongHandlers(benchmark::State& state) {
  std::vector<UpdateReceiver> receivers(static_cast<std::size_t>(state.range(0)));
  RegistAll(receivers);
  UpdateReceiver toggled;

  bench::AllocationCounter allocations;
  for (auto _ : state) {
    MyEvents::Regist(Key, toggled.Handler());
    MyEvents::Remove(Key, toggled.Handler());
  }
  allocations.ReportPerIteration(state);
  RemoveAll(receivers);
}
BENCHMARK(BM_RegistAndRemoveAmongHandlers)->Arg(10000);

// Removing the handler at a place in a long list (the oldest, the one in the middle, the
// newest) and registering it again, as a component disabled and enabled while the others stay.
// The list is known: registering again moves the removed handler to the end, so the handler at
// place p after t steps is the (p + t mod (n - p))-th registered.
void BM_RemoveAtPlaceAmongHandlers(benchmark::State& state) {
  const auto handlers = static_cast<std::size_t>(state.range(0));
  const auto place = static_cast<std::size_t>(state.range(1)) * (handlers - 1) / 2;  // 0, 1, 2 -> oldest, middle, newest
  std::vector<UpdateReceiver> receivers(handlers);
  RegistAll(receivers);

  std::size_t step = 0;
  bench::AllocationCounter allocations;
  for (auto _ : state) {
    UpdateReceiver& receiver = receivers[place + step % (handlers - place)];
    MyEvents::Remove(Key, receiver.Handler());
    MyEvents::Regist(Key, receiver.Handler());
    ++step;
  }
  allocations.ReportPerIteration(state);
  RemoveAll(receivers);
}
BENCHMARK(BM_RemoveAtPlaceAmongHandlers)
    ->ArgNames({"handlers", "place"})
    ->Args({100000, 0})
    ->Args({100000, 1})
    ->Args({100000, 2});

// Remove alone, timed over a batch of handlers taken out at a place in the list (the oldest,
// the middle, the newest) and registered again, untimed, before the next batch. The oldest and
// middle batches take the handlers at that place one after another, as the one before goes (the
// list then rotates past it); the newest batch takes the newest handlers, newest first, and
// registering them again in their order restores the list.
void BM_RemoveOnlyAtPlaceAmongHandlers(benchmark::State& state) {
  constexpr std::size_t Batch = 1000;
  const auto handlers = static_cast<std::size_t>(state.range(0));
  const bool newest = state.range(1) == 2;
  const auto place = static_cast<std::size_t>(state.range(1)) * (handlers - 1) / 2;
  std::vector<UpdateReceiver> receivers(handlers);
  RegistAll(receivers);
  std::vector<UpdateReceiver*> batch(Batch);

  std::size_t step = 0;
  bench::AllocationCounter allocations;
  for (auto _ : state) {
    for (std::size_t k = 0; k < Batch; ++k) {
      batch[k] = newest ? &receivers[handlers - 1 - k] : &receivers[place + (step + k) % (handlers - place)];
    }
    for (UpdateReceiver* receiver : batch) MyEvents::Remove(Key, receiver->Handler());
    state.PauseTiming();
    if (newest) {
      for (auto it = batch.rbegin(); it != batch.rend(); ++it) MyEvents::Regist(Key, (*it)->Handler());
    } else {
      for (UpdateReceiver* receiver : batch) MyEvents::Regist(Key, receiver->Handler());
    }
    step += Batch;
    state.ResumeTiming();
  }
  allocations.ReportPerIteration(state);
  state.counters["remove"] = benchmark::Counter(static_cast<double>(Batch),
                                                benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  RemoveAll(receivers);
}
BENCHMARK(BM_RemoveOnlyAtPlaceAmongHandlers)
    ->ArgNames({"handlers", "place"})
    ->Args({100000, 0})
    ->Args({100000, 1})
    ->Args({100000, 2});

}  // namespace

