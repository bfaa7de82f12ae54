#pragma once
// A flat field for watching and playing a fight without a map: once the game manager has a
// game and no map change is running, it makes a record for every fighter of its list from the
// tables, takes the fighter from its template's pool, puts it on its marker and adds it to the
// game's fighter table (the hero's record becomes the saved game's hero, the allies' its
// allies). Each frame after that it watches for one side beaten and says who won, once. Lives
// in the Arena scene; its work runs in a frame task started in Start and in Update.

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "game/data/RoleData.h"

namespace game {

class Role;

class ArenaSetup : public engine::Component {
  ENGINE_COMPONENT(ArenaSetup)

 public:
  enum class Outcome { Undecided, HeroSideWon, EnemiesWon, HeroSentHome };

  // One fighter a line: "<Player|Ally|Enemy> <RoleType> <Level> <SwordLevel> <ShieldLevel> <marker path>".
  std::vector<std::string> Fighters;

  bool Placed() const { return _placed; }
  Outcome Result() const { return _outcome; }
  int PlacedCount() const { return _placedCount; }

  void VisitFields(engine::FieldVisitor& visitor) override { visitor.Field("Fighters", Fighters); }

 protected:
  void Start() override;
  void Update() override;

 private:
  struct Entry {
    RoleData::IdentityType Identity = RoleData::IdentityType::Enemy;
    std::string RoleType;
    int Level = 1;
    int SwordLevel = 1;
    int ShieldLevel = 1;
    std::string Marker;
  };

  engine::Task PlaceWhenGameReady();
  // Gives back fighters that were in the table before the arena's, so none stands twice.
  void ReleaseEarlierFighters();
  void PlaceFighters();
  bool ParseEntry(const std::string& line, std::size_t index, Entry& entry) const;
  Role* PlaceFighter(const Entry& entry, int id);
  std::shared_ptr<RoleData> MakeRecord(const Entry& entry);
  void WatchForOutcome();
  void Report(Outcome outcome, int heroSideStanding, int enemiesStanding);

  bool _placed = false;
  int _placedCount = 0;
  Outcome _outcome = Outcome::Undecided;
};

}  // namespace game
