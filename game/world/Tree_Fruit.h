#pragma once
// A fruit tree: the hero walking up to it picks all its fruit into the bag, once per visit;
// the tree shows its bare look until its map is left, when its object goes back to the pool
// and the tree is full again. On the tree's map piece, with a relay on itself or below;
// subscribes once, when it starts.

#include "engine/core/Component.h"
#include "engine/core/Uncopied.h"
#include "engine/core/Weak.h"
#include "game/world/MyInteractableObject.h"

namespace game {

class Tree_Fruit : public engine::Component {
  ENGINE_COMPONENT(Tree_Fruit)

 public:
  static constexpr int FullFruitCount = 5;
  static constexpr int FruitPropID = 1;

  engine::Weak<engine::GameObject> tree_HaveFruit;
  engine::Weak<engine::GameObject> tree_NoFruit;

  int FruitCount() const { return _fruitCount; }

  void VisitFields(engine::FieldVisitor& visitor) override;

 protected:
  void Start() override;
  void OnDestroy() override;

 private:
  void OnEnter(engine::physics::Collider& other);
  void OnRelease();
  void ShowState();

  int _fruitCount = FullFruitCount;
  engine::Weak<MyInteractableObject> _relay;
};

}  // namespace game
