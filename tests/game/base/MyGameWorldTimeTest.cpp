/*
 * Checks the game clock's carrying, zero padding and ordering, mostly through tables of cases.
 * Each case names a field, and small helpers map it to the matching setter or getter, so one test
 * body serves minutes, hours and days. The constructor stores values as given, which lets a case
 * start from a state outside the usual ranges before a setter or getter is tried.
 */
#include "game/base/MyGameWorldTime.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

namespace game {
namespace {

// Fields follow the constructor's order, smallest unit first: {10, 1, 1} is minute 10 of hour 1 on
// day 1.
struct Clock3 {
  int Minute;
  int Hour;
  int Day;
};

enum class Field { Day, Hour, Minute };

void Set(MyGameWorldTime& time, Field field, int value) {
  switch (field) {
    case Field::Day: time.SetDay(value); break;
    case Field::Hour: time.SetHour(value); break;
    case Field::Minute: time.SetMinute(value); break;
  }
}

std::string Get(const MyGameWorldTime& time, Field field, int length) {
  switch (field) {
    case Field::Day: return time.GetDay(length);
    case Field::Hour: return time.GetHour(length);
    case Field::Minute: return time.GetMinute(length);
  }
  // Reached only for a value that matches no enumerator.
  return {};
}

MyGameWorldTime Make(Clock3 c) { return MyGameWorldTime(c.Minute, c.Hour, c.Day); }

TEST(MyGameWorldTimeTest, ConstructorStoresTheValuesWithoutCarrying) {
  const MyGameWorldTime time(130, 30, -1);
  EXPECT_EQ(time.Minute(), 130);
  EXPECT_EQ(time.Hour(), 30);
  EXPECT_EQ(time.Day(), -1);
}

struct CarryCase {
  std::string Name;
  Clock3 Start;
  Field Setter;
  int Value;
  Clock3 Expected;
};

class MyGameWorldTimeCarryTest : public testing::TestWithParam<CarryCase> {};

TEST_P(MyGameWorldTimeCarryTest, SetterStoresAndCarriesAsRequired) {
  const CarryCase& c = GetParam();
  MyGameWorldTime time = Make(c.Start);
  Set(time, c.Setter, c.Value);
  EXPECT_EQ(time.Day(), c.Expected.Day);
  EXPECT_EQ(time.Hour(), c.Expected.Hour);
  EXPECT_EQ(time.Minute(), c.Expected.Minute);
}

constexpr int IntMax = std::numeric_limits<int>::max();
constexpr int IntMin = std::numeric_limits<int>::min();

// From hour 23, 130 minutes are 2 hours and 10 minutes: hour 25 becomes hour 1 of the next day.
// From the same hour, 2885 minutes add 48 hours, and 71 hours are 2 days and hour 23. Setting hour
// 23 with 75 stored minutes first moves 60 of them into the hour, giving 24, so the result is day
// 1, hour 0, minute 15. In the last case the carried hour wraps to IntMin, and a negative hour is
// not carried into days.
INSTANTIATE_TEST_SUITE_P(
    Carries, MyGameWorldTimeCarryTest,
    testing::Values(
        CarryCase{"MinutesCarryIntoHoursAndThenDays", {0, 23, 0}, Field::Minute, 130, {10, 1, 1}},
        CarryCase{"Minute59StaysInTheHour", {0, 5, 0}, Field::Minute, 59, {59, 5, 0}},
        CarryCase{"Minute60IsOneHour", {0, 5, 0}, Field::Minute, 60, {0, 6, 0}},
        CarryCase{"ManyMinutesCarryIntoSeveralDays", {0, 23, 0}, Field::Minute, 48 * 60 + 5, {5, 23, 2}},
        CarryCase{"Hour23StaysInTheDay", {10, 0, 2}, Field::Hour, 23, {10, 23, 2}},
        CarryCase{"Hour24IsOneDay", {10, 0, 2}, Field::Hour, 24, {10, 0, 3}},
        CarryCase{"ManyHoursCarryIntoSeveralDays", {0, 0, 0}, Field::Hour, 49, {0, 1, 2}},
        CarryCase{"HourSetterCarriesStoredMinutesFirst", {75, 0, 0}, Field::Hour, 23, {15, 0, 1}},
        CarryCase{"DaySetterOnlyStores", {75, 30, 0}, Field::Day, 5, {75, 30, 5}},
        CarryCase{"NegativeMinuteIsStoredUnchanged", {10, 5, 1}, Field::Minute, -5, {-5, 5, 1}},
        CarryCase{"NegativeHourIsStoredUnchanged", {10, 5, 1}, Field::Hour, -3, {10, -3, 1}},
        CarryCase{"HourCarryPastTheRangeWraps", {0, IntMax, 0}, Field::Minute, 60, {0, IntMin, 0}}),
    [](const testing::TestParamInfo<CarryCase>& tested) { return tested.param.Name; });

struct PaddingCase {
  std::string Name;
  Field Getter;
  int Value;
  int Length;
  std::string Expected;
};

class MyGameWorldTimePaddingTest : public testing::TestWithParam<PaddingCase> {};

TEST_P(MyGameWorldTimePaddingTest, TextIsLeftPaddedWithZerosToTheLength) {
  const PaddingCase& c = GetParam();
  // Through the constructor, which does not carry, so hour 123 is reachable.
  const MyGameWorldTime time = Make({c.Getter == Field::Minute ? c.Value : 0, c.Getter == Field::Hour ? c.Value : 0,
                                     c.Getter == Field::Day ? c.Value : 0});
  EXPECT_EQ(Get(time, c.Getter, c.Length), c.Expected);
}

// Padding works on the finished text, sign included: -5 has two characters, so length 3 puts one
// zero in front of the minus. The length is a minimum, so 123 keeps its three digits at length 2.
INSTANTIATE_TEST_SUITE_P(
    Padding, MyGameWorldTimePaddingTest,
    testing::Values(PaddingCase{"ShortHourIsPadded", Field::Hour, 7, 2, "07"},
                    PaddingCase{"LongHourIsNotCut", Field::Hour, 123, 2, "123"},
                    PaddingCase{"ZeroMinuteIsPadded", Field::Minute, 0, 2, "00"},
                    PaddingCase{"FullMinuteIsKept", Field::Minute, 42, 2, "42"},
                    PaddingCase{"DayIsPaddedToThree", Field::Day, 5, 3, "005"},
                    PaddingCase{"ZeroLengthAddsNothing", Field::Day, 5, 0, "5"},
                    PaddingCase{"NegativeLengthAddsNothing", Field::Day, 5, -1, "5"},
                    PaddingCase{"NegativeValueTextIsPaddedAsText", Field::Hour, -5, 3, "0-5"}),
    [](const testing::TestParamInfo<PaddingCase>& tested) { return tested.param.Name; });

struct OrderCase {
  std::string Name;
  Clock3 Earlier;
  Clock3 Later;
};

class MyGameWorldTimeOrderTest : public testing::TestWithParam<OrderCase> {};

// All four operators are tried in both directions, so one that is inconsistent with the others
// shows up.
TEST_P(MyGameWorldTimeOrderTest, ComparisonsOrderByDayThenHourThenMinute) {
  const MyGameWorldTime earlier = Make(GetParam().Earlier);
  const MyGameWorldTime later = Make(GetParam().Later);
  EXPECT_TRUE(earlier < later);
  EXPECT_TRUE(earlier <= later);
  EXPECT_FALSE(earlier > later);
  EXPECT_FALSE(earlier >= later);
  EXPECT_TRUE(later > earlier);
  EXPECT_TRUE(later >= earlier);
  EXPECT_FALSE(later < earlier);
  EXPECT_FALSE(later <= earlier);
}

// In the first two cases the earlier time has the larger smaller units, such as day 0 at 23:59
// against day 1 at 00:00, so comparing minutes or hours first would give the wrong answer.
INSTANTIATE_TEST_SUITE_P(
    Order, MyGameWorldTimeOrderTest,
    testing::Values(OrderCase{"DayOutweighsHourAndMinute", {59, 23, 0}, {0, 0, 1}},
                    OrderCase{"HourOutweighsMinute", {59, 1, 3}, {0, 2, 3}},
                    OrderCase{"MinuteDecidesWithinTheHour", {5, 2, 3}, {6, 2, 3}}),
    [](const testing::TestParamInfo<OrderCase>& tested) { return tested.param.Name; });

// Equality is where the strict and the inclusive operators have to differ.
TEST(MyGameWorldTimeTest, EqualValuesAreNeitherLessNorGreater) {
  const MyGameWorldTime a(5, 2, 3);
  const MyGameWorldTime b(5, 2, 3);
  EXPECT_FALSE(a < b);
  EXPECT_FALSE(a > b);
  EXPECT_TRUE(a <= b);
  EXPECT_TRUE(a >= b);
}

}  // namespace
}  // namespace game
