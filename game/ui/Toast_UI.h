#pragma once
// The on-screen toast: a short Chinese notice at the top centre, shown for about two
// seconds and then faded out; toasts that come meanwhile wait their turn. It stands in for the
// system toast a desktop lacks. One per scene, published in Instance while enabled; it ages
// its toasts in the UI update and stays enabled (only its alpha hides it).

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "game/base/MyEvents.h"

namespace game {

class Toast_UI : public engine::Component {
  ENGINE_COMPONENT(Toast_UI)

 public:
  static inline Toast_UI* Instance = nullptr;
  static constexpr float ShowSeconds = 2.0f;
  static constexpr float FadeSeconds = 0.5f;

  Toast_UI() = default;
  // A copy shows none of the original's toasts.
  Toast_UI(const Toast_UI& other) : engine::Component(other), text(other.text), canvasGroup(other.canvasGroup) {}

  engine::Weak<engine::ui::Text> text;
  engine::Weak<engine::ui::CanvasGroup> canvasGroup;

  // Shows `value` on the enabled toast, or writes it to the log when the scene has none.
  static void ShowOnInstance(std::string_view value);
  void Show(std::string_view value);

  // The toast on screen ("" when none) and how many wait behind it.
  std::string_view Current() const;
  std::size_t Waiting() const { return _queue.size() - _head - (Current().empty() ? 0 : 1); }

  void VisitFields(engine::FieldVisitor& visitor) override {
    engine::Reference(visitor, "text", text);
    engine::Reference(visitor, "canvasGroup", canvasGroup);
  }

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  void OnUIUpdate(MyEvents::Objs objs);
  void Advance(float deltaTime);
  void ShowHead();
  void SetAlpha(float alpha);

  // Toasts in order; _head is the one on screen. The buffer is reused once all are shown.
  std::vector<std::string> _queue;
  std::size_t _head = 0;
  float _age = 0.0f;
};

}  // namespace game
