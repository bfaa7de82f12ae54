/*
 * Checks that recorded input can be written to a file of JSON lines and played back as the very
 * same frames. SamplePlay supplies frames for the round trips, tables of bad text and bad files
 * cover the refusals, and the last test goes the whole way from SDL events through the backend,
 * InputSystem and Recorder to a file and back through a ScriptedInputBackend. A recording starts
 * with a header line, and blank lines give no frame but still count in the line numbers of errors.
 * Recorders are closed by the end of their block before the file is replayed.
 */
#include "engine/input/InputRecording.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/input/Recorder.h"
#include "engine/input/ScriptedInputBackend.h"
#include "engine/input/SdlInputBackend.h"
#include "tests/support/TempDir.h"

namespace engine::input {
namespace {

// The three frames differ in the ways the format has to carry: a finger beginning, moving and
// being cancelled, keys pressed and held, pad state, lost focus and entering the background. Frame
// 1 repeats the screen size of frame 0 and frame 2 changes it, which the screen size test relies
// on.
std::vector<InputFrame> SamplePlay() {
  std::vector<InputFrame> frames(3);
  frames[0].ScreenSize = Vector2(2400.0f, 1080.0f);
  // Values with no short decimal form: a replay must give back the very same floats.
  frames[0].Touches.push_back(Touch{0, Vector2(0.1f, 1.0f / 3.0f), Vector2(0.0f), 0.7f, TouchPhase::Began});
  frames[0].Mouse = MouseState{Vector2(0.1f, 1.0f / 3.0f), true, true, false};
  frames[0].Press(Key::W);
  frames[1].ScreenSize = frames[0].ScreenSize;
  frames[1].Touches.push_back(Touch{0, Vector2(1234.567f, 89.01f), Vector2(1234.467f, 88.67667f), 0.5f, TouchPhase::Moved});
  frames[1].Touches.push_back(Touch{1, Vector2(3.0f, 4.0f), Vector2(0.0f), 1.0f, TouchPhase::Began});
  // The last value is the wheel. The other two mouse states leave it out, so the round trip covers
  // both a turned and a still wheel.
  frames[1].Mouse = MouseState{Vector2(1234.567f, 89.01f), false, true, false, -1.5f};
  frames[1].Hold(Key::W);
  frames[1].Press(Key::J);
  frames[1].Pad.Connected = true;
  frames[1].Pad.LeftStick = Vector2(0.1f, -1.0f / 3.0f);
  frames[1].Pad.Press(PadButton::A);
  frames[1].Focused = false;
  frames[2].ScreenSize = Vector2(1280.0f, 720.0f);
  frames[2].Touches.push_back(Touch{1, Vector2(3.0f, 4.0f), Vector2(0.0f), 1.0f, TouchPhase::Canceled});
  frames[2].Mouse = MouseState{Vector2(1234.567f, 89.01f), false, false, true};
  frames[2].Pad.Connected = true;
  // Set directly in the bit set, so that the frame holds a release without the button being held.
  frames[2].Pad.ReleasedButtons.set(static_cast<std::size_t>(PadButton::A));
  frames[2].EnteringBackground = true;
  return frames;
}

// The comparison is exact, with no tolerance, so the text must carry enough digits to restore each
// float bit for bit.
TEST(InputRecording, WrittenPlayReadsBackExactly) {
  testing_support::TempDir folder;
  const std::vector<InputFrame> played = SamplePlay();
  InputRecording::WriteFile(folder / "played.jsonl", played);
  EXPECT_EQ(InputRecording::ReadFile(folder / "played.jsonl"), played);
}

// FrameLine compares with the previous frame it is given, and null means there is none. So
// 2400x1080 is written for the first frame, left out for the second, which has the same size, and
// 1280x720 is written for the third.
TEST(InputRecording, TheScreenSizeIsWrittenOnlyWhenItChanges) {
  const std::vector<InputFrame> played = SamplePlay();
  EXPECT_NE(InputRecording::FrameLine(played[0], 1, nullptr).find("\"screen\""), std::string::npos);
  EXPECT_EQ(InputRecording::FrameLine(played[1], 2, &played[0]).find("\"screen\""), std::string::npos);
  EXPECT_NE(InputRecording::FrameLine(played[2], 3, &played[1]).find("\"screen\""), std::string::npos);
}

// "held" alone sets only the second flag, and a missing "wheel" reads as 0. Writing leaves a still
// wheel out again, so both directions agree on what absence means.
TEST(InputRecording, AMouseLineWithoutAWheelReadsAsAStillWheel) {
  const auto frames = InputRecording::Read(
      "{\"input\": \"morrowhilldon\", \"version\": 1}\n"
      "{\"mouse\": {\"x\": 3, \"y\": 4, \"held\": true}}\n"
      "{\"mouse\": {\"x\": 3, \"y\": 4, \"wheel\": 2}}\n",
      "wheel.jsonl");
  ASSERT_EQ(frames.size(), 2u);
  EXPECT_EQ(frames[0].Mouse, (MouseState{Vector2(3, 4), false, true, false, 0.0f}));
  EXPECT_EQ(frames[1].Mouse.Wheel, 2.0f);
  EXPECT_EQ(InputRecording::FrameLine(frames[0], 1, nullptr).find("wheel"), std::string::npos) << "a still wheel is not written";
}

// The touch gives neither movement nor pressure, so both read as 0, and phase 3 becomes Ended. The
// blank line at the end adds no frame, which is why exactly one is expected.
TEST(InputRecording, AHandWrittenLineFillsInItsDefaults) {
  const auto frames = InputRecording::Read(
      "{\"input\": \"morrowhilldon\", \"version\": 1}\n"
      "{\"touches\": [{\"id\": 2, \"x\": 5, \"y\": 6, \"phase\": 3}], \"pressed\": [\"Q\"]}\n\n",
      "hand.jsonl");
  ASSERT_EQ(frames.size(), 1u);
  // No line has given a screen size yet, so the frame falls back to the default one.
  EXPECT_EQ(frames[0].ScreenSize, InputFrame::DefaultScreenSize);
  EXPECT_EQ(frames[0].Touches[0], (Touch{2, Vector2(5.0f, 6.0f), Vector2(0.0f), 0.0f, TouchPhase::Ended}));
  EXPECT_TRUE(frames[0].Held(Key::Q)) << "a pressed key is held too";
  EXPECT_TRUE(frames[0].Mouse.IsIdle());
}

// Name becomes part of the test's name, so it may hold only letters, digits and underscores, and
// must be unique in the table. Message is the start of the expected error, not necessarily all of
// it.
struct BadFile {
  const char* Name;
  const char* Text;
  const char* Message;
};

class InputRecordingErrors : public testing::TestWithParam<BadFile> {};

// FAIL is reached only if Read returns normally. An exception of another type passes this handler
// and GoogleTest reports it as a failure too.
TEST_P(InputRecordingErrors, ABadFileIsRefusedNamingTheFileAndTheLine) {
  try {
    InputRecording::Read(GetParam().Text, "bad.jsonl");
    FAIL() << "no error";
  } catch (const std::runtime_error& error) {
    // Starts with: the JSON parser's own words follow for a line that is not JSON.
    EXPECT_THAT(error.what(), testing::StartsWith(GetParam().Message));
  }
}

// A valid first line, kept apart so that the table of files can put a fault after it.
constexpr const char* Header = "{\"input\": \"morrowhilldon\", \"version\": 1}\n";

// Limits are met from just outside: 4294967296 is one more than the largest 32-bit seed, and phase
// 4294967297 would turn into the valid 1 if cut to 32 bits. 1e39 fits a double but not a float, so
// the field refuses it, while 1e999 does not even fit a double and fails as unreadable. The number
// after "touch" is the place in the array, not the finger id, as the case with id 3000000000
// shows.
INSTANTIATE_TEST_SUITE_P(
    Cases, InputRecordingErrors,
    testing::Values(
        BadFile{"Empty", "", "bad.jsonl: the file is empty (no header line)"},
        BadFile{"NoHeader", "{\"frame\": 1}\n", "bad.jsonl: line 1: not an input recording (the header line is missing)"},
        BadFile{"NewerVersion", "{\"input\": \"morrowhilldon\", \"version\": 2}\n",
                "bad.jsonl: line 1: unsupported recording version (this build reads version 1)"},
        BadFile{"SeedNotAWholeNumber", "{\"input\": \"morrowhilldon\", \"version\": 1, \"seed\": -3}\n",
                "bad.jsonl: line 1: \"seed\" must be a whole number from 0 to 4294967295"},
        BadFile{"SeedPast32Bits", "{\"input\": \"morrowhilldon\", \"version\": 1, \"seed\": 4294967296}\n",
                "bad.jsonl: line 1: \"seed\" must be a whole number from 0 to 4294967295"},
        BadFile{"PhaseOutOfRange", "{\"input\": \"morrowhilldon\", \"version\": 1}\n{\"touches\": [{\"id\": 0, \"x\": 1, \"y\": 1, \"phase\": 5}]}\n",
                "bad.jsonl: line 2: touch 0: 'phase' must be a whole number 0..4"},
        BadFile{"UnknownKey", "{\"input\": \"morrowhilldon\", \"version\": 1}\n{\"keys\": [\"Hyper\"]}\n", "bad.jsonl: line 2: 'keys': unknown key 'Hyper'"},
        BadFile{"UnknownPadButton", "{\"input\": \"morrowhilldon\", \"version\": 1}\n{\"pad\": {\"held\": [\"Z\"]}}\n",
                "bad.jsonl: line 2: pad: 'held': unknown button 'Z'"},
        BadFile{"UnknownMember", "{\"input\": \"morrowhilldon\", \"version\": 1}\n\n{\"touch\": []}\n", "bad.jsonl: line 3: unknown key 'touch'"},
        BadFile{"TruncatedLine", "{\"input\": \"morrowhilldon\", \"version\": 1}\n{\"mouse\": {\"x\": 1",
                "bad.jsonl: line 2: not valid JSON: "},
        // Numbers past what the field holds are refused, never cast, wrapped or made infinite.
        BadFile{"NumberPastTheDoubleRange", "{\"input\": \"morrowhilldon\", \"version\": 1}\n{\"mouse\": {\"x\": 1e999}}\n",
                "bad.jsonl: line 2: not readable: "},
        BadFile{"PositionPastTheFloatRange", "{\"input\": \"morrowhilldon\", \"version\": 1}\n{\"mouse\": {\"x\": 1e39}}\n",
                "bad.jsonl: line 2: mouse: 'x': 1e+39 is out of range for a float"},
        BadFile{"ScreenPastTheFloatRange", "{\"input\": \"morrowhilldon\", \"version\": 1}\n{\"screen\": [1e300, 720]}\n",
                "bad.jsonl: line 2: 'screen': 1e+300 is out of range for a float"},
        BadFile{"PhaseThatWrapsToAValidOne",
                "{\"input\": \"morrowhilldon\", \"version\": 1}\n{\"touches\": [{\"id\": 0, \"x\": 1, \"y\": 1, \"phase\": 4294967297}]}\n",
                "bad.jsonl: line 2: touch 0: 'phase' must be a whole number 0..4"},
        BadFile{"FingerIdPastTheIntRange",
                "{\"input\": \"morrowhilldon\", \"version\": 1}\n{\"touches\": [{\"id\": 3000000000, \"x\": 1, \"y\": 1, \"phase\": 0}]}\n",
                "bad.jsonl: line 2: touch 0: 'id' must be a whole number"},
        BadFile{"DeltaPastTheFloatRange",
                "{\"input\": \"morrowhilldon\", \"version\": 1}\n{\"touches\": [{\"id\": 0, \"x\": 1, \"y\": 1, \"phase\": 0, \"dx\": -1e39}]}\n",
                "bad.jsonl: line 2: touch 0: 'dx': -1e+39 is out of range"}),
    [](const testing::TestParamInfo<BadFile>& testCase) { return testCase.param.Name; });

// A replay reads its file as it plays, so a bad line far down a long recording is met only
// when play reaches it: that poll fails naming the line, and nothing after it is played.
TEST(InputRecording, AReplayReadsAsItPlaysAndFailsAtABadLineNamingIt) {
  testing_support::TempDir folder;
  const auto file = folder / "cut.jsonl";
  const std::vector<InputFrame> played = SamplePlay();
  InputRecording::WriteFile(file, played);
  std::ofstream(file, std::ios::app) << "{\"mouse\": {\"x\": 1e39}}\n{\"frame\": 5}\n";

  ScriptedInputBackend replay = ScriptedInputBackend::FromRecording(file);
  EXPECT_EQ(replay.FrameCount(), played.size() + 2) << "every frame line is counted before any is read";
  // One frame object is reused for every poll, so Poll has to overwrite whatever the previous
  // frame left in it.
  InputFrame polled;
  for (const InputFrame& expected : played) {
    replay.Poll(polled);
    EXPECT_EQ(polled, expected);
  }
  EXPECT_FALSE(replay.Finished());
  try {
    replay.Poll(polled);
    ADD_FAILURE() << "the bad line was played";
  } catch (const std::runtime_error& error) {
    EXPECT_THAT(error.what(), testing::HasSubstr("cut.jsonl: line 5: mouse: 'x': 1e+39 is out of range"));
  }
  EXPECT_TRUE(replay.Finished());
  replay.Poll(polled);
  EXPECT_TRUE(polled.Touches.empty());
  EXPECT_EQ(replay.FramesPlayed(), played.size()) << "nothing after the bad line is played";
}

TEST(InputRecording, AReplayOfAFileWithoutItsHeaderIsRefusedAtOnce) {
  testing_support::TempDir folder;
  std::ofstream(folder / "headless.jsonl") << "\n{\"frame\": 1}\n";
  EXPECT_THROW(
      {
        try {
          ScriptedInputBackend::FromRecording(folder / "headless.jsonl");
        } catch (const std::runtime_error& error) {
          // The text is checked here and the error thrown on, because EXPECT_THROW looks only at
          // the type and still has to see it.
          EXPECT_THAT(error.what(), testing::HasSubstr("headless.jsonl: line 2: not an input recording"));
          throw;
        }
      },
      std::runtime_error);
  // A file of nothing but white space has no header either and must be refused the same way.
  std::ofstream(folder / "empty.jsonl") << "  \n";
  EXPECT_THROW(ScriptedInputBackend::FromRecording(folder / "empty.jsonl"), std::runtime_error);
}

// 4000000000 is above the largest signed 32-bit number, 2147483647, so a seed passed through an
// int would not come back. A recorder made without a seed must give nullopt, which keeps "no seed"
// apart from a seed of 0. Its file has a header and no frames, and is still accepted.
TEST(InputRecording, TheRunsSeedGoesInTheHeaderAndComesBackFromTheReplay) {
  testing_support::TempDir folder;
  {
    // The block ends the recorder's life, so the file is complete before it is opened for the
    // replay.
    Recorder recorder(folder / "seeded.jsonl", 4000000000u);
    recorder.Write(SamplePlay()[0]);
  }
  EXPECT_EQ(ScriptedInputBackend::FromRecording(folder / "seeded.jsonl").RecordedSeed(), 4000000000u);
  { Recorder unseeded(folder / "unseeded.jsonl"); }
  EXPECT_EQ(ScriptedInputBackend::FromRecording(folder / "unseeded.jsonl").RecordedSeed(), std::nullopt);
}

// Whatever file --replay names is read with limits: a device that never ends, a line that
// never breaks or a binary file is refused at once, naming the file.
struct NotARecording {
  const char* Name;
  std::string Path;  // relative to the test's folder unless absolute
  std::string Text;  // written there unless empty
  const char* Message;
};

// Separate from the text cases above because these go through the file system, where the kind of
// file matters before its content does.
class ReplayOfWhatIsNoRecording : public testing::TestWithParam<NotARecording> {};

TEST_P(ReplayOfWhatIsNoRecording, IsRefusedNamingTheFile) {
  testing_support::TempDir folder;
  const NotARecording& c = GetParam();
  // A leading slash marks a path outside the folder, such as the device. Path must not be empty,
  // as front() would then be undefined.
  const std::filesystem::path file = c.Path.front() == '/' ? std::filesystem::path(c.Path) : folder / c.Path;
  // An empty Text leaves the path untouched, which keeps the device and the folder from being
  // opened for writing and lets the missing file stay missing.
  if (!c.Text.empty()) std::ofstream(file, std::ios::binary) << c.Text;
  try {
    ScriptedInputBackend::FromRecording(file);
    FAIL() << "no error";
  } catch (const std::runtime_error& error) {
    EXPECT_THAT(error.what(), testing::HasSubstr(file.string() + ": " + c.Message));
  }
}

// Both long lines pass MaxLineBytes, one as the first line with no line break at all, the other
// behind a valid header, so the limit has to hold beyond the first line. The binary text is built
// with an explicit length of 16 because it contains zero bytes, at which a plain C string would
// end.
INSTANTIATE_TEST_SUITE_P(
    Files, ReplayOfWhatIsNoRecording,
    testing::Values(NotARecording{"EndlessDevice", "/dev/zero", "", "not an input recording (not a regular file)"},
                    NotARecording{"Folder", ".", "", "not an input recording (not a regular file)"},
                    NotARecording{"Missing", "gone.jsonl", "", "cannot open the input recording"},
                    NotARecording{"OneEndlessLine", "long.jsonl", std::string(InputRecording::MaxLineBytes + 1, 'x'),
                                  "not an input recording (a line longer than 65536 bytes)"},
                    NotARecording{"LongLineAfterTheHeader", "late.jsonl",
                                  std::string(Header) + std::string(InputRecording::MaxLineBytes + 10, ' ') + "\n",
                                  "not an input recording (a line longer than 65536 bytes)"},
                    NotARecording{"Binary", "picture.png", std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16),
                                  "line 1: not valid JSON"}),
    [](const testing::TestParamInfo<NotARecording>& testCase) { return testCase.param.Name; });

TEST(InputRecording, WhatTheSdlBackendSawReplaysToTheSameInputStates) {
  // Input keeps its state statically, so it is cleared before and after the test to keep other
  // tests out of this one and this one out of them.
  Input::Reset();
  testing_support::TempDir folder;
  const auto file = folder / "played.jsonl";
  SDL_Event down{};
  down.type = SDL_FINGERDOWN;
  // SDL gives finger positions as fractions of the window, which is why the backend below is told
  // a window size. 77 is the finger id, and it stays the same in the copied motion and lift events
  // so that they belong to one touch.
  down.tfinger = SDL_TouchFingerEvent{SDL_FINGERDOWN, 0, 3, 77, 0.3f, 0.7f, 0, 0, 1, 0};
  SDL_Event move = down;
  move.type = move.tfinger.type = SDL_FINGERMOTION;
  move.tfinger.x = 0.31f;
  SDL_Event up = move;
  up.type = up.tfinger.type = SDL_FINGERUP;
  SDL_Event key{};
  key.type = SDL_KEYDOWN;
  key.key.keysym.scancode = SDL_SCANCODE_K;
  // One inner list per frame. The empty third frame has the finger resting with no event, and the
  // empty last one follows the lift, so state that carries over or ends without an event is
  // compared as well.
  const std::vector<std::vector<SDL_Event>> events = {{down, key}, {move}, {}, {up}, {}};

  std::vector<InputFrame> live;
  {
    SdlInputBackend device;
    device.SetWindowSize(Vector2(1920.0f, 1080.0f));
    InputSystem system(device);
    Recorder recorder(file);
    // From here on each PollInput also goes to the recorder, so the file and the live list
    // describe the same frames.
    system.SetRecorder(&recorder);
    for (const auto& frameEvents : events) {
      for (const SDL_Event& event : frameEvents) device.HandleEvent(event);
      // Poll also drains SDL's queue, which is empty without SDL_Init.
      system.PollInput();
      // Copied after the poll, since Input::Current changes with the next one.
      live.push_back(Input::Current());
    }
  }

  ScriptedInputBackend replay = ScriptedInputBackend::FromRecording(file);
  // A second system drives the same static Input, this time from the file. The comparison is made
  // on what the game would read, not on the raw frames of the backend.
  InputSystem system(replay);
  for (std::size_t i = 0; i < live.size(); ++i) {
    system.PollInput();
    EXPECT_EQ(Input::Current(), live[i]) << "frame " << i;
  }
  // The replay must be used up after exactly as many polls as were recorded, so an extra frame in
  // the file would show here.
  EXPECT_TRUE(replay.Finished());
  Input::Reset();
}

}  // namespace
}  // namespace engine::input
