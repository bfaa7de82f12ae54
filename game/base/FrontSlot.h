#pragma once
// The one installed implementation of a front. The pieces beneath the game manager reach the
// running game through small fronts (GameView, EconomyFront, MapFront, PanelsFront,
// SessionFront, BattleFront), so none of them includes the manager, which includes them all.
// MyGameManager implements every front and installs itself in each while enabled; a test
// installs a small fake of only the fronts its case uses. Main thread only.

namespace game {

template <class Front>
class FrontSlot {
 public:
  // The installed front, or nullptr when no game runs.
  static Front* Instance() { return _installed; }

  // Forgets the installed front, so one test's fake cannot outlive it.
  static void ResetForTests() {
    _installed = nullptr;
    _installedSlot = nullptr;
  }

  FrontSlot(const FrontSlot&) = delete;
  FrontSlot& operator=(const FrontSlot&) = delete;

 protected:
  FrontSlot() = default;
  // A front that goes while installed takes itself out. The slot compares its own address,
  // taken at Install, so nothing is cast on an object already half destroyed.
  ~FrontSlot() {
    if (_installedSlot == this) ResetForTests();
  }

  static void Install(Front& front) {
    _installed = &front;
    _installedSlot = &static_cast<FrontSlot&>(front);
  }
  static void Uninstall(Front& front) {
    if (_installed == &front) ResetForTests();
  }

 private:
  static inline Front* _installed = nullptr;
  static inline const FrontSlot* _installedSlot = nullptr;
};

}  // namespace game
