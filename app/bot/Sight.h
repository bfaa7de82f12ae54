#pragma once
// What the bot sees of the game in one frame, as plain data: what a player sees on the screen
// (the panels up, their buttons and rows with the labels they show, the joystick and the action
// buttons, in screen pixels with the origin bottom-left) and on the map (where the hero, his
// allies, the enemies, the buildings, the exits, the gates and the fruit trees with fruit stand;
// hit points as the bars show them, from 0 to 1), and the figures the bag panel and the map's
// name show. A PlayerView fills it afresh every frame; the bot keeps nothing of it between
// frames. Lists have fixed room and keep their strings' storage, so a frame of play fills them
// without allocating.

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "engine/core/Math.h"

namespace app {

// A list of at most N items that keeps its items' storage when cleared.
template <class T, int N>
class SightList {
 public:
  void Clear() { _count = 0; }
  // The next item to fill, or nullptr when the list is full (the rest are not seen).
  T* Add() { return _count < N ? &_items[static_cast<std::size_t>(_count++)] : nullptr; }
  int Size() const { return _count; }
  bool Empty() const { return _count == 0; }
  const T& operator[](int index) const { return _items[static_cast<std::size_t>(index)]; }
  const T* begin() const { return _items.data(); }
  const T* end() const { return _items.data() + _count; }

 private:
  std::array<T, N> _items{};
  int _count = 0;
};

// The panels a player can have on the screen.
enum class Panel : std::uint8_t { Login, Start, Notice, Shop, Hire, Forge, AllyList, Bag, Setting };
inline constexpr int PanelCount = 9;

// The town's buildings the errands walk to.
enum class Building : std::uint8_t { Shop, Hire, Forge, Well };
inline constexpr int BuildingCount = 4;

struct Fighter {
  engine::Vector3 Position{0.0f};
  float Health = 1.0f;  // the bar's fill, 0 to 1
};

struct Exit {
  engine::Vector3 Position{0.0f};
  std::string MapKey;  // where it leads ("war", "home")
};

// A shop row: its description and price labels and where to tap it.
struct ShopRow {
  std::string Description;
  std::string Price;
  engine::Vector2 At{0.0f};
};

// An ally list row (the hero's first): its hit points label ("45/130") and where to tap it.
struct AllyRow {
  std::string HitPoints;
  engine::Vector2 At{0.0f};
};

// A slot of the ally list's strip of bag props: its count label, whether its picture is the
// empty cup, the hit points its prop gives back (as its description says), and where to tap it.
struct PropSlot {
  std::string Count;
  bool EmptyCup = false;
  int Heals = 0;
  engine::Vector2 At{0.0f};
};

struct Joystick {
  engine::Vector2 Centre{0.0f};
  float Radius = 100.0f;
};

struct Sight {
  // --- The screen ---
  std::array<bool, PanelCount> Shown{};
  // Each panel's close button, when the panel is up and shows one.
  std::array<std::optional<engine::Vector2>, PanelCount> CloseButton{};
  std::optional<engine::Vector2> LoginButton, NewGameButton, ContinueButton, ConfirmButton;
  std::optional<engine::Vector2> SwordButton, ShieldButton;  // the forge's
  std::optional<engine::Vector2> AllyListButton;              // on the control layer
  std::optional<Joystick> Stick;                              // hidden while a panel is up
  std::array<std::optional<engine::Vector2>, 4> ActionButtons{};  // three attacks and defend
  SightList<ShopRow, 24> ShopRows;
  SightList<engine::Vector2, 16> HireRows;
  SightList<AllyRow, 16> AllyRows;
  SightList<PropSlot, 16> PropSlots;

  // --- The map ---
  bool ChangingMap = true;   // a map is being built; fighters are not placed yet
  bool GameStarted = false;  // a game is loaded (a new or a saved one)
  bool SaveExists = false;
  std::string MapKey;        // "home", "war_003"
  bool MapCleared = false;   // every enemy down and the gate on
  std::optional<Fighter> Hero;
  SightList<Fighter, 16> Allies;
  SightList<engine::Vector3, 48> Enemies;  // the living ones
  SightList<Exit, 8> Exits;
  SightList<engine::Vector3, 8> Gates;
  std::array<std::optional<engine::Vector3>, BuildingCount> Buildings{};  // where the hero uses each
  SightList<engine::Vector3, 8> FruitTrees;  // trees that show fruit

  // --- The bag ---
  int Money = 0;
  int Cups = 0;   // empty cups
  int Water = 0;  // cups of water
  int HealingProps = 0;  // props that heal (water included, money and empty cups not)
  int Fruit = 0;         // of them, fruit from the trees

  bool PanelUp(Panel panel) const { return Shown[static_cast<std::size_t>(panel)]; }
  std::optional<engine::Vector2> CloseOf(Panel panel) const { return CloseButton[static_cast<std::size_t>(panel)]; }
  std::optional<engine::Vector3> BuildingSpot(Building building) const { return Buildings[static_cast<std::size_t>(building)]; }
  bool OnHomeMap() const { return MapKey == "home"; }
  // Healing bought at the shop (bread and potions): what is worth standing still for in a fight.
  int BoughtHealing() const { return HealingProps - Fruit - Water; }
};

// The one source of the bot's sight: fills `sight` with what the game shows this frame.
class PlayerView {
 public:
  virtual ~PlayerView() = default;
  virtual void Look(Sight& sight) = 0;
};

}  // namespace app
