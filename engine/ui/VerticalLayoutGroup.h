#pragma once
// Lays its active children out top to bottom (a panel's list rows, the tips stack), with padding, spacing and
// alignment as every linear group has them. On a UI object with a RectTransform; arranged by
// the canvas's layout pass.

#include "engine/ui/LinearLayoutGroup.h"

namespace engine::ui {

class VerticalLayoutGroup final : public LinearLayoutGroup {
  ENGINE_COMPONENT(VerticalLayoutGroup)

 public:
  VerticalLayoutGroup() : LinearLayoutGroup(true) {}
  VerticalLayoutGroup(const VerticalLayoutGroup& other) = default;
};

}  // namespace engine::ui
