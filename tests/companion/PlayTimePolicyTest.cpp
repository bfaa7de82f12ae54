#include "companion/PlayTimePolicy.h"

#include <ostream>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>

#include "tests/companion/CompanionFixture.h"
#include "tests/support/LogCapture.h"

using companion::StoreCompanion;
using engine::platform::InteropArgument;
using engine::platform::InteropClass;
using testing::ElementsAre;

namespace {

class PlayTimePolicyTest : public testing_support::CompanionFixture {
 protected:
  // The return value is ignored because the outcome of a login arrives as an answer through the
  // channel.
  static void Login(StoreCompanion& companion) {
    companion.CallStatic("RequestTapTapLogin", std::array<InteropArgument, 1>{InteropClass::DesktopActivity});
  }
  // Plays `seconds` in frames of one second each.
  static void Play(StoreCompanion& companion, int seconds) {
    for (int i = 0; i < seconds; ++i) {
      // The clock moves before the frame is delivered, so the companion sees the new time in that
      // very frame. Play(companion, 119) ends 119 seconds later, after 119 frames.
      AdvanceClock(Second);
      companion.DeliverLoads();
    }
  }
};

}  // namespace

TEST_F(PlayTimePolicyTest, WithoutAPolicyFilePlayIsUnlimited) {
  StoreCompanion companion(data.Path());
  Login(companion);
  // Three hours, from 10:00 to 13:00, bring no answer beyond the one to the login.
  Play(companion, 3 * 3600);
  EXPECT_THAT(TakeAnswers(), ElementsAre("login_success"));
}

TEST_F(PlayTimePolicyTest, TheDaysLimitReachedDuringPlayAnswersTimeLimitAndHoldsInTheNextRun) {
  WritePolicy(R"({"DailyMinutes": 2})");
  StoreCompanion companion(data.Path());
  Login(companion);
  // Two minutes are 120 seconds: after 119 the player is still in, and the next second uses up the
  // limit.
  Play(companion, 119);
  EXPECT_THAT(TakeAnswers(), ElementsAre("login_success"));
  Play(companion, 1);
  EXPECT_THAT(TakeAnswers(), ElementsAre("time_limit"));
  EXPECT_FALSE(companion.LoggedIn());
  Play(companion, 10);
  EXPECT_TRUE(TakeAnswers().empty()) << "refused once, then no more counting";

  // The first companion gets no more frames, and the new one is refused at login, before it has
  // played a second of its own.
  StoreCompanion nextRun(data.Path());
  Login(nextRun);
  EXPECT_THAT(TakeAnswers(), ElementsAre("time_limit"));
  // The same hour one day later, so nothing but the date has changed. The same companion object
  // accepts the login again.
  SetClock(SomeDay + Day + 10 * Hour);
  Login(nextRun);
  EXPECT_THAT(TakeAnswers(), ElementsAre("login_success")) << "a new day starts afresh";
}

TEST_F(PlayTimePolicyTest, PlayTimeOfEarlierRunsOnTheSameDayCounts) {
  WritePolicy(R"({"DailyMinutes": 3})");
  {
    StoreCompanion firstRun(data.Path());
    Login(firstRun);
    // 150 of the 180 allowed seconds are used here, which leaves 30 for the second run: 29 pass
    // and the next one ends play.
    Play(firstRun, 150);
    firstRun.CallStatic("RequestTapTapLogout", std::array<InteropArgument, 1>{InteropClass::DesktopActivity});
  }
  // Drops the first run's answers, so that the checks below see the second run's alone.
  TakeAnswers();
  StoreCompanion secondRun(data.Path());
  Login(secondRun);
  Play(secondRun, 29);
  EXPECT_THAT(TakeAnswers(), ElementsAre("login_success"));
  Play(secondRun, 1);
  EXPECT_THAT(TakeAnswers(), ElementsAre("time_limit"));
}

