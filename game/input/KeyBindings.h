#pragma once
// Which keyboard key does each of the hero's actions: the table the keyboard controls read
// instead of fixed keys, and the one the settings file stores and the key section edits.
// One table is in use at a time (Active); the settings load fills it at start-up.

#include <array>
#include <optional>
#include <string_view>

#include "engine/core/Math.h"
#include "engine/input/Key.h"

namespace game {

enum class KeyAction { MoveUp, MoveLeft, MoveDown, MoveRight, Attack1, Attack2, Attack3, Defend, Save, Count };

inline constexpr std::size_t KeyActionCount = static_cast<std::size_t>(KeyAction::Count);

// "MoveUp", "MoveLeft", ..., "Save": the names the settings file uses.
std::string_view KeyActionName(KeyAction action);
std::optional<KeyAction> KeyActionFromName(std::string_view name);

class KeyBindings {
 public:
  // What a rebind did: the action that held the key before takes the rebound action's old
  // key, so no key is bound twice and no action is left without one.
  struct Rebinding {
    KeyAction Action;
    engine::input::Key Key;
    std::optional<KeyAction> Displaced;  // set when the key was already bound elsewhere
  };

  // W A S D to steer, J K L to attack, I to defend, Q to save.
  KeyBindings();

  static KeyBindings& Active();

  engine::input::Key KeyOf(KeyAction action) const { return _keys[Index(action)]; }
  std::optional<KeyAction> ActionOf(engine::input::Key key) const;

  Rebinding Rebind(KeyAction action, engine::input::Key key);
  void ResetToDefaults();
  bool IsDefault() const;

  // The action's key is down now / went down this frame (the Input service's frame).
  bool Held(KeyAction action) const;
  bool Pressed(KeyAction action) const;
  // The steering keys as a ground direction: a left key gives x -1, otherwise a right key +1;
  // up gives z +1, otherwise down -1. A zero axis means no key of that axis is held.
  engine::Vector2 SteeringAxes() const;

  bool operator==(const KeyBindings&) const = default;

 private:
  static constexpr std::size_t Index(KeyAction action) { return static_cast<std::size_t>(action); }

  static KeyBindings _active;
  std::array<engine::input::Key, KeyActionCount> _keys{};
};

}  // namespace game
