/*
 * Runs the hero from raw input to movement and animation requests, using a real joystick and real
 * action buttons on a canvas. Each Step publishes one input frame and passes it through the touch
 * table, the UI update and the role update, after which the hero's direction, speed, velocity and
 * animator bools show what was decided. Keys and touches are meant to lead to the same orders, so
 * several cases compare the two. Others put the hero in a state with Play first, because that
 * state decides whether input, a hit or death is acted upon.
 */
#include "game/roles/Player.h"

#include <initializer_list>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/animation/Animator.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/input/ActionButton_UI.h"
#include "game/input/Joystick_UI.h"
#include "game/input/KeyBindings.h"
#include "game/input/MyTouchHandler.h"
#include "tests/game/roles/RolesFixture.h"

namespace roles_testing {
namespace {

using Identity = game::RoleData::IdentityType;
using engine::input::Key;
using engine::input::TouchPhase;

// These points serve both as the places of the controls and as the spots the simulated finger
// touches, so the two cannot drift apart.
constexpr engine::Vector2 JoystickCentre{200.0f, 200.0f};
constexpr engine::Vector2 DefendButton{1100.0f, 300.0f};
constexpr engine::Vector2 FirstAttackButton{1100.0f, 100.0f};

const std::vector<std::string> AllParameters = {
    "layer_attack", "layer_defend", "layer_die", "layer_move", "layer_getHit", "idle", "walk", "run",
    "attack_01", "attack_02", "attack_03", "defend", "defendHit", "die", "getHit", "getUp"};

// The hero on a field with the real on-screen controls: a joystick and the four action buttons.
class PlayerFixture : public RolesFixture {
 protected:
  PlayerFixture() {
    engine::GameObject& canvas = App->GetScene().CreateObject("UI");
    canvas.AddComponent<engine::ui::Canvas>();
    engine::GameObject& base = AddElement(canvas, "Joystick", JoystickCentre, {200, 200});
    // The knob sits at (100, 100) inside a base of 200 by 200, which is its middle.
    AddElement(base, "Knob", {100, 100}, {80, 80});
    auto& joystick = base.AddComponent<game::Joystick_UI>();
    joystick.joystickObject = &base.Child(0);
    const char* ids[] = {"Action_01", "Action_02", "Action_03", "Action_04"};
    for (int i = 0; i < 4; ++i) {
      // The first three buttons run leftwards from x = 1100 to 950 and 800. At 120 wide and 150
      // apart they leave a gap of 30, so a touch at one centre cannot land on its neighbour.
      const engine::Vector2 centre = i == 3 ? DefendButton : FirstAttackButton - engine::Vector2(150.0f * i, 0.0f);
      // The button publishes its id when enabled, so the id goes in first.
      engine::GameObject& button = AddElement(canvas, ids[i], centre, {120, 120});
      button.SetActive(false);
      button.AddComponent<game::ActionButton_UI>().Id = ids[i];
      button.SetActive(true);
    }
    // The cast is unchecked, so the role spawned here has to be a Player.
    Hero = static_cast<game::Player*>(&Spawn({"Role_Hero", "Human", 1, Identity::Player, 1, 1, {0, 0, 0}, 0.0f}));
  }

  static engine::GameObject& AddElement(engine::GameObject& parent, const char* name, engine::Vector2 centre,
                                        engine::Vector2 size) {
    engine::GameObject& object = parent.CreateChild(name);
    auto& rect = object.AddComponent<engine::ui::RectTransform>();
    // With both anchors at the parent's origin the offset is a plain position in the parent, which
    // lets the tests use the same numbers for touches.
    rect.AnchorMin = rect.AnchorMax = engine::Vector2(0.0f);
    rect.Offset = centre;
    rect.Size = size;
    rect.Layout();
    return object;
  }

  // One frame as the game's frame loop runs it: input, touch table, UI update, role update.
  void Step(const engine::input::InputFrame& frame, float deltaTime = FrameTime) {
    engine::input::Input::Publish(frame);
    // Must follow Publish, so that the controls work with this frame's fingers rather than those
    // of the frame before.
    game::MyTouchHandler::UpdateTouchedPoints();
    // The UI update gets FrameTime whatever deltaTime is; that argument reaches the role update
    // alone.
    game::MyEvents::Call(game::MyEvents::EventKey::OnUIUpdate, {game::MyEvents::Value(FrameTime)});
    RaiseRoleUpdate(deltaTime);
  }

  static engine::input::InputFrame Keys(const std::vector<Key>& keys) {
    engine::input::InputFrame frame;
    for (Key key : keys) frame.Hold(key);
    return frame;
  }

