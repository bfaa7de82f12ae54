/*
 * Fades the screen by stepping its canvas group's alpha once per frame in a task; the group is
 * looked up on first use and kept.
 */
#include "game/ui/BlackScreen_UI.h"

#include <stdexcept>

#include <fmt/format.h>

#include "engine/tasks/Awaiters.h"
#include "game/base/Sound.h"

namespace game {

float BlackScreen_UI::Alpha() { return Group().Alpha; }

void BlackScreen_UI::ChangeAlpha(float target) {
  // Looked up before the task starts, so a screen without its group fails in the caller.
  Group();
  Sound::Play(Sound::Whoosh);
  StartTask(Fade(target));
}

engine::ui::CanvasGroup& BlackScreen_UI::Group() {
  if (!_canvasGroup) _canvasGroup = GetComponent<engine::ui::CanvasGroup>();
  if (!_canvasGroup) throw std::logic_error(fmt::format("BlackScreen_UI on '{}' has no CanvasGroup beside it", Name()));
  return *_canvasGroup;
}

engine::Task BlackScreen_UI::Fade(float target) {
  engine::ui::CanvasGroup& group = Group();
  // From 0 to 1 the step is 0.1: nine frames add it, and the tenth writes the target itself, so
  // rounding in the sums leaves no trace.
  const float step = (target - group.Alpha) / static_cast<float>(FadeFrames);
  co_await engine::NextFrame{};
  for (int frame = 1; frame < FadeFrames; ++frame) {
    group.Alpha += step;
    co_await engine::NextFrame{};
  }
  group.Alpha = target;
}

}  // namespace game
