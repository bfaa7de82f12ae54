#include "game/base/MyGameWorldTime.h"

namespace game {
namespace {

// Like the 32-bit arithmetic the calendar is defined with, a sum past the range wraps instead of
// being undefined.
std::int32_t WrappingAdd(std::int32_t a, std::int32_t b) {
  return static_cast<std::int32_t>(static_cast<std::int64_t>(a) + static_cast<std::int64_t>(b));
}

}  // namespace

void MyGameWorldTime::SetHour(std::int32_t hour) {
  _hour = hour;
  Carry();
}

void MyGameWorldTime::SetMinute(std::int32_t minute) {
  _minute = minute;
  Carry();
}

// Minutes first, so that the hours they add can carry into the day. Negative values are left
// as they are.
void MyGameWorldTime::Carry() {
  if (_minute >= 60) {
    _hour = WrappingAdd(_hour, _minute / 60);
    _minute %= 60;
  }
  if (_hour > 23) {
    _day = WrappingAdd(_day, _hour / 24);
    _hour %= 24;
  }
}

std::string MyGameWorldTime::Padded(std::int32_t value, int length) {
  std::string text = std::to_string(value);
  if (static_cast<int>(text.size()) < length) text.insert(0, static_cast<std::size_t>(length) - text.size(), '0');
  return text;
}

}  // namespace game
