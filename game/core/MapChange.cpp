/*
 * Swaps one map for another through a chain of coroutines. ChangeMap and GoToNextWarLevelMap write
 * the destination into the saved game and call Begin, which starts LoadMap; BuildAndPlace then
 * fades to black, releases the old fighters, builds the map and places hero, enemies and allies in
 * that order. Its steps report failure by throwing, and LoadMap hands the cause to Recover, which
 * cleans up and may name home as the next try. Cleanup relies on _roles for fighters already
 * entered, and on _requests with _entered for those still waiting. _changingMap turns away further
 * changes until Finish.
 */
#include "game/core/MapChange.h"

#include <fmt/format.h>

#include <algorithm>
#include <stdexcept>

#include "engine/base/Log.h"
#include "engine/base/Time.h"
#include "engine/tasks/Awaiters.h"
#include "game/core/BattleProgress.h"
#include "game/data/GameData.h"
#include "game/data/MyCommonData.h"
#include "game/data/MyJsonTool.h"
#include "game/roles/Camera_FollowPlayer.h"
#include "game/roles/Role.h"
#include "game/ui/BlackScreen_UI.h"
#include "game/ui/GameTips_UI.h"
#include "game/ui/Notice_UI.h"
#include "game/world/MyMapHandler.h"
#include "game/world/MyObject.h"
#include "game/world/RolePlacer.h"
#include "game/roles/FighterCheck.h"

