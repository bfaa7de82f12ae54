#include "app/bot/FruitErrand.h"

#include <limits>

#include "app/bot/BotRules.h"

namespace app {

void FruitErrand::Begin() {
  Errand::Begin();
  _treeFrames = 0;
  _framesThere = 0;
  _tree.reset();
  _skipped.Clear();
}

std::optional<engine::Vector3> FruitErrand::NextTree(const Sight& sight) const {
  std::optional<engine::Vector3> nearest;
  float best = std::numeric_limits<float>::max();
  for (const engine::Vector3& tree : sight.FruitTrees) {
    bool skipped = false;
    for (const engine::Vector3& given : _skipped) skipped = skipped || rules::GroundDistance(given, tree) < 0.1f;
    const float distance = rules::GroundDistance(sight.Hero->Position, tree);
    if (!skipped && distance < best) {
      best = distance;
      nearest = tree;
    }
  }
  return nearest;
}

Errand::Progress FruitErrand::Step(const Sight& sight, BotHand& hand, Travel& travel) {
  ++_frames;
  if (!sight.Hero) return Progress::Going;
  if (const auto open = rules::OpenTradePanel(sight)) {
    rules::Close(sight, hand, *open, _frames);
    return Progress::Going;
  }
  const std::optional<engine::Vector3> tree = sight.Fruit < EnoughFruit ? NextTree(sight) : std::nullopt;
  if (!tree) {
    // Stock enough, every tree picked (or bare since the last visit), or the rest out of reach.
    hand.ReleaseStick();
    return Progress::Done;
  }
  if (!_tree || rules::GroundDistance(*_tree, *tree) > 0.1f) {
    // A new tree: a new walk.
    _tree = tree;
    _treeFrames = 0;
    _framesThere = 0;
    travel.Restart();
  }
  ++_treeFrames;
  const bool there = travel.WalkTo(sight, hand, *tree, PickingDistance);
  // The fruit comes the frame the hero steps in; standing there without it, or walking too
  // long, leaves this tree for the next.
  _framesThere = there ? _framesThere + 1 : 0;
  if (_framesThere > ArrivedWaitFrames || _treeFrames > FramesPerTree) {
    engine::Vector3* given = _skipped.Add();
    if (given == nullptr) return Progress::Done;
    *given = *tree;
  }
  return _frames > MostFrames ? Progress::Done : Progress::Going;
}

}  // namespace app
