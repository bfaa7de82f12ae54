#pragma once
// Lays its active children out left to right (a row's icon and labels, a tab bar), with padding, spacing and
// alignment as every linear group has them. On a UI object with a RectTransform; arranged by
// the canvas's layout pass.

#include "engine/ui/LinearLayoutGroup.h"

namespace engine::ui {

class HorizontalLayoutGroup final : public LinearLayoutGroup {
  ENGINE_COMPONENT(HorizontalLayoutGroup)

 public:
  HorizontalLayoutGroup() : LinearLayoutGroup(false) {}
  HorizontalLayoutGroup(const HorizontalLayoutGroup& other) = default;
};

}  // namespace engine::ui
