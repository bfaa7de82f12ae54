#pragma once
// Checks a saved game read from disk against the tables before anything is built from it: a
// save that names a role, level or weapon the tables lack, or holds a number no play could
// make, is refused whole rather than half loaded. Stateless; needs the tables loaded.

#include <string>

#include "game/data/GameData.h"

namespace game {

class SavedGameCheck {
 public:
  // Props past this count are refused: money and props are added to, and must not overflow.
  static constexpr int MostOfAProp = 1'000'000'000;

  SavedGameCheck() = delete;

  // The first field the game cannot play with, as "FIELD = VALUE (why)"; empty when none.
  static std::string FirstProblem(const GameData& data);
};

}  // namespace game
