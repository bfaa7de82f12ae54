#include "game/roles/NPC_HumanLike.h"

#include "game/base/GameView.h"

namespace game {

namespace {

bool IsAlive(const Role* role) { return role != nullptr && role->TheRoleData != nullptr && role->TheRoleData->HP > 0; }

}  // namespace

NPC_HumanLike::NPC_HumanLike() {
  _attackSelector.AddItem(Parameter::attack_01, FirstAttacksWeight);
  _attackSelector.AddItem(Parameter::attack_02, FirstAttacksWeight);
}

NPC_HumanLike::NPC_HumanLike(const NPC_HumanLike& other) : Role_HumanLike(other), _attackSelector(other._attackSelector) {}

void NPC_HumanLike::ResetState() {
  Role_HumanLike::ResetState();
  _targetRole = nullptr;
}

void NPC_HumanLike::Decide(float deltaTime) {
  PlayerLogic(deltaTime);
  KeepBodyRoom();
}

// Bodies push each other only once they touch, and a run or a dash set anew every step
// would press into the target before the push wins: an NPC stops short of its target.
void NPC_HumanLike::KeepBodyRoom() {
  const Role* target = _targetRole.Get();
  if (target == nullptr || _moveSpeed <= 0.0f) return;
  if (Distance(*target) > StandOffDistance) return;
  if (glm::dot(_direction, target->GetTransform().Position() - GetTransform().Position()) <= 0.0f) return;
  _moveSpeed = 0.0f;
  // A run ends standing; a dash plays its swing out on the spot.
  if (!IsAttack(TheAnimatorManager()->GetActionType())) TheAnimatorManager()->SetPair(Parameter::layer_move, Parameter::idle);
}

engine::Vector3 NPC_HumanLike::NPCLogic_RotateToTarget() const {
  const Role* target = _targetRole.Get();
  if (target == nullptr) return engine::Vector3(0.0f);
  const engine::Vector3 offset = target->GetTransform().Position() - GetTransform().Position();
  const float length = glm::length(offset);
  if (length <= 1e-5f) return engine::Vector3(0.0f);
  return offset / length;
}

void NPC_HumanLike::PlayerLogic(float deltaTime) {
  ClearDecision();
  const Action action = TheAnimatorManager()->GetActionType();
  if (TheRoleData->HP <= 0) {
    RequestDeath(action);
    return;
  }
  KeepOrFindTarget();
  if (_targetRole.Get() == nullptr) {
    // With nobody to fight the hits queued meanwhile wait in the list.
    TheAnimatorManager()->SetPair(Parameter::layer_move, Parameter::idle);
    return;
  }
  const bool attackIn = ApplyReceivedHits();
  const float distance = Distance(*_targetRole);
  const bool cooldownReady = CountCooldown(deltaTime);
  const engine::Vector3 direction = NPCLogic_RotateToTarget();
  if (IsNonInterruptible(action)) return;
  if (IsAttack(action)) {
    KeepDashing(action, direction, deltaTime);
    return;
  }
  _direction = direction;
  if (!TryStartAttack(cooldownReady, distance)) ApplyDistanceRule(action, distance, attackIn);
}

// A living target stays the target even when another enemy comes nearer; the search for the
// nearest living enemy runs only when it is missing or dead.
void NPC_HumanLike::KeepOrFindTarget() {
  if (IsAlive(_targetRole.Get())) return;
  const GameView* game = GameView::Instance();
  _targetRole = game != nullptr ? FindNearestEnemy(game->Roles()) : nullptr;
}

bool NPC_HumanLike::ApplyReceivedHits() {
  bool attackIn = false;
  HandleReceivedAttack(attackIn);
  return attackIn;
}

// The time keeps counting through attacks and across targets until an attack starts.
bool NPC_HumanLike::CountCooldown(float deltaTime) { return _attackCoolingTime.AddDeltaTime(deltaTime); }

bool NPC_HumanLike::TryStartAttack(bool cooldownReady, float distance) {
  const float reach = TheRoleData->SwordData().AttackDistance;
  if (!cooldownReady || !(distance < reach + DashReach)) return false;
  _attackCoolingTime.Reset();
  MyAnimatorManager_HumanLike& animator = *TheAnimatorManager();
  animator.SetPair(Parameter::layer_attack, distance < reach ? _attackSelector.RandomSelectItem() : Parameter::attack_03);
  return true;
}

// Between one unit inside the reach and the reach itself a running NPC keeps running and a
// standing one keeps standing, so it does not start and stop at the edge of its reach.
void NPC_HumanLike::ApplyDistanceRule(Action action, float distance, bool attackIn) {
  const float reach = TheRoleData->SwordData().AttackDistance;
  if (distance <= reach - 1.0f) {
    HitReaction(attackIn);
  } else if (distance < reach) {
    if (action == Action::Run) {
      Run();
    } else {
      HitReaction(attackIn);
    }
  } else if (distance > reach) {
    Run();
  }
}

void NPC_HumanLike::HitReaction(bool attackIn) {
  if (attackIn) {
    TheAnimatorManager()->SetPair(Parameter::layer_getHit, Parameter::getHit);
  } else {
    TheAnimatorManager()->SetPair(Parameter::layer_move, Parameter::idle);
  }
}

void NPC_HumanLike::Run() {
  _moveSpeed = TheRoleData->RunSpeed();
  TheAnimatorManager()->SetPair(Parameter::layer_move, Parameter::run);
}

}  // namespace game
