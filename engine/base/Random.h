#pragma once
// The game's seedable pseudo-random generator. The same seed gives the same sequence on every
// platform (the engine does its own range reduction rather than rely on the standard
// library's distributions, which differ between implementations).

#include <cstdint>
#include <random>

namespace engine {

class Random {
 public:
  static void Seed(std::uint32_t seed) { Engine().seed(seed); }
  // An integer in [min, max); returns min when the range is empty.
  static int Range(int min, int max);
  // A float in [min, max).
  static float Range(float min, float max);

 private:
  static std::mt19937& Engine() {
    static std::mt19937 engine(5489u);
    return engine;
  }
};

}  // namespace engine
