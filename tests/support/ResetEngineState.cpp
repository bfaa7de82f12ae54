/*
 * Resets the engine's statics one by one, through the owner's own reset where it has one and
 * otherwise by writing the starting value. A static added to the engine needs a line here, or its
 * value passes from one test to the next.
 */
#include "tests/support/ResetEngineState.h"

#include "engine/animation/AnimatorController.h"
#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/base/Time.h"
#include "engine/input/Input.h"
#include "engine/platform/MessageChannel.h"
#include "engine/resources/ContentRoot.h"
#include "engine/resources/SpriteLibrary.h"
#include "engine/templates/TemplateLibrary.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/FocusNavigator.h"
#include "engine/ui/TapBlocker.h"

namespace testing_support {

void ResetEngineState() {
  engine::input::Input::Reset();
  engine::ui::FocusNavigator::ResetForTests();
  engine::ui::TapBlocker::ResetForTests();
  engine::ui::Canvas::PlayerScale = 1.0f;
  engine::Time::Reset();
  engine::Clock::UseSystemClock();
  engine::TemplateLibrary::Clear();
  engine::resources::SpriteLibrary::Clear();
  engine::animation::AnimatorController::ClearCache();
  // ResetGameStateTest holds this to giving back the root that stood before any SetRoot call.
  engine::resources::ContentRoot::SetRoot({});
  engine::resources::ContentRoot::ClearCache();
  engine::platform::MessageChannel::ResetForTests();
  engine::Log::SetLevel(engine::LogLevel::Info);
}

}  // namespace testing_support
