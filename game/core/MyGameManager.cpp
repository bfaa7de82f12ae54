/*
 * Carries a session from login to battle and keeps its shared state consistent. Start loads the
 * tables and asks for a login; the login events lead to the start panel, and GameStart installs a
 * GameData, with a bag built from it, before asking for a map change. Frames run before a game
 * exists, so a null Data is a normal state that Update, Save and the map calls check for. Deaths
 * shrink AllRole_Dic, Update prunes the ally records to match, and the two counts together decide
 * whether a battle map is cleared.
 */
#include "game/core/MyGameManager.h"

#include <fmt/format.h>

#include <algorithm>
#include <filesystem>
#include <stdexcept>

#include "engine/app/Application.h"
#include "engine/base/Log.h"
#include "engine/base/Time.h"
#include "engine/input/Input.h"
#include "game/core/BattleProgress.h"
#include "game/base/MyLogger.h"
#include "game/core/Progression.h"
#include "game/data/SavedGameFile.h"
#include "game/input/KeyBindings.h"
#include "game/base/Tips.h"
#include "game/data/MyCommonData.h"
#include "game/platform/AndroidBridge.h"
#include "game/roles/Role.h"
#include "game/ui/Start_UI.h"
#include "game/world/MyObject.h"
#include "game/world/MyPrefabLoader.h"

