#pragma once
// The hero's experience and levels, and the reward for a defeated enemy. Stateless: the game
// manager calls it with the saved game's records and the bag; every gain is told as a tip.

namespace game {

class MyBagManager;
class RoleData;

class Progression {
 public:
  static constexpr int TipSeconds = 5;

  Progression() = delete;

  // Adds `exp` and gains every level the total pays for while the role table has the next
  // level; at the top of the table experience keeps adding up. Hit points stay as they are.
  static void AddPlayerExp(RoleData& player, int exp);
  // The enemy's experience to the hero, then its money into the bag.
  static void RewardDefeat(const RoleData& enemy, RoleData& player, MyBagManager& bag);

 private:
  static bool HasNextLevel(const RoleData& player);
};

}  // namespace game
