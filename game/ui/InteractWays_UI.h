#pragma once
// A general choice menu: a title and a column of buttons, each running the callback of its
// index in the last Show's choice list. Buttons are plain copies of buttonPrefab, made and
// destroyed to match the number of choices; a reused button runs the new choice at its index.
// One per scene; published in Instance and hidden when it starts.

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Uncopied.h"
#include "engine/core/Weak.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

namespace game {

class InteractWays_UI : public engine::Component {
  ENGINE_COMPONENT(InteractWays_UI)

 public:
  struct InData {
    std::string titleText;
    std::vector<std::string> buttonNames;
    // An empty entry makes its button do nothing; at least as many entries as buttonNames.
    std::vector<std::function<void()>> buttonClickEvents;
  };
  struct OutData {};

  static inline InteractWays_UI* Instance = nullptr;

  engine::Weak<engine::ui::Text> title;
  engine::Weak<engine::ui::Button> buttonPrefab;

  void Show(InData inData);
  void Close();
  // Runs choice `index` of the last Show; an index past the callbacks throws std::out_of_range.
  void CallEvent(std::size_t index);

  std::size_t ButtonCount() const { return _buttons.size(); }
  engine::ui::Button* ButtonAt(std::size_t index) const { return _buttons.at(index).Get(); }

  void VisitFields(engine::FieldVisitor& visitor) override;

 protected:
  void Start() override;
  void OnDestroy() override;

 private:
  void MatchButtons(std::size_t count);

  engine::Uncopied<std::vector<engine::Weak<engine::ui::Button>>> _buttons;
  engine::Uncopied<InData> _inData;
};

}  // namespace game
