/*
 * Shows queued notices one at a time: Show appends, ShowHead puts the entry at _head on the label,
 * and each OnUIUpdate event ages it through Advance, which fades it and moves _head on. Entries
 * already shown stay in the vector until the last one has gone; then it is cleared and _head
 * returns to zero.
 */
#include "game/ui/Toast_UI.h"

#include <algorithm>

#include "engine/base/Log.h"

namespace game {

void Toast_UI::ShowOnInstance(std::string_view value) {
  if (Instance != nullptr) {
    Instance->Show(value);
  } else {
    engine::Log::Info("toast (no toast area in the scene): {}", value);
  }
}

void Toast_UI::Show(std::string_view value) {
  if (value.empty()) return;
  _queue.emplace_back(value);
  // A size one above _head means nothing was on screen, so this toast starts now; otherwise
  // Advance reaches it in turn.
  if (_queue.size() - _head == 1) ShowHead();
}

std::string_view Toast_UI::Current() const { return _head < _queue.size() ? std::string_view(_queue[_head]) : ""; }

void Toast_UI::OnEnable() {
  Instance = this;
  SetAlpha(_head < _queue.size() ? 1.0f : 0.0f);
  MyEvents::Regist(MyEvents::EventKey::OnUIUpdate, MyEvents::CommonEvent::Bind<&Toast_UI::OnUIUpdate>(this));
}

void Toast_UI::OnDisable() {
  if (Instance == this) Instance = nullptr;
  MyEvents::Remove(MyEvents::EventKey::OnUIUpdate, MyEvents::CommonEvent::Bind<&Toast_UI::OnUIUpdate>(this));
}

void Toast_UI::OnUIUpdate(MyEvents::Objs objs) { Advance(MyEvents::SingleFloat(objs)); }

void Toast_UI::Advance(float deltaTime) {
  if (_head >= _queue.size()) return;
  _age += deltaTime;
  if (_age < ShowSeconds) return;
  // With 2 s of showing and 0.5 s of fading, an age of 2.25 gives alpha 1 - 0.25 / 0.5 = 0.5.
  if (_age < ShowSeconds + FadeSeconds) {
    SetAlpha(1.0f - (_age - ShowSeconds) / FadeSeconds);
    return;
  }
  ++_head;
  if (_head < _queue.size()) {
    ShowHead();
    return;
  }
  _queue.clear();
  _head = 0;
  SetAlpha(0.0f);
}

void Toast_UI::ShowHead() {
  _age = 0.0f;
  if (engine::ui::Text* label = text.Get()) label->AssignText(_queue[_head]);
  SetAlpha(1.0f);
}

void Toast_UI::SetAlpha(float alpha) {
  if (engine::ui::CanvasGroup* group = canvasGroup.Get()) group->Alpha = std::clamp(alpha, 0.0f, 1.0f);
}

}  // namespace game
