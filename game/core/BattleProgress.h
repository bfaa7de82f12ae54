#pragma once
// What the battle progress of a saved game allows. Whether the map the hero stands on is a
// battle map comes from that map's own row of the map table, never from `WarMapLayer`: the
// layer is kept on trips home, so the town after war_003 still holds layer 3 and is the town
// all the same (allies healed, no fighter placed but the hero, saving allowed).

#include <string_view>

namespace game {

struct GameData;

class BattleProgress {
 public:
  BattleProgress() = delete;

  // The map table row of `mapKey` says it is a battle map; false for a key the table lacks.
  static bool IsBattleMap(std::string_view mapKey);
  static bool OnBattleMap(const GameData& data);
  // Off the battle maps, or on a battle map whose enemies have all fallen: the game may be
  // saved and the "war" exit may lead on.
  static bool MayMoveOn(const GameData& data);
  // The layer the next "war" exit enters: the one after a cleared layer, or the same layer again
  // when the hero left it uncleared (through its exit home) and comes back from town.
  static int NextWarLayer(const GameData& data);
  // Death and the end of the chain: the next "war" exit leads to the first battle map.
  static void StartOver(GameData& data);
};

}  // namespace game
