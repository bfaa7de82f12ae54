/*
 * Gathers the participating children, compares them and the group's inputs with a snapshot of the
 * last arrangement, and on a difference hands the padded inner rectangle to the subclass's
 * PlaceChildren. Measuring refills the same child list but leaves the snapshot alone, so it never
 * hides a pending change. CollectChildren has to run first, since the comparison, the placing and
 * the snapshot all read its list.
 */
#include "engine/ui/LayoutGroup.h"

#include "engine/ui/LayoutPass.h"
#include "engine/ui/LayoutStats.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

LayoutGroup* LayoutGroup::On(const GameObject& object) {
  for (const auto& component : object.Components()) {
    auto* group = dynamic_cast<LayoutGroup*>(component.get());
    if (group != nullptr && !group->IsDestroying() && group->Enabled()) return group;
  }
  return nullptr;
}

void LayoutGroup::Arrange(const PixelRect& rect, float scale) {
  CollectChildren();
  if (SameAsArranged(rect, scale)) return;
  LayoutStats::CountArrangement();
  // Screen y grows upward, so the low corner takes the bottom padding (w) and the high corner the
  // top (z). At scale 2 a left padding of 10 moves the edge 20 pixels.
  const Vector2 low = rect.Min() + Vector2(Padding.x, Padding.w) * scale;
  const Vector2 high = rect.Max() - Vector2(Padding.y, Padding.z) * scale;
  // Padding wider than the rectangle would give a negative size; the max collapses it to zero at
  // the low corner.
  PlaceChildren(PixelRect::FromMinMax(low, glm::max(low, high)), scale, _children);
  // Taken after placing, so the snapshot holds the sizes the children have once PlaceChildren is
  // done.
  Remember(rect, scale);
}

Vector2 LayoutGroup::PreferredSize(Vector2 available) {
  CollectChildren();
  const Vector2 padding(Padding.x + Padding.y, Padding.z + Padding.w);
  return ContentSize(available - padding, _children) + padding;
}

void LayoutGroup::CollectChildren() {
  _children.clear();
  for (const auto& child : GetGameObject().Children()) {
    if (!child->ActiveSelf() || child->IsDestroying()) continue;
    RectTransform* rect = LayoutPass::RectOf(*child);
    if (rect == nullptr) continue;
    _children.push_back(rect);
  }
}

bool LayoutGroup::SameAsArranged(const PixelRect& rect, float scale) const {
  // Only the size counts: the children are below this object, so when its rectangle merely
  // moved (a scrolled list's content) they moved with it and stand where they belong.
  if (!_arrangedOnce || rect.Size != _arrangedRect.Size || scale != _arrangedScale) return false;
  if (OwnSettings() != _arrangedSettings || Padding != _arrangedPadding || ChildAlignment != _arrangedAlignment) return false;
  if (_children.size() != _arranged.size()) return false;
  for (std::size_t i = 0; i < _children.size(); ++i) {
    const RectTransform* child = _children[i];
    // Compared index by index, so two siblings swapping places count as a change even at equal
    // sizes.
    if (_arranged[i] != ChildState{child, child->Size}) return false;
  }
  return true;
}

void LayoutGroup::Remember(const PixelRect& rect, float scale) {
  _arranged.clear();
  for (const RectTransform* child : _children) _arranged.push_back({child, child->Size});
  _arrangedRect = rect;
  _arrangedScale = scale;
  _arrangedSettings = OwnSettings();
  _arrangedPadding = Padding;
  _arrangedAlignment = ChildAlignment;
  _arrangedOnce = true;
}

void LayoutGroup::VisitGroupFields(FieldVisitor& visitor) {
  visitor.Field("padding", Padding);
  EnumField(visitor, "childAlignment", ChildAlignment);
}

float LayoutGroup::AlignedStart(float low, float high, float extent, int step) {
  switch (step) {
    case 0: return low;
    // With low 100, high 500 and extent 100 this gives 250; an extent larger than the span sticks
    // out equally at both ends.
    case 1: return (low + high - extent) * 0.5f;
    default: return high - extent;
  }
}

}  // namespace engine::ui
