#include "game/roles/Player.h"

#include <string_view>

#include "engine/input/Input.h"
#include "game/input/ActionButton_UI.h"
#include "game/input/Joystick_UI.h"
#include "game/input/KeyBindings.h"

namespace game {

namespace {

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

// The animator parameter that starts each attack.
MyAnimatorManager_HumanLike::Parameter AttackParameter(Player::Action attack) {
  using Parameter = MyAnimatorManager_HumanLike::Parameter;
  if (attack == Player::Action::Attack_02) return Parameter::attack_02;
  if (attack == Player::Action::Attack_03) return Parameter::attack_03;
  return Parameter::attack_01;
}

}  // namespace

engine::Vector3 Player::OrderReceive_Direction() {
  // Without a joystick in the scene only the keyboard steers; a held steering key (as the
  // player has bound them) overrides the joystick on its axis.
  engine::Vector3 direction = Joystick_UI::Instance != nullptr ? Joystick_UI::Instance->Direction() : engine::Vector3(0.0f);
  const engine::Vector2 keys = KeyBindings::Active().SteeringAxes();
  if (keys.x != 0.0f) direction.x = keys.x;
  if (keys.y != 0.0f) direction.z = keys.y;
  if (IsZero(direction)) return engine::Vector3(0.0f);
  return glm::normalize(direction);
}

Player::Action Player::OrderReceive_AttackOrDefend() {
  const KeyBindings& keys = KeyBindings::Active();
  if (keys.Held(KeyAction::Attack1) || Lifted("Action_01")) return Action::Attack_01;
  if (keys.Held(KeyAction::Attack2) || Lifted("Action_02")) return Action::Attack_02;
  if (keys.Held(KeyAction::Attack3) || Lifted("Action_03")) return Action::Attack_03;
  if (keys.Held(KeyAction::Defend) || Held("Action_04")) return Action::Defend;
  return Action::None;
}

void Player::Decide(float deltaTime) {
  ClearDecision();
  const engine::Vector3 direction = OrderReceive_Direction();
  const Action order = OrderReceive_AttackOrDefend();
  bool attackIn = false;
  HandleReceivedAttack(attackIn);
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
  if (order == Action::None) {
    if (IsZero(direction)) {
      StandOrReact(current, attackIn);
    } else {
      Run(direction);
    }
  } else if (order == Action::Defend) {
    Defend(current, direction, attackIn);
  } else {
    StartAttack(order, direction);
  }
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
void Player::StartAttack(Action attack, engine::Vector3 direction) {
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
