#pragma once
// A calendar value (day, hour, minute) that carries minutes into hours and hours into days when
// they are set. A plain value owned by whoever holds it; nothing in play advances it.

#include <compare>
#include <cstdint>
#include <string>

namespace game {

class MyGameWorldTime {
 public:
  // Stores the values as given; only the setters carry.
  MyGameWorldTime(std::int32_t minute, std::int32_t hour, std::int32_t day)
      : _day(day), _hour(hour), _minute(minute) {}

  std::int32_t Day() const { return _day; }
  std::int32_t Hour() const { return _hour; }
  std::int32_t Minute() const { return _minute; }
  void SetDay(std::int32_t day) { _day = day; }
  void SetHour(std::int32_t hour);
  void SetMinute(std::int32_t minute);

  // The value in decimal, left-padded with '0' to at least `length` characters.
  std::string GetDay(int length) const { return Padded(_day, length); }
  std::string GetHour(int length) const { return Padded(_hour, length); }
  std::string GetMinute(int length) const { return Padded(_minute, length); }

  // Earlier days first, then hours, then minutes: the member order below.
  friend auto operator<=>(const MyGameWorldTime&, const MyGameWorldTime&) = default;

 private:
  void Carry();
  static std::string Padded(std::int32_t value, int length);

  std::int32_t _day;
  std::int32_t _hour;
  std::int32_t _minute;
};

}  // namespace game