// Policy is the whole text of the policy file, Hour the local hour of the login, and Answer the
// single answer expected.
struct HoursCase {
  const char* Policy;
  int Hour;
  const char* Answer;
};

void PrintTo(const HoursCase& c, std::ostream* out) { *out << c.Policy << " at " << c.Hour << ":00"; }

class PlayTimePolicyHoursTest : public PlayTimePolicyTest, public testing::WithParamInterface<HoursCase> {};

TEST_P(PlayTimePolicyHoursTest, LoginAnswersByTheClocksHour) {
  WritePolicy(GetParam().Policy);
  // Half past the hour, so hour 20 means 20:30, which is still inside hours that end at 21.
  SetClock(SomeDay + GetParam().Hour * Hour + 30 * 60 * Second);
  StoreCompanion companion(data.Path());
  Login(companion);
  EXPECT_THAT(TakeAnswers(), ElementsAre(GetParam().Answer));
}

// The first hour is allowed and the last is not: with [8, 21] a login at 8:30 succeeds and one at
// 21:30 is refused. A start later than the end runs over midnight, so [22, 6] admits 23:30 and
// 3:30 but not 12:30. [0, 24] still admits 23:30. A policy of the wrong type, with a negative
// limit or not JSON at all refuses the login, unlike a missing file, which allows play.
INSTANTIATE_TEST_SUITE_P(Hours, PlayTimePolicyHoursTest,
                         testing::Values(HoursCase{R"({"AllowedHours": [8, 21]})", 7, "not_now"},
                                         HoursCase{R"({"AllowedHours": [8, 21]})", 8, "login_success"},
                                         HoursCase{R"({"AllowedHours": [8, 21]})", 20, "login_success"},
                                         HoursCase{R"({"AllowedHours": [8, 21]})", 21, "not_now"},
                                         HoursCase{R"({"AllowedHours": [22, 6]})", 23, "login_success"},
                                         HoursCase{R"({"AllowedHours": [22, 6]})", 3, "login_success"},
                                         HoursCase{R"({"AllowedHours": [22, 6]})", 12, "not_now"},
                                         HoursCase{R"({"AllowedHours": [0, 24]})", 23, "login_success"},
                                         HoursCase{R"({"AllowedHours": "evenings"})", 12, "not_now"},
                                         HoursCase{R"({"DailyMinutes": -5})", 12, "not_now"},
                                         HoursCase{R"(not json)", 12, "not_now"}));

TEST_F(PlayTimePolicyTest, TheEndOfTheAllowedHoursDuringPlayAnswersNotNow) {
  WritePolicy(R"({"AllowedHours": [8, 21]})");
  // The clock starts at 20:59:55. Four frames reach 20:59:59, and the fifth reaches 21:00:00, the
  // first moment outside the hours.
  SetClock(SomeDay + 21 * Hour - 5 * Second);
  StoreCompanion companion(data.Path());
  Login(companion);
  Play(companion, 4);
  EXPECT_THAT(TakeAnswers(), ElementsAre("login_success"));
  Play(companion, 1);
  EXPECT_THAT(TakeAnswers(), ElementsAre("not_now"));
}

TEST_F(PlayTimePolicyTest, ABrokenPolicyIsAnErrorNamingTheFile) {
  WritePolicy(R"({"DailyMinutes": "lots"})");
  // The capture starts before the companion is built, so an error logged while building it counts
  // as well as one logged at login.
  testing_support::LogCapture log;
  StoreCompanion companion(data.Path());
  Login(companion);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "PlayTimePolicy.json"));
}

