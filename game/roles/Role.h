#pragma once
// The fighter base that every fighter on a map carries (the hero, allies, enemies): its id on
// the current map, its runtime record and the queue of hits landed on it since its last role
// update, plus the rules all combat shares (hostility, angle, distance, nearest enemy), the
// floating damage number and the delayed removal. Placed by the map change (Init), queried by
// other fighters, reset and released by the game manager.

#include <cstddef>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "game/base/RoleTable.h"
#include "game/data/RoleData.h"

namespace game {

class JumpNumber;

class Role : public engine::Component {
  ENGINE_COMPONENT(Role)

 public:
  // One hit received and not yet applied.
  struct AttackedData {
    int AttackPower = 0;
    float ShieldBreakingRate = 0.0f;
    bool BeatBack = false;
    engine::Vector3 AttackerPosition{};
  };

  static constexpr const char* JumpNumberKey = "JumpNumber";
  // How far above the fighter's feet a damage number appears.
  static constexpr float JumpNumberHeight = 2.0f;
  // What Init makes room for, so a fight allocates nothing: hits queued between two updates of
  // a living fighter (four dozen attackers landing a swing and a dash on it at once;
  // a fallen fighter's queue stops at this size, see Attacked), damage numbers riding on the
  // fighter at once (one per update for their fifth of a second).
  static constexpr std::size_t HitsReserved = 96;
  static constexpr std::size_t JumpNumbersReserved = 16;
  // Damage numbers in a row take turns over this many places around the fighter's head.
  static constexpr int JumpNumberPlaces = 4;

  Role() = default;
  // A copy is a fresh fighter: no record, no queued hits.
  Role(const Role& other) : engine::Component(other) {}

  int _roleID = 0;
  // Shared with the saved game for the hero and the allies; null after ResetState.
  std::shared_ptr<RoleData> TheRoleData;
  std::vector<AttackedData> AttackedDataList;

  int RoleID() const { return _roleID; }

  // Takes the record and the id, and makes room for the fight ahead: the hit queue, the
  // damage numbers under the fighter and on the event bus, and the frame tasks of the numbers
  // and of the removal after death for every fighter on the map.
  virtual void Init(std::shared_ptr<RoleData> roleData, int id);
  // Drops the record and gives back the damage numbers still riding on this fighter, so none
  // goes into the pool with it.
  virtual void ResetState();

  // Queues a hit; the owner applies it in its next role update. A fallen fighter queues at most
  // HitsReserved, since its update discards them all anyway.
  void Attacked(int attackPower, float shieldBreakingRate, bool beatBack, engine::Vector3 attackPosition);

  // The hero's side attacks enemies and enemies the hero's side. A fighter without a record
  // (reset, on its way back to the pool) is nobody's target and targets nobody.
  bool IsAttackTarget(const Role& role) const;
  // Degrees (0..180) between the facing and the direction to `position`, height included.
  float AngleWithForward(engine::Vector3 position) const;
  float Distance(const Role& role) const;
  // The nearest living enemy in `roles`; the earlier one in the table on equal distances;
  // nullptr when there is none. Searches the fighters' grid outward from this fighter (see
  // FighterGrid), so it looks at the fighters about as near as the one it finds.
  Role* FindNearestEnemy(const RoleTable& roles) const;
  // A fighter this one may attack with hit points left.
  bool IsLivingEnemy(const Role* entry) const;

  // Floats `number` above the fighter: red for the hero's side, white for enemies.
  void ShowJumpNumber(int number);
  // Asks the game manager to remove this fighter after `seconds`, unless it was reset before.
  void DisappearAfterSeconds(float seconds);

  static engine::Color JumpNumberColor(RoleData::IdentityType identity);

 private:
  void ReserveForFight();
  void ReserveTaskRoom(std::size_t fighters);
  engine::Task ShowJumpNumberTask(int number, engine::Color color);
  engine::Vector3 NextJumpNumberOffset();
  engine::Task DisappearTask(float seconds);

  // Reused by ResetState to find the numbers under this fighter without allocating.
  std::vector<JumpNumber*> _jumpNumbers;
  int _jumpNumberPlace = 0;
};

}  // namespace game
