/*
 * Builds an application with a control layer and a fake for each panel, wires a PanelRouter to
 * them, and checks when the layer is on as panels open and close. The layer and panels have to
 * exist before the router wires its close handlers, so the constructor creates them first. The
 * parameterised test takes its names from the router's own list, while the others cover the login
 * panel, a repeated hide, an unknown name and a destroyed router.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/app/Application.h"
#include "game/core/PanelRouter.h"
#include "game/ui/Panel_UI.h"

using game::PanelRouter;

namespace {

// Stand-ins for the routed panels, found by the router under these type names.
#define FAKE_PANEL(Type)                       \
  class Type : public game::PanelOf<Type> {    \
    ENGINE_COMPONENT(Type)                     \
  };
FAKE_PANEL(AllyList_UI)
FAKE_PANEL(Hire_UI)
FAKE_PANEL(Bag_UI)
FAKE_PANEL(Shop_UI)
FAKE_PANEL(Start_UI)
FAKE_PANEL(WeaponUpgrade_UI)
FAKE_PANEL(Setting_UI)
FAKE_PANEL(Login_UI)
#undef FAKE_PANEL

class PanelRouterTest : public testing::TestWithParam<std::string> {
 protected:
  PanelRouterTest() : app(engine::ApplicationSettings{}) {
    engine::Scene& scene = app.GetScene();
    layer = &scene.CreateObject("layer_RoleControl");
    controlLayer = layer;
    AddPanel<AllyList_UI>();
    AddPanel<Hire_UI>();
    AddPanel<Bag_UI>();
    AddPanel<Shop_UI>();
    AddPanel<Start_UI>();
    AddPanel<WeaponUpgrade_UI>();
    AddPanel<Setting_UI>();
    AddPanel<Login_UI>();
    app.RunFrame(1.0f / 60.0f);
    router = std::make_unique<PanelRouter>(controlLayer);
    router->WireAndHidePanels();
  }

  template <class T>
  void AddPanel() {
    app.GetScene().CreateObject(std::string(T::StaticTypeName)).AddComponent<T>();
  }
  // Dereferences the lookup result unchecked, so the name has to be one of the panels added in the
  // constructor.
  static game::Panel_UI& Panel(const std::string& name) { return *game::Panel_UI::Find(name); }

  // Declared before the router so that it is destroyed after it: members go in reverse order, and
  // the scene must outlive the router that refers to it.
  engine::Application app;
  engine::GameObject* layer = nullptr;
  engine::Weak<engine::GameObject> controlLayer;
  std::unique_ptr<PanelRouter> router;
};

}  // namespace

TEST_P(PanelRouterTest, ClosingTheRoutedPanelTurnsTheControlLayerBackOnEvenWithAnotherStillOpen) {
  EXPECT_TRUE(layer->ActiveSelf()) << "start-up hides every panel, each close turning the layer on";
  EXPECT_FALSE(Panel(GetParam()).IsShown());
  // Picks a second panel that differs from the tested one: Shop_UI when that is Bag_UI, otherwise
  // Bag_UI. It stays open to the end, which shows that one close is enough to turn the layer on.
  const std::string other = GetParam() == "Bag_UI" ? "Shop_UI" : "Bag_UI";
  router->ShowOverLayer(other);
  router->ShowThenLayerOff(GetParam());
  EXPECT_FALSE(layer->ActiveSelf());
  EXPECT_TRUE(Panel(GetParam()).IsShown());
  Panel(GetParam()).Hide();
  EXPECT_TRUE(layer->ActiveSelf());
  EXPECT_TRUE(Panel(other).IsShown());
}

INSTANTIATE_TEST_SUITE_P(Panels, PanelRouterTest,
                         testing::ValuesIn(std::vector<std::string>(PanelRouter::RoutedPanels.begin(),
                                                                    PanelRouter::RoutedPanels.end())));

// Shares the parameterised fixture but has no parameter, so GetParam must not be called in this
// test or the ones below.
TEST_F(PanelRouterTest, TheLoginPanelClosingLeavesTheLayerOff) {
  router->ShowThenLayerOff("Login_UI");
  Panel("Login_UI").Hide();
  EXPECT_FALSE(layer->ActiveSelf());
}

TEST_F(PanelRouterTest, HidingAPanelTwiceKeepsTheLayerOnAndAMissingPanelIsSkipped) {
  router->ShowOverLayer("Shop_UI");
  Panel("Shop_UI").Hide();
  router->Hide("Shop_UI");
  EXPECT_TRUE(layer->ActiveSelf());
  // No object carries this type name, so both calls find nothing to show and the layer stays as it
  // was.
  router->ShowOverLayer("Forge_UI");
  router->ShowThenLayerOff("Forge_UI");
  EXPECT_TRUE(layer->ActiveSelf()) << "with no panel to close, the controls must not go off";
}

TEST_F(PanelRouterTest, ARouterGoneBeforeItsPanelsLeavesNoHandlerBehind) {
  // Ends the router while the panels and the layer are still alive, the same order in which the
  // fixture's members are destroyed.
  router.reset();
  layer->SetActive(false);
  Panel("Bag_UI").Hide();
  EXPECT_FALSE(layer->ActiveSelf());
}
