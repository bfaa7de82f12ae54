#pragma once
// The game's random numbers for combat rolls (a shield's block), drawn from engine::Random
// after reseeding it from the local clock. Static; tests fix the clock to fix the draws.

namespace game {

class MyRandomTool {
 public:
  MyRandomTool() = delete;

  // An integer in [min, max). Every call reseeds from the clock's 100-nanosecond ticks, so two
  // calls within one tick return the same number.
  static int GetRandomNum(int min, int max);
};

}  // namespace game
