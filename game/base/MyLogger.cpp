/*
 * Looks up severity and colour tag together in StyleOf, so both outputs accept the same set of
 * types.
 */
#include "game/base/MyLogger.h"

#include <optional>

#include "engine/base/Log.h"

namespace game {
namespace {

struct Style {
  engine::LogLevel Level;
  std::string_view Tag;
};

std::optional<Style> StyleOf(MyLogger::LogType type) {
  switch (type) {
    case MyLogger::LogType::Debug: return Style{engine::LogLevel::Info, "<color=\"white\">"};
    case MyLogger::LogType::Warning: return Style{engine::LogLevel::Warning, "<color=\"yellow\">"};
    case MyLogger::LogType::Error: return Style{engine::LogLevel::Error, "<color=\"red\">"};
  }
  // Reached when a number outside the enumerators was cast to LogType.
  return std::nullopt;
}

}  // namespace

void MyLogger::AddLog(std::string_view logText, LogType logType) {
  const std::optional<Style> style = StyleOf(logType);
  if (!style) return;
  engine::Log::Write(style->Level, logText);
  // The view points into a temporary string that dies with this statement, so a sink must copy
  // whatever it wants to keep.
  if (ScreenLog != nullptr) ScreenLog(TaggedLine(logText, logType));
}

std::string MyLogger::TaggedLine(std::string_view text, LogType type) {
  const std::optional<Style> style = StyleOf(type);
  if (!style) return {};
  std::string line;
  line.reserve(style->Tag.size() + text.size() + 1);
  line.append(style->Tag).append(text).append("\n");
  return line;
}

}  // namespace game
