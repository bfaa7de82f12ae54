#pragma once
// One prop slot: the prop's icon and count, a background for the selected and one for the
// unselected state. The component on the root of the pooled "BagItem_UI" and
// "AllyList_BagItem_UI" templates, beside a tap button; the bag panel and the ally list's prop
// strip own it while it is in their list and hear its taps through OnClicked.

#include <optional>

#include "engine/core/Component.h"
#include "engine/core/Weak.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/base/CallbackList.h"
#include "game/data/PropNode.h"

namespace game {

class BagItem_UI : public engine::Component {
  ENGINE_COMPONENT(BagItem_UI)

 public:
  engine::Weak<engine::GameObject> clickedBGObj;
  engine::Weak<engine::GameObject> normalBGObj;
  engine::Weak<engine::ui::Image> itemImage;
  engine::Weak<engine::ui::Text> text;

  // The entry shown; empty for an empty slot.
  std::optional<PropNode> ThePropNode;
  // Raised with the slot on every tap.
  CallbackList<BagItem_UI*> OnClicked;

  bool Clicked() const { return _clicked; }
  void SetClicked(bool clicked);
  // Shows the entry, unselected. A prop missing from the prop table throws std::out_of_range.
  void Init(const PropNode& propNode);
  // An empty slot: no entry, no icon, no count, unselected.
  void ClearData();

  void VisitFields(engine::FieldVisitor& visitor) override;

 protected:
  void OnEnable() override;
  void Start() override;
  void OnDestroy() override;

 private:
  void UpdateShowState();
  void OnItemButtonClicked();

  bool _clicked = false;
};

}  // namespace game
