/*
 * Copies an object tree in two passes. CopyNode builds the detached copy and records which new
 * object stands for each copied id, then the remapper visits the copied components and redirects
 * references found in that map. The Instantiate overloads place the result in a scene or under a
 * parent.
 */
#include "engine/core/Instantiate.h"

#include <unordered_map>

namespace engine {
namespace {

using CopyMap = std::unordered_map<std::uint64_t, Object*>;

// Index fills the upper 32 bits and generation the lower: index 2, generation 5 gives
// 0x0000000200000005.
std::uint64_t Key(ObjectId id) { return (static_cast<std::uint64_t>(id.Index) << 32) | id.Generation; }

class ReferenceRemapper final : public FieldVisitor {
 public:
  explicit ReferenceRemapper(const CopyMap& copies) : _copies(copies) {}
  void Reference(std::string_view, WeakBase& reference, const ReferenceKind&) override {
    auto found = _copies.find(Key(reference.Id()));
    if (found != _copies.end()) reference.ResetObject(found->second);
  }

 private:
  const CopyMap& _copies;
};

std::unique_ptr<GameObject> CopyNode(const GameObject& original, CopyMap& copies, std::vector<Component*>& copiedComponents) {
  auto copy = std::make_unique<GameObject>(original.Name());
  copies.emplace(Key(original.Id()), copy.get());
  copy->SetLayer(original.Layer());
  copy->SetActive(original.ActiveSelf());
  copy->GetTransform().CopyLocalFrom(original.GetTransform());
  for (const auto& component : original.Components()) {
    if (component->IsDestroying()) continue;
    Component& copied = copy->AddComponent(component->Clone());
    copies.emplace(Key(component->Id()), &copied);
    copiedComponents.push_back(&copied);
  }
  for (const auto& child : original.Children()) {
    // The copy has no scene yet, so adding children and components here runs no hooks.
    copy->AddChild(CopyNode(*child, copies, copiedComponents));
  }
  return copy;
}

}  // namespace

std::unique_ptr<GameObject> CloneTree(const GameObject& original) {
  CopyMap copies;
  std::vector<Component*> copiedComponents;
  std::unique_ptr<GameObject> copy = CopyNode(original, copies, copiedComponents);
  ReferenceRemapper remapper(copies);
  // Runs after the whole tree is built, because a component may refer to an object that is copied
  // later than itself.
  for (Component* component : copiedComponents) component->VisitFields(remapper);
  return copy;
}

GameObject& Instantiate(const GameObject& original, Scene& scene) {
  std::unique_ptr<GameObject> copy = CloneTree(original);
  // A root has no parent, so its local pose is its world pose. It is set before Add, so Awake
  // already sees it.
  copy->GetTransform().SetLocalPosition(original.GetTransform().Position());
  copy->GetTransform().SetLocalRotation(original.GetTransform().Rotation());
  return scene.Add(std::move(copy));
}

GameObject& Instantiate(const GameObject& original, GameObject& parent, bool worldPositionStays) {
  std::unique_ptr<GameObject> copy = CloneTree(original);
  GameObject& added = parent.AddChild(std::move(copy));
  if (worldPositionStays) {
    // The world pose can be set only once the parent is known, so hooks run by AddChild still see
    // the local values.
    added.GetTransform().SetPosition(original.GetTransform().Position());
    added.GetTransform().SetRotation(original.GetTransform().Rotation());
  }
  return added;
}

}  // namespace engine
