#pragma once
// The autoplay driver: the input device of a run that the program plays itself. Each frame,
// when the input service polls it, it measures the frame just run, lets the play watch read
// the game's state and the bot look at the screen, and publishes the bot's touches and keys
// as the frame's input. It keeps the report, prints it every 10,000 frames and at the end, and
// writes it as JSON in the data folder. Made by the run's set-up (EngineServices) in place of
// the devices' backend; in a window it still polls the window's own backend, so the window
// answers and can be closed. Heap allocations are counted only while the game runs a frame of
// steady play, never while the driver itself works. Steady play is a frame on a live map with
// no panel on screen before or after it, no map change under way or begun in it, no tap on a
// panel or menu button, no key press (the save) and no file written in it (the played-time
// record once a played minute), at least SettleFrames after the last
// frame that was not steady and after the first WarmUpFrames of the run: what loading, panel
// fills and saving allocate is left out; what fighting and walking allocate is counted, the
// first fill of a pool in a fight included. The run's wall clock is its game time from a fixed
// start, so one seed replays one run.

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>

#include "app/autoplay/AutoplayReport.h"
#include "app/autoplay/GameSight.h"
#include "app/autoplay/PlayWatch.h"
#include "app/bot/AutoplayBot.h"
#include "app/bot/BotHand.h"
#include "app/bot/Sight.h"
#include "engine/input/InputBackend.h"

namespace app {

class Autoplay final : public engine::input::InputBackend {
 public:
  static constexpr std::uint64_t ReportEveryFrames = 10'000;
  // Frames after the start (loading, logging in, the first map) that steady play excludes.
  static constexpr std::uint64_t WarmUpFrames = 600;
  // Frames after a map change, a panel or a tap before play counts as steady again.
  static constexpr std::uint64_t SettleFrames = 120;

  // `window`: the window's backend (nullptr headless).
  Autoplay(std::uint32_t seed, std::filesystem::path dataFolder, std::unique_ptr<engine::input::InputBackend> window);
  ~Autoplay() override;

  void Poll(engine::input::InputFrame& frame) override;
  void SetTouchMouseEvents(bool enabled) override;
  bool KeepRunning() const override { return !_window || _window->KeepRunning(); }

  // Prints and writes the final report (call once, after the frame loop).
  void Finish();
  // The bot shops and heals from props unless told not to (--bot-no-shopping).
  void SetBotShopping(bool on) { _bot.SetShopping(on); }
  const AutoplayBot& Bot() const { return _bot; }
  const AutoplayReport& Report() const { return _report; }

 private:
  void MeasureLastFrame(bool quiet);
  // Plays one frame; true when the bot taps or presses a key in it.
  bool Play(engine::input::InputFrame& frame);
  // No map change under way and no panel on screen.
  bool Quiet() const;
  void UpdateReport();
  void PublishReport(const char* when);

  std::filesystem::path _dataFolder;
  std::unique_ptr<engine::input::InputBackend> _window;
  engine::input::InputFrame _windowFrame;
  BotHand _hand;
  PlayWatch _watch;
  // What the bot sees: filled by the one adapter on the game, then read by the bot.
  GameSight _view;
  Sight _sight;
  AutoplayBot _bot;
  AutoplayReport _report;
  std::chrono::steady_clock::time_point _started;
  std::chrono::steady_clock::time_point _lastPoll;
  std::uint64_t _polls = 0;
  std::uint64_t _allocationsAtPoll = 0;
  std::uint64_t _filesWrittenAtPoll = 0;
  bool _steadyFrame = false;
  std::uint64_t _lastBusyPoll = 0;
};

}  // namespace app
