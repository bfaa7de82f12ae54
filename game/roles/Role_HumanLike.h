#pragma once
// A humanoid fighter: a physics body that walks on the ground (Walker), two hands with a
// shield and a sword (HandManager) and an animator whose state tells what it is doing, plus
// the combat rules: queued hits become damage through defence and a raised shield, the three
// sword attacks and the dash reach the hostile fighters in front, and death leads to removal
// after three seconds. It takes the role updates while enabled: the hero's and the computer
// fighters' controls derive from it and decide each update (Decide) with the rules they share
// here (what may be interrupted, falling, the dash), then the body walks as they decided; the
// attack animations call the AnimationEvent_ operations.

#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/Weak.h"
#include "game/base/MyCoolingTime.h"
#include "game/base/MyEvents.h"
#include "game/roles/HandManager.h"
#include "game/roles/MyAnimatorManager_HumanLike.h"
#include "game/roles/Role.h"
#include "game/roles/Walker.h"
#include "game/world/MyObject.h"
#include "game/world/MyPrefabLoader.h"

namespace game {

class Role_HumanLike : public Role {
  ENGINE_COMPONENT(Role_HumanLike)

 public:
  static constexpr float Attack03Interval = 0.1f;
  static constexpr float DisappearSeconds = 3.0f;
  static constexpr float Attack01Cone = 60.0f;
  static constexpr float Attack02Cone = 30.0f;
  static constexpr float Attack03Cone = 30.0f;
  // How fast the dash of the third attack carries the fighter.
  static constexpr float DashSpeed = 20.0f;

  using Action = MyAnimatorManager_HumanLike::ActionType;

  Role_HumanLike() = default;
  // A copy has no companions yet: they belong to the object they were made for.
  Role_HumanLike(const Role_HumanLike& other) : Role(other) {}
  ~Role_HumanLike() override;

  void Init(std::shared_ptr<RoleData> roleData, int id) override;

  // Throws "objs length not 1" unless `objs` holds exactly the frame's delta time. A fighter
  // without its record (reset on its way back to the pool) or its body has nothing to do.
  void OnRoleUpdate(MyEvents::Objs objs);

  // Dying, lying dead, getting up, or no known state: no order interrupts these.
  static bool IsNonInterruptible(Action action);
  static bool IsAttack(Action action);
  static bool IsDefending(Action action);

  // Drops the record and stops the body.
  void ResetState() override;

  // Applies every queued hit at once; `attackIn` tells whether any landed this update.
  void HandleReceivedAttack(bool& attackIn);
  // The dash's repeated hit, paced every Attack03Interval seconds of dash.
  void Attack_03(float deltaTime);

  void AnimationEvent_Attack_01();
  void AnimationEvent_Attack_02();
  void AnimationEvent_Attack_03_MoveStart() { _isDash = true; }
  void AnimationEvent_Attack_03_MoveStop() { _isDash = false; }

  // Whether the fighter has no hit points left; asks for the death animation the first time.
  bool DieCheck();

  bool IsDash() const { return _isDash; }
  // Where and how fast the last role update decided to walk.
  engine::Vector3 Direction() const { return _direction; }
  float MoveSpeed() const { return _moveSpeed; }
  // The attacker's power: its own attack plus its sword's.
  int AttackPowerWithSword() const;

  HandManager* TheHandManager();
  Walker* TheWalker();
  MyAnimatorManager_HumanLike* TheAnimatorManager();

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

  // One role update's decision (the player's controls, the computer's rules): sets _direction,
  // _moveSpeed and the animator's parameters. A plain humanoid decides nothing and stands.
  virtual void Decide(float deltaTime);
  // Clears the animator's parameters and the walk before a decision.
  void ClearDecision();
  // A fighter without hit points asks for the death animation until it plays.
  void RequestDeath(Action action);
  // A running attack plays out; only the dash moves, along `direction`, hitting as it goes.
  void KeepDashing(Action action, engine::Vector3 direction, float deltaTime);

  bool _isDash = false;
  engine::Vector3 _direction{0.0f};
  float _moveSpeed = 0.0f;

 private:
  enum class TestOrder { DistanceConeHostility, HostilityDistanceCone };

  void HitTargets(int power, float shieldBreakingRate, float cone, TestOrder order);
  bool Reaches(const Role& target, float reach, float cone, TestOrder order) const;
  MyAnimatorManager_HumanLike::ActionType CurrentAction();
  engine::Task EquipWeapons(std::uint32_t generation);
  void ReleaseHeldWeapons();
  void ReportMissingWeapon(const std::string& key, const std::string& error);
  // The fighters' role updates run in the order they were enabled (the event bus keeps it),
  // and in a large crowd each one's data has left the cache since the last frame. Each
  // update asks the memory for what the next fighters' updates read: three ahead the
  // fighter's own fields, two ahead what they point at, one ahead the animator behind the
  // manager. The list follows enabling and disabling; it only ever speeds things up.
  void JoinUpdateOrder();
  void LeaveUpdateOrder();
  void PrefetchOwnFields() const;
  void PrefetchWhatFieldsPointAt() const;
  void PrefetchAnimator() const;
  void PrefetchAhead() const;

  engine::Weak<HandManager> _handManager;
  std::unique_ptr<Walker> _walker;
  std::unique_ptr<MyAnimatorManager_HumanLike> _myAnimatorManager;
  MyCoolingTime _attack_03_CoolingTime{Attack03Interval};
  // Tells the weapon task of an earlier Init that a newer one took over.
  std::uint32_t _equipGeneration = 0;
  bool _reportedMissingWeapon = false;
  // The update order's neighbours while enabled (not copied: a copy joins on its own).
  Role_HumanLike* _updatedBefore = nullptr;
  Role_HumanLike* _updatedAfter = nullptr;
  static inline Role_HumanLike* _lastInUpdateOrder = nullptr;
};

}  // namespace game