namespace {

struct BadFile {
  const char* Name;
  const char* Text;
  const char* Named;  // what the error line names besides the file
};

class PlayTimePolicyBadPolicyTest : public PlayTimePolicyTest, public testing::WithParamInterface<BadFile> {};

// A policy that cannot be read as written never means unlimited play, nor "time used up":
// play is refused and the error names the file and what is wrong in it.
TEST_P(PlayTimePolicyBadPolicyTest, IsAnErrorNamingTheFileAndRefusesPlay) {
  WritePolicy(GetParam().Text);
  testing_support::LogCapture log;
  StoreCompanion companion(data.Path());
  Login(companion);
  EXPECT_THAT(TakeAnswers(), ElementsAre("not_now"));
  ASSERT_EQ(log.Count(engine::LogLevel::Error), 1u);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, (data / "PlayTimePolicy.json").string()));
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, GetParam().Named)) << log.Lines().back().Text;
}

INSTANTIATE_TEST_SUITE_P(
    Files, PlayTimePolicyBadPolicyTest,
    testing::Values(BadFile{"MisspeltKey", R"({"DailyMinute": 0})", "\"DailyMinute\""},
                    BadFile{"UnknownKeyBesideGoodOnes", R"({"DailyMinutes": 60, "Bedtime": 21})", "\"Bedtime\""},
                    BadFile{"HugeMinutes", R"({"DailyMinutes": 922337203686})", "922337203686"},
                    BadFile{"MinutesPastADay", R"({"DailyMinutes": 1441})", "1441"},
                    BadFile{"NegativeMinutes", R"({"DailyMinutes": -1})", "-1"},
                    BadFile{"FractionOfAMinute", R"({"DailyMinutes": 1.5})", "1.5"},
                    BadFile{"MinutesAsText", R"({"DailyMinutes": "lots"})", "\"lots\""},
                    BadFile{"HourPastTheDay", R"({"AllowedHours": [8, 25]})", "[8,25]"},
                    BadFile{"OneHour", R"({"AllowedHours": [8]})", "[8]"},
                    BadFile{"AList", R"([60])", "not a JSON object"},
                    BadFile{"NotJson", R"({"DailyMinutes": )", "not JSON"}),
    [](const testing::TestParamInfo<BadFile>& file) { return std::string(file.param.Name); });

class PlayTimePolicyBadUsageTest : public PlayTimePolicyTest, public testing::WithParamInterface<BadFile> {};

// The day's count that cannot be trusted is an error naming the file and counts from nothing:
// it can neither overflow past the limit nor give time back.
TEST_P(PlayTimePolicyBadUsageTest, IsAnErrorNamingTheFileAndTheLimitStillBites) {
  WritePolicy(R"({"DailyMinutes": 2})");
  const std::string today = std::to_string((SomeDay + 10 * Hour) / Day);
  std::string text = GetParam().Text;
  text.replace(text.find("TODAY"), 5, today);
  std::ofstream(data / "PlayTime.json") << text;
  testing_support::LogCapture log;
  StoreCompanion companion(data.Path());
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, (data / "PlayTime.json").string()));
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, GetParam().Named)) << log.Lines().back().Text;
  Login(companion);
  Play(companion, 119);
  EXPECT_THAT(TakeAnswers(), ElementsAre("login_success"));
  Play(companion, 1);
  EXPECT_THAT(TakeAnswers(), ElementsAre("time_limit"));
}

INSTANTIATE_TEST_SUITE_P(
    Files, PlayTimePolicyBadUsageTest,
    testing::Values(BadFile{"SecondsThatOverflow", R"({"Day": TODAY, "Seconds": 922337203686})", "922337203686"},
                    BadFile{"NegativeSeconds", R"({"Day": TODAY, "Seconds": -600})", "-600"},
                    BadFile{"SecondsPastADay", R"({"Day": TODAY, "Seconds": 86401})", "86401"},
                    BadFile{"UnknownKey", R"({"Day": TODAY, "Seconds": 30, "Bonus": 5})", "\"Bonus\""},
                    BadFile{"DayAsText", R"({"Day": "TODAY", "Seconds": 30})", "\"Day\""}),
    [](const testing::TestParamInfo<BadFile>& file) { return std::string(file.param.Name); });

}  // namespace
