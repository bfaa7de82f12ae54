/*
 * Each UI update settles which device was used last, applies the player's size if it changed, then
 * writes the resulting alpha to the canvas group. The device comes first so that a touch brings
 * the control back in the same update. Sizes are computed from a snapshot of the scene's values,
 * taken at the first change.
 */
#include "game/input/TouchControls_UI.h"

#include "engine/input/Input.h"
#include "engine/ui/RectTransform.h"

namespace game {

void TouchControls_UI::OnEnable() {
  MyEvents::Regist(MyEvents::EventKey::OnUIUpdate, MyEvents::CommonEvent::Bind<&TouchControls_UI::OnUIUpdate>(this));
}

void TouchControls_UI::OnDisable() {
  MyEvents::Remove(MyEvents::EventKey::OnUIUpdate, MyEvents::CommonEvent::Bind<&TouchControls_UI::OnUIUpdate>(this));
}

void TouchControls_UI::OnUIUpdate(MyEvents::Objs) {
  FollowLastDevice();
  FollowPlayerSize();
  Group().Alpha = _padInUse ? 0.0f : Opacity * PlayerOpacity;
}

void TouchControls_UI::FollowLastDevice() {
  using engine::input::Input;
  // Touch outranks the pad when both act in one frame. A connected but idle pad changes nothing,
  // so the last device used keeps its say.
  const bool touched = Input::TouchCount() > 0 || Input::LeftMouseDown();
  if (touched) {
    _padInUse = false;
  } else if (Input::Pad().InUse()) {
    _padInUse = true;
  } else if (!Input::Pad().Connected) {
    // A pad unplugged brings the touch controls straight back.
    _padInUse = false;
  }
}

void TouchControls_UI::FollowPlayerSize() {
  using engine::ui::RectTransform;
  if (PlayerSize == _appliedSize) return;
  auto* rect = GetComponent<RectTransform>();
  if (rect == nullptr) return;
  std::vector<RectTransform*> children;
  for (const auto& child : GetGameObject().Children()) {
    auto* childRect = child->GetComponent<RectTransform>();
    // A child control sizes itself.
    if (child->GetComponent<TouchControls_UI>() != nullptr) continue;
    if (childRect != nullptr && childRect->AnchorMin == childRect->AnchorMax) children.push_back(childRect);
  }
  // Scaling from the snapshot stops changes from compounding: a width of 100 becomes 150 at size
  // 1.5 and then 200 at size 2, not 300.
  if (_sceneShape.empty()) {
    _sceneShape.push_back(rect->Size);
    _sceneShape.push_back(rect->Offset);
    for (RectTransform* child : children) _sceneShape.push_back(child->Size);
  }
  // Two entries belong to this control and the rest to its children, in the order collected above.
  if (_sceneShape.size() != children.size() + 2) return;  // children came or went: keep the last size
  rect->Size = _sceneShape[0] * PlayerSize;
  rect->Offset = _sceneShape[1] * PlayerSize;
  for (std::size_t i = 0; i < children.size(); ++i) children[i]->Size = _sceneShape[i + 2] * PlayerSize;
  // Recorded after the sizes are written, so an early return leaves the change pending for the
  // next update.
  _appliedSize = PlayerSize;
}

engine::ui::CanvasGroup& TouchControls_UI::Group() {
  if (!_group) {
    auto* group = GetComponent<engine::ui::CanvasGroup>();
    _group = group != nullptr ? group : &GetGameObject().AddComponent<engine::ui::CanvasGroup>();
  }
  return *_group.Get();
}

}  // namespace game
