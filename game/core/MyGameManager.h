#pragma once
// The component that holds the game together: it starts and continues games, saves, awards
// experience, removes the fallen, decides when a battle map is cleared and routes the panels.
// Play waits for the store login: at start-up it asks the AndroidBridge for a silent login and
// shows the login panel when none is under way; the bridge's login events show the panels.
// One per scene, published in Instance when it starts and installed as every front of
// game/base (GameView, EconomyFront, MapFront, PanelsFront, SessionFront, BattleFront) while
// enabled. Its Update hook is the game's frame: the frame loop's steps, then dropping dead
// allies' records, the cleared check and saving on Q. The work itself is done by the small
// classes it owns: Progression, PanelRouter and MapChange, and game/data's SavedGameFile.

#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Weak.h"
#include "engine/ui/Text.h"
#include "game/base/BattleFront.h"
#include "game/base/EconomyFront.h"
#include "game/base/GameView.h"
#include "game/base/MapFront.h"
#include "game/base/PanelsFront.h"
#include "game/base/SessionFront.h"
#include "game/core/MapChange.h"
#include "game/base/MyEvents.h"
#include "game/core/MyFrameLoop.h"
#include "game/core/PanelRouter.h"
#include "game/data/GameData.h"
#include "game/input/MyItemButton_UI.h"
#include "game/inventory/MyBagManager.h"

namespace game {

class MyGameManager : public engine::Component,
                      public GameView,
                      public EconomyFront,
                      public MapFront,
                      public PanelsFront,
                      public SessionFront,
                      public BattleFront {
  ENGINE_COMPONENT(MyGameManager)

 public:
  static constexpr int TipSeconds = 5;
  static inline MyGameManager* Instance = nullptr;
  // The map a new game starts on: home, unless the command line asks for another map to look at.
  static inline std::string NewGameMapKey;

  MyGameManager() = default;
  // A copy keeps the scene references; the game, the bag and the fighters stay with the original.
  MyGameManager(const MyGameManager& other);
  ~MyGameManager() override;

  engine::Weak<engine::GameObject> layer_RoleControl;
  engine::Weak<MyItemButton_UI> myItemButton_UI_AllyList;
  engine::Weak<MyItemButton_UI> myItemButton_UI_Bag;
  engine::Weak<MyItemButton_UI> myItemButton_UI_Setting;
  engine::Weak<engine::ui::Text> mapName;
  // Shared with a map change under way, so a game started meanwhile never pulls it away.
  std::shared_ptr<GameData> Data;
  RoleTable AllRole_Dic{"AllRole_Dic"};
  std::unique_ptr<MyBagManager> TheBagManager;

  // The saved game and the fighters (GameView, EconomyFront, BattleFront).
  GameData* SavedGame() override { return Data.get(); }
  const GameData* SavedGame() const override { return Data.get(); }
  RoleTable& Roles() override { return AllRole_Dic; }
  const RoleTable& Roles() const override { return AllRole_Dic; }
  bool IsHero(const engine::GameObject& object) const override;
  // The economy (EconomyFront).
  MyBagManager* Bag() override { return TheBagManager.get(); }
  int PropCount(int propID) const override;
  void AddProp(int propID, int count) override;
  // The map (MapFront; ChangingMap for the GameView too).
  const std::string& CurrentMapKey() const override;
  int WarMapLayer() const override { return Data ? Data->WarMapLayer : 0; }
  bool ChangingMap() const override { return _mapChange.ChangingMap(); }
  bool MapCleared() const override { return Data && Data->WarMapCleared; }
  void ChangeMap(std::string mapKey, std::string playerInitialPositionName) override;
  void GoToNextWarLevelMap() override;
  // The session (SessionFront).
  void GameStart(bool newGame) override;
  void Save() override;
  void QuitGame() override;
  void Login() override;
  void Logout() override;
  // The fight (BattleFront).
  void AddPlayerExp(int exp) override;
  // Throws std::out_of_range "not contain role ID N" for a fighter the table does not hold.
  void RemoveRole_CauseByRoleDead(int roleID) override;

  void RemoveDeadAllyRoleData();
  void CheckWarMapCleared();
  bool RoleUpdatesEnabled() const { return _frameLoop.RoleUpdatesEnabled(); }

  void Show_AllyList_UI() { _router.ShowOverLayer("AllyList_UI"); }
  void Show_Bag_UI() { _router.ShowOverLayer("Bag_UI"); }
  void Show_Hire_UI() override { _router.ShowOverLayer("Hire_UI"); }
  void Show_Shop_UI() override { _router.ShowOverLayer("Shop_UI"); }
  void Show_WeaponUpgrade_UI() override { _router.ShowThenLayerOff("WeaponUpgrade_UI"); }
  void Show_Setting_UI() { _router.ShowThenLayerOff("Setting_UI"); }
  void Show_Start_UI() { _router.ShowThenLayerOff("Start_UI"); }
  void Show_Login_UI() { _router.ShowThenLayerOff("Login_UI"); }
  void Hide_Hire_UI() override { _router.Hide("Hire_UI"); }
  void Hide_Shop_UI() override { _router.Hide("Shop_UI"); }
  void Hide_WeaponUpgrade_UI() override { _router.Hide("WeaponUpgrade_UI"); }
  void Hide_AllyList_UI() { _router.Hide("AllyList_UI"); }
  void Hide_Bag_UI() { _router.Hide("Bag_UI"); }
  void Hide_Start_UI() { _router.Hide("Start_UI"); }
  void Hide_Setting_UI() { _router.Hide("Setting_UI"); }
  void Hide_Login_UI() { _router.Hide("Login_UI"); }
  void OnBusinessUIClose() override { _router.OnBusinessUIClose(); }

  void OnLoginSuccess(MyEvents::Objs objs);
  void OnLogout(MyEvents::Objs objs);

  void VisitFields(engine::FieldVisitor& visitor) override;

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  static std::string SaveFilePathOf();
  void InstallFronts();
  void UninstallFronts();
  void LoadTablesAndTemplates();
  void WireButtons(bool wire);
  void TrySilentLogin();
  bool ContinueSavedGame();
  void UseGame(std::shared_ptr<GameData> data);
  // A saved map the table no longer knows is entered as home.
  void KeepSavedMapEnterable();

  MyFrameLoop _frameLoop;
  PanelRouter _router{layer_RoleControl};
  MapChange _mapChange{*this, _frameLoop, AllRole_Dic, mapName};
  std::uint64_t _framesRun = 0;
};

}  // namespace game
