/*
 * Copies two weapons into the scene at start and passes them to the hand manager, which attaches
 * them.
 */
#include "game/roles/NPC_Bone_01.h"

#include "engine/core/Instantiate.h"

namespace game {

void NPC_Bone_01::VisitFields(engine::FieldVisitor& visitor) {
  engine::Reference(visitor, "w1", w1);
  engine::Reference(visitor, "w2", w2);
  visitor.Field("walkSpeed", walkSpeed);
  visitor.Field("runSpeed", runSpeed);
  engine::Reference(visitor, "_handManager", _handManager);
}

void NPC_Bone_01::Start() {
  HandManager* hands = _handManager.Get();
  engine::Scene* scene = GetScene();
  // Tested before copying, so no loose weapons are left in the scene when there are no hands.
  if (hands == nullptr || scene == nullptr) return;
  if (engine::GameObject* left = w1.Get()) hands->SetWeapon_Left(engine::Instantiate(*left, *scene));
  if (engine::GameObject* right = w2.Get()) hands->SetWeapon_Right(engine::Instantiate(*right, *scene));
}

}  // namespace game
