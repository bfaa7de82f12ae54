#include "game/data/MyCommonData.h"

#include <charconv>
#include <cmath>
#include <stdexcept>

#include <fmt/format.h>

#include "engine/base/Log.h"
#include "engine/resources/ContentRoot.h"
#include "game/data/CSVReader.h"

namespace game {
namespace {

struct HireTables {
  explicit HireTables(std::string name) : Map(std::move(name)) {}
  MyCommonData::HireTable Map;
  std::vector<MyCommonData::HireData> List;
};

struct Tables {
  std::unique_ptr<MyCommonData::MapTable> Map;
  std::unique_ptr<MyCommonData::RoleTable> Role;
  std::unique_ptr<MyCommonData::ShieldTable> Shield;
  std::unique_ptr<MyCommonData::SwordTable> Sword;
  std::unique_ptr<MyCommonData::WarMapEnemyTable> WarMapEnemy;
  std::unique_ptr<MyCommonData::PropTable> Prop;
  std::unique_ptr<HireTables> Hire;
};

Tables& Loaded() {
  static Tables tables;
  return tables;
}

template <class Table>
const Table& Require(const std::unique_ptr<Table>& table, std::string_view path) {
  if (!table) throw std::logic_error(fmt::format("table {} is not loaded (MyCommonData::Init)", path));
  return *table;
}

// Number columns: a sign, digits and (for floats) a "." fraction; no blanks, no empty field.
std::string_view WithoutPlus(std::string_view text) {
  return text.size() > 1 && text.front() == '+' && text[1] != '-' ? text.substr(1) : text;
}

int IntField(const CSVReader& reader, int rowIndex, const char* column) {
  const std::string& text = reader.GetTargetString(rowIndex, column);
  const std::string_view digits = WithoutPlus(text);
  int value = 0;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  if (error == std::errc::result_out_of_range) {
    throw std::out_of_range(fmt::format("number format: column {} holds \"{}\", out of the int range", column, text));
  }
  if (error != std::errc() || end != digits.data() + digits.size() || digits.empty()) {
    throw std::invalid_argument(fmt::format("number format: column {} holds \"{}\", not an integer", column, text));
  }
  return value;
}

float FloatField(const CSVReader& reader, int rowIndex, const char* column) {
  const std::string& text = reader.GetTargetString(rowIndex, column);
  const std::string_view digits = WithoutPlus(text);
  float value = 0.0f;
  const auto [end, error] =
      std::from_chars(digits.data(), digits.data() + digits.size(), value, std::chars_format::fixed);
  if (error != std::errc() || end != digits.data() + digits.size() || digits.empty() || !std::isfinite(value)) {
    throw std::invalid_argument(fmt::format("number format: column {} holds \"{}\", not a decimal number", column, text));
  }
  return value;
}

std::string TextField(const CSVReader& reader, int rowIndex, const char* column) {
  return reader.GetTargetString(rowIndex, column);
}

// Reads the whole table into a fresh container and hands it over only when every row is in,
// so a failure never leaves a half-filled table behind.
template <class Table, class AddRow>
std::unique_ptr<Table> LoadTable(std::string_view path, AddRow addRow) {
  int rowIndex = -1;
  try {
    const CSVReader reader(engine::resources::ContentRoot::LoadText(path));
    if (const auto& ignored = reader.IgnoredRows()) {
      engine::Log::Warning("table {}.csv: line {} is empty and ends the table: the {} row(s) after it are ignored", path,
                           ignored->EmptyLine, ignored->Rows);
    }
    auto table = std::make_unique<Table>(std::string(path));
    for (rowIndex = 0; rowIndex < reader.GetRowCount(); ++rowIndex) addRow(*table, reader, rowIndex);
    return table;
  } catch (const std::exception& error) {
    if (rowIndex < 0) {
      engine::Log::Error("table {}: {}", path, error.what());
    } else {
      // Data row 0 is line 4 of the file, counting from 1 as editors do.
      engine::Log::Error("table {}, data row {} (line {}): {}", path, rowIndex, rowIndex + 4, error.what());
    }
    throw;
  }
}

void AddMapRow(MyCommonData::MapTable& table, const CSVReader& reader, int rowIndex) {
  std::string key = TextField(reader, rowIndex, "Key");
  table.Add(std::move(key), MyCommonData::MapData(reader, rowIndex));
}

void AddRoleRow(MyCommonData::RoleTable& table, const CSVReader& reader, int rowIndex) {
  std::string roleType = TextField(reader, rowIndex, "RoleType");
  const int level = IntField(reader, rowIndex, "Level");
  if (!table.ContainsKey(roleType)) {
    table.Add(roleType, MyCommonData::RoleLevelTable(fmt::format("{} for {}", MyCommonData::RoleTablePath, roleType)));
  }
  MyCommonData::RoleLevelTable& levels = table.At(roleType);
  if (levels.ContainsKey(level)) throw std::runtime_error(fmt::format("{0} in {1} already exist", level, roleType));
  levels.Add(level, MyCommonData::RoleData(reader, rowIndex));
}

void AddShieldRow(MyCommonData::ShieldTable& table, const CSVReader& reader, int rowIndex) {
  const int level = IntField(reader, rowIndex, "Level");
  table.Add(level, MyCommonData::ShieldData(reader, rowIndex));
}

void AddSwordRow(MyCommonData::SwordTable& table, const CSVReader& reader, int rowIndex) {
  const int level = IntField(reader, rowIndex, "Level");
  table.Add(level, MyCommonData::SwordData(reader, rowIndex));
}

void AddWarMapEnemyRow(MyCommonData::WarMapEnemyTable& table, const CSVReader& reader, int rowIndex) {
  // Every column is read before anything is added, so a bad row adds nothing.
  std::string warLevel = TextField(reader, rowIndex, "WarLevel");
  std::string roleType = TextField(reader, rowIndex, "RoleType");
  const int roleLevel = IntField(reader, rowIndex, "RoleLevel");
  const int count = IntField(reader, rowIndex, "Count");
  const int swordLevel = IntField(reader, rowIndex, "SwordLevel");
  const int shieldLevel = IntField(reader, rowIndex, "ShieldLevel");
  if (!table.ContainsKey(warLevel)) table.Add(warLevel, MyCommonData::WarMapEnemyData(warLevel));
  table.At(warLevel).AddEnemyData(std::move(roleType), roleLevel, count, swordLevel, shieldLevel);
}

void AddPropRow(MyCommonData::PropTable& table, const CSVReader& reader, int rowIndex) {
  const int propID = IntField(reader, rowIndex, "PropID");
  table.Add(propID, MyCommonData::PropData(reader, rowIndex));
}

void AddHireRow(HireTables& tables, const CSVReader& reader, int rowIndex) {
  std::string roleType = TextField(reader, rowIndex, "RoleType");
  // Into the map first: a repeated role type fails there and never reaches the list.
  const MyCommonData::HireData& row = tables.Map.Add(std::move(roleType), MyCommonData::HireData(reader, rowIndex));
  tables.List.push_back(row);
}

}  // namespace

MyCommonData::MapData::MapData(const CSVReader& reader, int rowIndex)
    : Key(TextField(reader, rowIndex, "Key")),
      MapPath(TextField(reader, rowIndex, "MapPath")),
      SaveMapChanges(TextField(reader, rowIndex, "SaveMapChanges")),
      IsBattleMap(IntField(reader, rowIndex, "IsBattleMap")),
      MapName(TextField(reader, rowIndex, "MapName")) {}

MyCommonData::RoleData::RoleData(const CSVReader& reader, int rowIndex)
    : RoleType(TextField(reader, rowIndex, "RoleType")),
      Level(IntField(reader, rowIndex, "Level")),
      MaxHP(IntField(reader, rowIndex, "MaxHP")),
      MaxStrength(IntField(reader, rowIndex, "MaxStrength")),
      AttackPower(IntField(reader, rowIndex, "AttackPower")),
      DefensePower(IntField(reader, rowIndex, "DefensePower")),
      WalkSpeed(FloatField(reader, rowIndex, "WalkSpeed")),
      RunSpeed(FloatField(reader, rowIndex, "RunSpeed")),
      ExpToNextLevel(IntField(reader, rowIndex, "ExpToNextLevel")),
      PrefabKey(TextField(reader, rowIndex, "PrefabKey")),
      HeadIconSpritePath(TextField(reader, rowIndex, "HeadIconSpritePath")),
      ExpOnDefeated(IntField(reader, rowIndex, "ExpOnDefeated")),
      MoneyOnDefeated(IntField(reader, rowIndex, "MoneyOnDefeated")) {}

MyCommonData::ShieldData::ShieldData(const CSVReader& reader, int rowIndex)
    : Level(IntField(reader, rowIndex, "Level")),
      DefensePower(IntField(reader, rowIndex, "DefensePower")),
      PrefabKey(TextField(reader, rowIndex, "PrefabKey")),
      ShieldBreakingResistanceRate(IntField(reader, rowIndex, "ShieldBreakingResistanceRate")),
      DefenseAngle(IntField(reader, rowIndex, "DefenseAngle")),
      UpgradeCost(IntField(reader, rowIndex, "UpgradeCost")) {}

MyCommonData::SwordData::SwordData(const CSVReader& reader, int rowIndex)
    : Level(IntField(reader, rowIndex, "Level")),
      AttackPower(IntField(reader, rowIndex, "AttackPower")),
      PrefabKey(TextField(reader, rowIndex, "PrefabKey")),
      ShieldBreakingRate(IntField(reader, rowIndex, "ShieldBreakingRate")),
      AttackDistance(FloatField(reader, rowIndex, "AttackDistance")),
      UpgradeCost(IntField(reader, rowIndex, "UpgradeCost")) {}

MyCommonData::PropData::PropData(const CSVReader& reader, int rowIndex)
    : PropID(IntField(reader, rowIndex, "PropID")),
      Name(TextField(reader, rowIndex, "Name")),
      BuyPrice(IntField(reader, rowIndex, "BuyPrice")),
      SellPrice(IntField(reader, rowIndex, "SellPrice")),
      IsTradable(IntField(reader, rowIndex, "IsTradable")),
      Description(TextField(reader, rowIndex, "Description")),
      SpritePath(TextField(reader, rowIndex, "SpritePath")),
      HPRecover(IntField(reader, rowIndex, "HPRecover")),
      ReturnPropID(IntField(reader, rowIndex, "ReturnPropID")) {}

MyCommonData::HireData::HireData(const CSVReader& reader, int rowIndex)
    : RoleType(TextField(reader, rowIndex, "RoleType")), Price(IntField(reader, rowIndex, "Price")) {}

MyCommonData::WarMapEnemyData::WarMapEnemyData(std::string warLevel) : _warLevel(std::move(warLevel)) {}

void MyCommonData::WarMapEnemyData::AddEnemyData(std::string roleType, int roleLevel, int count, int swordLevel,
                                                 int shieldLevel) {
  _roleTypeList.push_back(std::move(roleType));
  _roleLevelList.push_back(roleLevel);
  _countList.push_back(count);
  _swordLevelList.push_back(swordLevel);
  _shieldLevelList.push_back(shieldLevel);
}

int MyCommonData::WarMapEnemyData::Count() const { return static_cast<int>(_countList.size()); }

void MyCommonData::WarMapEnemyData::GetEnemyData(int index, std::string& roleType, int& roleLevel, int& count,
                                                 int& swordLevel, int& shieldLevel) const {
  if (index < 0 || index >= Count()) {
    throw std::out_of_range(fmt::format("{} has no enemy entry {}, count {}", _warLevel, index, Count()));
  }
  const auto at = static_cast<std::size_t>(index);
  roleType = _roleTypeList[at];
  roleLevel = _roleLevelList[at];
  count = _countList[at];
  swordLevel = _swordLevelList[at];
  shieldLevel = _shieldLevelList[at];
}

void MyCommonData::Init() {
  Tables& tables = Loaded();
  if (!tables.Map) tables.Map = LoadTable<MapTable>(MapTablePath, AddMapRow);
  if (!tables.Role) tables.Role = LoadTable<RoleTable>(RoleTablePath, AddRoleRow);
  if (!tables.Shield) tables.Shield = LoadTable<ShieldTable>(ShieldTablePath, AddShieldRow);
  if (!tables.Sword) tables.Sword = LoadTable<SwordTable>(SwordTablePath, AddSwordRow);
  if (!tables.WarMapEnemy) {
    tables.WarMapEnemy = LoadTable<WarMapEnemyTable>(WarMapEnemyTablePath, AddWarMapEnemyRow);
  }
  if (!tables.Prop) tables.Prop = LoadTable<PropTable>(PropTablePath, AddPropRow);
  if (!tables.Hire) tables.Hire = LoadTable<HireTables>(HireTablePath, AddHireRow);
}

void MyCommonData::Clear() { Loaded() = Tables{}; }

const MyCommonData::MapTable& MyCommonData::Key_MapData_Dic() { return Require(Loaded().Map, MapTablePath); }
const MyCommonData::RoleTable& MyCommonData::RoleType_Level_RoleData_Dic() {
  return Require(Loaded().Role, RoleTablePath);
}
const MyCommonData::ShieldTable& MyCommonData::Level_ShieldData_Dic() {
  return Require(Loaded().Shield, ShieldTablePath);
}
const MyCommonData::SwordTable& MyCommonData::Level_SwordData_Dic() { return Require(Loaded().Sword, SwordTablePath); }
const MyCommonData::WarMapEnemyTable& MyCommonData::WarLevel_WarMapEnemyData_Dic() {
  return Require(Loaded().WarMapEnemy, WarMapEnemyTablePath);
}
const MyCommonData::PropTable& MyCommonData::PropID_PropData_Dic() { return Require(Loaded().Prop, PropTablePath); }
const MyCommonData::HireTable& MyCommonData::RoleType_HireData_Dic() {
  return Require(Loaded().Hire, HireTablePath).Map;
}
const std::vector<MyCommonData::HireData>& MyCommonData::HireData_List() {
  return Require(Loaded().Hire, HireTablePath).List;
}

const MyCommonData::RoleData& MyCommonData::RoleRow(const std::string& roleType, int level) {
  return RoleType_Level_RoleData_Dic().At(roleType).At(level);
}

}  // namespace game
