#pragma once
// The floating damage number: a pooled world text that rises above a fighter, faces the way
// the main camera looks and goes back to its pool after a fifth of a second. Lives on the root
// of the "JumpNumber" template; it fades out as it goes. Role::ShowJumpNumber takes one, calls Init and activates it;
// while enabled it moves on every role update.

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Weak.h"
#include "engine/ui/TextMesh.h"
#include "game/base/MyEvents.h"
#include "game/world/MyObject.h"

namespace game {

class JumpNumber : public engine::Component {
  ENGINE_COMPONENT(JumpNumber)

 public:
  static constexpr float RiseSpeed = 5.0f;
  static constexpr double LifeTime = 0.2;

  engine::Weak<engine::ui::TextMesh> glyphcard;

  void VisitFields(engine::FieldVisitor& visitor) override;

  void Init(int number, engine::Vector3 position, engine::Color color);
  void OnRoleUpdate(MyEvents::Objs objs);
  // Back to the pool at once (its fighter is leaving the map).
  void ReleaseNow();

  float ShownTime() const { return _time; }

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  MyObject* TheMyObject();

  engine::Weak<MyObject> _myObject;
  float _time = 0.0f;
  engine::Color _color{1.0f};
};

}  // namespace game
