#pragma once
// The fighter base that every fighter on a map carries (the hero, allies, enemies): its id on
// the current map, its runtime record and the queue of hits landed on it since its last role
// update. Placed by the map change (Init), queried by other fighters, reset and released by the
// game manager. Moving, animating and fighting belong to the classes derived from it.

#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "game/data/RoleData.h"

namespace game {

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

  int _roleID = 0;
  // Shared with the saved game for the hero and the allies; null after ResetState.
  std::shared_ptr<RoleData> TheRoleData;
  std::vector<AttackedData> AttackedDataList;

  int RoleID() const { return _roleID; }

  virtual void Init(std::shared_ptr<RoleData> roleData, int id);
  virtual void ResetState();

  // Queues a hit; the owner applies it in its next role update.
  void Attacked(int attackPower, float shieldBreakingRate, bool beatBack, engine::Vector3 attackPosition);
};

}  // namespace game
