#include "app/autoplay/AutoplayBot.h"

#include <glm/geometric.hpp>

#include <charconv>
#include <limits>

#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/ui/RectTransform.h"
#include "game/core/BattleProgress.h"
#include "game/base/GameView.h"
#include "game/data/GameData.h"
#include "game/data/MyCommonData.h"
#include "game/data/RoleData.h"
#include "game/roles/Role.h"

namespace app {
namespace {

using engine::Vector2;
using engine::Vector3;
using Identity = game::RoleData::IdentityType;

// Taps on a panel are spaced like a player's, so each lands on the screen the last one made.
constexpr std::uint64_t TapSpacingFrames = 20;
// Nothing on screen for this long: the state's screen is not coming.
constexpr std::uint64_t GiveUpFrames = 600;
// A walk that got no closer for this long tries a sidestep.
constexpr std::uint64_t StuckFrames = 120;
constexpr std::uint64_t SidestepFrames = 45;
constexpr float ArrivedDistance = 0.6f;
constexpr float SwordReach = 1.6f;
constexpr float HurtHealth = 0.35f;
constexpr float WeakHealth = 0.5f;
constexpr int DefendHoldFrames = 40;
// A fight heals at most this often, so a hero out of luck still fights.
constexpr std::uint64_t HealPauseFrames = 600;

// The picture of the empty cup in the bag: it heals nobody, the well fills it.
constexpr std::string_view EmptyCupSprite = "Sprites/Props/Cup";

float GroundDistance(Vector3 from, Vector3 to) { return glm::length(Vector2(to.x - from.x, to.z - from.z)); }

// The bits of NotReachable: each missing piece is named once.
enum ReachBit : std::uint32_t {
  LoginScreen = 1u << 0,
  ShopBuilding = 1u << 1,
  HireBuilding = 1u << 2,
  ForgeBuilding = 1u << 3,
  WarExit = 1u << 4,
  HomeExit = 1u << 5,
  Joystick = 1u << 6,
  ActionButtons = 1u << 7,
  TradePanel = 1u << 8,
  AllyList = 1u << 10,
  HeroOnMap = 1u << 9,
  WellBuilding = 1u << 11,
};

}  // namespace

std::string_view AutoplayBot::NameOf(State state) {
  switch (state) {
    case State::Starting: return "starting";
    case State::LoggingIn: return "logging in";
    case State::ChoosingGame: return "choosing a game";
    case State::ConfirmingNewGame: return "confirming a new game";
    case State::WaitingForMap: return "waiting for the map";
    case State::InTown: return "in town";
    case State::Trading: return "trading";
    case State::GoingToWar: return "going to war";
    case State::Fighting: return "fighting";
    case State::Saving: return "saving";
    case State::GoingHome: return "going home";
    case State::Healing: return "healing";
    case State::Stuck: return "stuck";
  }
  return "unknown";
}

void AutoplayBot::Step(const ScreenLook& look) {
  ++_framesInState;
  ++_frames;
  State next = _state;
  switch (_state) {
    case State::Starting: next = _framesInState > 5 ? State::LoggingIn : State::Starting; break;
    case State::LoggingIn: next = LogIn(look); break;
    case State::ChoosingGame: next = ChooseGame(look); break;
    case State::ConfirmingNewGame: next = ConfirmNewGame(look); break;
    case State::WaitingForMap: next = WaitForMap(look); break;
    case State::InTown: next = PlanTown(look); break;
    case State::Trading: next = Trade(look); break;
    case State::GoingToWar: next = GoToWar(look); break;
    case State::Fighting: next = Fight(look); break;
    case State::Saving: next = SaveHere(look); break;
    case State::GoingHome: next = GoHome(look); break;
    case State::Healing: next = Heal(look); break;
    case State::Stuck: next = WaitWhileStuck(look); break;
  }
  // Whatever state, a map change under way means waiting for the new map.
  if (_watch.ChangingMap() && next != State::WaitingForMap && _state != State::LoggingIn && _state != State::ChoosingGame &&
      _state != State::ConfirmingNewGame && _state != State::Starting) {
    next = State::WaitingForMap;
  }
  if (next != _state) Enter(next);
}

void AutoplayBot::Enter(State next) {
  engine::Log::Info("autoplay: {} -> {}", NameOf(_state), NameOf(next));
  _state = next;
  _framesInState = 0;
  _bestDistance = std::numeric_limits<float>::max();
  _bestAt = 0;
  _sidestepUntil = 0;
  _tradeTaps = 0;
  _throughGate = false;
  _hand.LetGo();
}

void AutoplayBot::NotReachable(std::string_view what, std::uint32_t bit) const {
  if ((_saidNotReachable & bit) != 0) return;
  _saidNotReachable |= bit;
  engine::Log::Warning("autoplay: {} not reachable", what);
}

// --- Getting into a game -------------------------------------------------------------------

AutoplayBot::State AutoplayBot::LogIn(const ScreenLook& look) {
  if (look.PanelShown("Start_UI")) return State::ChoosingGame;
  if (look.PanelShown("Login_UI")) {
    TapPanelButton(look, "Login_UI", "myItemButton_UI_Login");
    return State::LoggingIn;
  }
  // A build that starts a game without asking for a login has a map coming or up already.
  const game::GameView* front = game::GameView::Instance();
  if (front != nullptr && front->SavedGame() != nullptr && _framesInState > 30) {
    NotReachable("the login and start panels (the game started on its own)", LoginScreen);
    return State::WaitingForMap;
  }
  if (_framesInState > GiveUpFrames) {
    NotReachable("the login panel", LoginScreen);
    return State::Stuck;
  }
  return State::LoggingIn;
}

AutoplayBot::State AutoplayBot::ChooseGame(const ScreenLook& look) {
  if (look.PanelShown("Notice_UI")) return State::ConfirmingNewGame;
  if (!look.PanelShown("Start_UI")) return State::WaitingForMap;
  // A player who has saved carries on; one who has not starts afresh.
  const bool saved = _watch.SaveExists();
  if (TapPanelButton(look, "Start_UI", saved ? "myItemButton_UI_ContinueGame" : "myItemButton_UI_NewGame") && !_choseGame) {
    _choseGame = true;
    _continued = saved;
    engine::Log::Info("autoplay: {}", saved ? "a save is there: continuing the saved game" : "no save yet: starting a new game");
  }
  return State::ChoosingGame;
}

AutoplayBot::State AutoplayBot::ConfirmNewGame(const ScreenLook& look) {
  if (!look.PanelShown("Notice_UI")) return look.PanelShown("Start_UI") ? State::ChoosingGame : State::WaitingForMap;
  // The confirm button is held back for a few seconds; taps before then are ignored.
  TapPanelButton(look, "Notice_UI", "myItemButton_UI_Confirm");
  return State::ConfirmingNewGame;
}

AutoplayBot::State AutoplayBot::WaitForMap(const ScreenLook& look) {
  if (look.PanelShown("Start_UI")) return State::ChoosingGame;
  if (look.PanelShown("Login_UI")) return State::LoggingIn;
  if (_watch.ChangingMap() || !FindHero()) {
    if (_framesInState == GiveUpFrames) NotReachable("the hero on a map", HeroOnMap);
    return State::WaitingForMap;
  }
  _healedThisMap = false;
  _tradeTaps = 0;
  if (!OnHomeMap()) return State::Fighting;
  _errandCount = 0;
  _errandAt = 0;
  // Each visit home runs the errands in a seeded order, each with even odds.
  for (Errand errand : {Errand::Shop, Errand::Hire, Errand::Forge, Errand::Well}) {
    if (engine::Random::Range(0, 2) == 1 && (errand != Errand::Shop || _shopping)) _errands[_errandCount++] = errand;
  }
  return State::InTown;
}

// --- Town ----------------------------------------------------------------------------------

AutoplayBot::State AutoplayBot::PlanTown(const ScreenLook& look) {
  if (_errandAt >= _errandCount) {
    _afterHealing = State::GoingToWar;
    return Hurt(0.7f) && !_healedThisMap && MayHeal() ? State::Healing : State::GoingToWar;
  }
  const std::optional<Vector3> building = BuildingOf(look, _errands[_errandAt]);
  if (!building) {
    ++_errandAt;
    _framesInState = 0;
    return State::InTown;
  }
  const Errand errand = _errands[_errandAt];
  // The well has no panel: stepping up to it fills the cups in the bag.
  if (errand == Errand::Well) {
    if (const char* open = OpenTradePanel(look)) {
      TapPanelButton(look, open, "myItemButton_UI_Close");
      return State::InTown;
    }
    if (WalkTo(look, *building, 0.3f) || _framesInState > GiveUpFrames * 2) {
      ++_errandAt;
      _framesInState = 0;
    }
    return State::InTown;
  }
  const std::string_view wanted = errand == Errand::Shop ? "Shop_UI" : errand == Errand::Hire ? "Hire_UI" : "WeaponUpgrade_UI";
  const char* open = OpenTradePanel(look);
  if (open != nullptr && wanted == open) {
    _tradeTapsWanted = engine::Random::Range(1, 4);
    _upgradeShield = engine::Random::Range(0, 2) == 1;
    return State::Trading;
  }
  // Walked into another building's door on the way: close its panel, as a player would.
  if (open != nullptr) {
    TapPanelButton(look, open, "myItemButton_UI_Close");
    return State::InTown;
  }
  if (_framesInState > GiveUpFrames * 2) {
    ++_errandAt;
    _framesInState = 0;
  }
  WalkTo(look, *building, 0.1f);
  return State::InTown;
}

const char* AutoplayBot::PanelInTheWay(const ScreenLook& look) {
  if (const char* trade = OpenTradePanel(look)) return trade;
  for (const char* panel : {"AllyList_UI", "Bag_UI"}) {
    if (look.PanelShown(panel)) return panel;
  }
  return nullptr;
}

const char* AutoplayBot::OpenTradePanel(const ScreenLook& look) {
  for (const char* panel : {"Shop_UI", "Hire_UI", "WeaponUpgrade_UI"}) {
    if (look.PanelShown(panel)) return panel;
  }
  return nullptr;
}

AutoplayBot::State AutoplayBot::Trade(const ScreenLook& look) {
  const char* panel = OpenTradePanel(look);
  if (panel == nullptr || _framesInState > GiveUpFrames) {
    ++_errandAt;
    return State::InTown;
  }
  if (_framesInState % TapSpacingFrames != 0) return State::Trading;
  if (_tradeTaps >= _tradeTapsWanted) {
    // Done here: close the panel and walk on to the next errand.
    if (!look.PanelButton(panel, "myItemButton_UI_Close")) NotReachable("the trade panel's close button", TradePanel);
    TapPanelButton(look, panel, "myItemButton_UI_Close");
    ++_errandAt;
    return State::InTown;
  }
  bool tapped = false;
  const std::string_view name = panel;
  // In the shop: the first food or medicine the hero can afford (the list puts those first).
  if (name == "Shop_UI") tapped = TapShopRow(look);
  if (name == "Hire_UI") tapped = TapFirstRow(look, "HireItem_UI", 0);
  if (name == "WeaponUpgrade_UI") tapped = TapPanelButton(look, panel, _upgradeShield ? "myItemButton_UI_Shield" : "myItemButton_UI_Sword");
  // Rows fill a frame or two after the panel opens; a panel that never shows any is said once.
  if (!tapped && _framesInState > 4 * TapSpacingFrames) NotReachable("a row to tap in the trade panel", TradePanel);
  if (tapped) ++_tradeTaps;
  return State::Trading;
}

AutoplayBot::State AutoplayBot::Heal(const ScreenLook& look) {
  const bool shown = look.PanelShown("AllyList_UI");
  if (_framesInState > GiveUpFrames) {
    NotReachable("healing from the ally list", AllyList);
    _healedThisMap = true;
    TapPanelButton(look, "AllyList_UI", "myItemButton_UI_Close");
    return _afterHealing;
  }
  if (!shown) {
    if (_tradeTaps > 0) return _afterHealing;  // healed and closed
    // The ally list opens from its button on the control layer.
    if (engine::Component* manager = look.FindComponent("MyGameManager")) {
      if (_framesInState % TapSpacingFrames == 0) {
        if (const auto button = ScreenLook::ScreenPoint(ScreenLook::ReferencedObject(*manager, "myItemButton_UI_AllyList"))) _hand.Tap(*button);
      }
    }
    return State::Healing;
  }
  if (_framesInState % TapSpacingFrames != 0) return State::Healing;
  // Pick a prop the bag holds, then tap the hero's row (first) or the most hurt ally's (second).
  if (_tradeTaps == 0) {
    _tradeTaps = PickHealingProp(look) ? 1 : 3;
    return State::Healing;
  }
  if (_tradeTaps < 3) {
    if (TapFirstRow(look, "AllyItem_UI", Hurt(0.7f) ? 0 : 1) || _framesInState > 6 * TapSpacingFrames) ++_tradeTaps;
    return State::Healing;
  }
  _healedThisMap = true;
  TapPanelButton(look, "AllyList_UI", "myItemButton_UI_Close");
  return State::Healing;
}

bool AutoplayBot::PickHealingProp(const ScreenLook& look) {
  std::optional<Vector2> slot;
  look.ForEachComponent("BagItem_UI", [&](engine::Component& component) {
    // Only the ally list's strip, not the bag panel's slots.
    if (slot || !ScreenLook::IsUnder(component.GetGameObject(), "AllyList_UI") || ShowsEmptyCup(component)) return;
    const std::string_view count = ScreenLook::TextOf(ScreenLook::ReferencedObject(component, "text"));
    if (!count.empty() && count != "0" && count.find_first_not_of("0123456789") == std::string_view::npos) {
      slot = ScreenLook::ScreenPoint(&component.GetGameObject());
    }
  });
  if (!slot) return false;
  _hand.Tap(*slot);
  return true;
}

bool AutoplayBot::ShowsEmptyCup(engine::Component& slot) {
  const engine::GameObject* image = ScreenLook::ReferencedObject(slot, "itemImage");
  if (image == nullptr) return false;
  for (const auto& component : image->Components()) {
    if (component->TypeName() == "Image" && ScreenLook::StringFieldIs(*component, "sprite", EmptyCupSprite)) return true;
  }
  return false;
}

bool AutoplayBot::TapShopRow(const ScreenLook& look) {
  if (_framesInState % TapSpacingFrames != 0) return false;
  const int money = Money();
  const bool wantsCup = PropCount(game::MyCommonData::CupPropID) == 0 && PropCount(game::MyCommonData::WaterPropID) == 0;
  std::optional<Vector2> cup, best, cheapest;
  int bestPrice = -1;
  int cheapestPrice = std::numeric_limits<int>::max();
  look.ForEachComponent("ShopItem_UI", [&](engine::Component& row) {
    const std::string_view description = ScreenLook::TextOf(ScreenLook::ReferencedObject(row, "Description"));
    const std::string_view priceText = ScreenLook::TextOf(ScreenLook::ReferencedObject(row, "priceValue"));
    int price = 0;
    if (std::from_chars(priceText.data(), priceText.data() + priceText.size(), price).ec != std::errc() || price > money) return;
    const std::optional<Vector2> point = ScreenLook::ScreenPoint(&row.GetGameObject());
    if (description.find("水井") != std::string_view::npos) cup = point;
    if (description.find("恢复") == std::string_view::npos) return;
    if (price * 3 <= money && price > bestPrice) {
      bestPrice = price;
      best = point;
    }
    if (price < cheapestPrice) {
      cheapestPrice = price;
      cheapest = point;
    }
  });
  const std::optional<Vector2> pick = wantsCup && cup ? cup : best ? best : cheapest;
  if (!pick) return false;
  _hand.Tap(*pick);
  return true;
}

int AutoplayBot::Money() const { return PropCount(game::MyCommonData::MoneyPropID); }

int AutoplayBot::PropCount(int propId) const {
  const game::GameView* front = game::GameView::Instance();
  const game::GameData* data = front != nullptr ? front->SavedGame() : nullptr;
  if (data == nullptr) return 0;
  int count = 0;
  for (const game::PropNode& node : data->PropNodeList) {
    if (node.PropID == propId) count += node.Count;
  }
  return count;
}

bool AutoplayBot::HoldsHealingProps() const {
  const game::GameView* front = game::GameView::Instance();
  const game::GameData* data = front != nullptr ? front->SavedGame() : nullptr;
  if (data == nullptr) return false;
  for (const game::PropNode& node : data->PropNodeList) {
    if (node.Count > 0 && node.PropID != game::MyCommonData::MoneyPropID && node.PropID != game::MyCommonData::CupPropID) return true;
  }
  return false;
}

AutoplayBot::State AutoplayBot::GoToWar(const ScreenLook& look) {
  const std::optional<Vector3> exit = ExitTo(look, "war");
  if (!exit) {
    NotReachable("the \"war\" exit", WarExit);
    return State::Stuck;
  }
  // The exit takes the hero on only when this battle map is cleared: on an uncleared one, fight.
  if (!OnHomeMap() && NearestEnemy(FindHero() ? FindHero()->Position : Vector3(0.0f))) return State::Fighting;
  if (const char* open = OpenTradePanel(look)) {
    TapPanelButton(look, open, "myItemButton_UI_Close");
    return State::GoingToWar;
  }
  WalkToExit(look, *exit);
  return State::GoingToWar;
}

// --- Battle --------------------------------------------------------------------------------

AutoplayBot::State AutoplayBot::Fight(const ScreenLook& look) {
  const std::optional<Hero> hero = FindHero();
  if (!hero) return State::WaitingForMap;
  const std::optional<Vector3> enemy = NearestEnemy(hero->Position);
  if (!enemy) {
    // The last enemy falls a few seconds before the map counts as cleared.
    _hand.ReleaseHold();
    _hand.ReleaseStick();
    return MapCleared() ? State::Saving : State::Fighting;
  }
  const bool hurt = hero->Health < HurtHealth;
  // Badly hurt with food or medicine in the bag: heal now, then fight on.
  if (hurt && MayHeal() && _frames - _lastFightHeal > HealPauseFrames) {
    _lastFightHeal = _frames;
    _afterHealing = State::Fighting;
    return State::Healing;
  }
  const bool inReach = GroundDistance(hero->Position, *enemy) <= SwordReach;
  Defend(look, hurt && inReach);
  if (_defendFrames > 0) {
    _hand.ReleaseStick();
    return State::Fighting;
  }
  // Keep the stick on the enemy: a swing turns the hero to the stick as it starts.
  WalkTo(look, *enemy, 0.0f);
  if (inReach) Attack(look);
  return State::Fighting;
}

AutoplayBot::State AutoplayBot::SaveHere(const ScreenLook& look) {
  if (_framesInState == 1) _hand.PressKey(engine::input::Key::Q);
  if (_framesInState < 30) return State::Saving;
  if (Hurt(0.7f) && !_healedThisMap && MayHeal()) {
    _afterHealing = State::GoingToWar;
    return State::Healing;
  }
  if (Hurt(WeakHealth) && !OnHomeMap() && ExitTo(look, game::MyCommonData::HomeMapKey)) return State::GoingHome;
  return State::GoingToWar;
}

AutoplayBot::State AutoplayBot::GoHome(const ScreenLook& look) {
  const std::optional<Vector3> exit = ExitTo(look, game::MyCommonData::HomeMapKey);
  if (!exit) {
    NotReachable("an exit home", HomeExit);
    return State::GoingToWar;
  }
  WalkToExit(look, *exit);
  return State::GoingHome;
}

AutoplayBot::State AutoplayBot::WaitWhileStuck(const ScreenLook& look) {
  // Look again now and then: a panel or a map may still come.
  if (_framesInState % 300 != 0) return State::Stuck;
  if (look.PanelShown("Start_UI") || look.PanelShown("Login_UI")) return State::LoggingIn;
  if (FindHero()) return OnHomeMap() ? State::WaitingForMap : State::Fighting;
  return State::Stuck;
}

// --- Hands and eyes ------------------------------------------------------------------------

bool AutoplayBot::WalkTo(const ScreenLook& look, Vector3 target, float near) {
  const std::optional<Hero> hero = FindHero();
  engine::Component* stick = look.FindComponent("Joystick_UI");
  if (!hero) return false;
  if (stick == nullptr) {
    // The control layer is hidden while a panel is up. A panel left open (the ally list when
    // the hero fell while healing, a door walked into) is closed as a player would close it;
    // only a joystick that never comes back is missing.
    if (const char* open = PanelInTheWay(look)) {
      TapPanelButton(look, open, "myItemButton_UI_Close");
      return false;
    }
    if (_framesInState > GiveUpFrames) NotReachable("the joystick", Joystick);
    return false;
  }
  const float distance = GroundDistance(hero->Position, target);
  if (distance <= near) {
    _hand.ReleaseStick();
    return true;
  }
  if (distance < _bestDistance - 0.05f) {
    _bestDistance = distance;
    _bestAt = _framesInState;
  }
  // Around every map exit on the way, so the hero only ever takes the one he walks to.
  _detour.Clear();
  look.ForEachComponent("MapTransfer", [this](engine::Component& exit) { _detour.Avoid(exit.GetTransform().Position()); });
  Vector2 way = _detour.Way(hero->Position, target);
  if (_framesInState < _sidestepUntil) way = _sidestep;
  if (_framesInState - _bestAt > StuckFrames && _framesInState >= _sidestepUntil) {
    // Something is in the way: step aside to a seeded side for a moment.
    const float side = engine::Random::Range(0, 2) == 0 ? 1.0f : -1.0f;
    _sidestep = Vector2(-way.y * side, way.x * side);
    _sidestepUntil = _framesInState + SidestepFrames;
    _bestAt = _framesInState + SidestepFrames;
  }
  const auto* rect = stick->GetGameObject().GetComponent<engine::ui::RectTransform>();
  const float radius = rect != nullptr ? rect->Width() * 0.5f : 100.0f;
  // Screen right is world +x and screen up is world +z on the joystick.
  _hand.Steer(*ScreenLook::ScreenPoint(&stick->GetGameObject()), way * (radius * 0.8f));
  return false;
}

void AutoplayBot::Attack(const ScreenLook& look) {
  static constexpr std::string_view Attacks[] = {"Action_01", "Action_02", "Action_03"};
  const std::string_view pick = Attacks[engine::Random::Range(0, 3)];
  std::optional<Vector2> button;
  look.ForEachComponent("ActionButton_UI", [&](engine::Component& component) {
    if (!button && ScreenLook::StringFieldIs(component, "Id", pick)) button = ScreenLook::ScreenPoint(&component.GetGameObject());
  });
  if (!button) {
    NotReachable("the attack buttons", ActionButtons);
    return;
  }
  _hand.TapAction(*button);
}

void AutoplayBot::Defend(const ScreenLook& look, bool hurt) {
  if (_defendFrames > 0) {
    if (--_defendFrames == 0) _hand.ReleaseHold();
    return;
  }
  // Hurt heroes raise the shield now and then, not all the time: enemies must still fall.
  if (!hurt || engine::Random::Range(0, 30) != 0) return;
  std::optional<Vector2> button;
  look.ForEachComponent("ActionButton_UI", [&](engine::Component& component) {
    if (!button && ScreenLook::StringFieldIs(component, "Id", "Action_04")) button = ScreenLook::ScreenPoint(&component.GetGameObject());
  });
  if (!button) return;
  _hand.Hold(*button);
  _defendFrames = DefendHoldFrames;
}

bool AutoplayBot::WalkToExit(const ScreenLook& look, Vector3 exit) {
  const std::optional<Hero> hero = FindHero();
  if (!hero) return false;
  if (!_throughGate) {
    // Line up in front of the gate first, so the hero walks through it and not into the wall.
    if (const std::optional<Vector3> gate = GateBefore(look, exit, hero->Position)) {
      const Vector2 back = glm::normalize(Vector2(gate->x - exit.x, gate->z - exit.z));
      const Vector3 approach(gate->x + back.x * 2.5f, 0.0f, gate->z + back.y * 2.5f);
      if (!WalkTo(look, approach, 0.5f)) return false;
      _bestDistance = std::numeric_limits<float>::max();
      _bestAt = _framesInState;
    }
    _throughGate = true;
  }
  return WalkTo(look, exit, 0.1f);
}

std::optional<Vector3> AutoplayBot::GateBefore(const ScreenLook& look, Vector3 exit, Vector3 hero) const {
  std::optional<Vector3> found;
  look.ForEachComponent("GateController", [&](engine::Component& component) {
    const Vector3 gate = component.GetTransform().Position();
    // A gate between the hero and the exit, near the exit.
    if (!found && GroundDistance(gate, exit) < 6.0f && GroundDistance(hero, exit) > GroundDistance(gate, exit)) found = gate;
  });
  return found;
}

bool AutoplayBot::MapCleared() const {
  const game::GameView* front = game::GameView::Instance();
  const game::GameData* data = front != nullptr ? front->SavedGame() : nullptr;
  return data != nullptr && game::BattleProgress::MayMoveOn(*data);
}

bool AutoplayBot::TapFirstRow(const ScreenLook& look, std::string_view rowType, int skip, std::string_view labelField,
                              std::string_view wording) {
  std::optional<Vector2> row;
  int seen = 0;
  look.ForEachComponent(rowType, [&](engine::Component& component) {
    if (row) return;
    if (!labelField.empty() && ScreenLook::TextOf(ScreenLook::ReferencedObject(component, labelField)).find(wording) == std::string_view::npos) return;
    if (seen++ == skip) row = ScreenLook::ScreenPoint(&component.GetGameObject());
  });
  if (!row) return false;
  _hand.Tap(*row);
  return true;
}

bool AutoplayBot::Hurt(float below) const {
  const std::optional<Hero> hero = FindHero();
  return hero && hero->Health < below;
}

bool AutoplayBot::TapPanelButton(const ScreenLook& look, std::string_view panel, std::string_view field) {
  if (_framesInState % TapSpacingFrames != 0) return false;
  const std::optional<Vector2> button = look.PanelButton(panel, field);
  if (!button) return false;
  _hand.Tap(*button);
  return true;
}

std::optional<Vector3> AutoplayBot::ExitTo(const ScreenLook& look, std::string_view mapKey) const {
  std::optional<Vector3> exit;
  look.ForEachComponent("MapTransfer", [&](engine::Component& component) {
    if (!exit && ScreenLook::StringFieldIs(component, "mapKey", mapKey)) exit = component.GetTransform().Position();
  });
  return exit;
}

std::optional<Vector3> AutoplayBot::BuildingOf(const ScreenLook& look, Errand errand) const {
  struct Kind {
    std::string_view Type;
    std::uint32_t Bit;
  };
  static constexpr Kind Kinds[] = {{"Building_Shop", ShopBuilding}, {"Building_Hire", HireBuilding},
                                   {"Building_WeaponUpgrade", ForgeBuilding}, {"Building_Well", WellBuilding}};
  const Kind& kind = Kinds[static_cast<int>(errand)];
  engine::Component* building = look.FindComponent(kind.Type);
  if (building == nullptr) {
    NotReachable(kind.Type, kind.Bit);
    return std::nullopt;
  }
  // The spot where the hero uses the building is its trigger volume's object.
  if (const engine::GameObject* spot = ScreenLook::ReferencedObject(*building, "interactableObject")) return spot->GetTransform().Position();
  return building->GetTransform().Position();
}

std::optional<AutoplayBot::Hero> AutoplayBot::FindHero() const {
  const game::GameView* front = game::GameView::Instance();
  if (front == nullptr) return std::nullopt;
  for (const auto& [id, role] : front->Roles()) {
    if (role == nullptr || !role->TheRoleData || role->TheRoleData->TheIdentityType != Identity::Player) continue;
    const int most = role->TheRoleData->MaxHP();
    return Hero{role->GetTransform().Position(), most > 0 ? static_cast<float>(role->TheRoleData->HP) / static_cast<float>(most) : 0.0f};
  }
  return std::nullopt;
}

std::optional<Vector3> AutoplayBot::NearestEnemy(Vector3 from) const {
  const game::GameView* front = game::GameView::Instance();
  if (front == nullptr) return std::nullopt;
  std::optional<Vector3> nearest;
  float best = std::numeric_limits<float>::max();
  for (const auto& [id, role] : front->Roles()) {
    if (role == nullptr || !role->TheRoleData || role->TheRoleData->TheIdentityType != Identity::Enemy || role->TheRoleData->HP <= 0) continue;
    const Vector3 at = role->GetTransform().Position();
    const float distance = GroundDistance(from, at);
    if (distance < best) {
      best = distance;
      nearest = at;
    }
  }
  return nearest;
}

bool AutoplayBot::OnHomeMap() const {
  const game::GameView* front = game::GameView::Instance();
  const game::GameData* data = front != nullptr ? front->SavedGame() : nullptr;
  return data != nullptr && data->MapKey == game::MyCommonData::HomeMapKey;
}

}  // namespace app
