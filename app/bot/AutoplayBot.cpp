/*
 * Runs the bot as a state machine: Step calls the handler of the current state, which acts through
 * the shared hand and returns the next state. A usual round goes from waiting for a map to errands
 * in town or a fight, then through saving and perhaps healing to the next exit. ChangeTo resets
 * the walk, the fight, the hand and the frame count, so these carry over only while the state
 * stays the same. _healedThisMap and _afterHealing are what healing remembers across states.
 */
#include "app/bot/AutoplayBot.h"

#include "app/bot/BotRules.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"

namespace app {

std::string_view AutoplayBot::NameOf(State state) {
  switch (state) {
    case State::Starting: return "starting";
    case State::LoggingIn: return "logging in";
    case State::ChoosingGame: return "choosing a game";
    case State::ConfirmingNewGame: return "confirming a new game";
    case State::WaitingForMap: return "waiting for the map";
    case State::InTown: return "in town";
    case State::GoingToWar: return "going to war";
    case State::Fighting: return "fighting";
    case State::Saving: return "saving";
    case State::GoingHome: return "going home";
    case State::Healing: return "healing";
    case State::Stuck: return "stuck";
  }
  return "unknown";
}

void AutoplayBot::Step(const Sight& sight) {
  // Counted before the handler runs, so a handler sees 1 on its first frame in a state; Enter and
  // SaveHere rely on that.
  ++_framesInState;
  State next = _state;
  switch (_state) {
    case State::Starting: next = _framesInState > 5 ? State::LoggingIn : State::Starting; break;
    case State::LoggingIn:
    case State::ChoosingGame:
    case State::ConfirmingNewGame: next = Enter(sight); break;
    case State::WaitingForMap: next = WaitForMap(sight); break;
    case State::InTown: next = RunErrands(sight); break;
    case State::GoingToWar: next = GoToWar(sight); break;
    case State::Fighting: next = FightHere(sight); break;
    case State::Saving: next = SaveHere(sight); break;
    case State::GoingHome: next = GoHome(sight); break;
    case State::Healing: next = HealNow(sight); break;
    case State::Stuck: next = WaitWhileStuck(sight); break;
  }
  // Whatever the state in a game, a map change under way means waiting for the new map.
  const bool enteringGame = _state == State::Starting || _state == State::LoggingIn || _state == State::ChoosingGame ||
                            _state == State::ConfirmingNewGame;
  // The states that enter a game are left out, so that Enter keeps running until EnterGame itself
  // reports InGame.
  if (sight.ChangingMap && !enteringGame) next = State::WaitingForMap;
  if (next != _state) ChangeTo(next);
}

void AutoplayBot::ChangeTo(State next) {
  engine::Log::Info("autoplay: {} -> {}", NameOf(_state), NameOf(next));
  _state = next;
  _framesInState = 0;
  _travel.Restart();
  _fight.Begin();
  _hand.LetGo();
}

void AutoplayBot::NotReachable(std::string_view what) {
  for (int index = 0; index < _saidCount; ++index) {
    if (_said[static_cast<std::size_t>(index)] == what) return;
  }
  // Stores a view, not a copy, so the text passed in must outlive the bot, as a string literal
  // does.
  if (_saidCount < static_cast<int>(_said.size())) _said[static_cast<std::size_t>(_saidCount++)] = what;
  engine::Log::Warning("autoplay: {} not reachable", what);
}

// --- Getting into a game -------------------------------------------------------------------

AutoplayBot::State AutoplayBot::Enter(const Sight& sight) {
  // Only LoggingIn restarts the sequence. ChoosingGame and ConfirmingNewGame follow EnterGame's
  // own progress, or WaitForMap has already called Begin for them.
  if (_framesInState == 1 && _state == State::LoggingIn) _enterGame.Begin(EnterGame::Stage::LoggingIn);
  switch (_enterGame.Step(sight, _hand)) {
    case EnterGame::Stage::LoggingIn: return State::LoggingIn;
    case EnterGame::Stage::ChoosingGame: return State::ChoosingGame;
    case EnterGame::Stage::ConfirmingNewGame: return State::ConfirmingNewGame;
    case EnterGame::Stage::InGame:
      if (_enterGame.StartedOnItsOwn()) NotReachable("the login and start panels (the game started on its own)");
      return State::WaitingForMap;
    case EnterGame::Stage::NoLogin: NotReachable("the login panel"); return State::Stuck;
  }
  return State::Stuck;
}

AutoplayBot::State AutoplayBot::WaitForMap(const Sight& sight) {
  // The panels are checked before the hero, because with a start or login panel up the way on is
  // to enter a game, not to wait for a map.
  if (sight.PanelUp(Panel::Start)) {
    _enterGame.Begin(EnterGame::Stage::ChoosingGame);
    return State::ChoosingGame;
  }
  if (sight.PanelUp(Panel::Login)) return State::LoggingIn;
  if (sight.ChangingMap || !sight.Hero) {
    // Equality, not greater-than, reports this at most once per wait; the waiting itself goes on.
    if (_framesInState == rules::GiveUpFrames) NotReachable("the hero on a map");
    return State::WaitingForMap;
  }
  // Reset whenever a wait ends with the hero in sight, which allows one more heal before leaving.
  _healedThisMap = false;
  if (!sight.OnHomeMap()) return State::Fighting;
  PlanErrands(sight);
  return State::InTown;
}

// --- Town ----------------------------------------------------------------------------------

void AutoplayBot::PlanErrands(const Sight& sight) {
  _errandCount = 0;
  _errandAt = 0;
  // Each visit home runs the errands in a seeded order, each with even odds; the shop only
  // when the bag needs it.
  for (Errand* errand : std::array<Errand*, ErrandCount>{&_shop, &_hire, &_forge, &_well, &_fruit}) {
    // Drawn for every errand, even a shop visit that isn't needed, so each plan takes the same
    // number of random values and a seed's later draws don't shift.
    const bool drawn = engine::Random::Range(0, 2) == 1;
    const bool wanted = errand != &_shop || (_shopping && ShopErrand::Needed(sight));
    // The picks keep the array's order: with shop and forge drawn but the shop not needed, the
    // list holds the forge alone.
    if (drawn && wanted) _errands[static_cast<std::size_t>(_errandCount++)] = errand;
  }
  if (_errandCount > 0) _errands[0]->Begin();
}

bool AutoplayBot::WantsHealBeforeLeaving(const Sight& sight) const {
  // Only the hero: nothing but props gives him his hit points back, while worn allies are
  // healed in full at home, where the weak party goes to rest (and to hire).
  const bool heroWounded = sight.Hero && sight.Hero->Health < rules::HeroTopUpHealth;
  return !_healedThisMap && MayHeal(sight) && heroWounded;
}

AutoplayBot::State AutoplayBot::StartHealing(State after, bool heroOnly) {
  // HealNow tells only Fighting apart from the rest; with any other value LeaveMap chooses between
  // home and war.
  _afterHealing = after;
  _heal.Begin(heroOnly);
  return State::Healing;
}

AutoplayBot::State AutoplayBot::RunErrands(const Sight& sight) {
  // With no errand drawn, this leaves town on the first frame.
  if (_errandAt >= _errandCount) return WantsHealBeforeLeaving(sight) ? StartHealing(State::GoingToWar, false) : State::GoingToWar;
  Errand& errand = *_errands[static_cast<std::size_t>(_errandAt)];
  const Errand::Progress progress = errand.Step(sight, _hand, _travel);
  if (progress == Errand::Progress::Going) return State::InTown;
  // An errand that isn't there is reported and then passed over like a finished one, so it can't
  // hold up the rest.
  if (progress == Errand::Progress::NotThere) NotReachable(errand.Name());
  // On to the next errand, with a fresh walk and empty hands.
  ++_errandAt;
  // The state stays InTown between errands, so ChangeTo doesn't run and its resets of walk and
  // hand have to be made here.
  _travel.Restart();
  _hand.LetGo();
  if (_errandAt < _errandCount) _errands[static_cast<std::size_t>(_errandAt)]->Begin();
  return State::InTown;
}

AutoplayBot::State AutoplayBot::GoToWar(const Sight& sight) {
  switch (_moveOn.Walk.Step(sight, _hand, _travel)) {
    case ExitWalk::Progress::Going: return State::GoingToWar;
    case ExitWalk::Progress::EnemiesLeft: return State::Fighting;
    case ExitWalk::Progress::NoExit: NotReachable("the \"war\" exit"); return State::Stuck;
  }
  return State::Stuck;
}

// --- Battle --------------------------------------------------------------------------------

AutoplayBot::State AutoplayBot::FightHere(const Sight& sight) {
  // The hero can be missing without a map change being reported; waiting picks the fight up again
  // once he is seen.
  if (!sight.Hero) return State::WaitingForMap;
  switch (_fight.Step(sight, _hand, _travel, MayHealInFight(sight))) {
    case Fight::Progress::Going: return State::Fighting;
    case Fight::Progress::Won: return State::Saving;
    case Fight::Progress::WantsHealing: _fight.Healed(); return StartHealing(State::Fighting, true);
  }
  return State::Fighting;
}

AutoplayBot::State AutoplayBot::SaveHere(const Sight& sight) {
  // Q is pressed on the first frame only, and the state then holds until frame 30 before moving
  // on. Healing comes after the save.
  if (_framesInState == 1) _hand.PressKey(engine::input::Key::Q);
  if (_framesInState < 30) return State::Saving;
  if (WantsHealBeforeLeaving(sight)) return StartHealing(State::GoingToWar, false);
  return LeaveMap(sight);
}

// From the home map this gives GoingToWar, so healing in town can't send the bot home again. A
// weak party with no exit home in sight also goes on to war.
AutoplayBot::State AutoplayBot::LeaveMap(const Sight& sight) const {
  // Still weak after what the bag could do: home to rest, then on.
  if (!sight.OnHomeMap() && RestAtHome::PartyWeak(sight) && ExitWalk::ExitTo(sight, _rest.Walk.MapKey())) return State::GoingHome;
  return State::GoingToWar;
}

AutoplayBot::State AutoplayBot::GoHome(const Sight& sight) {
  switch (_rest.Walk.Step(sight, _hand, _travel)) {
    case ExitWalk::Progress::Going: return State::GoingHome;
    case ExitWalk::Progress::EnemiesLeft: return State::Fighting;
    // Rest is optional, so a missing exit home sends the bot on to war, while GoToWar has no other
    // way and gets stuck.
    case ExitWalk::Progress::NoExit: NotReachable("an exit home"); return State::GoingToWar;
  }
  return State::GoingToWar;
}

AutoplayBot::State AutoplayBot::HealNow(const Sight& sight) {
  if (_heal.Step(sight, _hand) == Heal::Progress::Going) return State::Healing;
  if (_heal.Heals() == 0 && _framesInState > rules::GiveUpFrames) NotReachable("healing from the ally list");
  // One heal before leaving a map: a fight's heals do not count against it.
  if (_afterHealing == State::Fighting) return State::Fighting;
  // Set even when nothing was healed; otherwise a hero still wounded could open the list again and
  // again on the same map.
  _healedThisMap = true;
  return LeaveMap(sight);
}

AutoplayBot::State AutoplayBot::WaitWhileStuck(const Sight& sight) {
  // Look again now and then: a panel or a map may still come.
  if (_framesInState % 300 != 0) return State::Stuck;
  if (sight.PanelUp(Panel::Start) || sight.PanelUp(Panel::Login)) return State::LoggingIn;
  if (sight.Hero) return sight.OnHomeMap() ? State::WaitingForMap : State::Fighting;
  return State::Stuck;
}

}  // namespace app
