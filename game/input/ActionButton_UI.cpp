#include "game/input/ActionButton_UI.h"

#include <fmt/format.h>
#include <glm/geometric.hpp>

#include <algorithm>
#include <stdexcept>

#include "engine/base/Log.h"
#include "engine/input/Input.h"
#include "engine/ui/FocusNavigator.h"
#include "engine/ui/TapBlocker.h"
#include "game/input/MyTouchHandler.h"

namespace game {

using engine::input::TouchPhase;

int ActionButton_UI::IsActionButtonInState(std::string_view key, std::span<const State> states) {
  const auto found = _id_StateDic.find(key);
  if (found == _id_StateDic.end()) return -1;
  return std::find(states.begin(), states.end(), found->second) != states.end() ? 1 : 0;
}

void ActionButton_UI::OnEnable() {
  // A second enabled button with the same id is refused before it touches anything, so the
  // first one keeps its entry and its state.
  const auto [entry, added] = _id_StateDic.try_emplace(Id, State::None);
  if (!added) throw std::invalid_argument(fmt::format("an enabled action button already has the id \"{}\"", Id));
  _entry = entry;
  _ownsEntry = true;
  MyEvents::Regist(MyEvents::EventKey::OnUIUpdate, MyEvents::CommonEvent::Bind<&ActionButton_UI::OnUIUpdate>(this));
  _registered = true;
  engine::Log::Info("enable {}", Id);
}

void ActionButton_UI::OnDisable() {
  if (_registered) {
    MyEvents::Remove(MyEvents::EventKey::OnUIUpdate, MyEvents::CommonEvent::Bind<&ActionButton_UI::OnUIUpdate>(this));
    _registered = false;
  }
  if (_ownsEntry) {
    _id_StateDic.erase(_entry);
    _ownsEntry = false;
  }
  engine::Log::Info("disable {}", Id);
}

void ActionButton_UI::OnUIUpdate(MyEvents::Objs) {
  if (!_ownsEntry) return;
  const State fingers = ReadFingers();
  _entry->second = fingers != State::None ? fingers : ReadPad();
}

std::optional<engine::input::PadButton> ActionButton_UI::PadButtonOf(std::string_view id) {
  using engine::input::PadButton;
  if (id == "Action_01") return PadButton::A;
  if (id == "Action_02") return PadButton::X;
  if (id == "Action_03") return PadButton::Y;
  if (id == "Action_04") return PadButton::B;
  return std::nullopt;
}

// The pad's face button for this id acts as a finger on the button would.
ActionButton_UI::State ActionButton_UI::ReadPad() const {
  const std::optional<engine::input::PadButton> button = PadButtonOf(Id);
  if (!button) return State::None;
  const engine::input::PadState& pad = engine::input::Input::Pad();
  // While the focus frame shows, A taps the focused button instead of attacking.
  if (*button == engine::input::PadButton::A && engine::ui::FocusNavigator::FrameVisible()) return State::None;
  if (pad.Pressed(*button)) return State::TouchIn;
  if (pad.Held(*button)) return State::Touch;
  if (pad.Released(*button)) return State::TouchUp;
  return State::None;
}

ActionButton_UI::State ActionButton_UI::ReadFingers() {
  const engine::ui::RectTransform* rect = TheRectTransform();
  if (rect == nullptr) return State::None;
  const engine::Vector3 centre = GetTransform().Position();
  const float radius = rect->Width() * 0.5f;
  // The button is a circle: both the finger and its start point must lie inside it.
  for (const MyTouchHandler::TouchNode& node : MyTouchHandler::TouchDic()) {
    const engine::Vector3 finger(node.touch.Position, 0.0f);
    if (glm::distance(finger, centre) >= radius || glm::distance(node.touchBeganPosition, centre) >= radius) continue;
    // Under a panel or the black screen the button is not there to be pressed.
    if (engine::ui::TapBlocker::IsCovered(GetGameObject(), finger)) continue;
    switch (node.touch.Phase) {
      case TouchPhase::Began: return State::TouchIn;
      case TouchPhase::Moved:
      case TouchPhase::Stationary: return State::Touch;
      case TouchPhase::Ended: return State::TouchUp;
      case TouchPhase::Canceled: return State::None;
    }
  }
  return State::None;
}

engine::ui::RectTransform* ActionButton_UI::TheRectTransform() {
  if (!_rectTransform) _rectTransform = GetComponent<engine::ui::RectTransform>();
  return _rectTransform.Get();
}

}  // namespace game
