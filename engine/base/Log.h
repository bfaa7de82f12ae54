#pragma once
// The engine's log: English diagnostic lines at info, warning or error severity, written to
// the console and, once OpenFile has been called, to morrowhilldon.log in the data folder
// (rotated: a few files of a few MB).
// Listeners see every line that passes the level (tests use this to check messages).

#include <fmt/format.h>

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

namespace engine {

enum class LogLevel { Info = 0, Warning = 1, Error = 2, Off = 3 };

class Log {
 public:
  using Listener = std::function<void(LogLevel, std::string_view)>;

  static void Write(LogLevel level, std::string_view message);

  template <class... Args>
  static void Info(fmt::format_string<Args...> format, Args&&... args) {
    if (Passes(LogLevel::Info)) Format(LogLevel::Info, format, std::forward<Args>(args)...);
  }
  template <class... Args>
  static void Warning(fmt::format_string<Args...> format, Args&&... args) {
    if (Passes(LogLevel::Warning)) Format(LogLevel::Warning, format, std::forward<Args>(args)...);
  }
  template <class... Args>
  static void Error(fmt::format_string<Args...> format, Args&&... args) {
    if (Passes(LogLevel::Error)) Format(LogLevel::Error, format, std::forward<Args>(args)...);
  }

  static void SetLevel(LogLevel level);
  static LogLevel Level();
  // True when a line at `level` would be written; Info and friends ask this before they
  // format, so a silenced level costs no formatting or allocation.
  static bool Passes(LogLevel level) { return level != LogLevel::Off && level >= Level(); }
  // Parses "info", "warning", "error" or "off"; throws std::invalid_argument otherwise.
  static LogLevel ParseLevel(std::string_view name);

  // The log file's limits: a long run keeps at most (1 + KeptLogFiles) * MaxLogFileBytes.
  static constexpr std::size_t MaxLogFileBytes = 4 * 1024 * 1024;
  static constexpr std::size_t KeptLogFiles = 3;

  // Adds the log file (appending). When a line would take it past `maxBytes` the file is
  // rotated: "name.log" becomes "name.1.log", "name.1.log" becomes "name.2.log" and so on,
  // the oldest past `keptFiles` is dropped, and the line starts a new "name.log"; each file
  // holds whole lines. A link in the file's place is not followed: the log then stays on the
  // console, with a warning. Throws std::runtime_error when the file cannot be opened.
  static void OpenFile(const std::filesystem::path& file, std::size_t maxBytes = MaxLogFileBytes,
                       std::size_t keptFiles = KeptLogFiles);
  static void CloseFile();
  static void SetConsoleEnabled(bool enabled);

  // Returns an id for RemoveListener.
  static int AddListener(Listener listener);
  static void RemoveListener(int id);

 private:
  // Formats into a buffer on the stack, so a line of ordinary length costs no heap allocation.
  template <class... Args>
  static void Format(LogLevel level, fmt::format_string<Args...> format, Args&&... args) {
    fmt::memory_buffer line;
    fmt::format_to(fmt::appender(line), format, std::forward<Args>(args)...);
    Write(level, std::string_view(line.data(), line.size()));
  }
};

}  // namespace engine
