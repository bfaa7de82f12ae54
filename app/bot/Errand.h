#pragma once
// One errand in town (the shop, the hire office, the forge, the well, the fruit trees): walks
// to its place and does its business there, one frame at a time. Each errand keeps its own
// state; Begin starts it afresh on each visit home. An errand whose place the town does not
// show is done at once (the driver says so in the log).

#include <cstdint>
#include <string_view>

#include "app/bot/BotHand.h"
#include "app/bot/Sight.h"
#include "app/bot/Travel.h"

namespace app {

class Errand {
 public:
  enum class Progress { Going, Done, NotThere };

  virtual ~Errand() = default;
  virtual std::string_view Name() const = 0;
  virtual void Begin() { _frames = 0; }
  virtual Progress Step(const Sight& sight, BotHand& hand, Travel& travel) = 0;

 protected:
  // Frames since Begin, counted by the errand's Step.
  std::uint64_t _frames = 0;
};

}  // namespace app