namespace game {
namespace {

std::string_view IdentityName(RoleData::IdentityType identity) {
  switch (identity) {
    case RoleData::IdentityType::Player: return "Player";
    case RoleData::IdentityType::Ally: return "Ally";
    case RoleData::IdentityType::Enemy: return "Enemy";
  }
  return "Unknown";
}

}  // namespace

// Members left out of this list take their default initialisers, so the copy's _router and
// _mapChange bind to its own fields, not to the original's.
MyGameManager::MyGameManager(const MyGameManager& other)
    : engine::Component(other),
      layer_RoleControl(other.layer_RoleControl),
      myItemButton_UI_AllyList(other.myItemButton_UI_AllyList),
      myItemButton_UI_Bag(other.myItemButton_UI_Bag),
      myItemButton_UI_Setting(other.myItemButton_UI_Setting),
      mapName(other.mapName) {}

// Instance is cleared only when it points here, so destroying a copy that never started leaves the
// published manager in place.
MyGameManager::~MyGameManager() {
  if (Instance == this) Instance = nullptr;
}

void MyGameManager::VisitFields(engine::FieldVisitor& visitor) {
  engine::Reference(visitor, "layer_RoleControl", layer_RoleControl);
  engine::Reference(visitor, "myItemButton_UI_AllyList", myItemButton_UI_AllyList);
  engine::Reference(visitor, "myItemButton_UI_Bag", myItemButton_UI_Bag);
  engine::Reference(visitor, "myItemButton_UI_Setting", myItemButton_UI_Setting);
  engine::Reference(visitor, "mapName", mapName);
}

void MyGameManager::OnEnable() { InstallFronts(); }

void MyGameManager::OnDisable() { UninstallFronts(); }

void MyGameManager::InstallFronts() {
  GameView::Install(*this);
  EconomyFront::Install(*this);
  MapFront::Install(*this);
  PanelsFront::Install(*this);
  SessionFront::Install(*this);
  BattleFront::Install(*this);
}

// Must mirror InstallFronts: a front added there but not here would not be withdrawn when the
// manager is disabled.
void MyGameManager::UninstallFronts() {
  GameView::Uninstall(*this);
  EconomyFront::Uninstall(*this);
  MapFront::Uninstall(*this);
  PanelsFront::Uninstall(*this);
  SessionFront::Uninstall(*this);
  BattleFront::Uninstall(*this);
}

void MyGameManager::Start() {
  Instance = this;
  LoadTablesAndTemplates();
  MyCommonData::SaveFilePath = SaveFilePathOf();
  // Both handlers go in before TrySilentLogin, because MyEvents::Call does nothing for a key
  // without handlers and an answer that came at once would be lost.
  MyEvents::Regist(MyEvents::EventKey::OnLoginSuccess, MyEvents::CommonEvent::Bind<&MyGameManager::OnLoginSuccess>(this));
  MyEvents::Regist(MyEvents::EventKey::OnLogout, MyEvents::CommonEvent::Bind<&MyGameManager::OnLogout>(this));
  engine::Application::SetTargetFrameRate(60);
  engine::input::Input::SetSimulateMouseWithTouches(false);
  _router.WireAndHidePanels();
  _router.Show("PlayerState_UI");
  WireButtons(true);
  TrySilentLogin();
}

void MyGameManager::LoadTablesAndTemplates() {
  MyCommonData::Init();
  MyPrefabLoader* loader = MyPrefabLoader::Instance;
  if (loader == nullptr) throw std::logic_error("MyGameManager needs a MyPrefabLoader in the scene");
  // A loader that already holds nodes is left as it is.
  if (loader->Nodes().empty()) loader->Init(std::string(MyCommonData::PrefabPath));
}

// The application's data folder: the per-user folder or --save-dir.
std::string MyGameManager::SaveFilePathOf() {
  const engine::Application* application = engine::Application::Current();
  // Without a current application the folder is empty and the result is the relative path
  // "Save.json".
  const std::filesystem::path folder = application != nullptr ? application->Settings().DataFolder : std::filesystem::path{};
  return (folder / "Save.json").string();
}

// Adds or removes the three click handlers. The method is a template argument that cannot be
// deduced, hence the explicit operator() calls; both directions use the same method and `this`, so
// a removal names exactly what was added. A button that is unset or already gone is skipped.
void MyGameManager::WireButtons(bool wire) {
  const auto wireOne = [this, wire]<auto Method>(engine::Weak<MyItemButton_UI>& button) {
    if (!button) return;
    if (wire) {
      button->OnItemButtonClicked.Add<Method>(this);
    } else {
      button->OnItemButtonClicked.Remove<Method>(this);
    }
  };
  wireOne.operator()<&MyGameManager::Show_AllyList_UI>(myItemButton_UI_AllyList);
  wireOne.operator()<&MyGameManager::Show_Bag_UI>(myItemButton_UI_Bag);
  wireOne.operator()<&MyGameManager::Show_Setting_UI>(myItemButton_UI_Setting);
}

// Play waits for the store: a silent login with the known account answers later through the
// bridge's login events; without one under way the player is asked to log in.
void MyGameManager::TrySilentLogin() {
  AndroidBridge* bridge = AndroidBridge::Instance;
  if (bridge != nullptr && bridge->RequestTapTapLoginWithCurrentAccount()) return;
  MyLogger::AddLog("try login failed show login ui", MyLogger::LogType::Debug);
  Show_Login_UI();
}

void MyGameManager::Update() {
  if (_framesRun++ == 0) engine::Log::Info("game manager: running the game's frame");
  _frameLoop.Step(engine::Time::DeltaTime(), engine::Time::FixedDeltaTime());
  // Tested after the step, since the login and start panels need the frame loop before there is a
  // game.
  if (!Data) return;
  // Must come before the cleared check, which counts these records. With the hero and one enemy
  // standing and an ally just fallen, the table holds 2; a stale ally record would give 1 + 1 = 2
  // and report the map cleared, while the pruned list gives 0 + 1.
  RemoveDeadAllyRoleData();
  CheckWarMapCleared();
  if (KeyBindings::Active().Pressed(KeyAction::Save)) Save();
  if (engine::input::Input::Pad().Pressed(engine::input::PadButton::Start)) Show_Setting_UI();
}

void MyGameManager::OnDestroy() {
  engine::Log::Info("game manager: ran {} frames", _framesRun);
  WireButtons(false);
  // Remove finds handlers by equality, so these must bind the same method and object as in Start;
  // otherwise the bus would keep a pointer to a destroyed manager.
  MyEvents::Remove(MyEvents::EventKey::OnLoginSuccess, MyEvents::CommonEvent::Bind<&MyGameManager::OnLoginSuccess>(this));
  MyEvents::Remove(MyEvents::EventKey::OnLogout, MyEvents::CommonEvent::Bind<&MyGameManager::OnLogout>(this));
  if (Instance == this) Instance = nullptr;
}

// A new game builds its own data; a continued one comes from the save file. When nothing can be
// read it returns early, leaving the current Data, map and layer untouched.
void MyGameManager::GameStart(bool newGame) {
  if (newGame) {
    auto data = std::make_shared<GameData>();
    data->PlayerData = std::make_shared<RoleData>("Human", 1, RoleData::IdentityType::Player, 1, 1);
    data->MapKey = NewGameMapKey.empty() ? std::string(MyCommonData::HomeMapKey) : NewGameMapKey;
    // A start map of "war_003" gives layer 3 and the ally marker; the home key gives 0 and the
    // home position.
    data->WarMapLayer = MapChange::WarMapLayerOf(data->MapKey);
    data->PlayerInitialPositionName =
        data->WarMapLayer > 0 ? MapChange::AllyMarkerName : std::string(MyCommonData::HomePlayerInitialPosition);
    UseGame(std::move(data));
    // Only possible after UseGame, which creates the bag.
    TheBagManager->AddPropNode(MyCommonData::MoneyPropID, 100);
  } else if (!ContinueSavedGame()) {
    return;
  }
  // Has to precede ChangeMap, which refuses a key the map table lacks and would leave the game
  // without a map.
  KeepSavedMapEnterable();
  ChangeMap(Data->MapKey, Data->PlayerInitialPositionName);
  _router.SetLayerActive(true);
}

bool MyGameManager::ContinueSavedGame() {
  SavedGameFile::ReadResult read = SavedGameFile::Read(MyCommonData::SaveFilePath);
  if (read.From == SavedGameFile::Source::None) {
    Tips::Add("存档无法读取，请开始新游戏", TipSeconds);
    // The tip may hide behind the panel: the panel itself says what became of the file.
    if (Start_UI* start = Start_UI::Instance) start->NoteSetAside(read.SetAside);
    Show_Start_UI();
    return false;
  }
  if (read.From == SavedGameFile::Source::Backup) Tips::Add("存档已损坏，已读取上一次的存档", TipSeconds);
  UseGame(std::move(read.Data));
  return true;
}

void MyGameManager::KeepSavedMapEnterable() {
  if (MyCommonData::Key_MapData_Dic().ContainsKey(Data->MapKey)) return;
  engine::Log::Error("saved map '{}' is not in CSV/Map: the game goes on at home", Data->MapKey);
  BattleProgress::StartOver(*Data);
  Data->MapKey = MyCommonData::HomeMapKey;
  // The saved marker is replaced along with the key, as it was chosen for the map that is no
  // longer known.
  Data->PlayerInitialPositionName = MyCommonData::HomePlayerInitialPosition;
}

bool MyGameManager::IsHero(const engine::GameObject& object) const {
  const Role* role = object.GetComponent<Role>();
  return role != nullptr && role->TheRoleData && role->TheRoleData->TheIdentityType == RoleData::IdentityType::Player;
}

const std::string& MyGameManager::CurrentMapKey() const {
  // The method returns a reference, so the empty key needs static storage; a temporary would
  // dangle.
  static const std::string noMap;
  return Data ? Data->MapKey : noMap;
}

int MyGameManager::PropCount(int propID) const { return TheBagManager ? TheBagManager->GetPropCount(propID) : 0; }

void MyGameManager::AddProp(int propID, int count) {
  if (TheBagManager) TheBagManager->AddPropNode(propID, count);
}

// Replaces game and bag together, so the bag is never left over from the previous game. After the
// move `data` is null, so the prop list is reached through Data.
void MyGameManager::UseGame(std::shared_ptr<GameData> data) {
  Data = std::move(data);
  TheBagManager = std::make_unique<MyBagManager>(Data->PropNodeList);
}

// While BattleProgress::MayMoveOn refuses, the player gets a tip and nothing is written.
void MyGameManager::Save() {
  if (!Data) return;
  if (!BattleProgress::MayMoveOn(*Data)) {
    Tips::Add("请先击败敌人", TipSeconds);
    return;
  }
  if (SavedGameFile::Write(*Data, MyCommonData::SaveFilePath)) {
    Tips::Add("已成功保存", TipSeconds);
  } else {
    Tips::Add("保存失败，原有存档未改动", TipSeconds);
  }
}

void MyGameManager::QuitGame() { engine::Application::Quit(); }

void MyGameManager::Login() {
  if (AndroidBridge* bridge = AndroidBridge::Instance) {
    bridge->RequestTapTapLogin();
    return;
  }
  // Nobody would ever answer: treat it as the refusal it is, so the login panel comes back.
  engine::Log::Warning("no AndroidBridge in this scene: login refused");
  MyEvents::Call(MyEvents::EventKey::OnLogout);
}

void MyGameManager::Logout() {
  if (AndroidBridge* bridge = AndroidBridge::Instance) {
    bridge->RequestTapTapLogout();
    return;
  }
  engine::Log::Warning("no AndroidBridge in this scene: logged out here only");
  MyEvents::Call(MyEvents::EventKey::OnLogout);
}

void MyGameManager::ChangeMap(std::string mapKey, std::string playerInitialPositionName) {
  if (Data) _mapChange.ChangeMap(Data, std::move(mapKey), std::move(playerInitialPositionName));
}

void MyGameManager::GoToNextWarLevelMap() {
  if (Data) _mapChange.GoToNextWarLevelMap(Data);
}

// Needs a running game: Data is dereferenced without a test.
void MyGameManager::AddPlayerExp(int exp) { Progression::AddPlayerExp(*Data->PlayerData, exp); }

// Handles a death by identity: the hero goes home where the scene has maps, an enemy pays its
// reward, and the fallen fighter otherwise just leaves the field. An ally's record stays in
// AllyRoleDataList until the next RemoveDeadAllyRoleData.
void MyGameManager::RemoveRole_CauseByRoleDead(int roleID) {
  if (!AllRole_Dic.ContainsKey(roleID)) throw std::out_of_range(fmt::format("not contain role ID {}", roleID));
  Role* role = AllRole_Dic.At(roleID);
  if (role == nullptr || !role->TheRoleData) throw std::logic_error(fmt::format("role ID {} has no record", roleID));
  const RoleData::IdentityType identity = role->TheRoleData->TheIdentityType;
  engine::Log::Info("identity type {}", IdentityName(identity));
  if (identity == RoleData::IdentityType::Player) {
    // Healed before the trip, so the hero does not arrive home with the HP he died with. The early
    // return below leaves his table entry in place for the map change to deal with.
    Data->PlayerData->HP = Data->PlayerData->MaxHP();
    if (MapChange::SceneHasMaps()) {
      BattleProgress::StartOver(*Data);
      ChangeMap(std::string(MyCommonData::HomeMapKey), std::string(MyCommonData::HomePlayerInitialPosition));
      return;
    }
    // No home to wake up in (the arena's own field): the hero leaves the field, healed.
  }
  // Paid before ResetState and the release to the pool, while the role still has the record the
  // reward is worked out from.
  if (identity == RoleData::IdentityType::Enemy) Progression::RewardDefeat(*role->TheRoleData, *Data->PlayerData, *TheBagManager);
  role->ResetState();
  if (MyObject* object = role->GetComponent<MyObject>()) object->Release_MyObject();
  AllRole_Dic.Remove(roleID);
}

// Null records are dropped too, and an HP of exactly 0 counts as dead.
void MyGameManager::RemoveDeadAllyRoleData() {
  std::erase_if(Data->AllyRoleDataList, [](const std::shared_ptr<RoleData>& ally) { return !ally || ally->HP <= 0; });
}

void MyGameManager::CheckWarMapCleared() {
  // During a change the fighters enter over several frames, so a hero placed before his enemies,
  // with no allies, would pass as cleared: 1 == 0 + 1.
  if (!BattleProgress::OnBattleMap(*Data) || ChangingMap()) return;
  // The 1 is the hero. With two allies and three enemies the table holds 6 against 3; once the
  // enemies are gone it is 3 against 3. The flag is set afresh each time, so it can also return to
  // false.
  Data->WarMapCleared = AllRole_Dic.Count() == Data->AllyRoleDataList.size() + 1;
}

void MyGameManager::OnLoginSuccess(MyEvents::Objs /*objs*/) {
  // The layer stays off until GameStart turns it on again.
  _router.SetLayerActive(false);
  _router.Show("Start_UI");
}

// Changes only the panels: Data and the bag stay, so Update goes on with its game checks.
void MyGameManager::OnLogout(MyEvents::Objs /*objs*/) {
  _router.SetLayerActive(false);
  _router.Show("Login_UI");
}

}  // namespace game
