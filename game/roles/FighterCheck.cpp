/*
 * Inspects a fighter object and lists in words what it lacks for a fight. Problems looks at the
 * components first and hands an Animator, if there is one, to CheckController, which loads the
 * controller and compares its parameters and clip events with the expected names. ReadyToFight
 * turns the list into a yes or no. The set of names already logged is the only state kept between
 * calls.
 */
#include "game/roles/FighterCheck.h"

#include <fmt/format.h>
#include <fmt/ranges.h>

#include <exception>
#include <set>
#include <string_view>

#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/base/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "game/roles/HandManager.h"
#include "game/roles/MyAnimatorManager_HumanLike.h"
#include "game/roles/Role_HumanLike.h"

namespace game {
namespace {

using engine::animation::AnimatorController;

// The events the attack clips must fire: the first two land the blow, the third's pair moves
// the dash.
constexpr std::string_view AttackEvents[] = {"AnimationEvent_Attack_01", "AnimationEvent_Attack_02",
                                             "AnimationEvent_Attack_03_MoveStart", "AnimationEvent_Attack_03_MoveStop"};

// Built on first use and shared by ReadyToFight and ForgetReports.
std::set<std::string>& Reported() {
  static std::set<std::string> names;
  return names;
}

// Searches the clips of every layer and state, and compares names only: an event counts wherever
// in a clip it fires and whichever state plays it. States without a clip are passed over.
bool FiresEvent(const AnimatorController& controller, std::string_view name) {
  for (const AnimatorController::Layer& layer : controller.Layers()) {
    for (const AnimatorController::State& state : layer.States) {
      if (!state.Clip) continue;
      for (const auto& event : state.Clip->Events()) {
        if (event.Name == name) return true;
      }
    }
  }
  return false;
}

void CheckController(const engine::animation::Animator& animator, std::vector<std::string>& problems) {
  const std::string& path = animator.ControllerPath();
  if (path.empty()) {
    problems.push_back("Animator: no controller");
    return;
  }
  std::shared_ptr<const AnimatorController> controller;
  // A controller that fails to load becomes one problem line. Returning then avoids listing every
  // parameter and event as missing too.
  try {
    controller = AnimatorController::Load(path);
  } catch (const std::exception& error) {
    problems.push_back(fmt::format("Animator '{}': {}", path, error.what()));
    return;
  }
  // The index is cast to Parameter, so the enumerators must run from 0 to ParameterCount - 1
  // without gaps.
  for (int index = 0; index < MyAnimatorManager_HumanLike::ParameterCount; ++index) {
    const std::string_view name =
        MyAnimatorManager_HumanLike::ParameterName(static_cast<MyAnimatorManager_HumanLike::Parameter>(index));
    const int found = controller->FindParameter(name);
    // The test for a negative index must come first, as the cast would turn -1 into a huge
    // subscript. A parameter with the right name but another type gets the same message.
    if (found < 0 || controller->Parameters()[static_cast<std::size_t>(found)].Type != engine::animation::ParameterType::Bool) {
      problems.push_back(fmt::format("Animator '{}': no bool parameter '{}'", path, name));
    }
  }
  for (const std::string_view event : AttackEvents) {
    if (!FiresEvent(*controller, event)) problems.push_back(fmt::format("Animator '{}': no clip fires '{}'", path, event));
  }
}

}  // namespace

// Carries on after each finding, so one call names everything that needs mending.
std::vector<std::string> FighterCheck::Problems(const engine::GameObject& fighter) {
  std::vector<std::string> problems;
  if (fighter.GetComponent<Role_HumanLike>() == nullptr) problems.push_back("no fighter component (Player or NPC_HumanLike)");
  if (fighter.GetComponent<engine::physics::Rigidbody>() == nullptr) problems.push_back("Rigidbody: none (the fighter walks with it)");
  if (fighter.GetComponent<engine::physics::Collider>() == nullptr) problems.push_back("collider: none");
  const HandManager* hands = fighter.GetComponent<HandManager>();
  if (hands == nullptr) problems.push_back("HandManager: none (the sword and shield hang from it)");
  else if (!hands->hand_Left || !hands->hand_Right) problems.push_back("HandManager: hand_Left and hand_Right must both lead to a hand");
  const auto* animator = fighter.GetComponent<engine::animation::Animator>();
  if (animator == nullptr) problems.push_back("Animator: none");
  else CheckController(*animator, problems);
  return problems;
}

bool FighterCheck::ReadyToFight(const engine::GameObject& fighter, const std::string& roleType) {
  const std::vector<std::string> problems = Problems(fighter);
  if (problems.empty()) return true;
  // insert tells whether the name is new, so only the first unfit object of a name is logged, even
  // if a later one has another role type. The answer is false each time.
  if (Reported().insert(fighter.Name()).second) {
    engine::Log::Error("fighter template '{}' of role '{}' cannot fight and is left off the map: {}", fighter.Name(),
                       roleType, fmt::join(problems, "; "));
  }
  return false;
}

void FighterCheck::ForgetReports() { Reported().clear(); }

}  // namespace game
