#include "game/core/MapChange.h"

#include <fmt/format.h>

#include "engine/base/Log.h"
#include "engine/base/Time.h"
#include "engine/tasks/Awaiters.h"
#include "game/data/GameData.h"
#include "game/data/MyCommonData.h"
#include "game/data/MyJsonTool.h"
#include "game/roles/Role.h"
#include "game/ui/BlackScreen_UI.h"
#include "game/world/MyMapHandler.h"
#include "game/world/MyObject.h"

namespace game {
namespace {

// Without a black screen in the scene the change goes on unfaded.
bool FadeReached(float target) {
  BlackScreen_UI* screen = BlackScreen_UI::Instance;
  return screen == nullptr || !screen->IsActiveAndEnabled() || screen->Alpha() == target;
}

void StartFade(float target) {
  BlackScreen_UI* screen = BlackScreen_UI::Instance;
  if (screen != nullptr && screen->IsActiveAndEnabled()) screen->ChangeAlpha(target);
}

}  // namespace

std::string MapChange::WarMapKey(int warMapLayer) { return fmt::format("war_{:03d}", warMapLayer); }

void MapChange::ChangeMap(const std::shared_ptr<GameData>& data, std::string mapKey,
                          std::string playerInitialPositionName) {
  if (_changingMap) return;
  if (!MapIsKnown(mapKey)) return;
  data->MapKey = std::move(mapKey);
  data->PlayerInitialPositionName = std::move(playerInitialPositionName);
  Begin(data);
}

void MapChange::GoToNextWarLevelMap(const std::shared_ptr<GameData>& data) {
  if (_changingMap) return;
  if (!data->WarMapCleared && data->WarMapLayer > 0) return;
  ++data->WarMapLayer;
  data->MapKey = WarMapKey(data->WarMapLayer);
  data->PlayerInitialPositionName = "PlayerInitialPosition_Player";
  if (!MyCommonData::Key_MapData_Dic().ContainsKey(data->MapKey)) {
    data->WarMapLayer = 0;
    data->MapKey = MyCommonData::HomeMapKey;
    data->PlayerInitialPositionName = MyCommonData::HomePlayerInitialPosition;
  }
  data->WarMapCleared = false;
  Begin(data);
}

bool MapChange::MapIsKnown(const std::string& mapKey) {
  if (MyCommonData::Key_MapData_Dic().ContainsKey(mapKey)) return true;
  engine::Log::Error("map change to '{}' refused: CSV/Map has no row of that key", mapKey);
  return false;
}

void MapChange::Begin(const std::shared_ptr<GameData>& data) {
  _changingMap = true;
  _owner.StartTask(LoadMap(data, data->MapKey, data->PlayerInitialPositionName));
}

engine::Task MapChange::LoadMap(std::shared_ptr<GameData> data, std::string mapKey,
                                std::string playerInitialPositionName) {
  engine::Log::Info("{}, {}", mapKey, playerInitialPositionName);
  _frameLoop.SetRoleUpdatesEnabled(false);
  StartFade(1.0f);
  co_await engine::Until([] { return FadeReached(1.0f); });

  ReleaseFighters();
  co_await engine::NextFrame{};

  ShowMapName(mapKey);
  if (StartMapBuild(mapKey)) {
    co_await engine::Until([] { return MyMapHandler::Instance == nullptr || MyMapHandler::Instance->IsGenerateDone() ||
                                       !MyMapHandler::Instance->BuildError().empty(); });
    // A broken map still ends the change, so the player is never left behind a black screen.
    if (MyMapHandler::Instance != nullptr && !MyMapHandler::Instance->BuildError().empty()) {
      engine::Log::Error("map '{}' was not fully built: {}", mapKey, MyMapHandler::Instance->BuildError());
    }
  }

  PlaceFighters(*data, playerInitialPositionName);

  StartFade(0.0f);
  co_await engine::Until([] { return FadeReached(0.0f); });
  Finish();
  engine::Log::Info("map '{}' ready with {} pieces at frame {}", mapKey,
                    MyMapHandler::Instance ? MyMapHandler::Instance->PieceCount() : 0, engine::Time::FrameCount());
}

void MapChange::ReleaseFighters() {
  while (!_roles.Empty()) {
    const auto& [roleID, role] = _roles.First();
    const int key = roleID;
    if (role != nullptr) {
      role->ResetState();
      if (MyObject* object = role->GetComponent<MyObject>()) object->Release_MyObject();
    }
    _roles.Remove(key);
  }
  _roles.Clear();
}

void MapChange::ShowMapName(const std::string& mapKey) {
  if (_mapName) _mapName->SetText(MyCommonData::Key_MapData_Dic().At(mapKey).MapName);
}

bool MapChange::StartMapBuild(const std::string& mapKey) {
  MyMapHandler* handler = MyMapHandler::Instance;
  if (handler == nullptr) {
    engine::Log::Error("map '{}' cannot be built: the scene has no MyMapHandler", mapKey);
    return false;
  }
  const MyCommonData::MapData& row = MyCommonData::Key_MapData_Dic().At(mapKey);
  MyJsonTool document;
  document.LoadJson_ByJsonFilePath_ResourcesLoad(row.MapPath);
  handler->GenerateMapByJsonString_Coroutine(document.GetJsonString(), row.MapPath);
  return true;
}

void MapChange::PlaceFighters(GameData& data, const std::string& /*playerInitialPositionName*/) {
  if (data.WarMapLayer != 0) return;
  for (const auto& ally : data.AllyRoleDataList) {
    if (ally) ally->HP = ally->MaxHP();
  }
}

void MapChange::Finish() {
  _changingMap = false;
  _frameLoop.SetRoleUpdatesEnabled(true);
}

}  // namespace game
