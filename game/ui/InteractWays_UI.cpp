/*
 * Shows a title and a list of choices on buttons it creates and destroys as needed. Show stores
 * the choices, matches the button count, labels the buttons and only then becomes visible. A click
 * carries just an index, which is looked up in the stored choices at that moment, so a button kept
 * from an earlier Show needs no new listener.
 */
#include "game/ui/InteractWays_UI.h"

#include <stdexcept>

#include "engine/base/Log.h"
#include "engine/core/Instantiate.h"

namespace game {

void InteractWays_UI::Start() {
  Instance = this;
  GetGameObject().SetActive(false);
}

void InteractWays_UI::OnDestroy() {
  // Leaves Instance alone when another menu has since published itself there.
  if (Instance == this) Instance = nullptr;
}

void InteractWays_UI::Show(InData inData) {
  static_cast<InData&>(_inData) = std::move(inData);
  if (title) title->AssignText(_inData.titleText);
  MatchButtons(_inData.buttonNames.size());
  for (std::size_t i = 0; i < _inData.buttonNames.size(); ++i) {
    engine::ui::Button* button = _buttons[i].Get();
    // A button that no longer exists keeps its slot, so later labels still match their indexes.
    if (button == nullptr) continue;
    if (auto* label = button->GetGameObject().GetComponentInChildren<engine::ui::Text>(true)) label->AssignText(_inData.buttonNames[i]);
  }
  GetGameObject().SetActive(true);
}

void InteractWays_UI::Close() { GetGameObject().SetActive(false); }

void InteractWays_UI::MatchButtons(std::size_t count) {
  // Trimmed from the back, so the remaining buttons keep the index their listener captured: going
  // from 4 choices to 2 removes 3, then 2.
  while (_buttons.size() > count) {
    if (engine::ui::Button* last = _buttons.back().Get()) {
      if (engine::Scene* scene = last->GetGameObject().GetScene()) scene->Destroy(last->GetGameObject());
    }
    _buttons.pop_back();
  }
  if (_buttons.size() < count && !buttonPrefab) throw std::logic_error("InteractWays_UI has no buttonPrefab to copy");
  while (_buttons.size() < count) {
    // Captured by value below, and equal to the slot the new button is about to take.
    const std::size_t index = _buttons.size();
    engine::GameObject& copy = engine::Instantiate(buttonPrefab->GetGameObject(), GetGameObject());
    copy.SetActive(true);
    auto* button = copy.GetComponent<engine::ui::Button>();
    button->AddClickListener([this, index] { CallEvent(index); });
    _buttons.emplace_back(button);
  }
}

void InteractWays_UI::CallEvent(std::size_t index) {
  engine::Log::Info("call event {}", index);
  const std::function<void()>& callback = _inData.buttonClickEvents.at(index);
  if (callback) callback();
}

void InteractWays_UI::VisitFields(engine::FieldVisitor& visitor) {
  engine::Reference(visitor, "title", title);
  engine::Reference(visitor, "buttonPrefab", buttonPrefab);
}

}  // namespace game
