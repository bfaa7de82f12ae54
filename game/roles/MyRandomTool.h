#pragma once
// The game's random numbers for combat rolls (a shield's block) and the fighters' choices.
// Static; every draw comes from engine::Random, the one generator of the game, which the run
// seeds once at start (from the clock, or from --seed). Tests seed it to fix the draws.

namespace game {

class MyRandomTool {
 public:
  MyRandomTool() = delete;

  // An integer in [min, max): the next draw of the game's generator.
  static int GetRandomNum(int min, int max);
};

}  // namespace game
