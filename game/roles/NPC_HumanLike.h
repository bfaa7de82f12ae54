#pragma once
// A computer-controlled humanoid fighter, ally or enemy alike (the side comes from its
// record): each role update it keeps its target or finds the nearest living enemy, applies the
// hits it received, faces the target and then waits, runs closer, reacts to a hit or starts an
// attack, paced by a one-second cooldown; the body then walks as decided (Role_HumanLike),
// stopping short of the target. Carried by every fighter template but the hero's; placed by
// the map change.

#include "engine/core/Weak.h"
#include "game/base/MyCoolingTime.h"
#include "game/roles/MyRandomTool_Selector.h"
#include "game/roles/Role_HumanLike.h"

namespace game {

class NPC_HumanLike : public Role_HumanLike {
  ENGINE_COMPONENT(NPC_HumanLike)

 public:
  static constexpr float AttackInterval = 1.0f;
  // Up to this far beyond its reach an NPC closes the gap with the dash attack.
  static constexpr float DashReach = 3.0f;
  static constexpr int FirstAttacksWeight = 10;
  // Centre to centre, the nearest an NPC walks up to its target: two bodies' widths with their
  // arms, so a fight reads as two fighters facing each other; inside every sword's reach.
  static constexpr float StandOffDistance = 1.4f;

  NPC_HumanLike();
  // A copy is a fresh fighter: no target, an empty cooldown.
  NPC_HumanLike(const NPC_HumanLike& other);

  // Drops the record, stops the body and forgets the target.
  void ResetState() override;

  Role* Target() const { return _targetRole.Get(); }

 protected:
  void Decide(float deltaTime) override;

 private:
  using Parameter = MyAnimatorManager_HumanLike::Parameter;

  void PlayerLogic(float deltaTime);
  void KeepBodyRoom();
  // The unit direction to the target, height included; zero without a target or on top of it.
  engine::Vector3 NPCLogic_RotateToTarget() const;

  void KeepOrFindTarget();
  bool ApplyReceivedHits();
  bool CountCooldown(float deltaTime);
  bool TryStartAttack(bool cooldownReady, float distance);
  void ApplyDistanceRule(Action action, float distance, bool attackIn);
  void HitReaction(bool attackIn);
  void Run();

  engine::Weak<Role> _targetRole;
  MyCoolingTime _attackCoolingTime{AttackInterval};
  // Filled once with the first two attacks at even weights: the same draws as a fresh one.
  MyRandomTool_Selector<Parameter> _attackSelector;
};

}  // namespace game
