#pragma once
// The input recording file: JSON lines, one JSON object per line, so a recording cut short by a
// crash still reads up to its last whole line. Written by Recorder (--record FILE), read by
// ScriptedInputBackend::FromRecording (--replay FILE).
//
// Line 1, the header:  {"input": "morrowhilldon", "version": 1, "seed": 3}
//   "seed" (optional, 0..4294967295) is the seed of the game's random generator in the run
//   that was recorded, so a replay draws what that run drew.
// Then one line per frame, in frame order:
//   {"frame": 1, "screen": [1280, 720],
//    "touches": [{"id": 0, "x": 412.5, "y": 96, "phase": 0, "dx": 0, "dy": 0, "pressure": 1}],
//    "mouse": {"x": 412.5, "y": 96, "down": true, "held": true, "up": false},
//    "keys": ["W", "J"], "pressed": ["J"]}
// - "frame" counts from 1 and is informational.
// - "screen" is the window size in pixels; a frame without it keeps the previous frame's
//   (the first frame without it has 1280x720). The writer puts it on the first line and
//   whenever it changes.
// - "touches": this frame's fingers in report order; positions in pixels, origin bottom-left;
//   phase 0 began, 1 moved, 2 stationary, 3 ended, 4 cancelled; "dx", "dy" (movement since
//   the previous frame) and "pressure" default to 0 and are left out when 0.
// - "mouse": the pointer position and the left button; a missing flag is false.
// - "keys": held keys, "pressed": keys that went down this frame (they count as held too);
//   names as in Key.h. Missing lists are empty.
// - "pad": {"connected": true, "stick": [0.5, -1], "held": ["A"], "pressed": ["A"],
//   "released": ["B"]}: the game pads as one (PadState), names as in PadButton.h; left out
//   while no pad is connected and idle. Missing parts are off, centred or empty.
// - "focused": false while the window has lost the focus; "background": true in the frame the
//   program was sent to the background. Both are left out at their usual values.
// A file is read with limits: a regular file of at most MaxFileBytes, lines of at most
// MaxLineBytes; anything else is refused as not a recording, naming the file.
// Numbers are written in their shortest form that reads back to the same 32-bit float, so a
// replay reproduces every position exactly.

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/input/InputFrame.h"

namespace engine::input {

class InputRecording {
 public:
  static constexpr int Version = 1;
  static constexpr std::size_t MaxLineBytes = 64 * 1024;
  static constexpr std::uintmax_t MaxFileBytes = 512ull * 1024 * 1024;

  InputRecording() = delete;

  static std::string HeaderLine(std::optional<std::uint32_t> seed = std::nullopt);
  // One frame's line, without the line break; `previous` (nullptr for the first frame)
  // decides whether the screen size is written.
  static std::string FrameLine(const InputFrame& frame, std::uint64_t frameNumber, const InputFrame* previous);

  // Throws std::runtime_error "<file>: line <n>: <what is wrong>".
  static std::vector<InputFrame> Read(std::string_view text, std::string_view fileName);
  static std::vector<InputFrame> ReadFile(const std::filesystem::path& file);
  static void WriteFile(const std::filesystem::path& file, std::span<const InputFrame> frames);

  // Turns the lines of one file, in order, into frames: skips blank lines, checks the header,
  // carries the screen size from frame to frame. Throws as Read does.
  class LineParser {
   public:
    explicit LineParser(std::string fileName);
    // True when the line was a frame (now in `frame`); false for a blank line or the header.
    bool Take(std::string_view line, InputFrame& frame);
    bool HeaderSeen() const { return _headerSeen; }
    const std::string& FileName() const { return _fileName; }
    // The header's seed, when it has one.
    std::optional<std::uint32_t> Seed() const { return _seed; }
    // Throws when the file ended before its header.
    void Finish() const;

   private:
    std::string _fileName;
    std::size_t _lineNumber = 0;
    bool _headerSeen = false;
    std::optional<std::uint32_t> _seed;
    Vector2 _screen = InputFrame::DefaultScreenSize;
  };

  // A recording read a line at a time as it is replayed, so starting a short run on a long
  // recording costs one pass counting its lines, not the memory and time of every frame.
  // Owned by the ScriptedInputBackend that replays it.
  class FrameStream {
   public:
    // Opens the file and checks its header; throws std::runtime_error as Read does.
    explicit FrameStream(const std::filesystem::path& file);
    // The frame lines the file holds (counted, not yet read).
    std::size_t FrameCount() const { return _frameCount; }
    // The seed the recorded run was played with, when the header says.
    std::optional<std::uint32_t> Seed() const { return _parser.Seed(); }
    // The next frame, or false at the end of the file. Throws for a bad line.
    bool Next(InputFrame& frame);

   private:
    std::size_t CountFrameLines();
    // The next line into _line (without its break); false at the end. Throws for a line
    // longer than MaxLineBytes.
    bool NextLine();
    [[noreturn]] void LineTooLong() const;

    std::ifstream _stream;
    LineParser _parser;
    std::vector<char> _buffer;
    std::string_view _line;
    std::size_t _frameCount = 0;
  };
};

}  // namespace engine::input
