#pragma once
// The two hands of a humanoid: the left holds the shield, the right the sword. On the
// fighter's root object, hand points set in the template; Role_HumanLike's weapon task and
// NPC_Bone_01 put weapons in them.

#include "engine/core/Component.h"
#include "engine/core/Weak.h"

namespace game {

class HandManager : public engine::Component {
  ENGINE_COMPONENT(HandManager)

 public:
  engine::Weak<engine::GameObject> hand_Left;
  engine::Weak<engine::GameObject> hand_Right;

  void VisitFields(engine::FieldVisitor& visitor) override;

  engine::GameObject* Shield() const { return _shield.Get(); }
  engine::GameObject* Sword() const { return _sword.Get(); }

  // Each weapon sits exactly on its hand point, whatever its earlier place.
  void SetWeapon_Left(engine::GameObject& shield);
  void SetWeapon_Right(engine::GameObject& sword);
  // Forgets the held weapons (they went back to their pools).
  void ClearWeapons();

 private:
  static void Attach(engine::GameObject& weapon, engine::GameObject* hand, engine::Vector3 euler);

  engine::Weak<engine::GameObject> _shield;
  engine::Weak<engine::GameObject> _sword;
};

}  // namespace game
