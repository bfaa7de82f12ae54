/*
 * Checks that EffectiveAlpha multiplies the alphas of an element's own group and those above it.
 */
#include "engine/ui/CanvasGroup.h"

#include <gtest/gtest.h>

namespace engine::ui {
namespace {

TEST(CanvasGroup, TheAlphasOfTheGroupsAboveAnElementMultiply) {
  GameObject root("Fade");
  root.AddComponent<CanvasGroup>().Alpha = 0.5f;
  GameObject& panel = root.CreateChild("Panel");
  GameObject& label = panel.CreateChild("Label");
  // Panel has no group yet and leaves the product at 0.5. With its own it becomes 0.5 * 0.5 =
  // 0.25, exact in binary.
  EXPECT_EQ(CanvasGroup::EffectiveAlpha(label), 0.5f);
  panel.AddComponent<CanvasGroup>().Alpha = 0.5f;
  EXPECT_EQ(CanvasGroup::EffectiveAlpha(label), 0.25f);
  EXPECT_EQ(CanvasGroup::EffectiveAlpha(root), 0.5f);
}

TEST(CanvasGroup, AnElementWithoutGroupsIsOpaque) {
  GameObject lone("Lone");
  EXPECT_EQ(CanvasGroup::EffectiveAlpha(lone), 1.0f);
}

}  // namespace
}  // namespace engine::ui
