/*
 * Turns per-frame snapshots of the game into running totals: Observe takes a Seen through Look,
 * and Compare adds its difference from the previous one to _figures. A gain and a loss of the same
 * kind within one frame therefore cancel out. The first snapshot of a game is only a baseline, and
 * the end of a map change resets part of it before comparing. Saves are noticed separately, by the
 * save file's write time.
 */
#include "app/autoplay/PlayWatch.h"

#include <algorithm>
#include <system_error>

#include "engine/base/Time.h"
#include "game/core/BattleProgress.h"
#include "game/base/GameView.h"
#include "game/data/GameData.h"
#include "game/data/MyCommonData.h"
#include "game/data/RoleData.h"
#include "game/roles/Role.h"
#include "game/world/Tree_Fruit.h"

namespace app {
namespace {

// A stat() every few frames is enough to see each save the bot asks for.
constexpr std::uint64_t SaveCheckFrames = 10;

// A file that is missing or can't be read gives the default time instead of throwing;
// WatchSaveFile takes that value to mean no file.
std::filesystem::file_time_type WrittenAt(const std::filesystem::path& file) {
  std::error_code error;
  const auto time = std::filesystem::last_write_time(file, error);
  return error ? std::filesystem::file_time_type{} : time;
}

// "war_12" gives 12 and "war_3b" gives 3, as reading stops at the first non-digit. A key without
// the prefix, or with no digit after it, gives 0, which Observe takes as not a battle map.
int WarNumberOf(const std::string& mapKey) {
  if (mapKey.rfind("war_", 0) != 0) return 0;
  int number = 0;
  for (std::size_t at = 4; at < mapKey.size() && mapKey[at] >= '0' && mapKey[at] <= '9'; ++at) number = number * 10 + (mapKey[at] - '0');
  return number;
}

}  // namespace

// Taking the write time here keeps a save left from an earlier run out of the count. _saveFile
// must stay declared before _saveWritten, because members are initialised in declaration order.
PlayWatch::PlayWatch(std::filesystem::path saveFile) : _saveFile(std::move(saveFile)), _saveWritten(WrittenAt(_saveFile)) {
  _map.reserve(32);
  _figures.BattleVisits.reserve(256);
}

bool PlayWatch::SaveExists() const {
  std::error_code error;
  return std::filesystem::exists(_saveFile, error);
}

// Needs GameView::Instance() to be non-null, which Observe has checked before it calls this.
PlayWatch::Seen PlayWatch::Look(const game::GameData& data) const {
  Seen seen;
  for (const game::PropNode& node : data.PropNodeList) {
    if (node.PropID == game::MyCommonData::MoneyPropID) {
      seen.Money += node.Count;
    } else {
      if (node.PropID == game::MyCommonData::WaterPropID) seen.Water += node.Count;
      if (node.PropID == game::Tree_Fruit::FruitPropID) seen.Fruit += node.Count;
      if (node.PropID != game::MyCommonData::CupPropID) seen.Usable += node.Count;
      seen.Props += node.Count;
    }
  }
  seen.Allies = static_cast<int>(data.AllyRoleDataList.size());
  seen.Level = data.PlayerData ? data.PlayerData->Level : 0;
  seen.WeaponLevels = data.PlayerData ? data.PlayerData->SwordLevel + data.PlayerData->ShieldLevel : 0;
  seen.HeroDown = data.PlayerData && data.PlayerData->HP <= 0;
  seen.Cleared = game::BattleProgress::OnBattleMap(data) && data.WarMapCleared;
  for (const auto& [id, role] : game::GameView::Instance()->Roles()) {
    if (role != nullptr && role->TheRoleData && role->TheRoleData->TheIdentityType == game::RoleData::IdentityType::Enemy) ++seen.Enemies;
  }
  return seen;
}

void PlayWatch::Observe(bool shopOpen, bool allyListOpen) {
  ++_frames;
  if (_frames % SaveCheckFrames == 0) WatchSaveFile();
  const game::GameView* front = game::GameView::Instance();
  const game::GameData* data = front != nullptr ? front->SavedGame() : nullptr;
  if (data == nullptr) return;
  const bool changing = front->ChangingMap();
  const Seen now = Look(*data);
  // A game started or continued: its figures so far are not this run's doing.
  if (data != _game) {
    _game = data;
    _last = now;
    _changingMap = changing;
    // Keeps a death in the new game from being booked on the old game's last visit.
    _onBattleMap = false;
    return;
  }
  // True only on the frame where a map change ends. _map has to be set before BeginVisit, which
  // copies it.
  if (_changingMap && !changing) {
    ++_figures.MapsEntered;
    _map = data->MapKey;
    if (_figures.FirstMap.empty()) _figures.FirstMap = _map;
    _figures.DeepestWarMap = std::max(_figures.DeepestWarMap, WarNumberOf(_map));
    // Without this, 5 enemies on the old map and 3 on the new one would read as two kills. Money,
    // props and levels are not reset, so what changes during the move still counts.
    _last.Enemies = now.Enemies;
    _last.Cleared = now.Cleared;
    _onBattleMap = WarNumberOf(_map) > 0;
    if (_onBattleMap) BeginVisit(now);
  }
  _changingMap = changing;
  Compare(now, shopOpen, allyListOpen);
}

void PlayWatch::Compare(const Seen& now, bool shopOpen, bool allyListOpen) {
  const int money = now.Money - _last.Money;
  if (money > 0) _figures.MoneyEarned += money;
  // The difference is negative here: 100 down to 70 gives -30, and subtracting it raises
  // MoneySpent by 30.
  if (money < 0) _figures.MoneySpent -= money;
  if (shopOpen && now.Props > _last.Props) _figures.PropsBought += now.Props - _last.Props;
  if (!shopOpen && now.Water > _last.Water) _figures.CupsFilled += now.Water - _last.Water;
  if (!shopOpen && now.Fruit > _last.Fruit) _figures.FruitPicked += now.Fruit - _last.Fruit;
  // A cup of water drunk gives its cup back: a heal all the same.
  if (allyListOpen && now.Usable < _last.Usable) _figures.Heals += _last.Usable - now.Usable;
  if (now.WeaponLevels > _last.WeaponLevels) _figures.Upgrades += now.WeaponLevels - _last.WeaponLevels;
  if (now.Allies > _last.Allies) _figures.AlliesHired += now.Allies - _last.Allies;
  // Allies leave the list only when they fall.
  if (now.Allies < _last.Allies) _figures.AlliesLost += _last.Allies - now.Allies;
  if (now.Level > _last.Level) _figures.LevelsGained += now.Level - _last.Level;
  if (now.HeroDown && !_last.HeroDown) {
    ++_figures.Deaths;
    // back() is valid because _onBattleMap turns true only where BeginVisit adds a visit.
    if (_onBattleMap) ++_figures.BattleVisits.back().Deaths;
  }
  if (now.Cleared && !_last.Cleared && !_changingMap) {
    ++_figures.MapsCleared;
    if (_onBattleMap) {
      _figures.BattleVisits.back().Cleared = true;
      _figures.BattleVisits.back().ClearedAtSeconds = engine::Time::TimeSinceStart();
    }
  }
  // Arrivals raise the baseline without counting: 3, then 5, then 4 enemies makes one kill.
  // Enemies that vanish while the map changes are not kills.
  if (!_changingMap && now.Enemies < _last.Enemies) _figures.Kills += _last.Enemies - now.Enemies;
  _last = now;
}

void PlayWatch::BeginVisit(const Seen& now) {
  AutoplayReport::BattleVisit& visit = _figures.BattleVisits.emplace_back();
  visit.Map = _map;
  visit.EnteredAtSeconds = engine::Time::TimeSinceStart();
  visit.MoneyOnEntry = now.Money;
  visit.LevelOnEntry = now.Level;
}

void PlayWatch::WatchSaveFile() {
  const auto written = WrittenAt(_saveFile);
  if (written != _saveWritten && written != std::filesystem::file_time_type{}) ++_figures.Saves;
  _saveWritten = written;
}

void PlayWatch::FillIn(AutoplayReport& report) const {
  report.MapsEntered = _figures.MapsEntered;
  report.MapsCleared = _figures.MapsCleared;
  report.DeepestWarMap = _figures.DeepestWarMap;
  report.Kills = _figures.Kills;
  report.Deaths = _figures.Deaths;
  report.MoneyEarned = _figures.MoneyEarned;
  report.MoneySpent = _figures.MoneySpent;
  report.PropsBought = _figures.PropsBought;
  report.AlliesHired = _figures.AlliesHired;
  report.AlliesLost = _figures.AlliesLost;
  report.LevelsGained = _figures.LevelsGained;
  report.Upgrades = _figures.Upgrades;
  report.Heals = _figures.Heals;
  report.CupsFilled = _figures.CupsFilled;
  report.FruitPicked = _figures.FruitPicked;
  report.FirstMap = _figures.FirstMap;
  report.Saves = _figures.Saves;
  report.LastMap = _map;
  report.BattleVisits = _figures.BattleVisits;
}

}  // namespace app
