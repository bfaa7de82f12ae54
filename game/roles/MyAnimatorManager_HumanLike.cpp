#include "game/roles/MyAnimatorManager_HumanLike.h"

#include <array>
#include <utility>

#include "engine/animation/Animator.h"

namespace game {

namespace {

constexpr std::array<std::string_view, 16> BoolParameters = {
    "layer_attack", "layer_defend", "layer_die", "layer_move", "layer_getHit", "idle",
    "walk",         "run",          "attack_01", "attack_02",  "attack_03",    "defend",
    "defendHit",    "die",          "getHit",    "getUp"};

using Action = MyAnimatorManager_HumanLike::ActionType;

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

void MyAnimatorManager_HumanLike::ResetState() {
  for (std::string_view name : BoolParameters) _animator->SetBool(name, false);
}

void MyAnimatorManager_HumanLike::SetBool(std::string_view name, bool flag) { _animator->SetBool(name, flag); }

void MyAnimatorManager_HumanLike::SetBool_Force(std::string_view name, bool flag) { _animator->SetBool(name, flag); }

MyAnimatorManager_HumanLike::ActionType MyAnimatorManager_HumanLike::GetActionType() const {
  return ActionOf(_animator->CurrentStateName(0));
}

MyAnimatorManager_HumanLike::ActionType MyAnimatorManager_HumanLike::ActionOf(std::string_view stateName) {
  for (const auto& [name, action] : StateActions) {
    if (name == stateName) return action;
  }
  return Action::None;
}

}  // namespace game
