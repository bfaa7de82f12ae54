/*
 * Plays the world's side of the bot tests: it turns the hand's touches into movement and taps,
 * then changes the View the bot reads on its next step. RunUntil alternates the behaviour under
 * test with Frame. Within a frame the touches are handled first and the surroundings answer
 * afterwards, from the hero's new position. Doors, trees and buttons are kept privately, and what
 * the bot may see of them is copied into View.
 */
#include "tests/app/bot/BotScene.h"

#include <glm/geometric.hpp>

namespace bot_test {
namespace {

// Height is ignored: reach is measured on x and z only.
float Ground(Vector3 a, Vector3 b) { return glm::length(Vector2(a.x - b.x, a.z - b.z)); }

constexpr Vector2 StickCentre{150.0f, 150.0f};
constexpr float StickRadius = 100.0f;

}  // namespace

// Panels sit 20 pixels apart, more than the 3 pixel reach of a tap, so one tap closes one panel.
// The panel with value 3 has its button at (1060, 650).
Vector2 CloseButtonOf(Panel panel) { return Vector2(1000.0f + 20.0f * static_cast<float>(panel), 650.0f); }

BotScene::BotScene() {
  View.ChangingMap = false;
  View.GameStarted = true;
  View.MapKey = "home";
  View.Stick = app::Joystick{StickCentre, StickRadius};
  for (int index = 0; index < 4; ++index) View.ActionButtons[static_cast<std::size_t>(index)] = Vector2(1100.0f + 40.0f * index, 100.0f);
  _frame.Touches.reserve(8);
}

void BotScene::PlaceHero(Vector3 at, float health) { View.Hero = app::Fighter{at, health}; }

void BotScene::AddExit(Vector3 at, const std::string& mapKey) {
  app::Exit* exit = View.Exits.Add();
  exit->Position = at;
  exit->MapKey = mapKey;
}

void BotScene::AddDoor(Building building, Panel panel, Vector3 spot, std::function<void(app::Sight&)> fill) {
  View.Buildings[static_cast<std::size_t>(building)] = spot;
  // The door starts as not entered, so one placed on top of the hero opens on the next frame.
  _doors.push_back(Door{building, panel, spot, std::move(fill)});
}

void BotScene::AddTree(Vector3 at, bool reachable) {
  _trees.push_back(Tree{at, reachable});
  // An unreachable tree is shown like the others but never gives fruit, which lets a test send the
  // bot after one in vain.
  ShowTrees();
}

void BotScene::AddButton(Vector2 at, std::function<void()> press) { _buttons.push_back(Button{at, std::move(press)}); }

void BotScene::ShowPanel(Panel panel) {
  View.Shown[static_cast<std::size_t>(panel)] = true;
  View.CloseButton[static_cast<std::size_t>(panel)] = CloseButtonOf(panel);
  View.Stick.reset();  // the control layer hides under a panel
}

void BotScene::HidePanel(Panel panel) {
  View.Shown[static_cast<std::size_t>(panel)] = false;
  View.CloseButton[static_cast<std::size_t>(panel)].reset();
  bool anyUp = false;
  for (const bool shown : View.Shown) anyUp = anyUp || shown;
  // The stick comes back only when the last panel is down; closing one of two leaves it hidden.
  if (!anyUp) View.Stick = app::Joystick{StickCentre, StickRadius};
}

void BotScene::ShowTrees() {
  View.FruitTrees.Clear();
  for (const Tree& tree : _trees) {
    if (!tree.Picked) *View.FruitTrees.Add() = tree.At;
  }
}

void BotScene::Frame() {
  ++FramesRun;
  Hand.Write(_frame);
  HeroMoved = false;
  for (const engine::input::Touch& touch : _frame.Touches) {
    // Finger 1 is the stick and the other fingers tap. A tap counts on the frame it begins, so
    // holding it does not press again, while the stick moves nothing on the frames it begins or
    // ends.
    if (touch.FingerId == 1 && touch.Phase != engine::input::TouchPhase::Began && touch.Phase != engine::input::TouchPhase::Ended) {
      MoveHero(touch);
    }
    if (touch.FingerId != 1 && touch.Phase == engine::input::TouchPhase::Began) Press(touch.Position);
  }
  AnswerWorld();
}

void BotScene::MoveHero(const engine::input::Touch& stick) {
  // With a panel up there is no stick, so the hero stands still even if the finger stays down.
  if (!View.Hero || !View.Stick) return;
  Vector2 push = (stick.Position - View.Stick->Centre) / View.Stick->Radius;
  // Pushing past the rim is no faster than full tilt. A touch 50 pixels right of the centre gives
  // a push of 0.5 and a step of 0.05 m; one 200 pixels out gives 0.1 m.
  if (glm::length(push) > 1.0f) push = glm::normalize(push);
  if (glm::length(push) < 0.05f) return;
  const Vector3 step = Vector3(push.x, 0.0f, push.y) * MetresPerFrame;
  const Vector3 from = View.Hero->Position;
  // Into something solid: slide along it on whichever axis is free.
  for (const Vector3 tried : {from + step, from + Vector3(step.x, 0.0f, 0.0f), from + Vector3(0.0f, 0.0f, step.z)}) {
    if (Blocked(tried)) continue;
    View.Hero->Position = tried;
    // A slide along an axis with no push leaves him where he was, and that does not count as
    // moving.
    HeroMoved = tried != from;
    return;
  }
}

bool BotScene::Blocked(Vector3 at) const {
  for (const auto& [low, high] : _blocks) {
    // The edges themselves are free. The corners are ground points, so their y is compared with z.
    if (at.x > low.x && at.x < high.x && at.z > low.y && at.z < high.y) return true;
  }
  return false;
}

void BotScene::Press(Vector2 at) {
  // Recorded before looking for a target, so a tap that hits nothing is listed too.
  Taps.push_back(at);
  for (int index = 0; index < app::PanelCount; ++index) {
    const auto close = View.CloseButton[static_cast<std::size_t>(index)];
    if (close && glm::length(*close - at) < 3.0f) HidePanel(static_cast<Panel>(index));
  }
  // A button's press may add buttons: run a copy.
  const std::vector<Button> buttons = _buttons;
  for (const Button& button : buttons) {
    // Buttons are not tied to panels: one still answers after its panel is hidden.
    if (glm::length(button.At - at) < 3.0f && button.Press) button.Press();
  }
}

void BotScene::AnswerWorld() {
  if (!View.Hero) return;
  const Vector3 hero = View.Hero->Position;
  for (const app::Exit& exit : View.Exits) {
    // Once an exit is taken no other can be until the test lowers ChangingMap, so overlapping
    // exits yield just the first in the list.
    if (Ground(hero, exit.Position) < ExitReach && !View.ChangingMap) {
      ExitsTaken.push_back(exit.MapKey);
      View.ChangingMap = true;
    }
  }
  for (Door& door : _doors) {
    const bool inside = Ground(hero, door.Spot) < DoorReach;
    // Opens on stepping in, not on standing there. After the panel is closed the hero must get at
    // least 0.5 m away and return before it opens again.
    if (inside && !door.Inside) {
      ShowPanel(door.Opens);
      if (door.Fill) door.Fill(View);
    }
    door.Inside = inside;
  }
  bool picked = false;
  for (Tree& tree : _trees) {
    if (!tree.Picked && tree.Reachable && Ground(hero, tree.At) < TreeReach) {
      tree.Picked = true;
      picked = true;
      FruitPicked += 5;
      // Into the bag, as the game does.
      View.Fruit += 5;
      // HealingProps includes the fruit, so both counts rise together.
      View.HealingProps += 5;
    }
  }
  if (picked) ShowTrees();
}

bool BotScene::RunUntil(int frames, const std::function<void()>& step, const std::function<bool()>& done) {
  // The condition is tested before each step and once more after the last frame, so zero frames
  // just reports whether it already holds.
  for (int frame = 0; frame < frames; ++frame) {
    if (done()) return true;
    step();
    Frame();
  }
  return done();
}

}  // namespace bot_test
