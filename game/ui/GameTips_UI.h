#pragma once
// The tips area: short lines that appear under contentTransform, oldest first, and vanish in
// the first UI update at which the time summed since they were shown reaches their
// disappearance time. Each tip is a pooled "GameTipsItem_UI" object. While a modal panel drawn
// beneath the tips is open (a town panel, the action menu), the area moves to the band of the
// screen those panels leave free (overPanel*), so no tip lies over the rows being tapped; it
// goes back when they close. One per scene, published in Instance while enabled; tips age only
// while it is enabled.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Uncopied.h"
#include "engine/tasks/Task.h"
#include "game/base/MyEvents.h"
#include "game/ui/GameTipsItem_UI.h"

namespace game {

class GameTips_UI : public engine::Component {
  ENGINE_COMPONENT(GameTips_UI)

 public:
  static inline GameTips_UI* Instance = nullptr;
  static constexpr const char* TipTemplateKey = "GameTipsItem_UI";

  GameTips_UI() = default;

  engine::Weak<engine::GameObject> contentTransform;
  // Where the area stands while a panel lies beneath it: anchor, offset and size as a
  // RectTransform has them. A size of 0 keeps the area where the scene put it.
  engine::Vector2 OverPanelAnchor{0.5f, 1.0f};
  engine::Vector2 OverPanelOffset{0.0f};
  engine::Vector2 OverPanelSize{0.0f};

  void AddTip(std::string_view textString, int disappearanceTime);
  void AddTip(int propID, std::string_view textString, int disappearanceTime);

  // Room for `tips` tips shown at once: the live list, the pending texts, the tips area's
  // children and its layout, and the buffers of the tips on show. From then on at most `tips`
  // are shown: a tip beyond them takes the place of the oldest, so a burst of tips in a big
  // fight needs no more room. For a map change, never during play.
  void MakeRoom(std::size_t tips);

  // The live tips, oldest first.
  const std::vector<engine::Weak<GameTipsItem_UI>>& LiveTips() const { return _gameTipsItem_UIList; }

  void VisitFields(engine::FieldVisitor& visitor) override;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  static constexpr int NoProp = -1;

  // The Tips front's sink while this area is enabled.
  static void ShowOnInstance(int propID, std::string_view text, int disappearanceTime);

  class TextSlot;

  engine::Task ShowTip(int propID, int textSlot, int disappearanceTime);
  void OnUIUpdate(MyEvents::Objs objs);
  // Moves the area to its band while a panel lies beneath it, and back when none does.
  void KeepClearOfPanels();
  int TakeTextSlot(std::string_view text);
  // Takes the live tip at `index` off the screen, back to its pool.
  void RetireTip(std::size_t index);

  // The live tips and the pending texts are this area's own: a copy shows none of them.
  engine::Uncopied<std::vector<engine::Weak<GameTipsItem_UI>>> _gameTipsItem_UIList;
  // The texts of tips still waiting for their object. Slots and their buffers are reused, so
  // a steady stream of tips allocates nothing.
  engine::Uncopied<std::vector<std::string>> _pendingTexts;
  engine::Uncopied<std::vector<int>> _freeTextSlots;
  // The scene's placement, taken when the area first moves to its band.
  struct Placement {
    engine::Vector2 AnchorMin, AnchorMax, Offset, Size;
  };
  std::optional<Placement> _scenePlacement;
  bool _overPanel = false;
  // The most tips on show at once, as MakeRoom last made room; 0: no room made, no bound.
  std::size_t _mostShown = 0;
};

}  // namespace game
