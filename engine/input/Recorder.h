#pragma once
// Writes the input of every frame to an input recording file (format in InputRecording.h) as
// the frame is polled, one flushed line per frame, so the file is whole up to the last frame
// even when the program stops abruptly. Owned by the run's set-up; the InputSystem calls
// Write at the PollInput stage.

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>

#include "engine/input/InputFrame.h"

namespace engine::input {

class Recorder {
 public:
  // Creates or empties the file and writes the header (with the run's random seed, when
  // given); throws std::runtime_error naming the file when it cannot be written.
  explicit Recorder(std::filesystem::path file, std::optional<std::uint32_t> seed = std::nullopt);

  void Write(const InputFrame& frame);
  std::uint64_t FramesWritten() const { return _framesWritten; }
  const std::filesystem::path& File() const { return _file; }

 private:
  std::filesystem::path _file;
  std::ofstream _stream;
  std::uint64_t _framesWritten = 0;
  std::optional<InputFrame> _previous;
};

}  // namespace engine::input
