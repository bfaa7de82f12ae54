#include "app/autoplay/Autoplay.h"

#include <fmt/format.h>

#include <algorithm>
#include <cstdio>

#include "app/autoplay/AllocationCounter.h"
#include "engine/app/Application.h"
#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/base/Time.h"
#include "engine/resources/FileIO.h"
#include "game/base/GameView.h"
#include "game/ui/Panel_UI.h"

namespace app {
namespace {

// 2026-06-01 12:00 in the clock's ticks: the wall clock an autoplay run starts from.
constexpr std::int64_t RunStartTicks = engine::Clock::UnixEpochTicks + 1'780'315'200LL * engine::Clock::TicksPerSecond;

// The wall clock follows the game time from a fixed start, so whatever the game draws from the
// clock (its random seeds) is the same on every run of one seed.
void SetWallClock() {
  engine::Clock::SetFixedTicks(RunStartTicks + engine::Time::TicksSinceStart() * (engine::Clock::TicksPerSecond / engine::Time::TicksPerSecond));
}

// Every panel that covers play; while one is up (or fills) the frame is not steady play.
constexpr std::string_view Panels[] = {"Login_UI", "Start_UI", "Notice_UI", "Shop_UI",   "Hire_UI",
                                       "WeaponUpgrade_UI", "AllyList_UI", "Bag_UI", "Setting_UI"};

}  // namespace

Autoplay::Autoplay(std::uint32_t seed, std::filesystem::path dataFolder, std::unique_ptr<engine::input::InputBackend> window)
    : _dataFolder(std::move(dataFolder)),
      _window(std::move(window)),
      _watch(_dataFolder / "Save.json"),
      _view(_watch),
      _bot(_hand) {
  // The run seeded the one generator with `seed` before this; the bot's choices and the
  // game's draws both come from it, so the seed fixes both.
  _report.Seed = seed;
  SetWallClock();
  _windowFrame.Touches.reserve(16);
  engine::Log::Info("autoplay with seed {}: the program plays through its own controls", seed);
}

Autoplay::~Autoplay() {
  AllocationCounter::SetCounting(false);
  engine::Clock::UseSystemClock();
}

void Autoplay::SetTouchMouseEvents(bool enabled) {
  // The bot's fingers are touches only; the window's mouse is not read.
  if (_window) _window->SetTouchMouseEvents(enabled);
}

void Autoplay::Poll(engine::input::InputFrame& frame) {
  AllocationCounter::SetCounting(false);
  const bool quiet = Quiet();
  MeasureLastFrame(quiet);
  SetWallClock();
  const bool handBusy = Play(frame);
  if (_polls % ReportEveryFrames == 0) PublishReport("so far");
  if (!quiet || handBusy) _lastBusyPoll = _polls;
  _steadyFrame = _polls > WarmUpFrames && _polls - _lastBusyPoll > SettleFrames;
  _allocationsAtPoll = AllocationCounter::Count();
  _filesWrittenAtPoll = engine::resources::FileIO::ReplacesBegun();
  AllocationCounter::SetCounting(_steadyFrame);
}

bool Autoplay::Quiet() const {
  const game::GameView* front = game::GameView::Instance();
  if (front == nullptr || front->SavedGame() == nullptr || front->ChangingMap()) return false;
  for (std::string_view name : Panels) {
    if (const game::Panel_UI* panel = game::Panel_UI::Find(name); panel != nullptr && panel->IsShown()) return false;
  }
  return true;
}

void Autoplay::MeasureLastFrame(bool quiet) {
  const auto now = std::chrono::steady_clock::now();
  if (_polls == 0) _started = now;
  if (_polls > 0) {
    const double milliseconds = std::chrono::duration<double, std::milli>(now - _lastPoll).count();
    _report.SlowestFrameMilliseconds = std::max(_report.SlowestFrameMilliseconds, milliseconds);
  }
  // A frame that began a map change, opened a panel or wrote a file (the played-time record,
  // once a played minute) was not steady after all.
  const bool wroteFile = engine::resources::FileIO::ReplacesBegun() != _filesWrittenAtPoll;
  if (_steadyFrame && quiet && !wroteFile) {
    ++_report.SteadyFrames;
    _report.SteadyAllocations += AllocationCounter::Count() - _allocationsAtPoll;
  }
  _lastPoll = now;
  ++_polls;
}

bool Autoplay::Play(engine::input::InputFrame& frame) {
  engine::Vector2 screen = frame.ScreenSize;
  if (_window) {
    _window->Poll(_windowFrame);
    screen = _windowFrame.ScreenSize;
  }
  engine::Application* application = engine::Application::Current();
  if (application != nullptr) {
    const ScreenLook look(application->GetScene());
    _watch.Observe(look.PanelShown("Shop_UI"), look.PanelShown("AllyList_UI"));
    _view.LookAt(look, _sight);
    _bot.Step(_sight);
  }
  // The bot's taps are on panels and menu buttons, its key presses save: neither is steady play.
  const bool busy = _hand.Tapping() || _hand.PressingKey();
  _hand.Write(frame);
  frame.ScreenSize = screen;
  return busy;
}

void Autoplay::UpdateReport() {
  _watch.FillIn(_report);
  _report.Frames = engine::Time::FrameCount();
  _report.GameSeconds = engine::Time::TimeSinceStart();
  _report.LastState = AutoplayBot::NameOf(_bot.Current());
  _report.ContinuedSavedGame = _bot.ContinuedSavedGame();
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - _started).count();
  _report.FramesPerSecond = seconds > 0.0 ? static_cast<double>(_polls) / seconds : 0.0;
}

void Autoplay::PublishReport(const char* when) {
  UpdateReport();
  std::fputs(fmt::format("{} ({})\n", _report.ToText(), when).c_str(), stdout);
  std::fflush(stdout);
  try {
    _report.WriteTo(_dataFolder);
  } catch (const std::exception& error) {
    engine::Log::Error("autoplay: the report could not be written: {}", error.what());
  }
}

void Autoplay::Finish() {
  AllocationCounter::SetCounting(false);
  // The frame that ran after the last poll counts for its time; its allocations are the stop's.
  MeasureLastFrame(false);
  --_polls;
  PublishReport("final");
  engine::Log::Info("autoplay report written to {}", (_dataFolder / AutoplayReport::FileName).string());
}

}  // namespace app
