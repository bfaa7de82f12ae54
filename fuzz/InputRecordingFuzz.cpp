/*
 * Reads the input as a recording, writes the frames out again and requires the second reading to
 * give equal frames. A runtime_error is accepted from the first reading only.
 */
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "engine/input/InputRecording.h"
#include "fuzz/FuzzTargets.h"

namespace fuzz {

int FuzzInputRecording(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  std::vector<engine::input::InputFrame> frames;
  try {
    frames = engine::input::InputRecording::Read(text, "fuzz.jsonl");
  } catch (const std::runtime_error&) {
    return 0;
  }
  // Every frame read writes back to a line that reads as the same frame.
  std::string written = engine::input::InputRecording::HeaderLine() + "\n";
  for (std::size_t i = 0; i < frames.size(); ++i) {
    // Each line is built from its frame, a number counted from 1 and the frame before; the first
    // frame passes null.
    written += engine::input::InputRecording::FrameLine(frames[i], i + 1, i > 0 ? &frames[i - 1] : nullptr) + "\n";
  }
  if (engine::input::InputRecording::Read(written, "written.jsonl") != frames) throw FuzzFailure("recording changed on the way back");
  return 0;
}

}  // namespace fuzz
