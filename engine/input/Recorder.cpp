/*
 * Appends each polled frame to the recording as one flushed line and keeps a copy of it, so the
 * next line can leave out an unchanged screen size.
 */
#include "engine/input/Recorder.h"

#include <fmt/format.h>

#include <stdexcept>

#include "engine/input/InputRecording.h"

namespace engine::input {

Recorder::Recorder(std::filesystem::path file, std::optional<std::uint32_t> seed)
    : _file(std::move(file)), _stream(_file, std::ios::binary | std::ios::trunc) {
  if (!_stream) throw std::runtime_error(fmt::format("{}: cannot write the input recording", _file.string()));
  _stream << InputRecording::HeaderLine(seed) << '\n' << std::flush;
}

void Recorder::Write(const InputFrame& frame) {
  ++_framesWritten;
  // The count is raised beforehand, so the first line says frame 1; `_previous` is still empty
  // then and nullptr is passed.
  _stream << InputRecording::FrameLine(frame, _framesWritten, _previous ? &*_previous : nullptr) << '\n' << std::flush;
  if (!_stream) throw std::runtime_error(fmt::format("{}: cannot write the input recording", _file.string()));
  _previous = frame;
}

}  // namespace engine::input
