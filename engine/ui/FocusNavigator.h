#pragma once
// Lets a game pad work the UI: a visible focus frame sits on one of the tappable elements
// that registered themselves (the game's tap buttons, the UI's Buttons), the d-pad moves it to
// the nearest one in that direction, A taps the focused element and B runs the back handler
// (the game closes its top panel) or taps an element registered as a close button. Scroll
// views holding the focused element scroll it into view. The frame shows from the first d-pad
// press and hides again on a touch, a click or the left stick (the hero's steering). Owned by
// the run's set-up (the registry is static: elements register from their components); register it with the Application after the UI layout, whose rectangles
// it reads at the LayOutUi stage.

#include <vector>

#include "engine/base/FrameSystem.h"
#include "engine/core/Component.h"
#include "engine/input/InputFrame.h"
#include "engine/ui/PixelRect.h"

namespace engine::ui {

class RectTransform;

class FocusNavigator final : public FrameSystem {
 public:
  using Activate = void (*)(Component& target);
  using BackHandler = bool (*)();  // true when it closed something

  // `target`'s object needs a RectTransform; registered until Unregister (call it in
  // OnDisable). A target may register once; a second call updates it.
  static void Register(Component& target, Activate activate, bool closesPanel = false);
  static void Unregister(Component& target);
  static void SetBackHandler(BackHandler handler) { _backHandler = handler; }
  static void ResetForTests();

  // The element the frame is on (nullptr: none), and whether the frame is showing.
  static Component* Focused() { return _focused; }
  static bool FrameVisible() { return _frameVisible && _focused != nullptr; }

  FocusNavigator() = default;
  ~FocusNavigator() override;

  void LayOutUi() override;
  // One step of navigation from `frame`'s pad and pointers (LayOutUi passes the Input's).
  void Step(const input::InputFrame& frame);

 private:
  struct Target {
    Component* Element;
    Activate Tap;
    bool ClosesPanel;
  };

  static bool Usable(const Target& target);
  static PixelRect RectOf(const Component& element);
  static Target* Find(const Component* element);
  void FollowPointers(const input::InputFrame& frame);
  void Move(Vector2 direction);
  void FocusFirst();
  void PressA();
  void PressB();
  void ScrollIntoView();
  void DrawFrame();
  static void Place(RectTransform& rect, const PixelRect& where, Vector2 parentCentre, float scale);

  static inline std::vector<Target> _targets;
  static inline Component* _focused = nullptr;
  static inline bool _frameVisible = false;
  static inline BackHandler _backHandler = nullptr;
  Weak<GameObject> _frameObject;
};

}  // namespace engine::ui