namespace game {
namespace {

// Without a black screen in the scene the change goes on unfaded.
bool FadeReached(float target) {
  BlackScreen_UI* screen = BlackScreen_UI::Instance;
  // The comparison is exact, so a wait ends once the screen's alpha equals the target itself.
  return screen == nullptr || !screen->IsActiveAndEnabled() || screen->Alpha() == target;
}

// Skips the fade under the same conditions in which FadeReached reports success, so nobody waits
// for a fade that was not started.
void StartFade(float target) {
  BlackScreen_UI* screen = BlackScreen_UI::Instance;
  if (screen != nullptr && screen->IsActiveAndEnabled()) screen->ChangeAlpha(target);
}

// The exception surfaces in LoadMap's catch and becomes the cause given to Recover.
MyMapHandler& Handler() {
  if (MyMapHandler::Instance == nullptr) throw std::runtime_error("the scene has no MyMapHandler");
  return *MyMapHandler::Instance;
}

MyPrefabLoader& Loader() {
  if (MyPrefabLoader::Instance == nullptr) throw std::runtime_error("the scene has no MyPrefabLoader");
  return *MyPrefabLoader::Instance;
}

}  // namespace

// Pads to at least three digits: 3 gives "war_003", 1000 gives "war_1000".
std::string MapChange::WarMapKey(int warMapLayer) { return fmt::format("war_{:03d}", warMapLayer); }

int MapChange::WarMapLayerOf(const std::string& mapKey) {
  constexpr std::string_view prefix = "war_";
  if (mapKey.size() < prefix.size() + 3 || !mapKey.starts_with(prefix)) return 0;
  int layer = 0;
  for (std::size_t i = prefix.size(); i < mapKey.size(); ++i) {
    // Stopping above 1'000'000 keeps the next multiplication far inside the range of int, however
    // many digits the key has.
    if (mapKey[i] < '0' || mapKey[i] > '9' || layer > 1'000'000) return 0;
    layer = layer * 10 + (mapKey[i] - '0');
  }
  // Rebuilding the key rejects other spellings of a layer: "war_0003" parses to 3, but 3 is
  // written "war_003", so the result is 0.
  return WarMapKey(layer) == mapKey ? layer : 0;
}

bool MapChange::SceneHasMaps() { return MyMapHandler::Instance != nullptr; }

bool MapChange::RefusedWithoutMaps(const std::string& mapKey) {
  if (SceneHasMaps()) return false;
  // Building would fail at once and release the fighters the scene placed itself.
  engine::Log::Info("no map change to '{}': this scene has no MyMapHandler, play stays on its own field", mapKey);
  // The field goes live as a built map would: fighters running, the black screen cleared.
  _frameLoop.SetRoleUpdatesEnabled(true);
  // Starts no fade when the screen is already clear.
  if (!FadeReached(0.0f)) StartFade(0.0f);
  return true;
}

void MapChange::ChangeMap(const std::shared_ptr<GameData>& data, std::string mapKey,
                          std::string playerInitialPositionName) {
  if (_changingMap || RefusedWithoutMaps(mapKey)) return;
  // Checked before anything is written, so an unknown key leaves the saved map and position
  // untouched.
  if (!MapIsKnown(mapKey)) return;
  // The battle progress stays as it is: a trip home and back goes on where it left off.
  data->MapKey = std::move(mapKey);
  data->PlayerInitialPositionName = std::move(playerInitialPositionName);
  Begin(data);
}

void MapChange::GoToNextWarLevelMap(const std::shared_ptr<GameData>& data) {
  if (_changingMap || RefusedWithoutMaps(WarMapKey(BattleProgress::NextWarLayer(*data)))) return;
  if (!BattleProgress::MayMoveOn(*data)) return;
  // Has to be read before MapKey and WarMapCleared change, since the result depends on both. From
  // war_003, cleared, it gives 4 and the key "war_004".
  data->WarMapLayer = BattleProgress::NextWarLayer(*data);
  data->MapKey = WarMapKey(data->WarMapLayer);
  data->PlayerInitialPositionName = AllyMarkerName;
  if (!MyCommonData::Key_MapData_Dic().ContainsKey(data->MapKey)) {
    BattleProgress::StartOver(*data);
    data->MapKey = MyCommonData::HomeMapKey;
    data->PlayerInitialPositionName = MyCommonData::HomePlayerInitialPosition;
  }
  // Cleared last because MayMoveOn and NextWarLayer above still need the flag of the map being
  // left.
  data->WarMapCleared = false;
  Begin(data);
}

bool MapChange::MapIsKnown(const std::string& mapKey) {
  if (MyCommonData::Key_MapData_Dic().ContainsKey(mapKey)) return true;
  engine::Log::Error("map change to '{}' refused: CSV/Map has no row of that key", mapKey);
  return false;
}

// The flag goes up before the task starts. Key and position are passed by value because the
// coroutine outlives this call and may replace them when it recovers.
void MapChange::Begin(const std::shared_ptr<GameData>& data) {
  _changingMap = true;
  _owner.StartTask(LoadMap(data, data->MapKey, data->PlayerInitialPositionName));
}

engine::Task MapChange::LoadMap(std::shared_ptr<GameData> data, std::string mapKey,
                                std::string playerInitialPositionName) {
  // A failed build goes home once; home failing as well ends on the notice.
  for (;;) {
    std::string cause;
    try {
      co_await BuildAndPlace(data, mapKey, playerInitialPositionName);
    } catch (const std::exception& error) {
      cause = error.what();
    }
    if (cause.empty()) break;
    std::string nextMapKey;
    std::string nextPosition;
    Recover(*data, mapKey, cause, nextMapKey, nextPosition);
    // Still empty when home itself was the map that failed.
    if (nextMapKey.empty()) break;
    mapKey = std::move(nextMapKey);
    playerInitialPositionName = std::move(nextPosition);
  }
  // Reached after a success and after a failed home alike, so in both cases the black screen lifts
  // and Finish accepts map changes again.
  StartFade(0.0f);
  co_await engine::Until([] { return FadeReached(0.0f); });
  Finish();
  engine::Log::Info("map '{}' ready with {} pieces and {} fighters at frame {}", mapKey,
                    MyMapHandler::Instance ? MyMapHandler::Instance->PieceCount() : 0, _roles.Count(),
                    engine::Time::FrameCount());
}

engine::Task MapChange::BuildAndPlace(std::shared_ptr<GameData> data, std::string mapKey,
                                      std::string playerInitialPositionName) {
  // _step names the phase in progress; Recover logs it beside the cause, so keep it current when
  // adding a phase.
  _step = "fade out";
  // Numbering restarts with each build, and the hero enters first, so the hero's id is 1.
  _nextRoleID = 1;
  _freshMarkers.clear();
  engine::Log::Info("{}, {}", mapKey, playerInitialPositionName);
  // Role updates stay off from here until Finish, across a retry at home as well.
  _frameLoop.SetRoleUpdatesEnabled(false);
  StartFade(1.0f);
  co_await engine::Until([] { return FadeReached(1.0f); });

  _step = "release the old fighters";
  ReleaseFighters();
  co_await engine::NextFrame{};

  _step = "build the map";
  co_await BuildMap(mapKey);

  co_await PlaceHero(*data, playerInitialPositionName);
  // Off the battle maps the allies are healed in their records and not placed, and the pools are
  // left as they are.
  if (!BattleProgress::IsBattleMap(mapKey)) {
    for (const auto& ally : data->AllyRoleDataList) {
      if (ally) ally->HP = ally->MaxHP();
    }
    co_return;
  }
  // ChangeMap keeps the cleared flag, so returning to a cleared battle map brings no enemies back;
  // GoToNextWarLevelMap resets it and they appear.
  if (!data->WarMapCleared) co_await PlaceEnemies(mapKey);
  co_await PlaceAllies(*data);
  _step = "fill the pools";
  FillBattlePools();
}

void MapChange::FillBattlePools() {
  // A battle's damage numbers and reward tips come from pools; filled here, while the screen is
  // black, the fight makes none of them.
  constexpr int NumbersPerFighter = 4;
  constexpr int TipsAtOnce = 12;
  MyPrefabLoader* loader = MyPrefabLoader::Instance;
  if (loader == nullptr) return;
  // Must run after all placing, because the amount follows the number of entered fighters: ten of
  // them ask for 40 numbers.
  if (loader->IsListed(Role::JumpNumberKey)) loader->Fill(Role::JumpNumberKey, NumbersPerFighter * _roles.Count());
  if (!loader->IsListed(GameTips_UI::TipTemplateKey)) return;
  loader->Fill(GameTips_UI::TipTemplateKey, TipsAtOnce);
  // The tips' texts and icons, and the tips area, get room for the longest tip as well.
  if (MyObjectPool* pool = loader->FindPool(GameTips_UI::TipTemplateKey)) {
    pool->ForEachIdle([](MyObject& object) {
      if (auto* tip = object.GetComponent<GameTipsItem_UI>()) tip->MakeRoom();
    });
  }
  if (GameTips_UI::Instance != nullptr) GameTips_UI::Instance->MakeRoom(TipsAtOnce);
}

// The key can be a reference because BuildAndPlace awaits this task and keeps its own copy alive
// meanwhile.
engine::Task MapChange::BuildMap(const std::string& mapKey) {
  const MyCommonData::MapData& row = MyCommonData::Key_MapData_Dic().At(mapKey);
  MyMapHandler& handler = Handler();
  MyJsonTool document;
  document.LoadJson_ByJsonFilePath_ResourcesLoad(row.MapPath);
  if (_mapName) _mapName->SetText(row.MapName);
  handler.GenerateMapByJsonString_Coroutine(document.GetJsonString(), row.MapPath);
  // Also ends when the handler reports an error or disappears; otherwise a failed build would
  // leave the screen black forever.
  co_await engine::Until([] {
    return MyMapHandler::Instance == nullptr || MyMapHandler::Instance->IsGenerateDone() ||
           !MyMapHandler::Instance->BuildError().empty();
  });
  // Looks the handler up afresh, since the one used before the wait may be gone; in that case
  // Handler throws.
  if (!Handler().BuildError().empty()) throw std::runtime_error(Handler().BuildError());
}

engine::Task MapChange::PlaceHero(GameData& data, const std::string& playerInitialPositionName) {
  _step = "request the hero";
  if (!data.PlayerData) throw std::runtime_error("the saved game has no hero");
  // The level serves here to find the template key; the hero's own record reaches the fighter in
  // EnterFighter.
  Request request = RequestRole(data.PlayerData->RoleType, 1);
  co_await AwaitDelivery(request);
  _step = "place the hero";
  MyObject& object = *request->data;
  RolePlacer* placer = nullptr;
  // At this point the object is in neither _roles nor _requests, so Recover could not find it and
  // it must be released here.
  try {
    placer = &Marker(playerInitialPositionName);
  } catch (...) {
    object.Release_MyObject();
    throw;
  }
  placer->ResetCount()->Place(object);
  Role& hero = EnterFighter(object, data.PlayerData);
  if (Camera_FollowPlayer::Instance != nullptr) Camera_FollowPlayer::Instance->SetTarget(hero.GetTransform());
}

engine::Task MapChange::PlaceEnemies(const std::string& mapKey) {
  _step = "request the enemies";
  // A battle map's key names its battle level in the enemy table as well.
  const MyCommonData::WarMapEnemyData& enemies = MyCommonData::WarLevel_WarMapEnemyData_Dic().At(mapKey);
  // _requests and _enemyRecords run in parallel, index for index, and _entered is the first index
  // not yet dealt with. ReleaseUnplaced depends on it.
  _requests.clear();
  _entered = 0;
  _enemyRecords.clear();
  // Found before the first request, so a map without this marker fails with no enemy on order.
  RolePlacer& placer = Marker(EnemyMarkerName);
  for (int row = 0; row < enemies.Count(); ++row) {
    std::string roleType;
    int roleLevel = 0, count = 0, swordLevel = 0, shieldLevel = 0;
    enemies.GetEnemyData(row, roleType, roleLevel, count, swordLevel, shieldLevel);
    MyCommonData::RoleRow(roleType, roleLevel);  // the record's own numbers must exist too
    // Each enemy gets a record of its own: rows with counts 3 and 2 make five requests and five
    // records.
    for (int i = 0; i < count; ++i) {
      _requests.push_back(RequestRole(roleType, 1));
      _enemyRecords.push_back(
          std::make_shared<RoleData>(roleType, roleLevel, RoleData::IdentityType::Enemy, swordLevel, shieldLevel));
    }
  }
  _step = "place the enemies";
  for (std::size_t i = 0; i < _requests.size(); ++i) {
    // Pauses before each full group except the first; with groups of 4 that is before indexes 4
    // and 8.
    if (i > 0 && i % FightersPerFrame == 0) co_await engine::NextFrame{};
    co_await AwaitDelivery(_requests[i]);
    MyObject& object = *_requests[i]->data;
    if (LeaveOutUnfit(object, *_enemyRecords[i])) {
      // LeaveOutUnfit has already released this object, so cleanup after a later failure must
      // start beyond it.
      _entered = i + 1;
      continue;
    }
    placer.Place(object);
    EnterFighter(object, _enemyRecords[i]);
    _entered = i + 1;
  }
  _requests.clear();
  _enemyRecords.clear();
}

engine::Task MapChange::PlaceAllies(const GameData& data) {
  _step = "request the allies";
  _requests.clear();
  _entered = 0;
  // After a war exit this is also the hero's marker. Marker has reset it in this build already, so
  // its count is not restarted here.
  RolePlacer& placer = Marker(AllyMarkerName);
  // Unlike the hero and the enemies, an ally's template is looked up at the ally's real level.
  for (const auto& ally : data.AllyRoleDataList) _requests.push_back(RequestRole(ally->RoleType, ally->Level));
  _step = "place the allies";
  for (std::size_t i = 0; i < _requests.size(); ++i) {
    // A large party comes onto the map a group a frame, behind the black screen, so no frame of
    // the change takes the whole party's set-up at once.
    if (i > 0 && i % FightersPerFrame == 0) co_await engine::NextFrame{};
    co_await AwaitDelivery(_requests[i]);
    // Request i was made for entry i, so the list must keep its order and length while this
    // coroutine waits.
    const std::shared_ptr<RoleData>& ally = data.AllyRoleDataList[i];
    engine::Log::Info("ally {}", ally->RoleType);
    MyObject& object = *_requests[i]->data;
    if (LeaveOutUnfit(object, *ally)) {
      _entered = i + 1;
      continue;
    }
    placer.PlaceBehind(object);
    EnterFighter(object, ally);
    _entered = i + 1;
  }
  _requests.clear();
}

// The request is taken by value, so the lambda's reference stays valid in this coroutine's own
// frame throughout the wait.
engine::Task MapChange::AwaitDelivery(Request request) {
  if (!request->IsSettled()) co_await engine::Until([&request] { return request->IsSettled(); });
  // Settled without an object means the load failed; its error text becomes the cause that Recover
  // logs.
  if (request->data == nullptr) throw std::runtime_error(request->error);
}

// The returned request is shared with the loader, which settles it later; pass it to AwaitDelivery
// before reading its data.
MapChange::Request MapChange::RequestRole(const std::string& roleType, int level) {
  const std::string& prefabKey = MyCommonData::RoleRow(roleType, level).PrefabKey;
  Request request = MyPrefabLoader::MakeTaskData();
  Loader().Get_Async(prefabKey, request);
  return request;
}

// A fighter that cannot fight could never be defeated and would keep the map from clearing:
// it stays off the map (logged once per template) and its record waits unchanged.
bool MapChange::LeaveOutUnfit(MyObject& object, const RoleData& record) {
  if (FighterCheck::ReadyToFight(object.GetGameObject(), record.RoleType)) return false;
  object.Release_MyObject();
  return true;
}

Role& MapChange::EnterFighter(MyObject& object, std::shared_ptr<RoleData> record) {
  Role* role = object.GetComponent<Role>();
  if (role == nullptr) {
    object.Release_MyObject();
    throw std::runtime_error(fmt::format("template of '{}' has no Role", record->RoleType));
  }
  engine::GameObject& gameObject = object.GetGameObject();
  gameObject.SetParent(&Handler().GetGameObject(), true);
  gameObject.SetActive(true);
  // The record is moved from here on. Registration follows Init because the table key is read back
  // from the role.
  role->Init(std::move(record), _nextRoleID++);
  _roles.Add(role->RoleID(), role);
  return *role;
}

// Throws when the marker or its RolePlacer is missing. The count is reset at the first use in a
// build, so later users of the same marker carry on from it.
RolePlacer& MapChange::Marker(const std::string& markerName) {
  MyObject* marker = Handler().FindChildObject(markerName);
  RolePlacer* placer = marker != nullptr ? marker->GetComponent<RolePlacer>() : nullptr;
  if (placer == nullptr) throw std::runtime_error(fmt::format("the map has no marker '{}' with a RolePlacer", markerName));
  // A pooled marker would go on from its last map: every build starts each grid at its first point.
  if (std::find(_freshMarkers.begin(), _freshMarkers.end(), placer) == _freshMarkers.end()) {
    placer->ResetCount();
    _freshMarkers.push_back(placer);
  }
  return *placer;
}

void MapChange::Recover(GameData& data, const std::string& mapKey, const std::string& cause, std::string& nextMapKey,
                        std::string& nextPlayerInitialPositionName) {
  engine::Log::Error("map change to '{}' failed at step '{}': {}", mapKey, _step, cause);
  // Takes the fighters that never entered, while ReleaseFighters takes those in _roles. If request
  // 5 of 8 fails to load, 0 to 4 have been dealt with, and 6 and 7 are released here if delivered.
  ReleaseUnplaced();
  _enemyRecords.clear();
  ReleaseFighters();
  if (MyMapHandler::Instance != nullptr) MyMapHandler::Instance->ReleaseAll();
  // Returning with nextMapKey empty tells LoadMap to stop, which keeps a broken home map from
  // being retried endlessly.
  if (mapKey == MyCommonData::HomeMapKey) {
    ShowHomeFailure();
    return;
  }
  // A failed battle map costs the war progress: the layer returns to 0, so the next war exit
  // enters layer 1.
  BattleProgress::StartOver(data);
  data.MapKey = MyCommonData::HomeMapKey;
  data.PlayerInitialPositionName = MyCommonData::HomePlayerInitialPosition;
  nextMapKey = data.MapKey;
  nextPlayerInitialPositionName = data.PlayerInitialPositionName;
}

void MapChange::ReleaseUnplaced() {
  for (std::size_t i = _entered; i < _requests.size(); ++i) {
    if (MyObject* object = _requests[i]->data) object->Release_MyObject();
  }
  _requests.clear();
  _entered = 0;
}

void MapChange::ShowHomeFailure() {
  Notice_UI* notice = Notice_UI::Instance;
  if (notice == nullptr) return;
  // The player reads what failed and what to do; the English cause is in the log already.
  notice->Show("家园地图无法载入，游戏文件可能缺失或已损坏。请重新安装游戏后再试。", "确定", "关闭", nullptr, nullptr, 0);
}

void MapChange::ReleaseFighters() {
  while (!_roles.Empty()) {
    const auto& [roleID, role] = _roles.First();
    // Copied because roleID may refer into the entry that Remove erases.
    const int key = roleID;
    if (role != nullptr) {
      role->ResetState();
      if (MyObject* object = role->GetComponent<MyObject>()) object->Release_MyObject();
    }
    // Runs for a null role too; otherwise the loop would meet the same first entry again and never
    // end.
    _roles.Remove(key);
  }
  _roles.Clear();
}

// Called once the screen has cleared, so fighters do not act, nor is another change accepted,
// during the fade.
void MapChange::Finish() {
  _changingMap = false;
  _frameLoop.SetRoleUpdatesEnabled(true);
}

}  // namespace game
