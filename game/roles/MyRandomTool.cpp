#include "game/roles/MyRandomTool.h"

#include "engine/base/Random.h"

namespace game {

// Reseeding from the clock on every call made two rolls within one clock tick alike and no run
// repeatable; drawing from the one generator keeps every roll of a seeded run the same.
int MyRandomTool::GetRandomNum(int min, int max) { return engine::Random::Range(min, max); }

}  // namespace game
