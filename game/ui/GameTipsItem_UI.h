#pragma once
// One tip: an optional item icon and a line of text, shown for a few seconds. The component on
// the root of the pooled "GameTipsItem_UI" template; GameTips_UI shows, ages and releases it.

#include <cstddef>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Uncopied.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/base/MyCoolingTime.h"

namespace game {

class GameTipsItem_UI : public engine::Component {
  ENGINE_COMPONENT(GameTipsItem_UI)

 public:
  engine::Weak<engine::ui::Image> icon;
  engine::Weak<engine::ui::Text> text;
  // The tip's lifetime; made anew by each Init, so a reused tip starts afresh.
  MyCoolingTime TheMyCoolingTime{0.0f};

  // A tip with the icon of the prop `propID` (a key of the prop table).
  void Init(int propID, std::string_view textString, int disappearanceTime);
  // A text-only tip: the icon is hidden.
  void Init(std::string_view textString, int disappearanceTime);

  // Room in the text and the icon's sprite path for the longest tip the game shows, made when
  // the pool fills (or, for a tip made later, when it is first shown) so showing a tip again
  // allocates nothing; a longer text still shows whole.
  static constexpr std::size_t TextRoom = 256;
  static constexpr std::size_t SpriteRoom = 64;
  void MakeRoom();

  void VisitFields(engine::FieldVisitor& visitor) override;

 private:
  void SetText(std::string_view textString);

  engine::Uncopied<bool> _roomMade{false};
};

}  // namespace game
