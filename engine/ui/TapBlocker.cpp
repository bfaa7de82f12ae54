/*
 * Keeps a list of enabled blockers and, once a frame, turns it into a snapshot of visible areas
 * that the two queries read. A blocker enabled after TakeFrameBlockers therefore counts only from
 * the next call, and one disabled meanwhile still counts until then.
 */
#include "engine/ui/TapBlocker.h"

#include <algorithm>
#include <optional>

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/DrawOrder.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

void TapBlocker::OnEnable() {
  _enabled.push_back(this);
  // Room for every blocker at once, so taking a frame's blockers never allocates.
  _frame.reserve(_enabled.size());
}

void TapBlocker::OnDisable() { std::erase(_enabled, this); }

void TapBlocker::TakeFrameBlockers() {
  _frame.clear();
  for (const TapBlocker* blocker : _enabled) {
    const GameObject& object = blocker->GetGameObject();
    const RectTransform* rect = object.GetComponent<RectTransform>();
    // A faded-out blocker (the black screen between map changes) lets every tap through.
    if (rect == nullptr || CanvasGroup::EffectiveAlpha(object) <= 0.0f) continue;
    PixelRect area = rect->Rect();
    // Only the part a mask leaves visible blocks: an area 0 to 100 wide clipped to 60 to 200
    // covers 60 to 100.
    if (const std::optional<PixelRect> clip = RectMask::ClipRectOf(object)) area = PixelRect::Intersect(area, *clip);
    if (!area.IsEmpty()) _frame.push_back(Cover{Weak<const GameObject>(&object), area});
  }
}

bool TapBlocker::IsCovered(const GameObject& element, Vector2 point) {
  return std::any_of(_frame.begin(), _frame.end(), [&element, point](const Cover& cover) {
    // The object may be destroyed after the snapshot; its weak reference then reads null and it
    // stops blocking.
    const GameObject* blocker = cover.Element.Get();
    return blocker != nullptr && cover.Area.Contains(point) && DrawOrder::DrawsOver(*blocker, element);
  });
}

bool TapBlocker::AnyBeneath(const GameObject& element) {
  return std::any_of(_frame.begin(), _frame.end(), [&element](const Cover& cover) {
    const GameObject* blocker = cover.Element.Get();
    return blocker != nullptr && DrawOrder::DrawsOver(element, *blocker);
  });
}

}  // namespace engine::ui
