#pragma once
// One round on-screen action button (the hero's three attacks and defend): each UI update it
// publishes, under its id, whether a finger that went down on it touched it this frame, holds
// it, or was lifted from it this frame. The hero reads the states through
// IsActionButtonInState in the same frame's role update. A game pad's face button stands in
// for a finger on its button. Lives on each button element under
// the role-control layer; an id is in the state table exactly while its button is enabled.

#include <cstdint>
#include <initializer_list>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Uncopied.h"
#include "engine/input/PadButton.h"
#include "engine/ui/RectTransform.h"
#include "game/base/MyEvents.h"

namespace game {

class ActionButton_UI : public engine::Component {
  ENGINE_COMPONENT(ActionButton_UI)

 public:
  enum class State : std::int32_t { TouchIn = 0, Touch = 1, TouchUp = 2, None = 3 };

  ActionButton_UI() = default;

  // The state of every enabled action button, by id.
  static const std::map<std::string, State, std::less<>>& IdStateDic() { return _id_StateDic; }

  // -1 when no enabled button has the id `key`; 1 when its state is one of `states`; else 0.
  static int IsActionButtonInState(std::string_view key, std::span<const State> states);
  static int IsActionButtonInState(std::string_view key, std::initializer_list<State> states) {
    return IsActionButtonInState(key, std::span<const State>(states.begin(), states.size()));
  }

  // The pad's face button that works the button with this id: A, X and Y the three attacks
  // ("Action_01".."Action_03"), B defend ("Action_04").
  static std::optional<engine::input::PadButton> PadButtonOf(std::string_view id);

  // "Action_01".."Action_04" for the hero's buttons ("Id").
  std::string Id;

  void VisitFields(engine::FieldVisitor& visitor) override { visitor.Field("Id", Id); }

 protected:
  // Fails with std::invalid_argument when an enabled button already has this id.
  void OnEnable() override;
  void OnDisable() override;

 private:
  using StateTable = std::map<std::string, State, std::less<>>;

  void OnUIUpdate(MyEvents::Objs objs);
  // The finger that went down on the button and is on it now, if any; its phase decides.
  State ReadFingers();
  State ReadPad() const;
  engine::ui::RectTransform* TheRectTransform();

  static inline StateTable _id_StateDic;

  // This button's entry; only the button that added an id updates and removes it.
  // The entry, the handler registration and the cached rectangle are this button's own; a
  // copy starts without them.
  engine::Uncopied<StateTable::iterator> _entry;
  engine::Uncopied<bool> _ownsEntry;
  engine::Uncopied<bool> _registered;
  engine::Uncopied<engine::Weak<engine::ui::RectTransform>> _rectTransform;
};

}  // namespace game
