/*
 * Routes a tip to the plugged sink; the log fallback drops prop and duration.
 */
#include "game/base/Tips.h"

#include "engine/base/Log.h"

namespace game {

void Tips::Add(int propID, std::string_view text, int disappearanceTime) {
  if (_sink != nullptr) {
    _sink(propID, text, disappearanceTime);
    return;
  }
  engine::Log::Info("tip (no tips area): {}", text);
}

}  // namespace game
