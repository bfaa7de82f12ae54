/*
 * Parents a weapon to a hand point at a fixed local pose and remembers it through a weak
 * reference.
 */
#include "game/roles/HandManager.h"

namespace game {

void HandManager::VisitFields(engine::FieldVisitor& visitor) {
  engine::Reference(visitor, "hand_Left", hand_Left);
  engine::Reference(visitor, "hand_Right", hand_Right);
}

void HandManager::SetWeapon_Left(engine::GameObject& shield) {
  _shield = &shield;
  Attach(shield, hand_Left.Get(), {0.0f, -90.0f, -90.0f});
}

void HandManager::SetWeapon_Right(engine::GameObject& sword) {
  _sword = &sword;
  Attach(sword, hand_Right.Get(), {0.0f, 0.0f, 0.0f});
}

void HandManager::ClearWeapons() {
  _shield = nullptr;
  _sword = nullptr;
}

void HandManager::Attach(engine::GameObject& weapon, engine::GameObject* hand, engine::Vector3 euler) {
  // Without a hand the weapon keeps its current parent, yet the pose below is still written, so it
  // then sits at that parent's origin.
  if (hand != nullptr) weapon.SetParent(hand, false);
  engine::Transform& transform = weapon.GetTransform();
  transform.SetLocalPosition(engine::Vector3(0.0f));
  transform.SetLocalEulerAngles(euler);
  transform.SetLocalScale(engine::Vector3(1.0f));
}

}  // namespace game
