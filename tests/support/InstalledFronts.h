#pragma once
// A fake of some of the game's fronts (game/base: GameView, EconomyFront, MapFront,
// PanelsFront, SessionFront, BattleFront) that is installed as each of them while it lives,
// the way the game manager is while enabled. A test's fake derives from it, naming only the
// fronts its case reaches, and implements just those; a front it does not name stays empty,
// so a piece that asks for it sees no game.

namespace testing_support {

template <class... Fronts>
class InstalledFronts : public Fronts... {
 public:
  InstalledFronts() { Reinstall(); }
  ~InstalledFronts() override { (Fronts::Uninstall(*this), ...); }
  InstalledFronts(const InstalledFronts&) = delete;
  InstalledFronts& operator=(const InstalledFronts&) = delete;

  // Installs it again, after a state reset cleared the installed fronts.
  void Reinstall() { (Fronts::Install(*this), ...); }
};

}  // namespace testing_support
