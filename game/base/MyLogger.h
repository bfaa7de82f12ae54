#pragma once
// The game's log front: a line goes to the engine's log at its severity and, tagged with its
// colour, to the on-screen log panel. Static; the panel plugs itself in through ScreenLog when
// it is enabled, and until then lines reach the engine's log only.

#include <cstdint>
#include <string>
#include <string_view>

namespace game {

class MyLogger {
 public:
  enum class LogType : std::int32_t { Debug = 0, Warning = 1, Error = 2 };

  // Receives each tagged line (colour tag, text, "\n"); null while no panel is listening.
  using ScreenSink = void (*)(std::string_view line);
  static inline ScreenSink ScreenLog = nullptr;

  MyLogger() = delete;

  // Writes nothing anywhere for a type outside the three known ones.
  static void AddLog(std::string_view logText, LogType logType);
  // "<color=\"white\">text\n" for Debug, yellow for Warning, red for Error; "" for any other type.
  static std::string TaggedLine(std::string_view text, LogType type);
};

}  // namespace game
