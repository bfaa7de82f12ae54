#pragma once
// A decorative figure that only holds two weapons: at start it puts a copy of `w1` in the
// left hand and of `w2` in the right hand of its HandManager. Set up in the scene.

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Weak.h"
#include "game/roles/HandManager.h"

namespace game {

class NPC_Bone_01 : public engine::Component {
  ENGINE_COMPONENT(NPC_Bone_01)

 public:
  engine::Weak<engine::GameObject> w1;
  engine::Weak<engine::GameObject> w2;
  float walkSpeed = 0.0f;
  float runSpeed = 0.0f;

  void VisitFields(engine::FieldVisitor& visitor) override;

 protected:
  void Start() override;

 private:
  engine::Weak<HandManager> _handManager;
  engine::Vector3 _direction{0.0f};
};

}  // namespace game
