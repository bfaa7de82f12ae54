/*
 * Rebuilds the finger table once per frame by mark and sweep: every node is first marked as
 * possibly gone, Track clears the mark of each finger reported this frame, and the unmarked nodes
 * are packed together. A lifted finger therefore stays readable, with its Ended phase, until a
 * refresh no longer reports it. The mouse passes through the same Track call as a converted touch.
 */
#include "game/input/MyTouchHandler.h"

#include <utility>

#include "engine/input/Input.h"

namespace game {

using engine::input::Input;
using engine::input::Touch;
using engine::input::TouchPhase;

MyTouchHandler::Table::Table() {
  constexpr std::size_t room = engine::input::InputFrame::ReservedFingers + 1;
  _nodes.reserve(room);
  _possiblyGone.reserve(room);
}

const MyTouchHandler::TouchNode* MyTouchHandler::Table::Find(int fingerId) const {
  for (const TouchNode& node : _nodes) {
    if (node.touch.FingerId == fingerId) return &node;
  }
  return nullptr;
}

MyTouchHandler::TouchNode* MyTouchHandler::Table::Find(int fingerId) {
  // as_const selects the const overload; without it this function would call itself.
  return const_cast<TouchNode*>(std::as_const(*this).Find(fingerId));
}

std::optional<Touch> MyTouchHandler::ConvertMouseClickToTouch() {
  TouchPhase phase;
  // Down is tested before held, so a frame that reports both starts the touch with Began, which
  // Track needs to record the start point.
  if (Input::LeftMouseDown()) {
    phase = TouchPhase::Began;
  } else if (Input::LeftMouseHeld()) {
    phase = TouchPhase::Stationary;
  } else if (Input::LeftMouseUp()) {
    phase = TouchPhase::Ended;
  } else {
    return std::nullopt;
  }
  Touch touch;
  touch.FingerId = MouseFingerId;
  touch.Position = Input::MousePosition();
  touch.Phase = phase;
  return touch;
}

void MyTouchHandler::UpdateTouchedPoints() {
  Table& table = _touchDic;
  table._possiblyGone.assign(table._nodes.size(), true);
  for (const Touch& touch : Input::Touches()) Track(touch);
  if (const std::optional<Touch> mouse = ConvertMouseClickToTouch()) Track(*mouse);

  std::size_t kept = 0;
  // Packing forward keeps first-seen order, which decides the finger a reader meets first. With
  // nodes A, B, C and B gone, C moves to index 1 and the table shrinks to two.
  for (std::size_t i = 0; i < table._nodes.size(); ++i) {
    if (table._possiblyGone[i]) continue;
    if (kept != i) table._nodes[kept] = table._nodes[i];
    ++kept;
  }
  table._nodes.resize(kept);
}

void MyTouchHandler::Track(const Touch& touch) {
  Table& table = _touchDic;
  if (TouchNode* node = table.Find(touch.FingerId)) {
    table._possiblyGone[static_cast<std::size_t>(node - table._nodes.data())] = false;
    node->touch = touch;  // the start point stays the one seen first
    return;
  }
  const engine::Vector3 began =
      touch.Phase == TouchPhase::Began ? engine::Vector3(touch.Position, 0.0f) : UnknownBeganPosition;
  table._nodes.push_back(TouchNode{touch, began});
  // Both vectors grow together, so the sweep can index the marks by node.
  table._possiblyGone.push_back(false);
}

void MyTouchHandler::ResetForTests() {
  _touchDic._nodes.clear();
  _touchDic._possiblyGone.clear();
}

}  // namespace game
