#pragma once
// The hero under the player's hands: each role update reads the joystick, the action buttons
// and the keyboard, applies the hits received since the last update, asks the animator for one
// action and moves the body. Carried by the hero's template; placed and initialised by the map
// change like any fighter; works in its OnRoleUpdate handler, registered while enabled.

#include <string_view>

#include "game/base/MyEvents.h"
#include "game/roles/Role_HumanLike.h"

namespace game {

class Player : public Role_HumanLike {
  ENGINE_COMPONENT(Player)

 public:
  static constexpr float DashSpeed = 20.0f;
  // Below this squared length a steering direction counts as no steering.
  static constexpr float ZeroSquaredLength = 9.9999994e-11f;

  Player() = default;
  Player(const Player& other) : Role_HumanLike(other) {}

  // Throws "objs length not 1" unless `objs` holds exactly the frame's delta time.
  void OnRoleUpdate(MyEvents::Objs objs);

  // The unit ground direction the controls steer toward (joystick, then W A S D per axis), or zero.
  static engine::Vector3 OrderReceive_Direction();
  // "attack_01", "attack_02", "attack_03", "defend" or "", first match in the keys' and buttons' order.
  static std::string_view OrderReceive_AttackOrDefend();

  engine::Vector3 Direction() const { return _direction; }
  float MoveSpeed() const { return _moveSpeed; }

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  using Action = MyAnimatorManager_HumanLike::ActionType;
  using Parameter = MyAnimatorManager_HumanLike::Parameter;

  void PlayerLogic(float deltaTime);
  void RequestDeath(Action action);
  void KeepDashing(Action action, engine::Vector3 direction, float deltaTime);
  void StandOrReact(Action action, bool attackIn);
  void Run(engine::Vector3 direction);
  void StartAttack(std::string_view attack, engine::Vector3 direction);
  void Defend(Action action, engine::Vector3 direction, bool attackIn);

  engine::Vector3 _direction{0.0f};
  float _moveSpeed = 0.0f;
  float _dashSpeed = DashSpeed;
};

}  // namespace game
