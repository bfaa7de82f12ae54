// A stream of 100 tips a second, each shown for 5 seconds: once the tip pool has grown to the
// number of tips alive at a time, a whole minute of it allocates nothing.

#include <benchmark/benchmark.h>

#include <string>

#include "bench/game/BenchWorld.h"
#include "bench/support/AllocationCounter.h"
#include "game/base/MyEvents.h"

namespace {

constexpr float FrameTime = 1.0f / 60.0f;

// One second of play at 60 frames a second with 100 tips added, as the frame loop raises the
// UI update.
void OneSecondOfTips(bench::BenchWorld& world, int& serial) {
  static const std::string texts[] = {"获得 金币 x25", "经验 +120", "保存成功", "背包已满，无法购买更多物品"};
  for (int frame = 0; frame < 60; ++frame) {
    const int tipsThisFrame = (frame * 100) / 60 != ((frame + 1) * 100) / 60 ? ((frame + 1) * 100) / 60 - (frame * 100) / 60 : 0;
    for (int i = 0; i < tipsThisFrame; ++i) world.Tips->AddTip(texts[static_cast<std::size_t>(serial++ % 4)], 5);
    world.App->RunFrame(FrameTime);
    game::MyEvents::Call(game::MyEvents::EventKey::OnUIUpdate, {FrameTime});
  }
}

void TipStreamOfAMinute(benchmark::State& state) {
  bench::BenchWorld world;
  int serial = 0;
  for (int second = 0; second < 7; ++second) OneSecondOfTips(world, serial);  // the pool reaches its size
  for (auto _ : state) {
    bench::AllocationCounter allocations;
    for (int second = 0; second < 60; ++second) OneSecondOfTips(world, serial);
    state.counters["allocs_per_minute"] = static_cast<double>(allocations.Allocations());
  }
  state.counters["live_tips"] = static_cast<double>(world.Tips->LiveTips().size());
}

BENCHMARK(TipStreamOfAMinute)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
