#pragma once
// Input from a timeline: frame n of the run gets the n-th scripted state, and once the
// timeline is used up every frame is idle (no touches, buttons or keys; the last screen
// size). Tests build the timeline frame by frame; a recording (InputRecording) replays a
// stretch of play that the SDL backend saw, read from its file a frame at a time as it is
// polled. Owned by the run's set-up or the test.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <vector>

#include "engine/input/InputBackend.h"
#include "engine/input/InputRecording.h"

namespace engine::input {

class ScriptedInputBackend final : public InputBackend {
 public:
  ScriptedInputBackend() = default;
  explicit ScriptedInputBackend(std::vector<InputFrame> timeline) : _timeline(std::move(timeline)) {}

  // Replays recorded play; its frames already hold the mouse as the device reported it,
  // so touches are not mirrored as the mouse again. Throws std::runtime_error naming the file
  // when it cannot be opened or its header is wrong. Frames are read as they are polled: a bad
  // frame line throws from that Poll, naming the file and the line, so the run ends with the
  // error instead of passing as a clean replay (later polls are idle).
  static ScriptedInputBackend FromRecording(const std::filesystem::path& file);

  void Add(InputFrame frame) { _timeline.push_back(std::move(frame)); }
  std::size_t FrameCount() const { return _recording ? _recording->FrameCount() : _timeline.size(); }
  std::size_t FramesPlayed() const { return _next; }
  // The random seed the recorded run was played with, when its header says.
  std::optional<std::uint32_t> RecordedSeed() const { return _recording ? _recording->Seed() : std::nullopt; }
  bool Finished() const { return _recording ? _recordingEnded || _next >= _recording->FrameCount() : _next >= _timeline.size(); }

  void Poll(InputFrame& frame) override;
  void SetTouchMouseEvents(bool enabled) override { _touchMouseEvents = enabled; }

  // While the switch is on, a scripted frame without mouse activity gets the left button from
  // the first finger that went down, as SDL does on a touch screen. On by default.
  void SetMirrorTouchesAsMouse(bool mirror) { _mirrorTouchesAsMouse = mirror; }

 private:
  bool NextScripted(InputFrame& frame);
  bool NextRecorded(InputFrame& frame);
  void MirrorFirstFinger(InputFrame& frame);

  std::vector<InputFrame> _timeline;
  std::unique_ptr<InputRecording::FrameStream> _recording;
  bool _recordingEnded = false;
  std::size_t _next = 0;
  bool _touchMouseEvents = true;
  bool _mirrorTouchesAsMouse = true;
  std::optional<int> _mouseFinger;
};

}  // namespace engine::input
