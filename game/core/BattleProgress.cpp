/*
 * Derives map permissions and the next war layer from the saved game and the map table; StartOver
 * is the one method here that writes.
 */
#include "game/core/BattleProgress.h"

#include <string>

#include "game/data/GameData.h"
#include "game/data/MyCommonData.h"

namespace game {

bool BattleProgress::IsBattleMap(std::string_view mapKey) {
  const auto& maps = MyCommonData::Key_MapData_Dic();
  const std::string key(mapKey);
  return maps.ContainsKey(key) && maps.At(key).IsBattleMap != 0;
}

bool BattleProgress::OnBattleMap(const GameData& data) { return IsBattleMap(data.MapKey); }

bool BattleProgress::MayMoveOn(const GameData& data) { return !OnBattleMap(data) || data.WarMapCleared; }

int BattleProgress::NextWarLayer(const GameData& data) {
  // In town with layer 3 uncleared the answer is 3 again; once cleared it is 4.
  const bool retryFromTown = !OnBattleMap(data) && data.WarMapLayer > 0 && !data.WarMapCleared;
  return retryFromTown ? data.WarMapLayer : data.WarMapLayer + 1;
}

void BattleProgress::StartOver(GameData& data) {
  data.WarMapLayer = 0;
  data.WarMapCleared = false;
}

}  // namespace game
