/*
 * The state bar is built by hand on a test canvas and compared with a hero whose hit points and
 * level the tests set directly. Each UI update redraws the text, the portrait and the bar's place
 * in its box from that hero, so a change is visible only after UiUpdate. Without a loaded game, or
 * while hidden, the bar leaves its contents alone.
 */
#include <ostream>
#include <gtest/gtest.h>

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiLayoutSystem.h"
#include "game/ui/PlayerState_UI.h"
#include "tests/game/ui/TownPanelFixture.h"

using game::PlayerState_UI;

namespace {

// A state bar with a 200-wide bar in its box, as the scene lays it out.
class PlayerState_UITest : public town_testing::TownPanelFixture {
 protected:
  PlayerState_UITest() {
    engine::GameObject& object = Canvas->CreateChild("PlayerState");
    object.AddComponent<engine::ui::RectTransform>().Size = {330, 96};
    engine::GameObject& box = object.CreateChild("HPBox");
    auto& boxRect = box.AddComponent<engine::ui::RectTransform>();
    boxRect.Size = {200, 26};
    engine::GameObject& bar = box.CreateChild("Bar");
    barRect = &bar.AddComponent<engine::ui::RectTransform>();
    barRect->Size = {200, 26};
    state = &object.AddComponent<PlayerState_UI>();
    state->rectTransform_HPBarBox = &boxRect;
    state->rectTransform_HPBar = barRect;
    state->_glyphpane_HP = &object.CreateChild("HP").AddComponent<engine::ui::Text>();
    state->image_HeadIcon = &object.CreateChild("Head").AddComponent<engine::ui::Image>();
    // The first frame runs only once all four references are set.
    RunFrames(1);
  }
  // The bar's world x less the box's, after a UI update and a layout pass.
  float BarShift() {
    // The update places the bar and the layout pass turns that into a world position, so the order
    // matters. Subtracting the box's x leaves the slide alone, wherever the canvas puts the panel.
    UiUpdate();
    engine::ui::UiLayoutSystem::LayOutCanvases();
    return barRect->GetGameObject().GetTransform().Position().x -
           state->rectTransform_HPBarBox->GetGameObject().GetTransform().Position().x;
  }

  PlayerState_UI* state = nullptr;
  engine::ui::RectTransform* barRect = nullptr;
};

// The shift is the lost share of the 200-wide bar, leftwards: 65 of 130 is half, so -100. Below
// zero both text and bar stop at the values for 0.
struct BarCase {
  int hp;
  const char* text;
  float shift;
};

// GoogleTest finds this through the argument's namespace, so it has to stay beside BarCase.
void PrintTo(const BarCase& c, std::ostream* out) { *out << c.hp << " hit points"; }

// The fixture already brings testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second one.
class PlayerState_UIBarTest : public PlayerState_UITest, public testing::WithParamInterface<BarCase> {};

TEST_P(PlayerState_UIBarTest, TheTextAndTheBarFollowTheHerosHitPoints) {
  Hero().HP = GetParam().hp;
  // BarShift also raises the update that writes the text, so it must run before the text is read.
  EXPECT_FLOAT_EQ(BarShift(), GetParam().shift);
  EXPECT_EQ(state->_glyphpane_HP->GetText(), GetParam().text);
}

// The hero has 130 hit points at level 1: each lost one slides the bar 200/130 left.
INSTANTIATE_TEST_SUITE_P(HitPoints, PlayerState_UIBarTest,
                         testing::Values(BarCase{130, "130/130", 0.0f}, BarCase{65, "65/130", -100.0f},
                                         BarCase{0, "0/130", -200.0f}, BarCase{-5, "0/130", -200.0f}));

}  // namespace

TEST_F(PlayerState_UITest, ALevelGainChangesThePortraitAndTheMaximumOnTheNextFrame) {
  UiUpdate();
  EXPECT_EQ(state->image_HeadIcon->Sprite, "Sprites/Heads/Human_1");
  Hero().Level = 6;
  UiUpdate();
  EXPECT_EQ(state->image_HeadIcon->Sprite, "Sprites/Heads/Human_2");
  // Gaining levels raises the maximum but does not heal: the hero keeps 130.
  EXPECT_EQ(state->_glyphpane_HP->GetText(), "130/" + std::to_string(Hero().MaxHP()));
}

TEST_F(PlayerState_UITest, BeforeAGameIsLoadedTheBarChangesNothing) {
  Game.HasGame = false;
  state->_glyphpane_HP->AssignText("unchanged");
  UiUpdate();
  EXPECT_EQ(state->_glyphpane_HP->GetText(), "unchanged");
  EXPECT_EQ(state->image_HeadIcon->Sprite, "");
}

TEST_F(PlayerState_UITest, AHiddenBarStopsRedrawing) {
  state->Hide();
  Hero().HP = 10;
  UiUpdate();
  // No update had drawn the bar before Hide, so the label is still empty; a redraw would have
  // written the 10 hit points.
  EXPECT_EQ(state->_glyphpane_HP->GetText(), "");
}

namespace {

TEST_F(PlayerState_UITest, TheBarFadesOutUntilThereIsAHeroToShow) {
  // The fixture adds no CanvasGroup, so the other tests show that the bar also works without one.
  auto& group = state->GetGameObject().AddComponent<engine::ui::CanvasGroup>();
  Game.HasGame = false;
  UiUpdate();
  EXPECT_EQ(group.Alpha, 0.0f) << "no empty bar behind the login and start panels";
  Game.HasGame = true;
  // One update brings the alpha from 0 straight to 1; there are no steps between.
  UiUpdate();
  EXPECT_EQ(group.Alpha, 1.0f);
  EXPECT_EQ(state->_glyphpane_HP->GetText(), "130/130");
}

}  // namespace