  // Builds one frame of a gesture. A press or drag takes several steps, beginning with a Began
  // frame.
  static engine::input::InputFrame Finger(engine::Vector2 at, TouchPhase phase) {
    engine::input::InputFrame frame;
    frame.Touches.push_back(engine::input::Touch{0, at, engine::Vector2(0.0f), 1.0f, phase});
    return frame;
  }

  bool Parameter(const std::string& name) const {
    return Hero->GetComponent<engine::animation::Animator>()->GetBool(name);
  }
  // Names come back in the order of AllParameters, so the expected lists put the layer before the
  // action.
  std::vector<std::string> SetParameters() const {
    std::vector<std::string> set;
    for (const std::string& name : AllParameters) {
      if (Parameter(name)) set.push_back(name);
    }
    return set;
  }

  game::Player* Hero = nullptr;
};

TEST_F(PlayerFixture, RoleUpdateRefusesAnArgumentListThatIsNotOneTimeStep) {
  EXPECT_THROW(Hero->OnRoleUpdate({}), std::runtime_error);
  // Two values are refused just like none, so the check is for exactly one and not merely for a
  // missing argument.
  const game::MyEvents::Value two[] = {game::MyEvents::Value(0.1f), game::MyEvents::Value(0.1f)};
  EXPECT_THROW(Hero->OnRoleUpdate(two), std::runtime_error);
}

struct SteerCase {
  const char* Name;
  std::vector<Key> Keys;
  engine::Vector2 StickPush;  // pixels from the joystick's centre; zero: not touched
  engine::Vector3 Expected;
};

class PlayerSteering : public PlayerFixture, public ::testing::WithParamInterface<SteerCase> {};

TEST_P(PlayerSteering, KeysReplaceOnlyTheirOwnAxisOfTheStick) {
  const SteerCase& c = GetParam();
  engine::input::InputFrame frame;
  // A push takes two frames: the finger lands on the centre, then moves. Keys are added to the
  // second frame, so both kinds of input are present in the update under test.
  if (c.StickPush != engine::Vector2(0.0f)) {
    Step(Finger(JoystickCentre, TouchPhase::Began));
    frame = Finger(JoystickCentre + c.StickPush, TouchPhase::Moved);
  }
  for (Key key : c.Keys) frame.Hold(key);
  Step(frame);
  const engine::Vector3 direction = game::Player::OrderReceive_Direction();
  EXPECT_NEAR(direction.x, c.Expected.x, 1e-4f);
  EXPECT_NEAR(direction.y, 0.0f, 1e-6f);
  EXPECT_NEAR(direction.z, c.Expected.z, 1e-4f);
  EXPECT_NEAR(Hero->Direction().x, c.Expected.x, 1e-4f) << "the hero runs where the controls point";
  EXPECT_NEAR(Hero->Direction().z, c.Expected.z, 1e-4f);
}

// Each axis is settled on its own, then the result is brought to length one. With the stick up and
// A held, A gives x = -1 and the stick z = 1, which becomes (-0.7071, 0, 0.7071). With A and D
// together A wins instead of the two cancelling out.
INSTANTIATE_TEST_SUITE_P(
    Cases, PlayerSteering,
    ::testing::Values(SteerCase{"Nothing", {}, {0, 0}, {0, 0, 0}},
                      SteerCase{"WAndD", {Key::W, Key::D}, {0, 0}, {0.70710677f, 0, 0.70710677f}},
                      SteerCase{"AWinsOverD", {Key::A, Key::D}, {0, 0}, {-1, 0, 0}},
                      SteerCase{"SAlone", {Key::S}, {0, 0}, {0, 0, -1}},
                      SteerCase{"StickUpAndA", {Key::A}, {0, 80}, {-0.70710677f, 0, 0.70710677f}},
                      SteerCase{"StickRight", {}, {80, 0}, {1, 0, 0}},
                      // A key on the stick's own axis replaces it: adding the two would stand still.
                      SteerCase{"StickRightAndA", {Key::A}, {80, 0}, {-1, 0, 0}},
                      SteerCase{"StickDownAndW", {Key::W}, {0, -80}, {0, 0, 1}}),
    [](const auto& testInfo) { return std::string(testInfo.param.Name); });

TEST_F(PlayerFixture, TheHeroFollowsTheKeysThePlayerBoundNotTheDefaultLetters) {
  // Active returns the bindings the hero reads, so a rebind takes effect in the next step without
  // spawning the hero again.
  game::KeyBindings::Active().Rebind(game::KeyAction::MoveLeft, Key::Left);
  game::KeyBindings::Active().Rebind(game::KeyAction::Attack1, Key::U);
  Step(Keys({Key::A}));
  EXPECT_EQ(game::Player::OrderReceive_Direction(), engine::Vector3(0.0f)) << "A is no steering key any more";
  Step(Keys({Key::Left}));
  EXPECT_EQ(game::Player::OrderReceive_Direction(), engine::Vector3(-1.0f, 0.0f, 0.0f));
  // J is the attack key in the other tests; once Attack1 moves to U it must order nothing.
  Step(Keys({Key::J}));
  EXPECT_EQ(game::Player::OrderReceive_AttackOrDefend(), game::Player::Action::None);
  Step(Keys({Key::U}));
  EXPECT_EQ(game::Player::OrderReceive_AttackOrDefend(), game::Player::Action::Attack_01);
}

TEST_F(PlayerFixture, StickPushedRightWhileIdleRunsAlongPlusXAtTheRecordsRunSpeed) {
  Play(*Hero, "idle");
  Step(Finger(JoystickCentre, TouchPhase::Began));
  // The walker's velocity shows that the order arrives as real movement, beyond the request to the
  // animator.
  Step(Finger(JoystickCentre + engine::Vector2(80.0f, 0.0f), TouchPhase::Moved));
  EXPECT_EQ(SetParameters(), (std::vector<std::string>{"layer_move", "run"}));
  EXPECT_FLOAT_EQ(Hero->MoveSpeed(), Hero->TheRoleData->RunSpeed());
  const engine::Vector3 velocity = Hero->TheWalker()->ControllerVelocity();
  EXPECT_NEAR(velocity.x, Hero->TheRoleData->RunSpeed(), 1e-4f);
  EXPECT_NEAR(velocity.z, 0.0f, 1e-4f);
  EXPECT_GT(Hero->GetTransform().Forward().x, 0.99f) << "and faces +x";
}

TEST_F(PlayerFixture, AHiddenJoystickSteersNowhere) {
  Step(Finger(JoystickCentre, TouchPhase::Began));
  Step(Finger(JoystickCentre + engine::Vector2(80.0f, 0.0f), TouchPhase::Moved));
  ASSERT_NE(game::Player::OrderReceive_Direction(), engine::Vector3(0.0f));
  game::Joystick_UI::Instance->Close();
  // No step runs between Close and this read, so the stick's last push must be ignored at once,
  // not after another update.
  EXPECT_EQ(game::Player::OrderReceive_Direction(), engine::Vector3(0.0f));
}

// The same order from the keyboard and from the screen leaves the hero in the same state.
struct SameOrderCase {
  const char* Name;
  const char* State;
  std::vector<Key> Keys;
  engine::Vector2 ButtonCentre;
  std::vector<TouchPhase> Phases;  // the finger's frames on the button
  std::vector<std::string> Expected;
};

class PlayerSameOrder : public PlayerFixture, public ::testing::WithParamInterface<SameOrderCase> {};

// The keyboard result is saved first, then the same starting state is played again for the
// touches. Both results are compared with the expected list, so a mismatch shows which input path
// differs.
TEST_P(PlayerSameOrder, KeyboardAndScreenGiveTheSameResult) {
  const SameOrderCase& c = GetParam();
  Play(*Hero, c.State);
  Step(Keys(c.Keys));
  const std::vector<std::string> byKeys = SetParameters();
  // An empty frame lets go of the keys, so nothing held in the first half can produce the result
  // of the second.
  Step(engine::input::InputFrame{});
  Play(*Hero, c.State);
  for (TouchPhase phase : c.Phases) Step(Finger(c.ButtonCentre, phase));
  EXPECT_EQ(byKeys, c.Expected);
  EXPECT_EQ(SetParameters(), c.Expected);
}

// The attack cases end with the finger lifting, since that is when an attack is ordered, while the
// defend case ends with the finger still down. The second and third attacks are touched at x = 950
// and 800, where the fixture placed their buttons.
INSTANTIATE_TEST_SUITE_P(
    Cases, PlayerSameOrder,
    ::testing::Values(
        SameOrderCase{"FirstAttackOnRelease", "idle", {Key::J}, FirstAttackButton, {TouchPhase::Began, TouchPhase::Ended},
                      {"layer_attack", "attack_01"}},
        SameOrderCase{"SecondAttackOnRelease", "idle", {Key::K}, FirstAttackButton - engine::Vector2(150.0f, 0.0f),
                      {TouchPhase::Began, TouchPhase::Ended}, {"layer_attack", "attack_02"}},
        SameOrderCase{"ThirdAttackWhileRunning", "run", {Key::L}, FirstAttackButton - engine::Vector2(300.0f, 0.0f),
                      {TouchPhase::Began, TouchPhase::Ended}, {"layer_attack", "attack_03"}},
        SameOrderCase{"DefendWhileHeld", "idle", {Key::I}, DefendButton, {TouchPhase::Began, TouchPhase::Stationary},
                      {"layer_defend", "defend"}}),
    [](const auto& testInfo) { return std::string(testInfo.param.Name); });

// The hero stays in idle through both frames; the attack would need the Ended phase.
TEST_F(PlayerFixture, AnAttackButtonStillHeldOrdersNothingYet) {
  Play(*Hero, "idle");
  Step(Finger(FirstAttackButton, TouchPhase::Began));
  Step(Finger(FirstAttackButton, TouchPhase::Stationary));
  EXPECT_EQ(SetParameters(), (std::vector<std::string>{"layer_move", "idle"}));
}

struct IgnoredCase {
  const char* Name;
  const char* State;
};

class PlayerIgnoresInput : public PlayerFixture, public ::testing::WithParamInterface<IgnoredCase> {};

TEST_P(PlayerIgnoresInput, NeitherMovesNorAsksForAnything) {
  Play(*Hero, GetParam().State);
  // Two steering keys and an attack key are held together, so a state that let either kind of
  // order through would show up below.
  Step(Keys({Key::W, Key::D, Key::J}));
  EXPECT_TRUE(SetParameters().empty());
  EXPECT_EQ(Hero->Direction(), engine::Vector3(0.0f));
  EXPECT_EQ(Hero->MoveSpeed(), 0.0f);
  EXPECT_EQ(Hero->TheWalker()->ControllerVelocity(), engine::Vector3(0.0f));
}

// The third attack belongs here because its dash has not been started by the animation event;
// after that event the hero can be steered, as the dash test shows.
INSTANTIATE_TEST_SUITE_P(Cases, PlayerIgnoresInput,
                         ::testing::Values(IgnoredCase{"FirstAttack", "attack_01"}, IgnoredCase{"SecondAttack", "attack_02"},
                                           IgnoredCase{"ThirdAttackBeforeItsDash", "attack_03"},
                                           IgnoredCase{"DieStay", "dieStay"}, IgnoredCase{"GetUp", "getUp"},
                                           IgnoredCase{"Die", "die"}),
                         [](const auto& testInfo) { return std::string(testInfo.param.Name); });

TEST_F(PlayerFixture, ADeadHeroAsksToDieUntilTheDieStateAndIgnoresInput) {
  Play(*Hero, "idle");
  // Death is read from the hit points while the state is still idle, so the update must put dying
  // before the move and attack that the keys ask for.
  Hero->TheRoleData->HP = 0;
  Step(Keys({Key::D, Key::J}));
  EXPECT_EQ(SetParameters(), (std::vector<std::string>{"layer_die", "die"}));
  EXPECT_EQ(Hero->MoveSpeed(), 0.0f);
  Play(*Hero, "die");
  Step(Keys({Key::D, Key::J}));
  // In the die state the request is dropped again and the held keys still have no effect.
  EXPECT_TRUE(SetParameters().empty());
}

TEST_F(PlayerFixture, TheDashRunsAtTwentyAlongTheStickAndStaysPutWithout) {
  Play(*Hero, "attack_03");
  Hero->AnimationEvent_Attack_03_MoveStart();
  Step(Keys({Key::D}));
  EXPECT_FLOAT_EQ(Hero->MoveSpeed(), 20.0f);
  EXPECT_NEAR(Hero->TheWalker()->ControllerVelocity().x, 20.0f, 1e-4f);
  // The dash has not been stopped here; with no direction given there is simply nowhere to go, so
  // the velocity is zero.
  Step(engine::input::InputFrame{});
  EXPECT_EQ(Hero->TheWalker()->ControllerVelocity(), engine::Vector3(0.0f));
}

TEST_F(PlayerFixture, AHitWhileStandingAsksForGetHitThenLetsItPlayOut) {
  Play(*Hero, "idle");
  Hero->Attacked(20, 0.0f, true, {0.0f, 0.0f, 1.0f});
  Step(engine::input::InputFrame{});
  EXPECT_EQ(SetParameters(), (std::vector<std::string>{"layer_getHit", "getHit"}));
  // Once the getHit state plays, the request must be gone, otherwise the animation could be asked
  // for again.
  Play(*Hero, "getHit");
  Step(engine::input::InputFrame{});
  EXPECT_TRUE(SetParameters().empty());
}

TEST_F(PlayerFixture, AHitWhileDefendingAsksForTheBlock) {
  Play(*Hero, "defend");
  Hero->Attacked(5, 0.0f, true, {0.0f, 0.0f, 1.0f});
  // The defend key stays held during the hit, and the block reaction takes the place of the plain
  // "defend" request on the same layer.
  Step(Keys({Key::I}));
  EXPECT_EQ(SetParameters(), (std::vector<std::string>{"layer_defend", "defendHit"}));
}

}  // namespace
}  // namespace roles_testing
