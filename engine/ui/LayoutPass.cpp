#include "engine/ui/LayoutPass.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <typeinfo>
#include <vector>

#include "engine/ui/LayoutArranger.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {
namespace {

// What the pass needs of a component: the element's rectangle, an arranger, or nothing.
enum class Part : unsigned char { Unknown, Other, Rect, Arranger };

// The part each component type plays, learned once per type with a cast down the class tree;
// afterwards a component is reached with a static cast. The pass asks this of every component
// of every element twice a frame, and casting or comparing type names each time would cost
// more than the rest of a still layout. Types beyond the table's room are cast every time.
class PartsByType {
 public:
  Part Of(const Component& component) {
    const std::type_info* type = &typeid(component);
    std::size_t slot = (reinterpret_cast<std::uintptr_t>(type) >> 4) % Slots;
    for (std::size_t probe = 0; probe < Slots; ++probe, slot = (slot + 1) % Slots) {
      Entry& entry = _entries[slot];
      if (entry.Type == type) return entry.Plays;
      if (entry.Type == nullptr) {
        entry = Entry{type, Learn(component)};
        return entry.Plays;
      }
    }
    return Learn(component);
  }

 private:
  static Part Learn(const Component& component) {
    if (dynamic_cast<const RectTransform*>(&component) != nullptr) return Part::Rect;  // final: exactly it
    if (dynamic_cast<const LayoutArranger*>(&component) != nullptr) return Part::Arranger;
    return Part::Other;
  }

  static constexpr std::size_t Slots = 128;
  struct Entry {
    const std::type_info* Type = nullptr;
    Part Plays = Part::Unknown;
  };
  std::array<Entry, Slots> _entries{};
};

// The layout runs on the thread that owns the scene, as every component hook does.
PartsByType partsByType;

}  // namespace

// An object's rectangle and the arrangers taking part, gathered in one walk of its components;
// an object carries one or two arrangers.
struct LayoutPass::Parts {
  explicit Parts(const GameObject& object) {
    for (const auto& component : object.Components()) {
      if (component->IsDestroying()) continue;
      switch (partsByType.Of(*component)) {
        case Part::Rect:
          if (Rect == nullptr) Rect = static_cast<RectTransform*>(component.get());
          break;
        case Part::Arranger: {
          auto* arranger = static_cast<LayoutArranger*>(component.get());
          if (!arranger->IsArranging() || Count == Arrangers.size()) break;
          Arrangers[Count++] = arranger;
          Sizes = Sizes || arranger->SizesElement();
          break;
        }
        default: break;
      }
    }
  }
  bool Arranges(const GameObject& child) const {
    for (std::size_t i = 0; i < Count; ++i) {
      if (Arrangers[i]->ArrangesChild(child)) return true;
    }
    return false;
  }

  RectTransform* Rect = nullptr;
  std::array<LayoutArranger*, 4> Arrangers{};
  std::size_t Count = 0;
  bool Sizes = false;  // an arranger here sets the element's Size
};

// The active children of the objects being placed, each with its parts, gathered once per
// child and kept on one stack for the whole pass, so a steady pass allocates nothing.
struct LayoutPass::ChildParts {
  const GameObject* Object;
  Parts Of;
};

namespace {
std::vector<LayoutPass::ChildParts> childStack;
}  // namespace

void LayoutPass::LayOutElement(RectTransform& element, const PixelRect& parent, float scale) {
  const GameObject& object = element.GetGameObject();
  const Parts parts(object);
  if (parts.Sizes) Size(object, parts);
  element.Place(parent, scale);
  PlaceBelow(object, parts, element.Rect(), scale);
}

void LayoutPass::LayOutBelow(const GameObject& object, const PixelRect& rect, float scale) {
  PlaceBelow(object, Parts(object), rect, scale);
}

RectTransform* LayoutPass::ArrangingParent(const GameObject& child) {
  const GameObject* parent = child.Parent();
  if (parent == nullptr) return nullptr;
  const Parts parts(*parent);
  return parts.Arranges(child) ? parts.Rect : nullptr;
}

RectTransform* LayoutPass::RectOf(const GameObject& object) {
  for (const auto& component : object.Components()) {
    if (!component->IsDestroying() && partsByType.Of(*component) == Part::Rect) return static_cast<RectTransform*>(component.get());
  }
  return nullptr;
}

std::optional<Vector2> LayoutPass::MeasureChildren(const GameObject& object, Vector2 available) {
  const Parts parts(object);
  for (std::size_t i = 0; i < parts.Count; ++i) {
    if (std::optional<Vector2> measured = parts.Arrangers[i]->MeasureChildren(available)) return measured;
  }
  return std::nullopt;
}

// An element's Size depends only on the sizing elements below it (a child that nobody sizes
// keeps its own Size, whatever lies under it), so the sizes step follows those, bottom-up.
void LayoutPass::Size(const GameObject& object, const Parts& parts) {
  if (parts.Rect == nullptr) return;
  for (const auto& child : object.Children()) {
    if (!child->ActiveSelf()) continue;
    const Parts childParts(*child);
    if (childParts.Sizes) Size(*child, childParts);
  }
  for (std::size_t i = 0; i < parts.Count; ++i) {
    if (parts.Arrangers[i]->SizesElement()) parts.Arrangers[i]->SizeElement(*parts.Rect);
  }
}

void LayoutPass::PlaceBelow(const GameObject& object, const Parts& parts, const PixelRect& rect, float scale) {
  const std::size_t first = childStack.size();
  for (const auto& child : object.Children()) {
    if (child->ActiveSelf()) childStack.push_back(ChildParts{child.get(), Parts(*child)});
  }
  const std::size_t end = childStack.size();
  // Sizes before positions: the arrangers here and the anchors read the children's Size.
  for (std::size_t i = first; i < end; ++i) {
    if (childStack[i].Of.Sizes) Size(*childStack[i].Object, childStack[i].Of);
  }
  for (std::size_t i = 0; i < parts.Count; ++i) parts.Arrangers[i]->ArrangeChildren(rect, scale);
  for (std::size_t i = first; i < end; ++i) {
    // A copy: the placing below pushes onto the same stack, which may move it.
    const ChildParts child = childStack[i];
    PixelRect frame = rect;
    if (child.Of.Rect != nullptr) {
      if (!parts.Arranges(*child.Object)) child.Of.Rect->Place(rect, scale);
      frame = child.Of.Rect->Rect();
    }
    PlaceBelow(*child.Object, child.Of, frame, scale);
  }
  childStack.erase(childStack.begin() + static_cast<std::ptrdiff_t>(first), childStack.end());
}

}  // namespace engine::ui
