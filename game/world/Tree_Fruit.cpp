/*
 * Keeps one number, the fruit left, and derives the tree's look from it. Start hooks the relay's
 * trigger and the object's release; the first empties the count into the bag, the second refills
 * it, and both then call ShowState.
 */
#include "game/world/Tree_Fruit.h"

#include "engine/base/Log.h"
#include "game/base/EconomyFront.h"
#include "game/world/MyObject.h"

namespace game {

void Tree_Fruit::VisitFields(engine::FieldVisitor& visitor) {
  engine::Reference(visitor, "tree_HaveFruit", tree_HaveFruit);
  engine::Reference(visitor, "tree_NoFruit", tree_NoFruit);
}

void Tree_Fruit::Start() {
  _relay = GetGameObject().GetComponentInChildren<MyInteractableObject>();
  if (_relay) {
    _relay->OnInteractableObjectTriggerEnter.Add<&Tree_Fruit::OnEnter>(this);
  } else {
    engine::Log::Error("fruit tree '{}' has no MyInteractableObject: it never gives fruit", GetGameObject().Name());
  }
  ShowState();
  if (MyObject* object = GetComponent<MyObject>()) object->OnRelease_MyObject.Add<&Tree_Fruit::OnRelease>(this);
}

void Tree_Fruit::OnDestroy() {
  // The relay is held weakly and may be gone before the tree, so it is tested again here.
  if (_relay) _relay->OnInteractableObjectTriggerEnter.Remove<&Tree_Fruit::OnEnter>(this);
  if (MyObject* object = GetComponent<MyObject>()) object->OnRelease_MyObject.Remove<&Tree_Fruit::OnRelease>(this);
}

void Tree_Fruit::OnEnter(engine::physics::Collider& other) {
  if (_fruitCount <= 0 || !MyInteractableObject::IsHero(other)) return;
  EconomyFront* economy = EconomyFront::Instance();
  // Leaving before the count is cleared keeps the fruit on the tree when there is no economy to
  // receive it.
  if (economy == nullptr) return;
  economy->AddProp(FruitPropID, _fruitCount);
  _fruitCount = 0;
  ShowState();
}

void Tree_Fruit::OnRelease() {
  _fruitCount = FullFruitCount;
  ShowState();
}

void Tree_Fruit::ShowState() {
  const bool hasFruit = _fruitCount > 0;
  if (tree_HaveFruit) tree_HaveFruit->SetActive(hasFruit);
  if (tree_NoFruit) tree_NoFruit->SetActive(!hasFruit);
}

}  // namespace game
