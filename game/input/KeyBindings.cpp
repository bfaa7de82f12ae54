/*
 * Keeps one key per action in an array indexed by the KeyAction value, beside name and default-key
 * tables in the same order. Finding an action from a key or a name is a linear scan, and rebinding
 * swaps keys so that a scan still meets one owner. The held and pressed queries look up the
 * action's key and ask the Input service at the moment of the call.
 */
#include "game/input/KeyBindings.h"

#include "engine/input/Input.h"

namespace game {
namespace {

using engine::input::Key;

// Entry order must match KeyAction, since the enum value is the index; the same holds for
// DefaultKeys.
constexpr std::array<std::string_view, KeyActionCount> ActionNames{
    "MoveUp", "MoveLeft", "MoveDown", "MoveRight", "Attack1", "Attack2", "Attack3", "Defend", "Save"};

constexpr std::array<Key, KeyActionCount> DefaultKeys{Key::W, Key::A, Key::S, Key::D, Key::J,
                                                      Key::K, Key::L, Key::I, Key::Q};

}  // namespace

std::string_view KeyActionName(KeyAction action) {
  const auto index = static_cast<std::size_t>(action);
  return index < KeyActionCount ? ActionNames[index] : std::string_view("?");
}

std::optional<KeyAction> KeyActionFromName(std::string_view name) {
  for (std::size_t i = 0; i < KeyActionCount; ++i) {
    if (ActionNames[i] == name) return static_cast<KeyAction>(i);
  }
  return std::nullopt;
}

KeyBindings KeyBindings::_active{};

KeyBindings::KeyBindings() : _keys(DefaultKeys) {}

KeyBindings& KeyBindings::Active() { return _active; }

std::optional<KeyAction> KeyBindings::ActionOf(Key key) const {
  for (std::size_t i = 0; i < KeyActionCount; ++i) {
    if (_keys[i] == key) return static_cast<KeyAction>(i);
  }
  return std::nullopt;
}

KeyBindings::Rebinding KeyBindings::Rebind(KeyAction action, Key key) {
  // The old owner is looked up before any key is written. From the defaults, giving MoveUp the key
  // J finds Attack1, which receives W, and then MoveUp takes J.
  Rebinding result{action, key, ActionOf(key)};
  // Rebinding an action to the key it already has displaces nobody.
  if (result.Displaced == action) result.Displaced.reset();
  if (result.Displaced) _keys[Index(*result.Displaced)] = _keys[Index(action)];
  _keys[Index(action)] = key;
  return result;
}

void KeyBindings::ResetToDefaults() { _keys = DefaultKeys; }

bool KeyBindings::IsDefault() const { return _keys == DefaultKeys; }

bool KeyBindings::Held(KeyAction action) const { return engine::input::Input::GetKey(KeyOf(action)); }

bool KeyBindings::Pressed(KeyAction action) const { return engine::input::Input::GetKeyDown(KeyOf(action)); }

engine::Vector2 KeyBindings::SteeringAxes() const {
  engine::Vector2 axes{0.0f};
  if (Held(KeyAction::MoveLeft)) {
    axes.x = -1.0f;
  } else if (Held(KeyAction::MoveRight)) {
    axes.x = 1.0f;
  }
  if (Held(KeyAction::MoveUp)) {
    axes.y = 1.0f;
  } else if (Held(KeyAction::MoveDown)) {
    axes.y = -1.0f;
  }
  return axes;
}

}  // namespace game
