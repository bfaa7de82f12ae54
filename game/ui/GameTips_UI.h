#pragma once
// The tips area: short lines that appear under contentTransform, oldest first, and vanish in
// the first UI update at which the time summed since they were shown reaches their
// disappearance time. Each tip is a pooled "GameTipsItem_UI" object. One per scene, published
// in Instance while enabled; tips age only while it is enabled.

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/tasks/Task.h"
#include "game/core/MyEvents.h"
#include "game/ui/GameTipsItem_UI.h"

namespace game {

class GameTips_UI : public engine::Component {
  ENGINE_COMPONENT(GameTips_UI)

 public:
  static inline GameTips_UI* Instance = nullptr;
  static constexpr const char* TipTemplateKey = "GameTipsItem_UI";

  GameTips_UI() = default;
  // A copy shows no tips of the original.
  GameTips_UI(const GameTips_UI& other) : engine::Component(other), contentTransform(other.contentTransform) {}

  engine::Weak<engine::GameObject> contentTransform;

  void AddTip(const std::string& textString, int disappearanceTime);
  void AddTip(int propID, const std::string& textString, int disappearanceTime);

  // The live tips, oldest first.
  const std::vector<engine::Weak<GameTipsItem_UI>>& LiveTips() const { return _gameTipsItem_UIList; }

  void VisitFields(engine::FieldVisitor& visitor) override { engine::Reference(visitor, "contentTransform", contentTransform); }

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  static constexpr int NoProp = -1;

  engine::Task ShowTip(int propID, std::string textString, int disappearanceTime);
  void OnUIUpdate(MyEvents::Objs objs);

  std::vector<engine::Weak<GameTipsItem_UI>> _gameTipsItem_UIList;
};

}  // namespace game
