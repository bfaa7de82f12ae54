#pragma once
// The humanoid's animator as combat sees it: clears the 16 bool parameters the fighters drive
// and tells from layer 0's current state what the fighter is doing. One per humanoid, made on
// first use by Role_HumanLike around the object's Animator.

#include <string>
#include <string_view>

namespace engine::animation {
class Animator;
}

namespace game {

class MyAnimatorManager_HumanLike {
 public:
  enum class ActionType {
    Idle = 0,
    Walk = 1,
    Run = 2,
    Attack_01 = 3,
    Attack_02 = 4,
    Attack_03 = 5,
    Defend = 6,
    DefendHit = 7,
    GetHit = 8,
    Die = 9,
    DieStay = 10,
    GetUp = 11,
    None = 12,
  };

  // The 16 bool parameters, in the order ResetState clears them. The fighters set them every
  // role update, so they go by ids resolved once instead of by name.
  enum class Parameter : int {
    layer_attack, layer_defend, layer_die, layer_move, layer_getHit, idle, walk, run,
    attack_01, attack_02, attack_03, defend, defendHit, die, getHit, getUp,
  };
  static constexpr int ParameterCount = 16;
  // The parameter's name in the controller ("layer_attack", ...).
  static std::string_view ParameterName(Parameter parameter);

  explicit MyAnimatorManager_HumanLike(engine::animation::Animator& animator) : _animator(&animator) {}

  // Sets all 16 bool parameters to false; each role update then sets one group and one action.
  void ResetState();
  void SetBool(Parameter parameter, bool flag);
  // Sets a group parameter and then an action parameter to true.
  void SetPair(Parameter group, Parameter action);
  ActionType GetActionType() const;
  // Looks every bool parameter up once in the controller, so the first update finds them
  // resolved. Does nothing for an animator without a controller file.
  void ResolveParameters();

  static ActionType ActionOf(std::string_view stateName);

  // Asks the memory for the animator and its parameter values, ahead of this fighter's update.
  void Prefetch() const;

 private:
  engine::animation::Animator* _animator;
  // The state last asked about, by its name in the controller and a copy of that name (a
  // state name never outgrows the string's own buffer), and its action.
  mutable const std::string* _lastState = nullptr;
  mutable std::string _lastStateName;
  mutable ActionType _lastAction = ActionType::None;
};

}  // namespace game
