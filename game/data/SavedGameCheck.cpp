/*
 * Walks through a loaded game and describes the first value that cannot be played with, or returns
 * an empty string. Four checks share that convention, for the camera, the fighters, the battle
 * progress and the bag, and FirstProblem runs them in turn until one reports something. All but
 * the camera check look keys up in the tables, so those must be loaded before the call; the game
 * data itself is only read.
 */
#include "game/data/SavedGameCheck.h"

#include <fmt/format.h>

#include <cmath>
#include <map>
#include <string_view>

#include "game/data/MyCommonData.h"

namespace game {
namespace {

using Identity = RoleData::IdentityType;

std::string Quoted(const std::string& text) { return fmt::format("\"{}\"", text); }

std::string_view IdentityName(Identity identity) {
  switch (identity) {
    case Identity::Player: return "Player";
    case Identity::Ally: return "Ally";
    case Identity::Enemy: return "Enemy";
  }
  // Reached only by a value outside the three names, which an enum with a fixed underlying type
  // can hold.
  return "unknown";
}

std::string CheckCamera(const GameData& data) {
  if (!std::isfinite(data.CameraAngle)) return fmt::format("CameraAngle = {} (not a number)", data.CameraAngle);
  // The finite test is needed beside the comparison: NaN <= 0 is false and infinity is above 0, so
  // both would pass the comparison alone.
  if (!std::isfinite(data.CameraDistance) || data.CameraDistance <= 0.0f) {
    return fmt::format("CameraDistance = {} (not a distance above 0)", data.CameraDistance);
  }
  return {};
}

// One fighter's record: every key it holds must have its row, and its points must fit them.
std::string CheckRole(const std::string& field, const RoleData& role, Identity identity) {
  if (role.TheIdentityType != identity) {
    return fmt::format("{}.TheIdentityType = {} (expected {})", field, static_cast<int>(role.TheIdentityType),
                       IdentityName(identity));
  }
  const auto& roles = MyCommonData::RoleType_Level_RoleData_Dic();
  // The role type and then the level are confirmed before use, since At and RoleRow throw on a
  // missing key; when the row is fetched below, both its keys are known to exist.
  if (!roles.ContainsKey(role.RoleType)) {
    return fmt::format("{}.RoleType = {} (not in {})", field, Quoted(role.RoleType), MyCommonData::RoleTablePath);
  }
  if (!roles.At(role.RoleType).ContainsKey(role.Level)) {
    return fmt::format("{}.Level = {} (role {} has no such level in {})", field, role.Level, Quoted(role.RoleType),
                       MyCommonData::RoleTablePath);
  }
  if (!MyCommonData::Level_SwordData_Dic().ContainsKey(role.SwordLevel)) {
    return fmt::format("{}.SwordLevel = {} (not in {})", field, role.SwordLevel, MyCommonData::SwordTablePath);
  }
  if (!MyCommonData::Level_ShieldData_Dic().ContainsKey(role.ShieldLevel)) {
    return fmt::format("{}.ShieldLevel = {} (not in {})", field, role.ShieldLevel, MyCommonData::ShieldTablePath);
  }
  const MyCommonData::RoleData& row = MyCommonData::RoleRow(role.RoleType, role.Level);
  // Both ends are allowed: with a MaxHP of 120, 0 and 120 pass while 121 is refused.
  if (role.HP < 0 || role.HP > row.MaxHP) return fmt::format("{}.HP = {} (not 0 to {})", field, role.HP, row.MaxHP);
  if (role.Strength < 0 || role.Strength > row.MaxStrength) {
    return fmt::format("{}.Strength = {} (not 0 to {})", field, role.Strength, row.MaxStrength);
  }
  if (role.Exp < 0) return fmt::format("{}.Exp = {} (below 0)", field, role.Exp);
  return {};
}

std::string CheckRoles(const GameData& data) {
  if (!data.PlayerData) return "PlayerData = null (the saved game has no hero)";
  if (std::string problem = CheckRole("PlayerData", *data.PlayerData, Identity::Player); !problem.empty()) return problem;
  for (std::size_t i = 0; i < data.AllyRoleDataList.size(); ++i) {
    const std::string field = fmt::format("AllyRoleDataList[{}]", i);
    if (!data.AllyRoleDataList[i]) return field + " = null";
    if (std::string problem = CheckRole(field, *data.AllyRoleDataList[i], Identity::Ally); !problem.empty()) {
      return problem;
    }
  }
  return {};
}

// The battle map a save stands on must be one the chain can reach; the map key itself is
// checked by the game manager, which takes an unknown map as home.
std::string CheckProgress(const GameData& data) {
  if (data.WarMapLayer < 0) return fmt::format("WarMapLayer = {} (below 0)", data.WarMapLayer);
  // Layer 0 needs no row. A higher one is padded with zeros to at least three digits, so 7 is
  // looked up as war_007 and 12 as war_012.
  if (data.WarMapLayer > 0 &&
      !MyCommonData::Key_MapData_Dic().ContainsKey(fmt::format("war_{:03d}", data.WarMapLayer))) {
    return fmt::format("WarMapLayer = {} (no battle map of that number in {})", data.WarMapLayer,
                       MyCommonData::MapTablePath);
  }
  return {};
}

// A prop may be listed in several entries (the bag adds them up), so the limit holds for the sum.
std::string CheckBag(const GameData& data) {
  // Totals are long long because the addition comes before the limit test: an accepted
  // 1,000,000,000 plus the largest int makes 3,147,483,647, more than an int holds.
  std::map<int, long long> totals;
  for (std::size_t i = 0; i < data.PropNodeList.size(); ++i) {
    const PropNode& node = data.PropNodeList[i];
    if (!MyCommonData::PropID_PropData_Dic().ContainsKey(node.PropID)) {
      return fmt::format("PropNodeList[{}].PropID = {} (not in {})", i, node.PropID, MyCommonData::PropTablePath);
    }
    long long& total = totals[node.PropID];
    total += node.Count;
    // Entries of 600,000,000 and 500,000,000 for one prop fail at the second, whose own count is
    // within the limit but whose total is 1,100,000,000. A negative count is refused at once, so
    // it cannot make room for later entries.
    if (node.Count < 0 || total > SavedGameCheck::MostOfAProp) {
      return fmt::format("PropNodeList[{}].Count = {} (a prop counts 0 to {} in all)", i, node.Count,
                         SavedGameCheck::MostOfAProp);
    }
  }
  return {};
}

}  // namespace

std::string SavedGameCheck::FirstProblem(const GameData& data) {
  for (std::string (*check)(const GameData&) : {CheckCamera, CheckRoles, CheckProgress, CheckBag}) {
    if (std::string problem = check(data); !problem.empty()) return problem;
  }
  return {};
}

}  // namespace game
