/*
 * Turns the fighters' enum values into animator parameters and the animator's current state back
 * into an action. Writes go through a table of ids indexed by Parameter; reads match the name of
 * layer 0's state against a second table. Flags stay set until cleared, so ResetState has to come
 * before the pair chosen for an update.
 */
#include "game/roles/MyAnimatorManager_HumanLike.h"

#include <array>
#include <utility>

#include "engine/animation/Animator.h"

namespace game {

namespace {

// The order must match the Parameter enum, whose values index this table: attack_01 is 8 and finds
// "attack_01" at index 8.
constexpr std::array<std::string_view, 16> BoolParameters = {
    "layer_attack", "layer_defend", "layer_die", "layer_move", "layer_getHit", "idle",
    "walk",         "run",          "attack_01", "attack_02",  "attack_03",    "defend",
    "defendHit",    "die",          "getHit",    "getUp"};

using Action = MyAnimatorManager_HumanLike::ActionType;

using Id = engine::animation::Animator::ParameterId;

// Resolved on first use, after the program-wide name table exists.
const std::array<Id, 16>& Ids() {
  static const std::array<Id, 16> ids = {
      Id(BoolParameters[0]),  Id(BoolParameters[1]),  Id(BoolParameters[2]),  Id(BoolParameters[3]),
      Id(BoolParameters[4]),  Id(BoolParameters[5]),  Id(BoolParameters[6]),  Id(BoolParameters[7]),
      Id(BoolParameters[8]),  Id(BoolParameters[9]),  Id(BoolParameters[10]), Id(BoolParameters[11]),
      Id(BoolParameters[12]), Id(BoolParameters[13]), Id(BoolParameters[14]), Id(BoolParameters[15])};
  return ids;
}

const Id& IdOf(MyAnimatorManager_HumanLike::Parameter parameter) { return Ids()[static_cast<std::size_t>(parameter)]; }

// Keyed by state names, not parameters: "dieStay" is a state with no bool of its own.
constexpr std::array<std::pair<std::string_view, Action>, 12> StateActions = {{
    {"idle", Action::Idle},
    {"walk", Action::Walk},
    {"run", Action::Run},
    {"attack_01", Action::Attack_01},
    {"attack_02", Action::Attack_02},
    {"attack_03", Action::Attack_03},
    {"defend", Action::Defend},
    {"defendHit", Action::DefendHit},
    {"die", Action::Die},
    {"dieStay", Action::DieStay},
    {"getHit", Action::GetHit},
    {"getUp", Action::GetUp},
}};

}  // namespace

std::string_view MyAnimatorManager_HumanLike::ParameterName(Parameter parameter) {
  return BoolParameters[static_cast<std::size_t>(parameter)];
}

void MyAnimatorManager_HumanLike::ResetState() {
  _animator->SetBools(Ids(), false);
}

void MyAnimatorManager_HumanLike::ResolveParameters() {
  if (_animator->ControllerPath().empty()) return;
  for (int index = 0; index < ParameterCount; ++index) _animator->GetBool(IdOf(static_cast<Parameter>(index)));
}

void MyAnimatorManager_HumanLike::Prefetch() const {
  // A prefetch is only a hint and does not fault, so _lastState may still be null here.
  __builtin_prefetch(_lastState);
  _animator->PrefetchState();
}

void MyAnimatorManager_HumanLike::SetBool(Parameter parameter, bool flag) { _animator->SetBool(IdOf(parameter), flag); }

// Only raises flags: a pair set earlier stays true beside this one until ResetState.
void MyAnimatorManager_HumanLike::SetPair(Parameter group, Parameter action) {
  SetBool(group, true);
  SetBool(action, true);
}

MyAnimatorManager_HumanLike::ActionType MyAnimatorManager_HumanLike::GetActionType() const {
  const std::string& state = _animator->CurrentStateName(0);
  // Asked several times per update, mostly of the same state: one comparison then, not twelve.
  if (&state != _lastState || state != _lastStateName) {
    // The address is kept for comparison and prefetching, never read through; the copied name
    // catches the same string object holding new text.
    _lastState = &state;
    _lastStateName = state;
    _lastAction = ActionOf(state);
  }
  return _lastAction;
}

MyAnimatorManager_HumanLike::ActionType MyAnimatorManager_HumanLike::ActionOf(std::string_view stateName) {
  for (const auto& [name, action] : StateActions) {
    if (name == stateName) return action;
  }
  // A state missing from the table, or an empty name, counts as no action.
  return Action::None;
}

}  // namespace game
