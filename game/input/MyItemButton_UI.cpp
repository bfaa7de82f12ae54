#include "game/input/MyItemButton_UI.h"

#include <glm/geometric.hpp>

#include <cmath>

#include "engine/ui/FocusNavigator.h"
#include "engine/ui/PointerClaims.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/TapBlocker.h"
#include "game/base/Sound.h"
#include "game/input/MyTouchHandler.h"

namespace game {

using engine::input::TouchPhase;

namespace {

// The mouse's finger in the touch table is the engine's mouse pointer for drag claims.
bool ScrolledAway(const engine::input::Touch& touch) {
  const int pointer = touch.FingerId == MyTouchHandler::MouseFingerId ? engine::ui::PointerClaims::MousePointer : touch.FingerId;
  return engine::ui::PointerClaims::IsClaimed(pointer);
}

bool IsTapOnButton(const engine::input::Touch& touch, engine::Vector3 began, engine::Vector3 centre, engine::Vector2 halfSize) {
  if (touch.Phase != TouchPhase::Ended || ScrolledAway(touch)) return false;
  const engine::Vector2 lift = touch.Position;
  if (!(std::abs(lift.x - centre.x) < halfSize.x && std::abs(lift.y - centre.y) < halfSize.y)) return false;
  // Only the lift point must be inside; the down point need only be near it.
  return glm::distance(engine::Vector2(began.x, began.y), lift) < MyItemButton_UI::MaxTapTravel;
}

}  // namespace

void MyItemButton_UI::OnEnable() {
  MyEvents::Regist(MyEvents::EventKey::OnUIUpdate, MyEvents::CommonEvent::Bind<&MyItemButton_UI::OnUIUpdate>(this));
  // The game pad's A taps the button the focus frame is on, as a finger would.
  engine::ui::FocusNavigator::Register(*this, [](engine::Component& self) {
    Sound::Play(Sound::Tap);
    static_cast<MyItemButton_UI&>(self).OnItemButtonClicked.Invoke();
  }, ClosesPanel);
}

void MyItemButton_UI::OnDisable() {
  MyEvents::Remove(MyEvents::EventKey::OnUIUpdate, MyEvents::CommonEvent::Bind<&MyItemButton_UI::OnUIUpdate>(this));
  engine::ui::FocusNavigator::Unregister(*this);
}

void MyItemButton_UI::OnUIUpdate(MyEvents::Objs) {
  const engine::ui::RectTransform* rect = TheRectTransform();
  if (rect == nullptr) return;
  const engine::Vector3 centre = GetTransform().Position();
  const engine::Vector2 halfSize(rect->Width() * 0.5f, rect->Height() * 0.5f);
  for (const MyTouchHandler::TouchNode& node : MyTouchHandler::TouchDic()) {
    if (!IsTapOnButton(node.touch, node.touchBeganPosition, centre, halfSize)) continue;
    // A row scrolled out of its list's viewport is not there to be tapped.
    if (!engine::ui::RectMask::IsUnclipped(GetGameObject(), node.touch.Position)) continue;
    // Nor is one under a panel drawn over it (the notice over the start panel).
    if (engine::ui::TapBlocker::IsCovered(GetGameObject(), node.touch.Position)) continue;
    Sound::Play(Sound::Tap);
    OnItemButtonClicked.Invoke();
    return;  // at most one tap per frame
  }
}


engine::ui::RectTransform* MyItemButton_UI::TheRectTransform() {
  if (!_rectTransform) _rectTransform = GetComponent<engine::ui::RectTransform>();
  return _rectTransform.Get();
}

}  // namespace game
