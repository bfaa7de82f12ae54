/*
 * Sends each line that passes the level to the console, the optional file and the listeners, all
 * held in one process-wide state. Warnings and errors go through the repeat filter first, which
 * may keep a line from console and file and later sends a count through the same sink function.
 * Listeners get the line after the sinks, whether or not it was held back.
 */
#include "engine/base/Log.h"

#include <spdlog/sinks/rotating_file_sink.h>
#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

#include "engine/base/RepeatedLines.h"

#include <memory>
#include <stdexcept>
#include <utility>
#include <vector>

namespace engine {
namespace {

struct LogState {
  LogLevel Level = LogLevel::Info;
  bool ConsoleEnabled = true;
  std::shared_ptr<spdlog::logger> Console;
  std::shared_ptr<spdlog::logger> File;
  std::vector<std::pair<int, Log::Listener>> Listeners;
  RepeatedLines Repeats;
  int NextListenerId = 1;

  LogState() {
    // The _st sinks take no lock, so lines must come from one thread at a time.
    Console = std::make_shared<spdlog::logger>("console", std::make_shared<spdlog::sinks::stderr_color_sink_st>());
    Console->set_pattern("[%H:%M:%S.%e] [%^%l%$] %v");
    // Nothing is filtered here: Passes has already decided by the time a line arrives.
    Console->set_level(spdlog::level::trace);
  }
};

// Built on first use, so a line logged during static initialization finds a working console.
LogState& State() {
  static LogState state;
  return state;
}

spdlog::level::level_enum ToSpdlog(LogLevel level) {
  switch (level) {
    case LogLevel::Info: return spdlog::level::info;
    case LogLevel::Warning: return spdlog::level::warn;
    case LogLevel::Error: return spdlog::level::err;
    case LogLevel::Off: break;
  }
  return spdlog::level::off;
}

// Also the callback for repeat summaries, which therefore reach neither the listeners nor the
// repeat filter.
void WriteToSinks(int level, std::string_view message) {
  LogState& state = State();
  const auto severity = ToSpdlog(static_cast<LogLevel>(level));
  if (state.ConsoleEnabled) state.Console->log(severity, message);
  if (state.File) state.File->log(severity, message);
}

}  // namespace

void Log::Write(LogLevel level, std::string_view message) {
  LogState& state = State();
  if (!Passes(level)) return;
  // A warning or error that comes again and again (every frame, say) reaches the console and
  // the file once, then as a count; info lines tell the run's story and are all kept.
  // Listeners (tests) see every line.
  const bool repeated = level >= LogLevel::Warning && state.Repeats.Suppress(static_cast<int>(level), message, &WriteToSinks);
  if (!repeated) WriteToSinks(static_cast<int>(level), message);
  // A listener may remove itself while being told; walk a copy of the ids.
  for (std::size_t i = 0; i < state.Listeners.size(); ++i) {
    // The copy keeps the callable alive while it runs, even if it erases its own entry or adds one
    // that makes the vector reallocate.
    Listener listener = state.Listeners[i].second;
    listener(level, message);
  }
}

void Log::SetLevel(LogLevel level) { State().Level = level; }
LogLevel Log::Level() { return State().Level; }

// The match is exact, so "Info" with a capital throws.
LogLevel Log::ParseLevel(std::string_view name) {
  if (name == "info") return LogLevel::Info;
  if (name == "warning") return LogLevel::Warning;
  if (name == "error") return LogLevel::Error;
  if (name == "off") return LogLevel::Off;
  throw std::invalid_argument(fmt::format("unknown log level '{}' (info, warning, error, off)", name));
}

void Log::OpenFile(const std::filesystem::path& file, std::size_t maxBytes, std::size_t keptFiles) {
  LogState& state = State();
  // A link planted where the log belongs would have the game append to whatever it points at.
  std::error_code linkError;
  if (std::filesystem::is_symlink(file, linkError)) {
    // Dropped before the warning, so that the warning cannot go to a file opened earlier.
    state.File.reset();
    Warning("{} is a link, not a file: the log goes to the console only", file.string());
    return;
  }
  try {
    auto sink = std::make_shared<spdlog::sinks::rotating_file_sink_st>(file.string(), maxBytes, keptFiles, false);
    // Reached only once the sink has opened; if that throws, a logger set earlier stays in place.
    state.File = std::make_shared<spdlog::logger>("file", std::move(sink));
    state.File->set_pattern("[%Y-%m-%d %H:%M:%S.%e] [%l] %v");
    state.File->set_level(spdlog::level::trace);
    // Info is the lowest severity, so each line is flushed as it is written.
    state.File->flush_on(spdlog::level::info);
  } catch (const spdlog::spdlog_ex& error) {
    throw std::runtime_error(fmt::format("cannot open log file {}: {}", file.string(), error.what()));
  }
}

void Log::CloseFile() {
  // Outstanding counts go out while the file logger still exists; after the reset they would reach
  // only the console.
  State().Repeats.Flush(&WriteToSinks);
  State().File.reset();
}
void Log::SetConsoleEnabled(bool enabled) { State().ConsoleEnabled = enabled; }

int Log::AddListener(Listener listener) {
  LogState& state = State();
  // Ids count up from 1 and are not reused, so removing a stale id touches nothing.
  const int id = state.NextListenerId++;
  state.Listeners.emplace_back(id, std::move(listener));
  return id;
}

void Log::RemoveListener(int id) {
  auto& listeners = State().Listeners;
  std::erase_if(listeners, [id](const auto& entry) { return entry.first == id; });
}

}  // namespace engine
