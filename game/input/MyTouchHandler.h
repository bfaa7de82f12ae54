#pragma once
// The table of fingers on the screen that every on-screen control reads instead of asking the
// Input service: each finger's latest touch and the point where it went down. The left mouse
// button is one more finger (id -100), so every control also works with the mouse. Static;
// the game manager's frame loop refreshes it first thing every frame, before any UI update.

#include <cstddef>
#include <optional>
#include <vector>

#include "engine/core/Math.h"
#include "engine/input/Touch.h"

namespace game {

class MyTouchHandler {
 public:
  static constexpr int MouseFingerId = -100;
  // The start of a finger that was first seen after it went down: far from every control.
  static constexpr engine::Vector3 UnknownBeganPosition{-1000.0f, -1000.0f, 0.0f};

  struct TouchNode {
    engine::input::Touch touch;
    engine::Vector3 touchBeganPosition{0.0f};
  };

  // Finger id -> node, in the order the fingers were first seen. Readers enumerate the nodes.
  class Table {
   public:
    // Room for the fingers a frame reserves and the mouse, so a new finger allocates nothing.
    Table();
    auto begin() const { return _nodes.cbegin(); }
    auto end() const { return _nodes.cend(); }
    std::size_t Count() const { return _nodes.size(); }
    bool ContainsKey(int fingerId) const { return Find(fingerId) != nullptr; }
    // The node of `fingerId`, or nullptr.
    const TouchNode* Find(int fingerId) const;

   private:
    friend class MyTouchHandler;
    TouchNode* Find(int fingerId);
    std::vector<TouchNode> _nodes;
    std::vector<bool> _possiblyGone;  // parallel to _nodes during a refresh
  };

  MyTouchHandler() = delete;

  static const Table& TouchDic() { return _touchDic; }

  // Refreshes the table from this frame's Input state. Called once per frame.
  static void UpdateTouchedPoints();

  // Empties the table, so each test starts from a fresh program state.
  static void ResetForTests();

 private:
  // The mouse finger of this frame, or nothing when the left button is idle.
  static std::optional<engine::input::Touch> ConvertMouseClickToTouch();
  static void Track(const engine::input::Touch& touch);

  static inline Table _touchDic;
};

}  // namespace game
