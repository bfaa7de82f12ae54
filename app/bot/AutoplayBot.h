#pragma once
// The autoplay bot: a small driver that plays the game as a player would, looking only at what
// the screen shows (a Sight, filled by a PlayerView) and acting only with its hand (BotHand). Each
// frame it runs the behaviour of its state: getting into a game (EnterGame), the town errands
// in a seeded order (the shop, the hire office, the forge, the well, the fruit trees), healing
// from the ally list (Heal) before leaving town and when hurt, the way on (MoveOn), the fight
// (Fight), saving with Q on a cleared map and the way home to rest when the party is weak
// (RestAtHome). Walking goes round the exits it does not mean to take (Travel). Random choices
// come from engine::Random, so a seed gives the same run. Owned by the autoplay driver. A piece
// the screen does not show is said once in the log ("... not reachable") and the bot moves on.

#include <array>
#include <cstdint>
#include <string_view>

#include "app/bot/BotHand.h"
#include "app/bot/EnterGame.h"
#include "app/bot/ExitWalk.h"
#include "app/bot/Fight.h"
#include "app/bot/ForgeErrand.h"
#include "app/bot/FruitErrand.h"
#include "app/bot/Heal.h"
#include "app/bot/HireErrand.h"
#include "app/bot/ShopErrand.h"
#include "app/bot/Sight.h"
#include "app/bot/Travel.h"
#include "app/bot/WellErrand.h"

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
    GoingToWar,
    Fighting,
    Saving,
    GoingHome,
    Healing,
    Stuck,
  };
  static std::string_view NameOf(State state);
  static constexpr int ErrandCount = 5;

  explicit AutoplayBot(BotHand& hand) : _hand(hand) {}

  // One frame of play: reads what the screen shows, then sets this frame's gestures on the hand.
  void Step(const Sight& sight);
  State Current() const { return _state; }
  bool ContinuedSavedGame() const { return _enterGame.ContinuedSavedGame(); }
  // Off: the bot neither shops nor heals from props (the balance report's run without the town).
  void SetShopping(bool on) { _shopping = on; }

 private:
  State Enter(const Sight& sight);
  State WaitForMap(const Sight& sight);
  State RunErrands(const Sight& sight);
  State GoToWar(const Sight& sight);
  State FightHere(const Sight& sight);
  State SaveHere(const Sight& sight);
  State GoHome(const Sight& sight);
  State HealNow(const Sight& sight);
  State WaitWhileStuck(const Sight& sight);
  // Off a cleared map (or out of town): home when the party is weak, else on to war.
  State LeaveMap(const Sight& sight) const;

  void ChangeTo(State next);
  void PlanErrands(const Sight& sight);
  // Healing before moving on: the hero is short of near full, this map has not seen a heal,
  // and the bag holds something to heal with.
  bool WantsHealBeforeLeaving(const Sight& sight) const;
  bool MayHeal(const Sight& sight) const { return _shopping && sight.HealingProps > 0; }
  // In a fight the hero stands still while the list is open: only bought healing is worth it
  // (a fruit's or a cup's few points are eaten off the battlefield).
  bool MayHealInFight(const Sight& sight) const { return _shopping && sight.BoughtHealing() > 0; }
  State StartHealing(State after, bool heroOnly);
  // Says once per run that the screen does not show `what`.
  void NotReachable(std::string_view what);

  BotHand& _hand;
  State _state = State::Starting;
  std::uint64_t _framesInState = 0;
  bool _shopping = true;
  bool _healedThisMap = false;
  State _afterHealing = State::GoingToWar;

  EnterGame _enterGame;
  Travel _travel;
  ShopErrand _shop;
  HireErrand _hire;
  ForgeErrand _forge;
  WellErrand _well;
  FruitErrand _fruit;
  // This visit's errands, in order; drawn when the hero arrives home.
  std::array<Errand*, ErrandCount> _errands{};
  int _errandCount = 0;
  int _errandAt = 0;
  Heal _heal;
  Fight _fight;
  MoveOn _moveOn;
  RestAtHome _rest;
  // What NotReachable has said, by its first letters' place in a short list.
  std::array<std::string_view, 16> _said{};
  int _saidCount = 0;
};

}  // namespace app
