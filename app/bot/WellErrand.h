#pragma once
// The well errand: walks up to the well, whose water fills the empty cups in the bag as the
// hero steps up (it has no panel). Closes a panel it walked into on the way.

#include "app/bot/Errand.h"

namespace app {

class WellErrand final : public Errand {
 public:
  std::string_view Name() const override { return "well"; }
  Progress Step(const Sight& sight, BotHand& hand, Travel& travel) override;
};

}  // namespace app
