#pragma once
// The hero under the player's hands: each role update reads the joystick, the action buttons
// and the keyboard, applies the hits received since the last update and asks the animator for
// one action; the body then walks as decided (Role_HumanLike). Carried by the hero's template;
// placed and initialised by the map change like any fighter.

#include "game/roles/Role_HumanLike.h"

namespace game {

class Player : public Role_HumanLike {
  ENGINE_COMPONENT(Player)

 public:
  // Below this squared length a steering direction counts as no steering.
  static constexpr float ZeroSquaredLength = 9.9999994e-11f;

  Player() = default;
  Player(const Player& other) : Role_HumanLike(other) {}

  // The unit ground direction the controls steer toward (joystick, then W A S D per axis), or zero.
  static engine::Vector3 OrderReceive_Direction();
  // The action the keys and buttons order: Attack_01, Attack_02, Attack_03, Defend, or None when
  // they order nothing; the first match in that order wins.
  static Action OrderReceive_AttackOrDefend();

 protected:
  void Decide(float deltaTime) override;

 private:
  using Parameter = MyAnimatorManager_HumanLike::Parameter;

  void StandOrReact(Action action, bool attackIn);
  void Run(engine::Vector3 direction);
  void StartAttack(Action attack, engine::Vector3 direction);
  void Defend(Action action, engine::Vector3 direction, bool attackIn);
};

}  // namespace game
