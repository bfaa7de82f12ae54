/*
 * Loads seven content tables into one process-wide set, holds every number to a range, and hands
 * out read-only references. Init calls LoadTable for each table not yet present; LoadTable reads
 * the text through CSVReader and runs that table's row function on each row, which builds a record
 * from named columns with the field readers. A bad field throws a FieldError, which LoadTable logs
 * and passes on as a TableError with file, line and column. The accessors need Init to have run,
 * and their references last until Clear.
 */
#include "game/data/MyCommonData.h"

#include <charconv>
#include <cmath>
#include <numeric>
#include <optional>
#include <stdexcept>

#include <fmt/format.h>

#include "engine/base/DecimalText.h"
#include "engine/base/Log.h"
#include "engine/resources/ContentRoot.h"
#include "game/data/CSVReader.h"
#include "game/data/TableError.h"

namespace game {
namespace {

// One file feeds both containers: Map finds a row by role type and List keeps the rows in file
// order. The constructor takes a name, as the other tables do, so LoadTable can make this type in
// the same way.
struct HireTables {
  explicit HireTables(std::string name) : Map(std::move(name)) {}
  MyCommonData::HireTable Map;
  std::vector<MyCommonData::HireData> List;
};

// A null pointer means the table is not loaded: Init fills only the null ones, and Require refuses
// to read through one.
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

// Turns a read before Init, or after Clear, into an error naming the table instead of a null
// dereference.
template <class Table>
const Table& Require(const std::unique_ptr<Table>& table, std::string_view path) {
  if (!table) throw std::logic_error(fmt::format("table {} is not loaded (MyCommonData::Init)", path));
  return *table;
}

// Number columns: a sign, digits and (for floats) a "." fraction; no blanks, no empty field.
std::string_view WithoutPlus(std::string_view text) {
  // std::from_chars accepts a leading minus but not a plus, so one plus is cut off and "+5" is
  // read as "5". In "+-5" the plus stays, so the text fails instead of passing as -5; a lone "+"
  // stays and fails too.
  return text.size() > 1 && text.front() == '+' && text[1] != '-' ? text.substr(1) : text;
}

// A fault in one field, carrying its column so the table's error can say where it is.
class FieldError : public std::runtime_error {
 public:
  FieldError(const char* column, const std::string& message) : std::runtime_error(message), Column(column) {}
  // Holds the pointer, not a copy, so the name must outlive the exception; the row functions and
  // record constructors pass string literals.
  const char* Column;
};

// The number in a column, and the range every value of that column must keep: the game builds
// what the tables ask for (a count of enemies, a price to add up), so an absurd number is a
// fault of the content, reported when the table loads.
struct Range {
  // Both ends are allowed values: Levels accepts 1 and Percent accepts 100.
  long long Least;
  long long Most;
};

// Limits shared by several columns or tables stand here; a column with a limit of its own, such as
// MaxHP or Count, gives it in braces at the call.
constexpr Range Flag{0, 1};
constexpr Range Levels{1, MyCommonData::MostLevels};
constexpr Range Stats{0, MyCommonData::MostStat};
constexpr Range Money{0, MyCommonData::MostMoney};
constexpr Range Percent{0, 100};
constexpr Range Degrees{0, 360};
constexpr Range PropIDs{0, MyCommonData::MostPropID};

int IntField(const CSVReader& reader, int rowIndex, const char* column, Range range) {
  const std::string& text = reader.GetTargetString(rowIndex, column);
  const std::string_view digits = WithoutPlus(text);
  int value = 0;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  // Tested before the general check below, which is also true for this error and would call an
  // oversized number "not an integer".
  if (error == std::errc::result_out_of_range) {
    throw FieldError(column, fmt::format("number format: column {} holds \"{}\", out of the int range", column, text));
  }
  // from_chars reports success once it has read some digits, even if other text follows, so the
  // end position is compared as well: "12a" yields 12 but stops before the "a" and is refused. An
  // empty field is refused here too.
  if (error != std::errc() || end != digits.data() + digits.size() || digits.empty()) {
    throw FieldError(column, fmt::format("number format: column {} holds \"{}\", not an integer", column, text));
  }
  if (value < range.Least || value > range.Most) {
    throw FieldError(column, fmt::format("column {} holds {}, out of its range {} to {}", column, value, range.Least, range.Most));
  }
  return value;
}

float FloatField(const CSVReader& reader, int rowIndex, const char* column, float most) {
  const std::string& text = reader.GetTargetString(rowIndex, column);
  const std::string_view digits = WithoutPlus(text);
  const std::optional<float> read = engine::ReadDecimalFloat(digits, engine::DecimalForm::Fixed);
  const float value = read.value_or(0.0f);
  // The 0 put in for a failed read lies inside the range tested below, so the missing result has
  // to be caught here or bad text would load as 0.
  if (!read || !std::isfinite(value)) {
    throw FieldError(column, fmt::format("number format: column {} holds \"{}\", not a decimal number", column, text));
  }
  // The lower end is fixed at 0, so these columns take no negative values; `most` itself is
  // allowed.
  if (value < 0.0f || value > most) {
    throw FieldError(column, fmt::format("column {} holds {}, out of its range 0 to {}", column, text, most));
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
  CSVReader reader;  // outlives the try, so the error can name the column
  try {
    reader = CSVReader(engine::resources::ContentRoot::LoadText(path));
    if (const auto& ignored = reader.IgnoredRows()) {
      engine::Log::Warning("table {}.csv: line {} is empty and ends the table: the {} row(s) after it are ignored", path,
                           ignored->EmptyLine, ignored->Rows);
    }
    auto table = std::make_unique<Table>(std::string(path));
    // Rows go in by file order and the first one that throws ends the load; the table made so far
    // is destroyed with its unique_ptr.
    for (rowIndex = 0; rowIndex < reader.GetRowCount(); ++rowIndex) addRow(*table, reader, rowIndex);
    return table;
  } catch (const std::exception& error) {
    // Only a FieldError knows its column. Other exceptions, such as CSVReader's for a column the
    // header lacks, leave the name empty and the number 0, so the report stops at the line.
    const auto* field = dynamic_cast<const FieldError*>(&error);
    const std::string columnName = field != nullptr ? field->Column : "";
    const int column = field != nullptr ? reader.ColumnNumber(columnName) : 0;
    const std::string file = std::string(path) + ".csv";
    if (rowIndex < 0) {
      engine::Log::Error("table {}: {}", path, error.what());
      throw TableError(error.what(), file, 0, 0, "");
    }
    // Data row 0 is line 4 of the file, counting from 1 as editors do.
    const int line = rowIndex + 4;
    if (column > 0) {
      engine::Log::Error("table {}, data row {} (line {}, column {} {}): {}", path, rowIndex, line, column, columnName,
                         error.what());
    } else {
      engine::Log::Error("table {}, data row {} (line {}): {}", path, rowIndex, line, error.what());
    }
    throw TableError(error.what(), file, line, column, columnName);
  }
}

void AddMapRow(MyCommonData::MapTable& table, const CSVReader& reader, int rowIndex) {
  std::string key = TextField(reader, rowIndex, "Key");
  table.Add(std::move(key), MyCommonData::MapData(reader, rowIndex));
}

void AddRoleRow(MyCommonData::RoleTable& table, const CSVReader& reader, int rowIndex) {
  std::string roleType = TextField(reader, rowIndex, "RoleType");
  const int level = IntField(reader, rowIndex, "Level", Levels);
  // Roles are nested, by type and then by level. The first row of a type makes its inner table,
  // whose name carries both the path and the type; later rows of that type find it again, so they
  // need not stand together in the file.
  if (!table.ContainsKey(roleType)) {
    table.Add(roleType, MyCommonData::RoleLevelTable(fmt::format("{} for {}", MyCommonData::RoleTablePath, roleType)));
  }
  MyCommonData::RoleLevelTable& levels = table.At(roleType);
  // Levels repeat freely across role types but not within one, so the test is made on the inner
  // table. The message names both the level and the type.
  if (levels.ContainsKey(level)) throw std::runtime_error(fmt::format("{0} in {1} already exist", level, roleType));
  levels.Add(level, MyCommonData::RoleData(reader, rowIndex));
}

void AddShieldRow(MyCommonData::ShieldTable& table, const CSVReader& reader, int rowIndex) {
  const int level = IntField(reader, rowIndex, "Level", Levels);
  table.Add(level, MyCommonData::ShieldData(reader, rowIndex));
}

void AddSwordRow(MyCommonData::SwordTable& table, const CSVReader& reader, int rowIndex) {
  const int level = IntField(reader, rowIndex, "Level", Levels);
  table.Add(level, MyCommonData::SwordData(reader, rowIndex));
}

void AddWarMapEnemyRow(MyCommonData::WarMapEnemyTable& table, const CSVReader& reader, int rowIndex) {
  // Every column is read before anything is added, so a bad row adds nothing.
  std::string warLevel = TextField(reader, rowIndex, "WarLevel");
  std::string roleType = TextField(reader, rowIndex, "RoleType");
  const int roleLevel = IntField(reader, rowIndex, "RoleLevel", Levels);
  const int count = IntField(reader, rowIndex, "Count", {1, MyCommonData::MostEnemiesPerRow});
  const int swordLevel = IntField(reader, rowIndex, "SwordLevel", Levels);
  const int shieldLevel = IntField(reader, rowIndex, "ShieldLevel", Levels);
  // Rows with the same WarLevel gather in one entry, wherever they stand in the file; each row
  // becomes one group of enemies in it.
  if (!table.ContainsKey(warLevel)) table.Add(warLevel, MyCommonData::WarMapEnemyData(warLevel));
  const std::vector<int>& counts = table.At(warLevel).CountList();
  // The new row is not in the list yet, so its count is added to the sum: groups of 3 and 5 with a
  // new 4 give 12. The 0LL makes the sum a long long, which keeps it clear of int overflow. A
  // total equal to the limit is accepted.
  const long long onTheMap = std::accumulate(counts.begin(), counts.end(), 0LL) + count;
  if (onTheMap > MyCommonData::MostEnemiesPerMap) {
    throw FieldError("Count", fmt::format("{} would hold {} enemies, more than {}", warLevel, onTheMap,
                                          MyCommonData::MostEnemiesPerMap));
  }
  table.At(warLevel).AddEnemyData(std::move(roleType), roleLevel, count, swordLevel, shieldLevel);
}

void AddPropRow(MyCommonData::PropTable& table, const CSVReader& reader, int rowIndex) {
  const int propID = IntField(reader, rowIndex, "PropID", PropIDs);
  table.Add(propID, MyCommonData::PropData(reader, rowIndex));
}

void AddHireRow(HireTables& tables, const CSVReader& reader, int rowIndex) {
  std::string roleType = TextField(reader, rowIndex, "RoleType");
  // Into the map first: a repeated role type fails there and never reaches the list.
  const MyCommonData::HireData& row = tables.Map.Add(std::move(roleType), MyCommonData::HireData(reader, rowIndex));
  // The list gets its own copy of the record, so it does not depend on where the map keeps its
  // rows.
  tables.List.push_back(row);
}

}  // namespace

// Columns are asked for by name, here and in the record constructors below, so a file may order
// them freely and carry extra ones. A column the header lacks throws as soon as the first data row
// is read.
MyCommonData::MapData::MapData(const CSVReader& reader, int rowIndex)
    : Key(TextField(reader, rowIndex, "Key")),
      MapPath(TextField(reader, rowIndex, "MapPath")),
      SaveMapChanges(TextField(reader, rowIndex, "SaveMapChanges")),
      IsBattleMap(IntField(reader, rowIndex, "IsBattleMap", Flag)),
      MapName(TextField(reader, rowIndex, "MapName")) {}

// MaxHP has its own range starting at 1, so no role loads with zero hit points, while the other
// whole-number stats may be 0. The two speeds are the columns that may hold a fraction.
MyCommonData::RoleData::RoleData(const CSVReader& reader, int rowIndex)
    : RoleType(TextField(reader, rowIndex, "RoleType")),
      Level(IntField(reader, rowIndex, "Level", Levels)),
      MaxHP(IntField(reader, rowIndex, "MaxHP", {1, MyCommonData::MostStat})),
      MaxStrength(IntField(reader, rowIndex, "MaxStrength", Stats)),
      AttackPower(IntField(reader, rowIndex, "AttackPower", Stats)),
      DefensePower(IntField(reader, rowIndex, "DefensePower", Stats)),
      WalkSpeed(FloatField(reader, rowIndex, "WalkSpeed", MyCommonData::MostSpeed)),
      RunSpeed(FloatField(reader, rowIndex, "RunSpeed", MyCommonData::MostSpeed)),
      ExpToNextLevel(IntField(reader, rowIndex, "ExpToNextLevel", Stats)),
      PrefabKey(TextField(reader, rowIndex, "PrefabKey")),
      HeadIconSpritePath(TextField(reader, rowIndex, "HeadIconSpritePath")),
      ExpOnDefeated(IntField(reader, rowIndex, "ExpOnDefeated", Stats)),
      MoneyOnDefeated(IntField(reader, rowIndex, "MoneyOnDefeated", Money)) {}

// The rate is a whole number from 0 to 100 and the angle one from 0 to 360. A fraction such as
// "0.5" is refused, because IntField stops at the dot.
MyCommonData::ShieldData::ShieldData(const CSVReader& reader, int rowIndex)
    : Level(IntField(reader, rowIndex, "Level", Levels)),
      DefensePower(IntField(reader, rowIndex, "DefensePower", Stats)),
      PrefabKey(TextField(reader, rowIndex, "PrefabKey")),
      ShieldBreakingResistanceRate(IntField(reader, rowIndex, "ShieldBreakingResistanceRate", Percent)),
      DefenseAngle(IntField(reader, rowIndex, "DefenseAngle", Degrees)),
      UpgradeCost(IntField(reader, rowIndex, "UpgradeCost", Money)) {}

MyCommonData::SwordData::SwordData(const CSVReader& reader, int rowIndex)
    : Level(IntField(reader, rowIndex, "Level", Levels)),
      AttackPower(IntField(reader, rowIndex, "AttackPower", Stats)),
      PrefabKey(TextField(reader, rowIndex, "PrefabKey")),
      ShieldBreakingRate(IntField(reader, rowIndex, "ShieldBreakingRate", Percent)),
      AttackDistance(FloatField(reader, rowIndex, "AttackDistance", MyCommonData::MostDistance)),
      UpgradeCost(IntField(reader, rowIndex, "UpgradeCost", Money)) {}

// ReturnPropID may also be -1, a value no row can have as its PropID because those start at 0.
// IsTradable takes 0 or 1 and stays a number, not text such as "true".
MyCommonData::PropData::PropData(const CSVReader& reader, int rowIndex)
    : PropID(IntField(reader, rowIndex, "PropID", PropIDs)),
      Name(TextField(reader, rowIndex, "Name")),
      BuyPrice(IntField(reader, rowIndex, "BuyPrice", Money)),
      SellPrice(IntField(reader, rowIndex, "SellPrice", Money)),
      IsTradable(IntField(reader, rowIndex, "IsTradable", Flag)),
      Description(TextField(reader, rowIndex, "Description")),
      SpritePath(TextField(reader, rowIndex, "SpritePath")),
      HPRecover(IntField(reader, rowIndex, "HPRecover", Stats)),
      ReturnPropID(IntField(reader, rowIndex, "ReturnPropID", {-1, MyCommonData::MostPropID})) {}

MyCommonData::HireData::HireData(const CSVReader& reader, int rowIndex)
    : RoleType(TextField(reader, rowIndex, "RoleType")), Price(IntField(reader, rowIndex, "Price", Money)) {}

MyCommonData::WarMapEnemyData::WarMapEnemyData(std::string warLevel) : _warLevel(std::move(warLevel)) {}

// The five lists run in step: the same index in each belongs to the same row. A new column needs
// its own list filled here and read in GetEnemyData, or the entries stop matching.
void MyCommonData::WarMapEnemyData::AddEnemyData(std::string roleType, int roleLevel, int count, int swordLevel,
                                                 int shieldLevel) {
  _roleTypeList.push_back(std::move(roleType));
  _roleLevelList.push_back(roleLevel);
  _countList.push_back(count);
  _swordLevelList.push_back(swordLevel);
  _shieldLevelList.push_back(shieldLevel);
}

// Counts groups, not enemies: rows with counts 3 and 5 give 2, while the enemies on the map are
// the sum of CountList.
int MyCommonData::WarMapEnemyData::Count() const { return static_cast<int>(_countList.size()); }

void MyCommonData::WarMapEnemyData::GetEnemyData(int index, std::string& roleType, int& roleLevel, int& count,
                                                 int& swordLevel, int& shieldLevel) const {
  // Checked before any output is written, so a bad index leaves the caller's variables as they
  // were.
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

// Each pointer is set only after its LoadTable returns, so a failure keeps the tables before it.
// If the shield table throws, the map and role tables stay, and the next call starts again at
// shields. Once all are loaded, a further call does nothing.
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

// Assigning an empty set destroys every table, so references taken from the accessors must not be
// used afterwards. The next Init reads all the content again.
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
// The map and the list come from one loaded object, so they are present or missing together and
// hold the same rows.
const MyCommonData::HireTable& MyCommonData::RoleType_HireData_Dic() {
  return Require(Loaded().Hire, HireTablePath).Map;
}
const std::vector<MyCommonData::HireData>& MyCommonData::HireData_List() {
  return Require(Loaded().Hire, HireTablePath).List;
}

// Two lookups, first the role type and then the level inside it. The result refers into the loaded
// table and is not a copy, so it ends with Clear.
const MyCommonData::RoleData& MyCommonData::RoleRow(const std::string& roleType, int level) {
  return RoleType_Level_RoleData_Dic().At(roleType).At(level);
}

}  // namespace game
