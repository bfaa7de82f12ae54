#include "engine/ui/LayoutPass.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/LayoutArranger.h"
#include "tests/engine/ui/UiScreen.h"

namespace engine::ui {
namespace {

// An arranger the layout has never heard of: it sets its children down a diagonal from its
// rectangle's top-left corner, one step of `Step` reference pixels each, and measures them as
// a square of that many steps.
class DiagonalArranger final : public LayoutArranger {
  ENGINE_COMPONENT(DiagonalArranger)

 public:
  float Step = 50.0f;

  bool IsArranging() const override { return Enabled(); }
  std::optional<Vector2> MeasureChildren(Vector2 /*available*/) override {
    return Vector2(Step * static_cast<float>(ActiveChildren().size()));
  }
  bool ArrangesChild(const GameObject& /*child*/) const override { return true; }
  void ArrangeChildren(const PixelRect& rect, float scale) override {
    const std::vector<RectTransform*> children = ActiveChildren();
    const Vector2 corner(rect.Min().x, rect.Max().y);
    for (std::size_t i = 0; i < children.size(); ++i) {
      const float along = Step * scale * (static_cast<float>(i) + 0.5f);
      children[i]->PlaceAt(PixelRect{corner + Vector2(along, -along), Vector2(Step * scale)});
    }
  }

 private:
  std::vector<RectTransform*> ActiveChildren() const {
    std::vector<RectTransform*> children;
    for (const auto& child : GetGameObject().Children()) {
      if (!child->ActiveSelf()) continue;
      if (auto* rect = child->GetComponent<RectTransform>()) children.push_back(rect);
    }
    return children;
  }
};

// A 200x200 box in the middle of the 1280x720 screen (x 540..740, y 260..460) holding three
// 10x10 children anchored at its centre.
class LayoutPassTest : public testing_ui::UiScreen {
 protected:
  void SetUp() override {
    UiScreen::SetUp();
    box = &Add(*root, "Box", {200, 200});
    for (int i = 0; i < 3; ++i) children.push_back(&Add(box->GetGameObject(), "Child", {10, 10}));
    arranger = &box->GetGameObject().AddComponent<DiagonalArranger>();
  }

  RectTransform* box = nullptr;
  DiagonalArranger* arranger = nullptr;
  std::vector<RectTransform*> children;
};

TEST_F(LayoutPassTest, AnyArrangerOnTheElementPlacesItsChildren) {
  canvas->Layout();
  EXPECT_EQ(children[0]->Rect(), (PixelRect{{565, 435}, {50, 50}}));
  EXPECT_EQ(children[2]->Rect(), (PixelRect{{665, 335}, {50, 50}}));
}

TEST_F(LayoutPassTest, ADisabledArrangerStepsAsideAndTheAnchorsPlaceTheChildren) {
  canvas->Layout();
  arranger->SetEnabled(false);
  canvas->Layout();
  for (const RectTransform* child : children) EXPECT_EQ(child->Rect(), (PixelRect{{640, 360}, {10, 10}}));
}

TEST_F(LayoutPassTest, AFitterSizesItsElementFromWhateverArrangerMeasuresTheChildren) {
  box->GetGameObject().AddComponent<ContentSizeFitter>().FitWidth = true;
  canvas->Layout();
  EXPECT_EQ(box->Size, Vector2(150, 150));
  EXPECT_EQ(box->Rect().Size, Vector2(150, 150)) << "sized before it was placed";
  EXPECT_EQ(children[0]->Centre(), Vector2(565 + 25, 435 - 25)) << "its children go down the fitted box";
}

TEST_F(LayoutPassTest, AnArrangedChildLaidOutOnItsOwnTakesItsPlaceFromItsParent) {
  canvas->Layout();
  children[1]->Layout();
  EXPECT_EQ(children[1]->Centre(), Vector2(615, 385));
}

}  // namespace
}  // namespace engine::ui
