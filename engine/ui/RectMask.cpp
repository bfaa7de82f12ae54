/*
 * Answers clipping questions by walking from an object up through its ancestors, the object itself
 * included, and looking at each enabled mask that has a RectTransform. The rectangles are those of
 * the last layout.
 */
#include "engine/ui/RectMask.h"

#include "engine/ui/RectTransform.h"

namespace engine::ui {
namespace {

const RectMask* EnabledMask(const GameObject& object) {
  const RectMask* mask = object.GetComponent<RectMask>();
  return mask != nullptr && mask->Enabled() ? mask : nullptr;
}

}  // namespace

std::optional<PixelRect> RectMask::ClipRectOf(const GameObject& object) {
  std::optional<PixelRect> clip;
  for (const GameObject* up = &object; up != nullptr; up = up->Parent()) {
    if (EnabledMask(*up) == nullptr) continue;
    const RectTransform* rect = up->GetComponent<RectTransform>();
    if (rect == nullptr) continue;
    // An empty rectangle means the masks share no area, which differs from no value, meaning that
    // nothing clips.
    clip = clip ? PixelRect::Intersect(*clip, rect->Rect()) : rect->Rect();
  }
  return clip;
}

bool RectMask::IsUnclipped(const GameObject& object, Vector2 point) {
  for (const GameObject* up = &object; up != nullptr; up = up->Parent()) {
    if (EnabledMask(*up) == nullptr) continue;
    const RectTransform* rect = up->GetComponent<RectTransform>();
    // Contains is strict, so a point exactly on a mask's edge counts as clipped.
    if (rect != nullptr && !rect->Rect().Contains(point)) return false;
  }
  return true;
}

bool RectMask::IsVisible(const RectTransform& rect, Vector2 point) {
  return rect.Rect().Contains(point) && IsUnclipped(rect.GetGameObject(), point);
}

}  // namespace engine::ui
