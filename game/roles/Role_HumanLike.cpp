/*
 * Turns one humanoid fighter's queued hits and per-update decisions into damage, movement and
 * death. While enabled, the fighter listens for the role update event: a derived Decide fills the
 * direction and speed, and the walker then carries them out. Animation events and the dash look
 * for targets through the battle's fighter table and only queue hits on them; each target turns
 * its own queue into lost hit points later. The walker and animator manager are built on first use
 * and depend on components of the same object. Weapons arrive through a task that can outlast the
 * Init that started it, so a generation number decides whose delivery counts.
 */
#include "game/roles/Role_HumanLike.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "engine/animation/Animator.h"
#include "engine/base/Log.h"
#include "engine/physics/Rigidbody.h"
#include "engine/tasks/Awaiters.h"
#include "game/base/BattleFront.h"
#include "game/base/Sound.h"
#include "game/roles/FighterGrid.h"
#include "game/roles/MyRandomTool.h"

namespace game {

using Action = Role_HumanLike::Action;
using Parameter = MyAnimatorManager_HumanLike::Parameter;

// The neighbours in the update order hold raw pointers to this fighter, so it must unlink before
// its memory goes. After OnDisable the links are already null and this changes nothing.
Role_HumanLike::~Role_HumanLike() { LeaveUpdateOrder(); }

void Role_HumanLike::Awake() {
  auto* animator = GetComponent<engine::animation::Animator>();
  if (animator == nullptr) return;
  animator->AddEventListener("AnimationEvent_Attack_01", this, &Role_HumanLike::AnimationEvent_Attack_01);
  animator->AddEventListener("AnimationEvent_Attack_02", this, &Role_HumanLike::AnimationEvent_Attack_02);
  animator->AddEventListener("AnimationEvent_Attack_03_MoveStart", this,
                             &Role_HumanLike::AnimationEvent_Attack_03_MoveStart);
  animator->AddEventListener("AnimationEvent_Attack_03_MoveStop", this,
                             &Role_HumanLike::AnimationEvent_Attack_03_MoveStop);
}

// Hits still queued from an earlier use of this object are dropped first, or the new record would
// pay for them.
void Role_HumanLike::Init(std::shared_ptr<RoleData> roleData, int id) {
  AttackedDataList.clear();
  Role::Init(std::move(roleData), id);
  // A dash cut short before its MoveStop event would otherwise carry over into the new life.
  _isDash = false;
  // The body's and the animator's helpers and the animator's parameters are ready before the
  // first update, so the fight's first frame makes none of them.
  TheWalker();
  if (MyAnimatorManager_HumanLike* animator = TheAnimatorManager()) animator->ResolveParameters();
  // The increment comes before the call, so a task still waiting from an earlier Init holds an
  // older number and gives its weapons back.
  StartTask(EquipWeapons(++_equipGeneration));
}

void Role_HumanLike::OnEnable() {
  MyEvents::Regist(MyEvents::EventKey::OnRoleUpdate, MyEvents::CommonEvent::Bind<&Role_HumanLike::OnRoleUpdate>(this));
  JoinUpdateOrder();
}

void Role_HumanLike::OnDisable() {
  MyEvents::Remove(MyEvents::EventKey::OnRoleUpdate, MyEvents::CommonEvent::Bind<&Role_HumanLike::OnRoleUpdate>(this));
  LeaveUpdateOrder();
}

// Appends at the tail. Leaving first matters when the fighter is already listed: as the current
// tail it would otherwise become its own predecessor and close the list into a loop.
void Role_HumanLike::JoinUpdateOrder() {
  LeaveUpdateOrder();
  _updatedBefore = _lastInUpdateOrder;
  if (_updatedBefore != nullptr) _updatedBefore->_updatedAfter = this;
  _lastInUpdateOrder = this;
}

// Works for a fighter at either end, in the middle or not listed at all. With A, B, C in order,
// removing C makes B the tail; removing B joins A and C and leaves the tail alone.
void Role_HumanLike::LeaveUpdateOrder() {
  if (_updatedBefore != nullptr) _updatedBefore->_updatedAfter = _updatedAfter;
  if (_updatedAfter != nullptr) _updatedAfter->_updatedBefore = _updatedBefore;
  if (_lastInUpdateOrder == this) _lastInUpdateOrder = _updatedBefore;
  _updatedBefore = _updatedAfter = nullptr;
}

void Role_HumanLike::PrefetchOwnFields() const {
  __builtin_prefetch(&TheRoleData);
  __builtin_prefetch(&_walker);
  __builtin_prefetch(&_myAnimatorManager);
  __builtin_prefetch(&_direction);
  __builtin_prefetch(&_updatedAfter);
}

// Reading these pointers touches the fighter's own fields, which is why those are requested one
// update earlier. A null pointer does no harm here, since a prefetch is only a hint and does not
// fault.
void Role_HumanLike::PrefetchWhatFieldsPointAt() const {
  __builtin_prefetch(TheRoleData.get());
  __builtin_prefetch(_walker.get());
  __builtin_prefetch(_myAnimatorManager.get());
  __builtin_prefetch(&GetGameObject().GetTransform());
}

void Role_HumanLike::PrefetchAnimator() const {
  if (_myAnimatorManager != nullptr) _myAnimatorManager->Prefetch();
}

// With A, B, C, D in order, A's update requests D's fields, B's update what those fields point at,
// and C's update D's animator, so each stage finds the previous one's data on its way.
void Role_HumanLike::PrefetchAhead() const {
  const Role_HumanLike* next = _updatedAfter;
  if (next == nullptr) return;
  next->PrefetchAnimator();
  const Role_HumanLike* second = next->_updatedAfter;
  if (second == nullptr) return;
  second->PrefetchWhatFieldsPointAt();
  if (const Role_HumanLike* third = second->_updatedAfter) third->PrefetchOwnFields();
}

// The prefetch runs before the early return, so a fighter with nothing to do still prepares the
// ones behind it. The checks also let Decide and its helpers use the record and the animator
// manager without testing them again.
void Role_HumanLike::OnRoleUpdate(MyEvents::Objs objs) {
  PrefetchAhead();
  const float deltaTime = MyEvents::SingleFloat(objs);
  Walker* walker = TheWalker();
  if (TheRoleData == nullptr || TheAnimatorManager() == nullptr || walker == nullptr) return;
  Decide(deltaTime);
  walker->Walk(_direction, _moveSpeed, 0.0f);
}

void Role_HumanLike::Decide(float /*deltaTime*/) { ClearDecision(); }

// Requires an animator manager; OnRoleUpdate has checked for one before it calls Decide.
void Role_HumanLike::ClearDecision() {
  TheAnimatorManager()->ResetState();
  _direction = engine::Vector3(0.0f);
  _moveSpeed = 0.0f;
}

bool Role_HumanLike::IsNonInterruptible(Action action) {
  return action == Action::Die || action == Action::DieStay || action == Action::GetUp || action == Action::None;
}

bool Role_HumanLike::IsAttack(Action action) {
  return action == Action::Attack_01 || action == Action::Attack_02 || action == Action::Attack_03;
}

bool Role_HumanLike::IsDefending(Action action) { return action == Action::Defend || action == Action::DefendHit; }

void Role_HumanLike::RequestDeath(Action action) {
  if (action != Action::Die) TheAnimatorManager()->SetPair(Parameter::layer_die, Parameter::die);
}

// Both tests are needed: the dash flag can stay set when the attack is broken off before its
// MoveStop event, and the attack also has phases that stand still. When either fails, direction
// and speed stay as they were.
void Role_HumanLike::KeepDashing(Action action, engine::Vector3 direction, float deltaTime) {
  if (action != Action::Attack_03 || !_isDash) return;
  Attack_03(deltaTime);
  _direction = direction;
  _moveSpeed = DashSpeed;
}

void Role_HumanLike::ResetState() {
  Role::ResetState();
  // Once the record is gone OnRoleUpdate returns early, so no later update would tell the body to
  // stop.
  if (Walker* walker = TheWalker()) walker->Walk(engine::Vector3(0.0f), 0.0f, 0.0f);
}

HandManager* Role_HumanLike::TheHandManager() {
  if (!_handManager) _handManager = GetComponent<HandManager>();
  return _handManager.Get();
}

Walker* Role_HumanLike::TheWalker() {
  if (_walker == nullptr) {
    auto* body = GetComponent<engine::physics::Rigidbody>();
    if (body == nullptr) return nullptr;
    _walker = std::make_unique<Walker>(*body, GetTransform());
  }
  return _walker.get();
}

MyAnimatorManager_HumanLike* Role_HumanLike::TheAnimatorManager() {
  if (_myAnimatorManager == nullptr) {
    auto* animator = GetComponent<engine::animation::Animator>();
    if (animator == nullptr) return nullptr;
    _myAnimatorManager = std::make_unique<MyAnimatorManager_HumanLike>(*animator);
  }
  return _myAnimatorManager.get();
}

// Without an animator the answer is None, which IsNonInterruptible treats as a state no order may
// break.
Action Role_HumanLike::CurrentAction() {
  MyAnimatorManager_HumanLike* animator = TheAnimatorManager();
  return animator != nullptr ? animator->GetActionType() : Action::None;
}

void Role_HumanLike::HandleReceivedAttack(bool& attackIn) {
  attackIn = false;
  if (TheRoleData == nullptr) {
    AttackedDataList.clear();
    return;
  }
  RoleData& record = *TheRoleData;
  // Hits on a dead fighter are dropped; with nothing queued the tables are not even read.
  if (AttackedDataList.empty() || record.HP <= 0) {
    AttackedDataList.clear();
    return;
  }
  const int defence = record.DefensePower();
  const MyCommonData::ShieldData& shield = record.ShieldData();
  // Read once, so the whole batch is judged against the same pose.
  const Action action = CurrentAction();
  attackIn = true;
  const bool defending = IsDefending(action);
  int total = 0;
  bool blocked = false;
  for (const AttackedData& hit : AttackedDataList) {
    // With attack 50, defence 10 and shield power 5 a hit does 35. A successful block takes the
    // shield's power off a second time, leaving 30.
    int damage = hit.AttackPower - defence - shield.DefensePower;
    if (defending && AngleWithForward(hit.AttackerPosition) < static_cast<float>(shield.DefenseAngle)) {
      const int draw = MyRandomTool::GetRandomNum(0, 100);
      const float breaking = hit.ShieldBreakingRate - static_cast<float>(shield.ShieldBreakingResistanceRate);
      // With breaking rate 60 against resistance 20 the margin is 40: a draw of 41 blocks the hit,
      // a draw of 40 lets it through.
      if (breaking < static_cast<float>(draw)) {
        damage -= shield.DefensePower;
        blocked = true;
      }
    }
    // Clamped per hit, so a blow too weak to hurt cannot cancel damage from the others.
    total += std::max(0, damage);
  }
  // Must come before the subtraction: with 20 points left and a total of 35 it shows 20, while HP
  // then drops to -15. Tests for death therefore use zero or less, not equality.
  ShowJumpNumber(std::min(record.HP, total));
  record.HP -= total;
  AttackedDataList.clear();
  Sound::Play(blocked ? Sound::Block : Sound::Hit);
  // Reached once per death, because later calls discard their hits at the HP check above and so
  // start no second removal.
  if (record.HP <= 0) {
    Sound::Play(Sound::Death);
    DisappearAfterSeconds(DisappearSeconds);
  }
}

int Role_HumanLike::AttackPowerWithSword() const {
  return TheRoleData->AttackPower() + TheRoleData->SwordData().AttackPower;
}

void Role_HumanLike::AnimationEvent_Attack_01() {
  if (TheRoleData == nullptr) return;
  Sound::Play(Sound::Swing);
  // The cast drops the fraction: a combined power of 33 gives 26.
  const int power = static_cast<int>(static_cast<float>(AttackPowerWithSword()) * 0.8f);
  HitTargets(power, static_cast<float>(TheRoleData->SwordData().ShieldBreakingRate), Attack01Cone,
             TestOrder::DistanceConeHostility);
}

void Role_HumanLike::AnimationEvent_Attack_02() {
  if (TheRoleData == nullptr) return;
  Sound::Play(Sound::Swing);
  HitTargets(AttackPowerWithSword(), 0.0f, Attack02Cone, TestOrder::DistanceConeHostility);
}

void Role_HumanLike::Attack_03(float deltaTime) {
  if (!_attack_03_CoolingTime.AddDeltaTime(deltaTime)) return;
  _attack_03_CoolingTime.Reset();
  if (TheRoleData == nullptr) return;
  const int power = static_cast<int>(static_cast<float>(AttackPowerWithSword()) * 0.5f);
  HitTargets(power, 0.0f, Attack03Cone, TestOrder::HostilityDistanceCone);
}

// The order changes only the cost, not the result, as all three tests must pass. The cone is
// measured to either side of the facing, so 60 covers 120 degrees in total. The negated
// comparisons also reject a distance or angle that is not a number.
bool Role_HumanLike::Reaches(const Role& target, float reach, float cone, TestOrder order) const {
  if (order == TestOrder::HostilityDistanceCone && !IsAttackTarget(target)) return false;
  if (!(Distance(target) < reach)) return false;
  if (!(AngleWithForward(target.GetTransform().Position()) < cone)) return false;
  return order == TestOrder::HostilityDistanceCone || IsAttackTarget(target);
}

// The caller must have checked the record, which is read here without a test.
void Role_HumanLike::HitTargets(int power, float shieldBreakingRate, float cone, TestOrder order) {
  // A swing changes the fighters it reaches: the fight's own front.
  BattleFront* battle = BattleFront::Instance();
  if (battle == nullptr) return;
  const float reach = TheRoleData->SwordData().AttackDistance;
  const engine::Vector3 position = GetTransform().Position();
  FighterGrid& grid = FighterGrid::Of(battle->Roles());
  FighterGrid::Side hostile{};
  // Only hostile fighters are hit, and a fighter without a record is hostile to nobody.
  if (!FighterGrid::HostileSideOf(*this, hostile)) return;
  if (grid.IsUsable() && std::isfinite(position.x) && std::isfinite(position.z) && std::isfinite(reach)) {
    // Only the other side's fighters in the cells within reach can be reached; the table order
    // is kept.
    for (const FighterGrid::Candidate& candidate : grid.Near(hostile, position, reach)) {
      Role* target = candidate.TheRole;
      if (target == this) continue;
      // Attacked only queues, so the fighters being walked through do not change during the loop.
      // The position passed is the attacker's, from which the target works out whether its shield
      // faces the blow.
      if (Reaches(*target, reach, cone, order)) target->Attacked(power, shieldBreakingRate, true, position);
    }
    return;
  }
  // Fallback when the grid cannot serve this position or reach: every table entry is tested, and
  // here entries may be null.
  for (const auto& [id, target] : battle->Roles()) {
    if (target == nullptr || target == this) continue;
    if (Reaches(*target, reach, cone, order)) target->Attacked(power, shieldBreakingRate, true, position);
  }
}

bool Role_HumanLike::DieCheck() {
  if (TheRoleData == nullptr || TheRoleData->HP > 0) return false;
  if (CurrentAction() != Action::Die) {
    if (MyAnimatorManager_HumanLike* animator = TheAnimatorManager()) animator->SetBool(Parameter::die, true);
  }
  return true;
}

void Role_HumanLike::ReleaseHeldWeapons() {
  HandManager* hands = TheHandManager();
  if (hands == nullptr) return;
  for (engine::GameObject* weapon : {hands->Shield(), hands->Sword()}) {
    if (weapon == nullptr) continue;
    // A weapon that belongs to no pool is not released, only forgotten by the hands below.
    if (auto* myObject = weapon->GetComponent<MyObject>(); myObject != nullptr && myObject->Pool() != nullptr) {
      myObject->Release_MyObject();
    }
  }
  // Released weapons may already serve another fighter: never release them twice.
  hands->ClearWeapons();
}

// The flag is not cleared by Init, so a reused fighter logs this once in its lifetime, and when
// both weapons are missing only the shield is named.
void Role_HumanLike::ReportMissingWeapon(const std::string& key, const std::string& error) {
  if (_reportedMissingWeapon) return;
  _reportedMissingWeapon = true;
  engine::Log::Error("fighter {}: weapon template {} not delivered ({}); it fights with empty hands", Name(), key,
                     error);
}

engine::Task Role_HumanLike::EquipWeapons(std::uint32_t generation) {
  ReleaseHeldWeapons();
  MyPrefabLoader* loader = MyPrefabLoader::Instance;
  if (loader == nullptr || TheRoleData == nullptr) co_return;
  // Copied, because the record may be dropped while the task waits and the keys are still needed
  // for the error report.
  const std::string shieldKey = TheRoleData->ShieldData().PrefabKey;
  const std::string swordKey = TheRoleData->SwordData().PrefabKey;
  auto shield = MyPrefabLoader::MakeTaskData<MyObject>();
  auto sword = MyPrefabLoader::MakeTaskData<MyObject>();
  loader->Get_Async<MyObject>(shieldKey, shield);
  loader->Get_Async<MyObject>(swordKey, sword);
  co_await engine::Until([&shield, &sword] { return shield->IsSettled() && sword->IsSettled(); });
  // Compared only after the wait: if a second Init raised the number from 1 to 2 meanwhile, the
  // task holding 1 must not touch the hands.
  const bool current = generation == _equipGeneration;
  HandManager* hands = TheHandManager();
  if (shield->data == nullptr) ReportMissingWeapon(shieldKey, shield->error);
  if (sword->data == nullptr) ReportMissingWeapon(swordKey, sword->error);
  // Weapons nobody will hold go back at once, including when just one of the two was delivered.
  for (auto* delivered : {shield->data, sword->data}) {
    if (delivered != nullptr && (!current || hands == nullptr)) delivered->Release_MyObject();
  }
  if (!current || hands == nullptr) co_return;
  if (shield->data != nullptr) {
    shield->data->GetGameObject().SetActive(true);
    hands->SetWeapon_Left(shield->data->GetGameObject());
  }
  if (sword->data != nullptr) {
    sword->data->GetGameObject().SetActive(true);
    hands->SetWeapon_Right(sword->data->GetGameObject());
  }
}

}  // namespace game
