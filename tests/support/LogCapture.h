#pragma once
// Collects the log lines written while it lives, so a test can check a message was logged.

#include <string>
#include <vector>

#include "engine/base/Log.h"

namespace testing_support {

struct LogLine {
  engine::LogLevel Level;
  std::string Text;
};

class LogCapture {
 public:
  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  const std::vector<LogLine>& Lines() const { return _lines; }
  // True when some line at `level` contains `fragment`.
  bool Contains(engine::LogLevel level, const std::string& fragment) const;
  std::size_t Count(engine::LogLevel level) const;
  void Clear() { _lines.clear(); }

 private:
  std::vector<LogLine> _lines;
  int _listenerId;
};

}  // namespace testing_support
