#include "engine/ui/DrawOrder.h"

#include <cstddef>
#include <memory>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/ui/Canvas.h"

namespace engine::ui {
namespace {

int Depth(const GameObject& object) {
  int depth = 0;
  for (const GameObject* up = object.Parent(); up != nullptr; up = up->Parent()) ++depth;
  return depth;
}

const GameObject& Ancestor(const GameObject& object, int steps) {
  const GameObject* up = &object;
  for (int i = 0; i < steps; ++i) up = up->Parent();
  return *up;
}

std::ptrdiff_t IndexIn(const std::vector<std::unique_ptr<GameObject>>& list, const GameObject& object) {
  for (std::size_t i = 0; i < list.size(); ++i) {
    if (list[i].get() == &object) return static_cast<std::ptrdiff_t>(i);
  }
  return -1;
}

// The place of `object` among its siblings (or among its scene's roots).
std::ptrdiff_t SiblingIndex(const GameObject& object) {
  if (object.Parent() != nullptr) return IndexIn(object.Parent()->Children(), object);
  if (object.GetScene() != nullptr) return IndexIn(object.GetScene()->Roots(), object);
  return -1;
}

// The place of the canvas that draws `root`'s tree, or -1 when no enabled canvas does.
std::ptrdiff_t CanvasIndex(const GameObject& root) {
  const auto canvases = Canvas::EnabledCanvases();
  for (std::size_t i = 0; i < canvases.size(); ++i) {
    if (&canvases[i]->GetGameObject() == &root) return static_cast<std::ptrdiff_t>(i);
  }
  return -1;
}

}  // namespace

bool DrawOrder::DrawsOver(const GameObject& upper, const GameObject& lower) {
  if (&upper == &lower || upper.IsAncestorOf(lower) || lower.IsAncestorOf(upper)) return false;
  // Climb both to the children of their lowest common ancestor; their sibling order decides.
  const int upperDepth = Depth(upper);
  const int lowerDepth = Depth(lower);
  const GameObject* a = &Ancestor(upper, upperDepth > lowerDepth ? upperDepth - lowerDepth : 0);
  const GameObject* b = &Ancestor(lower, lowerDepth > upperDepth ? lowerDepth - upperDepth : 0);
  while (a->Parent() != b->Parent()) {
    a = a->Parent();
    b = b->Parent();
  }
  if (a->Parent() == nullptr) {
    // Two trees: the canvas enabled later draws later.
    const std::ptrdiff_t canvasA = CanvasIndex(*a);
    const std::ptrdiff_t canvasB = CanvasIndex(*b);
    if (canvasA != canvasB) return canvasA > canvasB;
  }
  return SiblingIndex(*a) > SiblingIndex(*b);
}

}  // namespace engine::ui
