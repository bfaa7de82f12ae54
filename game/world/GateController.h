#pragma once
// A gate's two orders, open and close, given to the animator on the gate's own object as the
// triggers "open" and "close"; the animator's states do the moving. On the gate's map piece.

#include "engine/animation/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/Weak.h"

namespace game {

class GateController : public engine::Component {
  ENGINE_COMPONENT(GateController)

 public:
  engine::Weak<engine::animation::Animator> _animator;

  void Open() { SetTrigger("open"); }
  void Close() { SetTrigger("close"); }

  void VisitFields(engine::FieldVisitor& visitor) override;

 private:
  void SetTrigger(std::string_view trigger);
};

}  // namespace game
