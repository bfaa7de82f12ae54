#include "game/input/TouchControls_UI.h"

#include "engine/input/Input.h"

namespace game {

void TouchControls_UI::OnEnable() {
  MyEvents::Regist(MyEvents::EventKey::OnUIUpdate, MyEvents::CommonEvent::Bind<&TouchControls_UI::OnUIUpdate>(this));
}

void TouchControls_UI::OnDisable() {
  MyEvents::Remove(MyEvents::EventKey::OnUIUpdate, MyEvents::CommonEvent::Bind<&TouchControls_UI::OnUIUpdate>(this));
}

void TouchControls_UI::OnUIUpdate(MyEvents::Objs) {
  FollowLastDevice();
  Group().Alpha = _padInUse ? 0.0f : Opacity * PlayerOpacity;
}

void TouchControls_UI::FollowLastDevice() {
  using engine::input::Input;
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

engine::ui::CanvasGroup& TouchControls_UI::Group() {
  if (!_group) {
    auto* group = GetComponent<engine::ui::CanvasGroup>();
    _group = group != nullptr ? group : &GetGameObject().AddComponent<engine::ui::CanvasGroup>();
  }
  return *_group.Get();
}

}  // namespace game
