/*
 * Stages a fight from lines of text and reports how it ends. Start launches a frame task that
 * waits for a game, empties the fighter table, then turns each line into a record, a fighter from
 * the pool and a table entry. Update stays idle until the task sets _placed, then counts the
 * standing fighters each frame until _outcome leaves Undecided. A line that can't be parsed or
 * placed is logged and skipped, and the rest still go in.
 */
#include "game/roles/ArenaSetup.h"

#include <sstream>

#include "engine/base/Log.h"
#include "engine/base/Time.h"
#include "engine/core/Scene.h"
#include "engine/tasks/Awaiters.h"
#include "game/base/BattleFront.h"
#include "game/base/GameView.h"
#include "game/base/SessionFront.h"
#include "game/data/GameData.h"
#include "game/data/MyCommonData.h"
#include "game/roles/Camera_FollowPlayer.h"
#include "game/roles/Role.h"
#include "game/world/MyObject.h"
#include "game/world/MyPrefabLoader.h"

namespace game {

namespace {

using Identity = RoleData::IdentityType;

// The match is exact, capitals included. On an unknown word identity keeps its value, and the
// false makes ParseEntry reject the line.
bool IdentityOf(const std::string& word, Identity& identity) {
  if (word == "Player") identity = Identity::Player;
  else if (word == "Ally") identity = Identity::Ally;
  else if (word == "Enemy") identity = Identity::Enemy;
  else return false;
  return true;
}

// The placing steps use BattleFront, its saved game and MyPrefabLoader without null checks of
// their own, so this wait has to prove that they exist.
bool GameReady() {
  const GameView* game = GameView::Instance();
  return game != nullptr && BattleFront::Instance() != nullptr && game->SavedGame() != nullptr && !game->ChangingMap() &&
         MyPrefabLoader::Instance != nullptr;
}

}  // namespace

void ArenaSetup::Start() { StartTask(PlaceWhenGameReady()); }

// The arena is a practice field played without the store login: once the manager has started
// (its Start asks for the login), the arena starts a new game itself when none is running.
// The fighters go in only after that game's map change, which would otherwise release them.
engine::Task ArenaSetup::PlaceWhenGameReady() {
  co_await engine::NextFrame();
  const GameView* game = GameView::Instance();
  SessionFront* session = SessionFront::Instance();
  if (game != nullptr && session != nullptr && game->SavedGame() == nullptr) session->GameStart(true);
  co_await engine::Until(GameReady);
  ReleaseEarlierFighters();
  PlaceFighters();
  _placed = true;
  engine::Log::Info("arena: {} fighters placed", _placedCount);
}

void ArenaSetup::ReleaseEarlierFighters() {
  RoleTable& roles = BattleFront::Instance()->Roles();
  // Asks for the first entry afresh each round, because the body removes it. Remove runs for a
  // null role too, or the loop would never end.
  while (!roles.Empty()) {
    const int id = roles.First().first;
    if (Role* role = roles.First().second) {
      role->ResetState();
      // Only an object that came from a pool can go back to one; any other just leaves the table.
      if (auto* object = role->GetComponent<MyObject>(); object != nullptr && object->Pool() != nullptr) {
        object->Release_MyObject();
      }
    }
    roles.Remove(id);
  }
}

void ArenaSetup::PlaceFighters() {
  // Advances only when a fighter is placed, so skipped lines leave no gap: if the second of three
  // lines is bad, the others get ids 1 and 2. The id passed to Init is also the table key.
  int nextID = 1;
  for (std::size_t index = 0; index < Fighters.size(); ++index) {
    Entry entry;
    if (!ParseEntry(Fighters[index], index, entry)) continue;
    Role* role = PlaceFighter(entry, nextID);
    if (role == nullptr) continue;
    BattleFront::Instance()->Roles().Add(nextID++, role);
    ++_placedCount;
    // With several Player lines, the camera ends up on the last one placed.
    if (entry.Identity == Identity::Player && Camera_FollowPlayer::Instance != nullptr) {
      Camera_FollowPlayer::Instance->SetTarget(role->GetTransform());
    }
  }
}

bool ArenaSetup::ParseEntry(const std::string& line, std::size_t index, Entry& entry) const {
  std::istringstream words(line);
  std::string identity;
  // Words are split at whitespace, so a marker path can't contain a space. "Enemy X 3 1 2 Marks/A"
  // reads as level 3, sword 1, shield 2; one more word after the path lands in extra and rejects
  // the line.
  const bool complete = static_cast<bool>(words >> identity >> entry.RoleType >> entry.Level >> entry.SwordLevel >>
                                          entry.ShieldLevel >> entry.Marker);
  std::string extra;
  if (!complete || !IdentityOf(identity, entry.Identity) || (words >> extra)) {
    engine::Log::Error("scene '{}': ArenaSetup Fighters[{}] \"{}\" is not \"<Player|Ally|Enemy> <RoleType> <Level> "
                       "<SwordLevel> <ShieldLevel> <marker path>\"; skipped",
                       GetGameObject().GetScene()->Name(), index, line);
    return false;
  }
  return true;
}

Role* ArenaSetup::PlaceFighter(const Entry& entry, int id) {
  const std::string where = GetGameObject().GetScene()->Name();
  engine::GameObject* marker = GetGameObject().GetScene()->Find(entry.Marker);
  if (marker == nullptr) {
    engine::Log::Error("scene '{}': ArenaSetup marker '{}' not found; {} {} skipped", where, entry.Marker,
                       entry.RoleType, entry.Level);
    return nullptr;
  }
  std::shared_ptr<RoleData> record;
  Role* role = nullptr;
  try {
    record = MakeRecord(entry);
    const std::string& prefabKey = MyCommonData::RoleRow(entry.RoleType, entry.Level).PrefabKey;
    role = MyPrefabLoader::Instance->Get<Role>(prefabKey);
    // Thrown so that a template without a Role ends in the same catch as the failures above: one
    // log line, a null return, and the next fighter is tried.
    if (role == nullptr) throw std::runtime_error("template " + prefabKey + " has no fighter");
  } catch (const std::exception& error) {
    engine::Log::Error("scene '{}': ArenaSetup cannot make {} {} at '{}': {}", where, entry.RoleType, entry.Level,
                       entry.Marker, error.what());
    return nullptr;
  }
  const engine::Transform& at = marker->GetTransform();
  // Moved before it is switched on, so whatever runs on activation already finds the fighter at
  // its marker.
  role->GetTransform().SetPositionAndRotation(at.Position(), at.Rotation());
  role->GetGameObject().SetActive(true);
  role->Init(record, id);
  return role;
}

// The hero's and the allies' records are the saved game's, as on a real map.
std::shared_ptr<RoleData> ArenaSetup::MakeRecord(const Entry& entry) {
  auto record = std::make_shared<RoleData>(entry.RoleType, entry.Level, entry.Identity, entry.SwordLevel, entry.ShieldLevel);
  GameData& game = *BattleFront::Instance()->SavedGame();
  if (entry.Identity == Identity::Player) game.PlayerData = record;
  if (entry.Identity == Identity::Ally) game.AllyRoleDataList.push_back(record);
  return record;
}

void ArenaSetup::Update() {
  // Without _placed, an empty table during the wait would count as no enemies left and be reported
  // as a win.
  if (_placed && _outcome == Outcome::Undecided) WatchForOutcome();
}

void ArenaSetup::WatchForOutcome() {
  const GameView* game = GameView::Instance();
  if (game == nullptr) return;
  // A fallen hero is sent home, which takes every fighter off the field.
  if (game->ChangingMap()) {
    Report(Outcome::HeroSentHome, 0, 0);
    return;
  }
  int heroSide = 0;
  int enemies = 0;
  for (const auto& [id, role] : game->Roles()) {
    // Standing means HP above 0. An entry without a role or a record counts for neither side.
    if (role == nullptr || role->TheRoleData == nullptr || role->TheRoleData->HP <= 0) continue;
    if (role->TheRoleData->TheIdentityType == Identity::Enemy) {
      ++enemies;
    } else {
      ++heroSide;
    }
  }
  // Enemies are tested first, so if both sides are at 0 the hero's side wins. A list without
  // enemies is therefore won on the first frame watched, unless a map change is running.
  if (enemies == 0) Report(Outcome::HeroSideWon, heroSide, enemies);
  else if (heroSide == 0) Report(Outcome::EnemiesWon, heroSide, enemies);
}

void ArenaSetup::Report(Outcome outcome, int heroSideStanding, int enemiesStanding) {
  // Leaving Undecided is what stops Update from watching, so the result is logged once.
  _outcome = outcome;
  switch (outcome) {
    case Outcome::HeroSideWon:
      engine::Log::Info("arena: the hero's side won with {} standing at frame {}", heroSideStanding, engine::Time::FrameCount());
      break;
    case Outcome::EnemiesWon:
      engine::Log::Info("arena: the enemies won with {} standing at frame {}", enemiesStanding, engine::Time::FrameCount());
      break;
    case Outcome::HeroSentHome:
      engine::Log::Info("arena: the hero fell and was sent home before either side was beaten, at frame {}", engine::Time::FrameCount());
      break;
    case Outcome::Undecided:
      break;
  }
}

}  // namespace game
