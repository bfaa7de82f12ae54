/*
 * Keeps a copy of what the log sends its listeners and searches it on request. The console is
 * silenced for as long as the object lives.
 */
#include "tests/support/LogCapture.h"

#include <algorithm>

namespace testing_support {

LogCapture::LogCapture() {
  engine::Log::SetConsoleEnabled(false);
  // The listener holds `this`, so the object must stay at its address and the destructor must
  // remove the listener. The text arrives as a view and is copied to outlast the call.
  _listenerId = engine::Log::AddListener(
      [this](engine::LogLevel level, std::string_view text) { _lines.push_back({level, std::string(text)}); });
}

LogCapture::~LogCapture() {
  engine::Log::RemoveListener(_listenerId);
  engine::Log::SetConsoleEnabled(true);
}

bool LogCapture::Contains(engine::LogLevel level, const std::string& fragment) const {
  return std::any_of(_lines.begin(), _lines.end(), [&](const LogLine& line) {
    return line.Level == level && line.Text.find(fragment) != std::string::npos;
  });
}

std::size_t LogCapture::Count(engine::LogLevel level) const {
  return static_cast<std::size_t>(
      std::count_if(_lines.begin(), _lines.end(), [level](const LogLine& line) { return line.Level == level; }));
}

}  // namespace testing_support
