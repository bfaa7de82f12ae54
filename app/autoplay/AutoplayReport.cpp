/*
 * Turns the figures gathered during a run into two forms, a short text for reading and a JSON
 * document for tools. Both go through BattleMaps, which folds the list of single visits into one
 * entry per map, so their per-map numbers agree. Nothing here changes the report; WriteTo puts the
 * JSON form on disk.
 */
#include "app/autoplay/AutoplayReport.h"

#include <fmt/format.h>

#include <nlohmann/json.hpp>

#include <algorithm>

#include "engine/resources/FileIO.h"

namespace app {

// Visits to the same map add up, and the entries stay in order of first entry. Visits to A, B and
// A again, with just the last one cleared, give A entered 2, cleared 1 and B entered 1, cleared 0.
std::vector<AutoplayReport::BattleMapFigures> AutoplayReport::BattleMaps() const {
  std::vector<BattleMapFigures> maps;
  for (const BattleVisit& visit : BattleVisits) {
    auto found = std::find_if(maps.begin(), maps.end(), [&](const BattleMapFigures& map) { return map.Map == visit.Map; });
    // The insert may move the vector's storage, so the iterator it returns has to replace the old
    // one before the counting below.
    if (found == maps.end()) found = maps.insert(maps.end(), BattleMapFigures{visit.Map});
    ++found->Entered;
    found->Cleared += visit.Cleared ? 1 : 0;
    found->Deaths += visit.Deaths;
  }
  return maps;
}

std::string AutoplayReport::ToText() const {
  std::string perMap;
  for (const BattleMapFigures& map : BattleMaps()) {
    perMap += fmt::format("\n  {}: entered {}, cleared {}, deaths {}", map.Map, map.Entered, map.Cleared, map.Deaths);
  }
  // The placeholders are filled by position, so a new figure needs its place in both the wording
  // and the argument list. The per-map lines come last and add nothing when no battle map was
  // visited.
  return fmt::format(
      "autoplay report (seed {}): {} frames, {:.1f} s of game time, on '{}' in state {}\n"
      "  {} on '{}', maps entered {}, battle maps cleared {}, deepest battle map {}, kills {}, deaths {}\n"
      "  money earned {}, spent {}, props bought {}, heals {}, cups filled {}, fruit picked {}, allies hired {}, lost {}, levels gained {}, upgrades {}, saves {}\n"
      "  slowest frame {:.2f} ms, {:.0f} frames per second, {:.2f} heap allocations per steady frame ({} steady frames)",
      Seed, Frames, GameSeconds, LastMap, LastState, ContinuedSavedGame ? "continued the saved game" : "new game", FirstMap,
      MapsEntered, MapsCleared, DeepestWarMap, Kills, Deaths, MoneyEarned, MoneySpent, PropsBought, Heals, CupsFilled, FruitPicked, AlliesHired,
      AlliesLost, LevelsGained, Upgrades, Saves, SlowestFrameMilliseconds, FramesPerSecond,
      AllocationsPerSteadyFrame(), SteadyFrames) + perMap;
}

std::string AutoplayReport::ToJson() const {
  nlohmann::ordered_json play{
      {"seed", Seed},
      {"frames", Frames},
      {"gameSeconds", GameSeconds},
      {"continuedSavedGame", ContinuedSavedGame},
      {"firstMap", FirstMap},
      {"mapsEntered", MapsEntered},
      {"mapsCleared", MapsCleared},
      {"deepestWarMap", DeepestWarMap},
      {"kills", Kills},
      {"deaths", Deaths},
      {"moneyEarned", MoneyEarned},
      {"moneySpent", MoneySpent},
      {"propsBought", PropsBought},
      {"alliesHired", AlliesHired},
      {"alliesLost", AlliesLost},
      {"levelsGained", LevelsGained},
      {"upgrades", Upgrades},
      {"heals", Heals},
      {"cupsFilled", CupsFilled},
      {"fruitPicked", FruitPicked},
      {"saves", Saves},
      {"lastMap", LastMap},
      {"lastState", LastState},
  };
  // Made an array explicitly, so a run without battles writes [] instead of null.
  nlohmann::ordered_json maps = nlohmann::ordered_json::array();
  for (const BattleMapFigures& map : BattleMaps()) {
    maps.push_back({{"map", map.Map}, {"entered", map.Entered}, {"cleared", map.Cleared}, {"deaths", map.Deaths}});
  }
  nlohmann::ordered_json visits = nlohmann::ordered_json::array();
  for (const BattleVisit& visit : BattleVisits) {
    visits.push_back({{"map", visit.Map},
                      {"enteredAtSeconds", visit.EnteredAtSeconds},
                      {"moneyOnEntry", visit.MoneyOnEntry},
                      {"levelOnEntry", visit.LevelOnEntry},
                      {"cleared", visit.Cleared},
                      {"clearedAtSeconds", visit.ClearedAtSeconds},
                      {"deaths", visit.Deaths}});
  }
  play["battleMaps"] = std::move(maps);
  play["battleVisits"] = std::move(visits);
  // Kept apart from "play", so two runs with the same seed can be compared by that section alone.
  nlohmann::ordered_json measured{
      {"slowestFrameMilliseconds", SlowestFrameMilliseconds},
      {"framesPerSecond", FramesPerSecond},
      {"steadyFrames", SteadyFrames},
      {"allocationsPerSteadyFrame", AllocationsPerSteadyFrame()},
  };
  return nlohmann::ordered_json{{"play", play}, {"measured", measured}}.dump(2) + "\n";
}

void AutoplayReport::WriteTo(const std::filesystem::path& dataFolder) const {
  // The whole text is built before the call, so a failure while building it leaves the earlier
  // report untouched.
  engine::resources::FileIO::AtomicReplace(dataFolder / FileName, ToJson());
}

}  // namespace app
