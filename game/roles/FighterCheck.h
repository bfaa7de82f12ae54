#pragma once
// Whether a fighter's object has what the game drives: the humanoid fighter component, a body
// to walk, a collider, hands for the weapons, and an animator whose controller holds every bool
// parameter the fighters set and fires the attack events that land their blows. Without one of
// these a fighter neither hits nor can be defeated, and a battle map holding it is never
// cleared. check-content runs it over every fighter template; the map change runs it on every
// fighter it places and leaves an unfit one out (logged once per template). Stateless but for
// the set of templates already reported.

#include <string>
#include <vector>

#include "engine/core/GameObject.h"

namespace game {

class FighterCheck {
 public:
  FighterCheck() = delete;

  // Every missing piece, one line each ("Animator: none", "Animator 'Animators/X': no bool
  // parameter 'die'"); empty when the object can fight.
  static std::vector<std::string> Problems(const engine::GameObject& fighter);
  // Problems() empty; otherwise an error in the log, once per object name for the run.
  static bool ReadyToFight(const engine::GameObject& fighter, const std::string& roleType);
  // Forgets which templates were reported (tests).
  static void ForgetReports();
};

}  // namespace game
