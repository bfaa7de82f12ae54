/*
 * Gives each test a companion's surroundings: an engine whose state was reset, a scene that can
 * receive answers, a data folder and a clock that moves when a test sets it. Answers wait in the
 * message channel until TakeAnswers delivers them to the scene, where the recorder on the bridge
 * object collects them. A test therefore calls the companion first and takes the answers
 * afterwards. The clock belongs to the whole engine, so every companion in a test sees the same
 * time.
 */
#pragma once
// A data folder, a scene object named as the bridge that records the companion's answers, and
// a fixed local clock, for the store companion's tests.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <string>
#include <vector>

#include "companion/StoreCompanion.h"
#include "engine/app/Application.h"
#include "engine/base/Clock.h"
#include "engine/platform/MessageChannel.h"
#include "tests/support/TempDir.h"
#include "tests/support/ResetEngineState.h"

namespace testing_support {

class AnswerRecorder : public engine::Component {
  ENGINE_COMPONENT(AnswerRecorder)

 public:
  std::vector<std::string> Answers;
  void Respond(std::string_view text) { Answers.emplace_back(text); }

 protected:
  void Awake() override {
    // The channel finds Respond by the operation's name, so the name must be the one the companion
    // itself declares.
    engine::platform::MessageChannel::AddReceiver(companion::StoreCompanion::ResponseOperation, *this,
                                                  &AnswerRecorder::Respond);
  }
};

class CompanionFixture : public testing::Test {
 protected:
  static constexpr std::int64_t Second = engine::Clock::TicksPerSecond;
  static constexpr std::int64_t Hour = 3600 * Second;
  static constexpr std::int64_t Day = 24 * Hour;
  // Midnight of some day after 1970, local time.
  static constexpr std::int64_t SomeDay = engine::Clock::UnixEpochTicks + 20'000 * Day;

  void SetUp() override {
    // The members, app among them, are already built when SetUp runs, so the reset comes before
    // the scene gets its object and the clock its time.
    testing_support::ResetEngineState();
    recorder = &app.GetScene().CreateObject(std::string(companion::StoreCompanion::BridgeObjectName))
                    .AddComponent<AnswerRecorder>();
    // Ten in the morning leaves fourteen hours of play before midnight would start another day.
    engine::Clock::SetFixedTicks(SomeDay + 10 * Hour);
  }
  void TearDown() override {
    testing_support::ResetEngineState();
  }

  // The answers delivered so far, forgotten afterwards.
  std::vector<std::string> TakeAnswers() {
    engine::platform::MessageChannel::DeliverTo(app.GetScene());
    // The exchange leaves an empty list behind, so each call returns just the answers since the
    // one before, and a test can compare the whole list.
    return std::exchange(recorder->Answers, {});
  }
  // The temporary stream closes at the end of the statement, so the policy is complete on disk
  // before a companion is built.
  void WritePolicy(const std::string& json) const { std::ofstream(data / "PlayTimePolicy.json") << json; }
  static void SetClock(std::int64_t ticks) { engine::Clock::SetFixedTicks(ticks); }
  static void AdvanceClock(std::int64_t ticks) { engine::Clock::SetFixedTicks(engine::Clock::NowTicks() + ticks); }

  // Declared before app and so destroyed after it: the folder outlives the application.
  TempDir data;
  engine::Application app{engine::ApplicationSettings{}};
  AnswerRecorder* recorder = nullptr;
};

}  // namespace testing_support
