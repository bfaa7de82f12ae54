#pragma once
// The fruit errand: walks up to each tree that shows fruit, the nearest first, until none
// does (a tree picked shows its bare crown); a tree it cannot reach in time is left for the
// next one. A bag that already holds a stock of fruit (the ally list eats the smallest heal
// that makes up a loss, so fruit piles up) needs no more: the errand then ends at once, or as
// soon as the stock is full. Closes a panel it walked into on the way.

#include "app/bot/Errand.h"

namespace app {

class FruitErrand final : public Errand {
 public:
  // How close the hero walks to a tree's centre: its trunk (1 m wide) stops him, its picking
  // volume (3 m wide) takes him in.
  static constexpr float PickingDistance = 1.1f;
  static constexpr std::uint64_t FramesPerTree = 600;
  static constexpr std::uint64_t ArrivedWaitFrames = 30;
  // The whole errand, however many trees.
  static constexpr std::uint64_t MostFrames = 2400;
  // Fruit in the bag that is stock enough.
  static constexpr int EnoughFruit = 10;

  std::string_view Name() const override { return "fruit trees"; }
  void Begin() override;
  Progress Step(const Sight& sight, BotHand& hand, Travel& travel) override;

 private:
  std::optional<engine::Vector3> NextTree(const Sight& sight) const;

  std::uint64_t _treeFrames = 0;
  std::uint64_t _framesThere = 0;
  std::optional<engine::Vector3> _tree;
  // Trees given up on this visit (by place).
  SightList<engine::Vector3, 8> _skipped;
};

}  // namespace app
