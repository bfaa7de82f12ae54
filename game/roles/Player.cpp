/*
 * Turns keyboard, joystick and button input into the hero's movement and animation, once per role
 * update. PlayerLogic reads the input, takes the received hits and picks one outcome from the
 * animation now playing, leaving it in the animator's bools, _direction and _moveSpeed;
 * OnRoleUpdate then passes the last two to the walker. Death is decided first, then states that
 * cannot be interrupted, then a running attack, and only after these does new input count.
 */
#include "game/roles/Player.h"

#include "engine/input/Input.h"
#include "game/input/ActionButton_UI.h"
#include "game/input/Joystick_UI.h"

namespace game {

namespace {

using Key = engine::input::Key;
using ButtonState = ActionButton_UI::State;

// Compares the squared length with a small limit, so a stick barely off centre counts as no input.
bool IsZero(engine::Vector3 direction) { return glm::dot(direction, direction) < Player::ZeroSquaredLength; }

bool Lifted(std::string_view button) {
  return ActionButton_UI::IsActionButtonInState(button, {ButtonState::TouchUp}) == 1;
}

// Enabled and touched, held or lifted this frame; a missing button is not held.
bool Held(std::string_view button) {
  return ActionButton_UI::IsActionButtonInState(button, {ButtonState::None}) == 0;
}

bool IsNonInterruptible(MyAnimatorManager_HumanLike::ActionType action) {
  using Action = MyAnimatorManager_HumanLike::ActionType;
  // None, a state the name table does not know, counts too, so no action starts from it.
  return action == Action::Die || action == Action::DieStay || action == Action::GetUp || action == Action::None;
}

bool IsAttack(MyAnimatorManager_HumanLike::ActionType action) {
  using Action = MyAnimatorManager_HumanLike::ActionType;
  return action == Action::Attack_01 || action == Action::Attack_02 || action == Action::Attack_03;
}

bool IsDefending(MyAnimatorManager_HumanLike::ActionType action) {
  using Action = MyAnimatorManager_HumanLike::ActionType;
  return action == Action::Defend || action == Action::DefendHit;
}

MyAnimatorManager_HumanLike::Parameter AttackParameter(std::string_view attack) {
  using Parameter = MyAnimatorManager_HumanLike::Parameter;
  if (attack == "attack_02") return Parameter::attack_02;
  if (attack == "attack_03") return Parameter::attack_03;
  // Also the fallback for any other text; PlayerLogic sends the empty string and "defend"
  // elsewhere before it gets here.
  return Parameter::attack_01;
}

}  // namespace

void Player::OnEnable() {
  MyEvents::Regist(MyEvents::EventKey::OnRoleUpdate, MyEvents::CommonEvent::Bind<&Player::OnRoleUpdate>(this));
}

void Player::OnDisable() {
  MyEvents::Remove(MyEvents::EventKey::OnRoleUpdate, MyEvents::CommonEvent::Bind<&Player::OnRoleUpdate>(this));
}

void Player::OnRoleUpdate(MyEvents::Objs objs) {
  const float deltaTime = MyEvents::SingleFloat(objs);
  MyAnimatorManager_HumanLike* animator = TheAnimatorManager();
  Walker* walker = TheWalker();
  // A hero without its record (reset on its way back to the pool) or its body has nothing to do.
  if (TheRoleData == nullptr || animator == nullptr || walker == nullptr) return;
  animator->ResetState();
  PlayerLogic(deltaTime);
  // Runs after the early returns of PlayerLogic too; those leave direction and speed at zero
  // unless a dash is running.
  walker->Walk(_direction, _moveSpeed, 0.0f);
}

engine::Vector3 Player::OrderReceive_Direction() {
  using engine::input::Input;
  // Without a joystick in the scene only the keyboard steers.
  engine::Vector3 direction = Joystick_UI::Instance != nullptr ? Joystick_UI::Instance->Direction() : engine::Vector3(0.0f);
  // A key replaces only its own axis of the joystick: a stick at (0.3, 0, 0.8) with A pressed
  // gives (-1, 0, 0.8). A wins over D, and W over S.
  if (Input::GetKey(Key::A)) {
    direction.x = -1.0f;
  } else if (Input::GetKey(Key::D)) {
    direction.x = 1.0f;
  }
  if (Input::GetKey(Key::W)) {
    direction.z = 1.0f;
  } else if (Input::GetKey(Key::S)) {
    direction.z = -1.0f;
  }
  // Tested first because normalizing a zero vector divides by zero. W and D together give (1, 0,
  // 1), which becomes about (0.71, 0, 0.71), so a diagonal is no longer than a straight direction.
  if (IsZero(direction)) return engine::Vector3(0.0f);
  return glm::normalize(direction);
}

std::string_view Player::OrderReceive_AttackOrDefend() {
  using engine::input::Input;
  // The first match wins, so an attack beats defend when both are asked for. Attack buttons act
  // when lifted, while the defend button acts for as long as it is touched.
  if (Input::GetKey(Key::J) || Lifted("Action_01")) return "attack_01";
  if (Input::GetKey(Key::K) || Lifted("Action_02")) return "attack_02";
  if (Input::GetKey(Key::L) || Lifted("Action_03")) return "attack_03";
  if (Input::GetKey(Key::I) || Held("Action_04")) return "defend";
  return "";
}

void Player::PlayerLogic(float deltaTime) {
  const engine::Vector3 direction = OrderReceive_Direction();
  const std::string_view action = OrderReceive_AttackOrDefend();
  bool attackIn = false;
  // Hits are taken before the HP test, so a deadly one leads to the death request in this same
  // update, and before the returns below, so a running attack does not put them off.
  HandleReceivedAttack(attackIn);
  // Cleared once more after the hit handling, so that only the pair chosen below is left on.
  TheAnimatorManager()->ResetState();
  _direction = engine::Vector3(0.0f);
  _moveSpeed = 0.0f;
  const Action current = TheAnimatorManager()->GetActionType();
  if (TheRoleData->HP <= 0) {
    RequestDeath(current);
    return;
  }
  if (IsNonInterruptible(current)) return;
  if (IsAttack(current)) {
    KeepDashing(current, direction, deltaTime);
    return;
  }
  if (action.empty()) {
    if (IsZero(direction)) {
      StandOrReact(current, attackIn);
    } else {
      Run(direction);
    }
  } else if (action == "defend") {
    Defend(current, direction, attackIn);
  } else {
    StartAttack(action, direction);
  }
}

void Player::RequestDeath(Action action) {
  // While Die plays the bools stay cleared; in the other states, DieStay included, death is asked
  // for again.
  if (action != Action::Die) TheAnimatorManager()->SetPair(Parameter::layer_die, Parameter::die);
}

// A running attack plays out and drops this update's input; only the dash moves, along the stick.
void Player::KeepDashing(Action action, engine::Vector3 direction, float deltaTime) {
  // Outside the dash, direction and speed keep the zeros from PlayerLogic, so the stick does not
  // move the hero during a swing.
  if (action != Action::Attack_03 || !_isDash) return;
  Attack_03(deltaTime);
  _direction = direction;
  _moveSpeed = _dashSpeed;
}

void Player::StandOrReact(Action action, bool attackIn) {
  MyAnimatorManager_HumanLike& animator = *TheAnimatorManager();
  if (attackIn) {
    // Goes by the animation still playing, not the input: a hero who has just let go of defend
    // still shows the blocked hit.
    if (IsDefending(action)) {
      animator.SetPair(Parameter::layer_defend, Parameter::defendHit);
    } else {
      animator.SetPair(Parameter::layer_getHit, Parameter::getHit);
    }
    return;
  }
  // The hit animation finishes before the hero goes back to idle.
  if (action != Action::GetHit) animator.SetPair(Parameter::layer_move, Parameter::idle);
}

// Running wins over a hit reaction: the damage is taken, no hit animation is asked for.
void Player::Run(engine::Vector3 direction) {
  // The direction already has unit length, so how far the stick is pushed does not change the
  // speed asked for.
  _direction = direction;
  TheAnimatorManager()->SetPair(Parameter::layer_move, Parameter::run);
  _moveSpeed = TheRoleData->RunSpeed();
}

// With no speed the hero only turns toward the stick while the swing starts.
void Player::StartAttack(std::string_view attack, engine::Vector3 direction) {
  _direction = direction;
  TheAnimatorManager()->SetPair(Parameter::layer_attack, AttackParameter(attack));
}

void Player::Defend(Action action, engine::Vector3 direction, bool attackIn) {
  _direction = direction;
  // A hit that arrives while another animation is still playing, such as Run, gets the plain
  // defend pair; defendHit needs the stance to be up already. The speed stays zero in both cases.
  const bool blockedHit = attackIn && IsDefending(action);
  TheAnimatorManager()->SetPair(Parameter::layer_defend, blockedHit ? Parameter::defendHit : Parameter::defend);
}

}  // namespace game
