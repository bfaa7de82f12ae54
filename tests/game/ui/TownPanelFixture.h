#pragma once
// The town's panels over the shipped content: the shipped tables, row templates and template
// list, a running application with template loads and the template registry, a fake running
// game (hero, bag, allies) and the tips collected. Panels are made on a canvas of 1280×720 with
// a content object for their rows; the first row request of a key waits frames for its template.

#include <filesystem>
#include <memory>

#include <gtest/gtest.h>

#include "engine/app/Application.h"
#include "engine/resources/ContentRoot.h"
#include "engine/templates/TemplateLibrary.h"
#include "engine/ui/Canvas.h"
#include "game/core/GameComponents.h"
#include "game/base/MyEvents.h"
#include "game/world/MyPrefabLoader.h"
#include "tests/game/inventory/TradeFixture.h"
#include "tests/support/LogCapture.h"
#include "tests/support/ResetGameState.h"

namespace town_testing {

struct StateReset {
  StateReset() { testing_support::ResetGameState(); }
  ~StateReset() { testing_support::ResetGameState(); }
  StateReset(const StateReset&) = delete;
  StateReset& operator=(const StateReset&) = delete;
};

class TownPanelFixture : public testing::Test {
 protected:
  TownPanelFixture() {
    game::RegisterGameComponents();
    App = std::make_unique<engine::Application>(engine::ApplicationSettings{});
    App->AddSystem(TemplateLoads);
    Canvas = &App->GetScene().CreateObject("UI");
    Canvas->AddComponent<engine::ui::Canvas>();
    Loader = &App->GetScene().CreateObject("MyPrefabLoader").AddComponent<game::MyPrefabLoader>();
    Loader->Init("Jsons/Prefab/PrefabPath");
    RunFrames(1);
  }
  ~TownPanelFixture() override { App.reset(); }

  // A panel of type T on its own object under the canvas, with a child named "Content".
  template <class T>
  T& MakePanel(const char* name, engine::GameObject*& content) {
    engine::GameObject& object = Canvas->CreateChild(name);
    content = &object.CreateChild("Content");
    return object.AddComponent<T>();
  }

  void RunFrames(int count = 1) {
    for (int i = 0; i < count; ++i) App->RunFrame(1.0f / 60.0f);
  }
  static void UiUpdate() { game::MyEvents::Call(game::MyEvents::EventKey::OnUIUpdate, {1.0f / 60.0f}); }
  // Frames (with a UI update each) until `done` holds, at most `limit`; the frames it took.
  template <class Done>
  int FramesUntil(Done done, int limit = 120) {
    for (int frame = 1; frame <= limit; ++frame) {
      RunFrames(1);
      UiUpdate();
      if (done()) return frame;
    }
    ADD_FAILURE() << "not done after " << limit << " frames";
    return limit;
  }

  game::RoleData& Hero() { return *Game.Data.PlayerData; }
  game::MyBagManager& Bag() { return Game.TheBag; }
  std::shared_ptr<game::RoleData> Ally(const char* roleType, int lostHP) {
    auto ally = std::make_shared<game::RoleData>(roleType, 1, game::RoleData::IdentityType::Ally, 1, 1);
    ally->HP -= lostHP;
    Game.Data.AllyRoleDataList.push_back(ally);
    return ally;
  }

  StateReset Reset;
  trade_testing::TablesAndTips Tables;
  trade_testing::FakeTownGame Game;
  testing_support::LogCapture Log;
  engine::TemplateLoadSystem TemplateLoads;
  std::unique_ptr<engine::Application> App;
  engine::GameObject* Canvas = nullptr;
  game::MyPrefabLoader* Loader = nullptr;
};

}  // namespace town_testing
