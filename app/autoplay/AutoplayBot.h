#pragma once
// The autoplay bot: a small state machine that plays the game as a player would, looking at
// the screen (ScreenLook) and acting only with its hand (BotHand): it logs in, starts a new
// game or continues the saved one, runs its errands in town (shop, hire office, forge), walks
// through the "war" exit, fights each battle map (steering with the joystick towards the
// nearest enemy, attacking with the action buttons, defending when hurt), saves with Q on a
// cleared map and goes home when weak. Each state is one short function run once per frame;
// its random choices come from engine::Random, so a seed gives the same run. Owned by the
// autoplay driver. A state whose screen or map piece the game does not show says so once in
// the log ("... not reachable") and the bot moves on instead of pretending.

#include <cstdint>
#include <optional>
#include <string_view>

#include "app/autoplay/BotHand.h"
#include "app/autoplay/PlayWatch.h"
#include "app/autoplay/ScreenLook.h"
#include "app/autoplay/TriggerDetour.h"
#include "engine/core/Math.h"

namespace app {

class AutoplayBot {
 public:
  enum class State {
    Starting,
    LoggingIn,
    ChoosingGame,
    ConfirmingNewGame,
    WaitingForMap,
    InTown,
    Trading,
    GoingToWar,
    Fighting,
    Saving,
    GoingHome,
    Healing,
    Stuck,
  };
  static std::string_view NameOf(State state);

  AutoplayBot(BotHand& hand, const PlayWatch& watch) : _hand(hand), _watch(watch) {}

  // One frame of play: reads the screen, then sets this frame's gestures on the hand.
  void Step(const ScreenLook& look);
  State Current() const { return _state; }
  // Whether the bot chose the start panel's continue button (a save was there) over a new game.
  bool ContinuedSavedGame() const { return _continued; }
  // Off: the bot neither shops nor heals from props (the balance report's run without the town).
  void SetShopping(bool on) { _shopping = on; }

 private:
  enum class Errand { Shop, Hire, Forge, Well };
  struct Hero {
    engine::Vector3 Position{0.0f};
    float Health = 1.0f;  // hit points over the most
  };

  State LogIn(const ScreenLook& look);
  State ChooseGame(const ScreenLook& look);
  State ConfirmNewGame(const ScreenLook& look);
  State WaitForMap(const ScreenLook& look);
  State PlanTown(const ScreenLook& look);
  State Trade(const ScreenLook& look);
  State GoToWar(const ScreenLook& look);
  State Fight(const ScreenLook& look);
  State SaveHere(const ScreenLook& look);
  State GoHome(const ScreenLook& look);
  State Heal(const ScreenLook& look);
  State WaitWhileStuck(const ScreenLook& look);

  void Enter(State next);
  // Steers the hero towards `target` on the ground; true once he stands within `near` of it.
  bool WalkTo(const ScreenLook& look, engine::Vector3 target, float near);
  void Attack(const ScreenLook& look);
  void Defend(const ScreenLook& look, bool hurt);
  bool TapPanelButton(const ScreenLook& look, std::string_view panel, std::string_view field);
  // Taps the first row of a panel's list (rows are the live components of `rowType`) after
  // `skip` others; with `labelField` and `wording`, only a row whose label shows the wording.
  bool TapFirstRow(const ScreenLook& look, std::string_view rowType, int skip, std::string_view labelField = {},
                   std::string_view wording = {});
  // In the shop: an empty cup when the bag holds neither cup nor water (the well fills it),
  // else the strongest healing prop that costs at most a third of the purse (else the cheapest
  // one it can pay), so money is left for the hire office and the forge.
  bool TapShopRow(const ScreenLook& look);
  int Money() const;
  // Whether a bag slot of the ally list's strip shows the empty cup (which heals nobody).
  static bool ShowsEmptyCup(engine::Component& slot);
  int PropCount(int propId) const;
  // Taps the first healing prop in the ally list's strip that the bag holds; false when none.
  bool PickHealingProp(const ScreenLook& look);
  bool HoldsHealingProps() const;
  // Whether a heal from the ally list is worth trying: shopping is on and the bag holds a prop.
  bool MayHeal() const { return _shopping && HoldsHealingProps(); }
  // The trade panel the hero stands at, or nullptr.
  static const char* OpenTradePanel(const ScreenLook& look);
  // A trade panel, the ally list or the bag: what hides the controls while the bot wants to walk.
  static const char* PanelInTheWay(const ScreenLook& look);
  bool Hurt(float below) const;
  std::optional<engine::Vector3> ExitTo(const ScreenLook& look, std::string_view mapKey) const;
  // Walks to an exit, through the gate in front of it when there is one; true once there.
  bool WalkToExit(const ScreenLook& look, engine::Vector3 exit);
  std::optional<engine::Vector3> GateBefore(const ScreenLook& look, engine::Vector3 exit, engine::Vector3 hero) const;
  bool MapCleared() const;
  std::optional<engine::Vector3> BuildingOf(const ScreenLook& look, Errand errand) const;
  std::optional<Hero> FindHero() const;
  std::optional<engine::Vector3> NearestEnemy(engine::Vector3 from) const;
  bool OnHomeMap() const;
  // Says once per run that the game does not show what `what` needs.
  void NotReachable(std::string_view what, std::uint32_t bit) const;

  BotHand& _hand;
  const PlayWatch& _watch;
  State _state = State::Starting;
  std::uint64_t _framesInState = 0;
  mutable std::uint32_t _saidNotReachable = 0;
  // Town errands left on this visit, in order; the plan is drawn when the hero arrives home.
  Errand _errands[4]{};
  int _errandCount = 0;
  int _errandAt = 0;
  // Taps to make in the open trade panel, and done so far; the forge's choice of weapon.
  int _tradeTapsWanted = 0;
  int _tradeTaps = 0;
  bool _upgradeShield = false;
  bool _healedThisMap = false;
  // Where healing goes back to, and the frame of the last heal in a fight.
  State _afterHealing = State::GoingToWar;
  std::uint64_t _frames = 0;
  std::uint64_t _lastFightHeal = 0;
  // Walking: the closest the hero came to the current target, and when.
  float _bestDistance = 0.0f;
  std::uint64_t _bestAt = 0;
  std::uint64_t _sidestepUntil = 0;
  engine::Vector2 _sidestep{0.0f};
  int _defendFrames = 0;
  bool _throughGate = false;
  bool _continued = false;
  bool _choseGame = false;
  bool _shopping = true;
  // The exits a walk keeps clear of, gathered afresh each step.
  TriggerDetour _detour;
};

}  // namespace app
