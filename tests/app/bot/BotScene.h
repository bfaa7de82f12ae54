#pragma once
// A small scene for the bot's behaviours, with no game behind it: the Sight the bot reads and
// a few rules that answer its hand as the game would. The stick walks the hero (6 m/s at full
// tilt), a tap on a button runs what the test put there, a door opens its panel when the hero
// steps in (which hides the stick), a panel's close button closes it, a fruit tree gives its
// fruit (five, into the bag) when the hero comes within reach, and an exit the hero steps into is taken (and the
// map starts changing).

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/bot/BotHand.h"
#include "app/bot/Sight.h"
#include "engine/input/InputFrame.h"

namespace bot_test {

using app::Building;
using app::Panel;
using engine::Vector2;
using engine::Vector3;

class BotScene {
 public:
  static constexpr float MetresPerFrame = 0.1f;
  static constexpr float ExitReach = 1.0f;  // an exit's volume around its centre
  static constexpr float DoorReach = 0.5f;
  static constexpr float TreeReach = 1.6f;

  BotScene();

  void PlaceHero(Vector3 at, float health = 1.0f);
  void AddExit(Vector3 at, const std::string& mapKey);
  // A building's door at `spot`: stepping in opens `panel`, whose rows `fill` puts in.
  void AddDoor(Building building, Panel panel, Vector3 spot, std::function<void(app::Sight&)> fill = {});
  void AddTree(Vector3 at, bool reachable = true);
  // Something solid on the ground (x and z from `low` to `high`): the hero slides along it.
  void AddBlock(Vector2 low, Vector2 high) { _blocks.push_back({low, high}); }
  // A button on screen; a tap within a few pixels runs `press`.
  void AddButton(Vector2 at, std::function<void()> press);
  void ShowPanel(Panel panel);
  void HidePanel(Panel panel);

  // One frame: writes the hand's gestures and lets the scene answer them.
  void Frame();
  // Runs `step` (the behaviour under test) and a frame, until `done` or `frames` have passed;
  // true when `done` held.
  bool RunUntil(int frames, const std::function<void()>& step, const std::function<bool()>& done);

  app::Sight View;
  app::BotHand Hand;
  std::vector<Vector2> Taps;            // every tap that began, in order
  std::vector<std::string> ExitsTaken;  // the exits the hero stepped into
  int FruitPicked = 0;
  int FramesRun = 0;
  bool HeroMoved = false;               // the stick moved him in the last frame

 private:
  struct Door {
    Building Kind;
    Panel Opens;
    Vector3 Spot;
    std::function<void(app::Sight&)> Fill;
    bool Inside = false;
  };
  struct Button {
    Vector2 At;
    std::function<void()> Press;
  };
  struct Tree {
    Vector3 At;
    bool Reachable;
    bool Picked = false;
  };

  void MoveHero(const engine::input::Touch& stick);
  void Press(Vector2 at);
  void AnswerWorld();
  void ShowTrees();

  engine::input::InputFrame _frame;
  std::vector<Door> _doors;
  std::vector<Button> _buttons;
  std::vector<Tree> _trees;
  std::vector<std::pair<Vector2, Vector2>> _blocks;

  bool Blocked(Vector3 at) const;
};

// Where each panel's close button sits in the scene.
Vector2 CloseButtonOf(Panel panel);

}  // namespace bot_test
