/*
 * Checks how controller JSON becomes an AnimatorController, without playing anything. Two tests
 * parse valid documents and inspect the resulting parameters, states, transitions and track
 * bindings. A parameterized suite sends faulty documents through the same parser and expects a
 * ContentError that names the file and the place. Most documents come from Controller(), which
 * wraps fragments in a fixed layer and names the clips of TwoClips(), so a change to either helper
 * reaches many cases at once.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/animation/AnimatorController.h"
#include "engine/templates/ContentError.h"
#include "tests/engine/animation/AnimationFixtures.h"

using animation_fixtures::ClipSet;
using animation_fixtures::ParseController;
using engine::animation::AnimatorController;
using engine::animation::ParameterType;
using testing::ElementsAre;
using testing::HasSubstr;

namespace {

// The clips share "Body/Arm" and have one further path each, which lets the binding test tell a
// shared path from separate ones.
ClipSet TwoClips() {
  ClipSet clips;
  clips.Add("Clips/Stand", R"({"length": 1, "tracks": [{"path": "Body", "position": [[0, 0, 1, 0]]},
                                                       {"path": "Body/Arm", "rotation": [[0, 0, 0, 0]]}]})");
  clips.Add("Clips/Swing", R"({"length": 0.5, "tracks": [{"path": "Body/Arm", "rotation": [[0, 0, 0, 0]]},
                                                         {"path": "Body/Leg", "rotation": [[0, 0, 0, 0]]}]})");
  return clips;
}

// A valid controller with one spot replaced by `transitions`, `states` or `parameters`.
std::string Controller(const std::string& transitions, const std::string& states = "",
                       const std::string& parameters = R"({"name": "go", "type": "bool"},
                                                          {"name": "fire", "type": "trigger"})") {
  // An empty argument selects the two default states, with "stand" at index 0 and "swing" at 1;
  // the tests below rely on those indexes.
  const std::string stateList = states.empty() ? R"({"name": "stand", "clip": "Clips/Stand", "loop": true},
                                                    {"name": "swing", "clip": "Clips/Swing"})"
                                               : states;
  // The default state stays "stand" whatever is passed in, so a replacement for `states` has to
  // define it, or the document would fail for a reason the case is not about.
  return R"({"parameters": [)" + parameters + R"(], "layers": [{"name": "Base", "defaultState": "stand",
             "states": [)" + stateList + R"(], "transitions": [)" + transitions + "]}]}";
}

TEST(AnimatorController, ReadsParametersStatesTransitionsAndTheirDefaults) {
  const ClipSet clips = TwoClips();
  const auto controller = ParseController(Controller(R"(
      {"from": "*", "to": "swing", "except": ["stand"], "conditions": ["fire"]},
      {"from": "stand", "to": "swing", "conditions": ["go", "fire"], "exitTime": 0.75},
      {"from": "swing", "to": "stand", "conditions": ["!go"]})"), clips);

  ASSERT_EQ(controller->Parameters().size(), 2u);
  EXPECT_EQ(controller->Parameters()[1].Type, ParameterType::Trigger);
  // Parameters are numbered in the order of the JSON, "go" 0 and "fire" 1. The lookup is
  // case-sensitive and gives -1 for a miss.
  EXPECT_EQ(controller->FindParameter("fire"), 1);
  EXPECT_EQ(controller->FindParameter("Fire"), -1);
  const AnimatorController::Layer& layer = controller->Layers().at(0);
  EXPECT_EQ(layer.Name, "Base");
  EXPECT_EQ(layer.DefaultState, controller->FindState(0, "stand"));
  const AnimatorController::State& stand = layer.States[0];
  // Only "loop" is written for this state; interruptible and speed 1 are what the parser fills in.
  EXPECT_TRUE(stand.Loop);
  EXPECT_TRUE(stand.Interruptible);
  EXPECT_FLOAT_EQ(stand.Speed, 1.0f);
  EXPECT_FALSE(layer.States[1].Loop);

  ASSERT_EQ(layer.AnyStateTransitions.size(), 1u);
  // State names are resolved to indexes while parsing, so the exception "stand" is stored as 0.
  EXPECT_THAT(layer.AnyStateTransitions[0].Except, ElementsAre(0));
  ASSERT_EQ(stand.Transitions.size(), 1u);
  EXPECT_TRUE(stand.Transitions[0].HasExitTime);
  EXPECT_FLOAT_EQ(stand.Transitions[0].ExitTime, 0.75f);
  // "!go" is split into the index of "go" and the value it must have, here false.
  const auto& negated = layer.States[1].Transitions.at(0).Conditions.at(0);
  EXPECT_EQ(negated.Parameter, 0);
  EXPECT_FALSE(negated.Value);
}

TEST(AnimatorController, BindsEachTrackPathOnceAcrossAllClips) {
  const ClipSet clips = TwoClips();
  const auto controller = ParseController(Controller(""), clips);
  EXPECT_THAT(controller->BindingPaths(), ElementsAre("Body", "Body/Arm", "Body/Leg"));
  // A binding is an index into BindingPaths, one for each track of the clip. "Clips/Stand" gets 0
  // and 1; "Clips/Swing" reuses 1 for "Body/Arm" and gets 2 for "Body/Leg".
  EXPECT_THAT(controller->Layers()[0].States[0].TrackBindings, ElementsAre(0, 1));
  EXPECT_THAT(controller->Layers()[0].States[1].TrackBindings, ElementsAre(1, 2));
}

// Name becomes part of the test's name, so it must be unique and free of spaces. Json owns its
// text because Controller() returns a temporary string; Fragment can point to a literal.
struct BadController {
  const char* Name;
  std::string Json;
  const char* Fragment;
};

class BadControllers : public testing::TestWithParam<BadController> {};

TEST_P(BadControllers, AreRefusedNamingTheFileAndThePlace) {
  const ClipSet clips = TwoClips();
  try {
    ParseController(GetParam().Json, clips);
    // Reached only if parsing succeeds. An exception of another type passes the handler below and
    // fails the test as well.
    FAIL() << "no error for " << GetParam().Name;
  } catch (const engine::ContentError& error) {
    EXPECT_THAT(error.what(), HasSubstr("Animators/Test.json"));
    EXPECT_THAT(error.what(), HasSubstr(GetParam().Fragment));
  }
}

// Places are given by index where a name is lacking: the layer without a name is '0', and a fault
// in the second transition reads "transition 1". The numeric cases hit different limits: 1e39 fits
// a double but not a float, whose largest value is about 3.4e38, so the message can name the
// field, while 1e999 is too large even for a double and the document is refused as not readable.
INSTANTIATE_TEST_SUITE_P(
    Faults, BadControllers,
    testing::Values(
        BadController{"NotJson", "{", "not valid JSON"},
        BadController{"NoLayers", R"({"parameters": [], "layers": []})", "at least one layer"},
        BadController{"UnknownTargetState", Controller(R"({"from": "stand", "to": "jump", "conditions": ["go"]})"),
                      "layer 'Base': transition 0 (stand -> jump): unknown state 'jump'"},
        BadController{"UnknownSourceState", Controller(R"({"from": "fly", "to": "stand", "conditions": ["go"]})"),
                      "transition 0 (fly -> stand): unknown state 'fly'"},
        BadController{"UnknownParameter",
                      Controller(R"({"from": "stand", "to": "swing", "conditions": ["go"]},
                                    {"from": "swing", "to": "stand", "conditions": ["jump"]})"),
                      "transition 1 (swing -> stand): unknown parameter 'jump'"},
        BadController{"NegatedTrigger", Controller(R"({"from": "stand", "to": "swing", "conditions": ["!fire"]})"),
                      "trigger 'fire' cannot be negated"},
        BadController{"NeitherConditionNorExitTime", Controller(R"({"from": "stand", "to": "swing"})"),
                      "a transition needs conditions or an exit time"},
        BadController{"ExceptOnAnOwnTransition",
                      Controller(R"({"from": "stand", "to": "swing", "except": ["swing"], "conditions": ["go"]})"),
                      "'except' is only for transitions from '*'"},
        BadController{"UnknownExceptState",
                      Controller(R"({"from": "*", "to": "swing", "except": ["fly"], "conditions": ["go"]})"),
                      "unknown state 'fly'"},
        BadController{"MisspelledTransitionKey",
                      Controller(R"({"from": "stand", "to": "swing", "condition": ["go"]})"), "unknown key 'condition'"},
        BadController{"UnknownDefaultState",
                      R"({"layers": [{"defaultState": "fly", "states": [{"name": "stand", "clip": "Clips/Stand"}]}]})",
                      "layer '0': unknown state 'fly'"},
        BadController{"DuplicateState",
                      Controller("", R"({"name": "stand", "clip": "Clips/Stand"}, {"name": "stand", "clip": "Clips/Swing"})"),
                      "state 'stand': the name is used twice"},
        BadController{"NegativeSpeed", Controller("", R"({"name": "stand", "clip": "Clips/Stand", "speed": -1})"),
                      "state 'stand': 'speed' must not be negative"},
        BadController{"SpeedPastTheFloatRange", Controller("", R"({"name": "stand", "clip": "Clips/Stand", "speed": 1e39})"),
                      "state 'stand': 'speed': 1e+39 is out of range for a float"},
        BadController{"ExitTimePastTheDoubleRange", Controller(R"({"from": "stand", "to": "swing", "exitTime": 1e999})"),
                      "not readable"},
        BadController{"ExitTimePastTheFloatRange", Controller(R"({"from": "stand", "to": "swing", "exitTime": 3.5e38})"),
                      "transition 0 (stand -> swing): 'exitTime': 3.5e+38 is out of range"},
        BadController{"MissingClip", Controller("", R"({"name": "stand", "clip": "Clips/Nowhere"})"),
                      "state 'stand': clip 'Clips/Nowhere': no such clip"},
        BadController{"UnknownParameterType", Controller("", "", R"({"name": "go", "type": "int"})"),
                      "parameter 'go': type 'int' is neither 'bool' nor 'trigger'"},
        BadController{"TriggerWithDefault", Controller("", "", R"({"name": "go", "type": "trigger", "default": true})"),
                      "parameter 'go': a trigger has no default"},
        BadController{"DuplicateParameter",
                      Controller("", "", R"({"name": "go", "type": "bool"}, {"name": "go", "type": "trigger"})"),
                      "parameter 'go': the name is used twice"}),
    [](const testing::TestParamInfo<BadController>& testInfo) { return testInfo.param.Name; });

}  // namespace
