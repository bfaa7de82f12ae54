#pragma once
// Keeps the play figures of an autoplay run by reading the game's published state once per
// frame, as a scoreboard would: maps entered (and the first) and cleared, kills, the hero's
// deaths, levels and weapon upgrades, money in and out, props bought, props used from the ally
// list (heals), cups filled at the well, fruit picked, allies hired and lost, saves written, and each stay on a battle map. It never changes the
// game. Owned by the autoplay driver, which calls Observe at the start of every frame.

#include <cstdint>
#include <filesystem>
#include <string>

#include "app/autoplay/AutoplayReport.h"

namespace game {
struct GameData;
}

namespace app {

class PlayWatch {
 public:
  explicit PlayWatch(std::filesystem::path saveFile);

  // `shopOpen`: the shop panel is on screen, so props that arrive now were bought;
  // `allyListOpen`: the ally list is, so props that go now were used to heal.
  void Observe(bool shopOpen, bool allyListOpen);
  void FillIn(AutoplayReport& report) const;
  // True while a map is being built (fighters are not placed yet).
  bool ChangingMap() const { return _changingMap; }
  bool SaveExists() const;

 private:
  struct Seen {
    int Money = 0;
    int Props = 0;
    int Water = 0;  // cups of water in the bag
    int Fruit = 0;  // fruit from the trees in the bag
    int Usable = 0;  // props that heal (all but money and empty cups)
    int Allies = 0;
    int Level = 0;
    int WeaponLevels = 0;  // sword and shield
    int Enemies = 0;
    bool HeroDown = false;
    bool Cleared = false;
  };

  Seen Look(const game::GameData& data) const;
  void Compare(const Seen& now, bool shopOpen, bool allyListOpen);
  void WatchSaveFile();
  // A battle map was entered: a new visit, with what the hero brings.
  void BeginVisit(const Seen& now);

  std::filesystem::path _saveFile;
  std::filesystem::file_time_type _saveWritten{};
  const game::GameData* _game = nullptr;
  Seen _last;
  bool _changingMap = true;
  std::uint64_t _frames = 0;
  std::string _map;
  bool _onBattleMap = false;
  AutoplayReport _figures;
};

}  // namespace app
