/*
 * Puts the content under the content root through the game's own loaders and gathers what is wrong
 * as lines of text, going on after a failure instead of stopping at the first. Run fixes the
 * order: raw table files, the tables loaded into the static MyCommonData, then the template list,
 * whose keys and paths fill _listedPaths for the checks after it. Checks of table rows reread the
 * CSV to name a line, and look up other tables in the loaded dictionaries. When something does not
 * load, the checks that build on it mostly skip it quietly, because the check that owns it reports
 * it.
 */
#include "tools/ContentChecker.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <filesystem>
#include <optional>
#include <set>

#include "engine/animation/AnimationClip.h"
#include "engine/animation/AnimatorController.h"
#include "engine/animation/Animator.h"
#include "engine/resources/ContentRoot.h"
#include "engine/resources/FileIO.h"
#include "engine/resources/SpriteLibrary.h"
#include "engine/templates/TemplateLibrary.h"
#include "engine/templates/TemplateReader.h"
#include "engine/ui/Image.h"
#include "game/data/CSVReader.h"
#include "game/data/MyCommonData.h"
#include "game/data/MyJsonTool.h"
#include "game/world/MapNode.h"
#include "game/world/MyMapHandler.h"
#include "game/world/MyObject.h"
#include "game/world/MyPrefabDescription.h"
#include "game/world/PrefabPathNode.h"
#include "game/world/Building.h"
#include "game/world/Building_Hire.h"
#include "game/world/Building_Shop.h"
#include "game/world/Building_WeaponUpgrade.h"
#include "game/world/Building_Well.h"
#include "game/world/GateController.h"
#include "game/world/MapTransfer.h"
#include "game/world/MyInteractableObject.h"
#include "game/world/OpenGateOnMapClear.h"
#include "game/world/RolePlacer.h"
#include "game/world/Tree_Fruit.h"
#include "engine/physics/Collider.h"
#include "game/core/MapChange.h"
#include "tools/WalkCheck.h"
#include "game/ui/AllyItem_UI.h"
#include "game/ui/AllyList_UI.h"
#include "game/ui/BagItem_UI.h"
#include "game/ui/Bag_UI.h"
#include "game/ui/HireItem_UI.h"
#include "game/ui/Hire_UI.h"
#include "game/ui/ShopItem_UI.h"
#include "game/ui/Shop_UI.h"

namespace tools {
namespace {

using game::MyCommonData;

// Prices, costs and rewards beyond this are a typing slip, and would overflow the purse.
constexpr long long MaxMoney = 1'000'000;
// Bounds health, experience and healing values, far inside what a 32-bit int can hold.
constexpr long long MaxStat = 1'000'000;
constexpr long long MaxEnemiesPerRow = 100;
// The hero's role type; hired allies take the hero's level, so they need every level it has.
constexpr std::string_view HeroRoleType = "Human";

// The order here is the order in which the file checks report. These are resource paths without an
// ending, which the content root takes as they are.
constexpr std::array<std::string_view, 7> TablePaths = {MyCommonData::MapTablePath,    MyCommonData::RoleTablePath,
                                                        MyCommonData::ShieldTablePath, MyCommonData::SwordTablePath,
                                                        MyCommonData::WarMapEnemyTablePath, MyCommonData::PropTablePath,
                                                        MyCommonData::HireTablePath};

// The loaders take the path without its ending, while a message needs the file as it is on disk.
std::string TableFile(std::string_view path) { return std::string(path) + ".csv"; }

// Data row i of a table is line i + 4 of its file, counting from 1 as editors do.
std::string RowPlace(std::string_view path, int row) { return fmt::format("{}:{}", TableFile(path), row + 4); }

// A table as the game reads it, or nothing when it does not read (reported by the file checks).
std::optional<game::CSVReader> ReadTable(std::string_view path) {
  // Callers treat an empty result as nothing to check and leave without a message.
  try {
    return game::CSVReader(engine::resources::ContentRoot::LoadText(path));
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

// Every problem names its file: a loader's message that does not is given the file in front.
std::string NamingTheFile(const std::string& file, const std::string& message) {
  if (message.find(file) != std::string::npos) return message;
  // Loaders are often given a path without its ending, so "Animators/Hero" in a message counts as
  // naming "Animators/Hero.json", and the file is not put in front a second time.
  const std::string stem = std::filesystem::path(file).replace_extension().generic_string();
  if (!stem.empty() && message.find(stem) != std::string::npos) return message;
  return fmt::format("{}: {}", file, message);
}

// Reads the number at the start of the cell: "12" gives 12, and a cell that starts with no number
// gives 0. The wide type lets a value too big for an int reach CheckRange as it stands, to be
// reported with its real size. The checks that use this run only after the tables have loaded.
long long Whole(const game::CSVReader& table, int row, const char* column) {
  const std::string& text = table.GetTargetString(row, column);
  long long value = 0;
  std::from_chars(text.data(), text.data() + text.size(), value);
  return value;
}

const std::string& Text(const game::CSVReader& table, int row, const char* column) { return table.GetTargetString(row, column); }

}  // namespace

// The reset lets one checker run more than once without carrying over problems, paths or sprites
// from an earlier run.
std::vector<std::string> ContentChecker::Run() {
  _problems.clear();
  _listedPaths.clear();
  _checkedSprites.clear();
  _tablesLoaded = false;
  CheckTableFiles();
  // At this point _problems can hold nothing but what the file checks found, so "not empty" means
  // that a table file is broken. A check placed between these two calls would spoil that meaning.
  CheckTables(!_problems.empty());
  // Must come before the row checks, which look up template keys in the list this fills. It needs
  // no table, so it runs even when the tables failed to load.
  CheckTemplateList();
  // These checks read the loaded dictionaries, which cannot be relied on after a failed load. The
  // map and panel checks below test the flag themselves, and the scene and animator checks do not
  // need the tables.
  if (_tablesLoaded) {
    CheckRoles();
    CheckFighters();
    CheckWeapons();
    CheckEnemies();
    CheckBattleMapsHaveEnemies();
    CheckHires();
    CheckProps();
    CheckEconomy();
  }
  CheckMaps();
  CheckScenes();
  CheckAnimators();
  CheckPanels();
  return _problems;
}

void ContentChecker::CheckTableFiles() {
  for (const std::string_view path : TablePaths) {
    const std::string file = TableFile(path);
    std::vector<std::string> lines;
    try {
      lines = game::CSVReader::ReadLines(engine::resources::ContentRoot::LoadText(path));
    } catch (const std::exception& error) {
      Problem(fmt::format("{}: {}", file, error.what()));
      continue;
    }
    // Without a second line there is no header to count columns from.
    if (lines.size() < 2) continue;  // reported when the tables load
    // The second line names the columns, and there is one more of them than it has commas:
    // "Level,Price,Key" has two commas and three columns.
    const std::size_t columns = static_cast<std::size_t>(std::count(lines[1].begin(), lines[1].end(), ',')) + 1;
    // Empty lines at the end of the file are cut off first, so that a final line break is not
    // taken for a gap between rows.
    std::size_t end = lines.size();
    while (end > 3 && lines[end - 1].empty()) --end;
    for (std::size_t line = 3; line < end; ++line) {
      if (lines[line].empty()) {
        const auto ignored = std::count_if(lines.begin() + static_cast<std::ptrdiff_t>(line), lines.begin() + static_cast<std::ptrdiff_t>(end),
                                           [](const std::string& text) { return !text.empty(); });
        Problem(fmt::format("{}:{}: an empty line between rows ends the table: the game ignores the {} row(s) after it (up to line {})",
                            file, line + 1, ignored, end));
        // The game reads nothing after the gap, so the field counts of those lines do not matter,
        // and one message covers them all.
        break;
      }
      const std::size_t fields = static_cast<std::size_t>(std::count(lines[line].begin(), lines[line].end(), ',')) + 1;
      // Only surplus fields are reported here; a row with fewer fields than the header passes this
      // check.
      if (fields > columns) Problem(fmt::format("{}:{}: {} fields, but the header names {} columns", file, line + 1, fields, columns));
    }
  }
}

void ContentChecker::Problem(std::string text) { _problems.push_back(std::move(text)); }

void ContentChecker::CheckTables(bool filesBroken) {
  try {
    // MyCommonData is static and outlives the checker, so whatever was loaded before is dropped
    // first and the checks see the files as they are now.
    game::MyCommonData::Clear();
    game::MyCommonData::Init();
    // Reached only when Init has not thrown, so a failed load leaves the flag false and the checks
    // that need the tables are skipped.
    _tablesLoaded = true;
  } catch (const game::TableError& error) {
    ReportTableError(error);
  } catch (const std::exception& error) {
    // A table that the file checks found broken fails here too; that is one problem, not two.
    if (!filesBroken) Problem(fmt::format("tables: {}", error.what()));
  }
}

// Named by its file, line and column; a line the file checks reported already is not
// reported twice.
void ContentChecker::ReportTableError(const game::TableError& error) {
  const std::string line = error.Line() > 0 ? fmt::format("{}:{}:", error.File(), error.Line()) : error.File() + ":";
  for (const std::string& problem : _problems) {
    if (problem.starts_with(line)) return;
  }
  Problem(fmt::format("{}: {}", error.Place(), error.what()));
}

void ContentChecker::CheckRoles() {
  const auto table = ReadTable(MyCommonData::RoleTablePath);
  if (!table) return;
  std::map<std::string, long long> lastLevel;  // role type -> its level on the row before
  for (int row = 0; row < table->GetRowCount(); ++row) {
    const std::string where = RowPlace(MyCommonData::RoleTablePath, row);
    // Levels of a type run 1, 2, 3... so every level a fighter reaches has its row.
    const std::string& type = Text(*table, row, "RoleType");
    const long long level = Whole(*table, row, "Level");
    // The count is kept for each role type, so rows of different types may be mixed. A type not
    // seen before must start at level 1.
    const long long expected = lastLevel.contains(type) ? lastLevel[type] + 1 : 1;
    if (level != expected) Problem(fmt::format("{}: {} level {} where level {} belongs", where, type, level, expected));
    // The level is stored as found, not as expected, so one gap gives one message: for 1, 2, 4, 5
    // the 4 is reported and the 5 is accepted.
    lastLevel[type] = level;
    // Health starts at 1, while the rewards for a defeat may be 0.
    CheckRange(Whole(*table, row, "MaxHP"), 1, MaxStat, "MaxHP", where);
    CheckRange(Whole(*table, row, "ExpOnDefeated"), 0, MaxStat, "ExpOnDefeated", where);
    CheckRange(Whole(*table, row, "MoneyOnDefeated"), 0, MaxMoney, "MoneyOnDefeated", where);
    CheckTemplateKey(Text(*table, row, "PrefabKey"), where);
    CheckSprite(Text(*table, row, "HeadIconSpritePath"), where);
  }
}

void ContentChecker::CheckWeapons() {
  // Both weapon tables have the same columns, so one loop serves them, and a table that does not
  // read skips only its own turn.
  for (const std::string_view path : {MyCommonData::SwordTablePath, MyCommonData::ShieldTablePath}) {
    const auto table = ReadTable(path);
    if (!table) continue;
    // A weapon table is one single run of levels, unlike the role table, so the level follows from
    // the row number alone: row 0 holds level 1.
    for (int row = 0; row < table->GetRowCount(); ++row) {
      const std::string where = RowPlace(path, row);
      // Upgrades step one level at a time, so the levels run 1, 2, 3... without a gap.
      if (Whole(*table, row, "Level") != row + 1) Problem(fmt::format("{}: Level {} where level {} belongs", where, Whole(*table, row, "Level"), row + 1));
      CheckRange(Whole(*table, row, "UpgradeCost"), 0, MaxMoney, "UpgradeCost", where);
      CheckTemplateKey(Text(*table, row, "PrefabKey"), where);
    }
  }
}

void ContentChecker::CheckEnemies() {
  const auto table = ReadTable(MyCommonData::WarMapEnemyTablePath);
  if (!table) return;
  const auto& maps = MyCommonData::Key_MapData_Dic();
  const auto& roles = MyCommonData::RoleType_Level_RoleData_Dic();
  // The rows come from the file again because a message needs the line number; the dictionaries
  // answer whether the things a row names exist.
  for (int row = 0; row < table->GetRowCount(); ++row) {
    const std::string where = RowPlace(MyCommonData::WarMapEnemyTablePath, row);
    const std::string& map = Text(*table, row, "WarLevel");
    // The key is tested first, so At is never asked for a map that does not exist. A home map that
    // exists fails as well, since enemies belong on battle maps.
    if (!maps.ContainsKey(map) || maps.At(map).IsBattleMap == 0) Problem(fmt::format("{}: WarLevel '{}' is not a battle map of CSV/Map.csv", where, map));
    const std::string& type = Text(*table, row, "RoleType");
    const long long level = Whole(*table, row, "RoleLevel");
    if (!roles.ContainsKey(type) || !roles.At(type).ContainsKey(static_cast<int>(level))) {
      Problem(fmt::format("{}: role type '{}' at level {} has no row in CSV/Role.csv", where, type, level));
    } else if (!roles.At(type).ContainsKey(1)) {
      Problem(fmt::format("{}: role type '{}' has no level 1 row in CSV/Role.csv (an enemy's body comes from it)", where, type));
    }
    // The lowest count is 1, so a row that would place no enemy is reported.
    CheckRange(Whole(*table, row, "Count"), 1, MaxEnemiesPerRow, "Count", where);
    if (!MyCommonData::Level_SwordData_Dic().ContainsKey(static_cast<int>(Whole(*table, row, "SwordLevel")))) {
      Problem(fmt::format("{}: SwordLevel {} has no row in CSV/Sword.csv", where, Whole(*table, row, "SwordLevel")));
    }
    if (!MyCommonData::Level_ShieldData_Dic().ContainsKey(static_cast<int>(Whole(*table, row, "ShieldLevel")))) {
      Problem(fmt::format("{}: ShieldLevel {} has no row in CSV/Shield.csv", where, Whole(*table, row, "ShieldLevel")));
    }
  }
}

void ContentChecker::CheckBattleMapsHaveEnemies() {
  const auto table = ReadTable(MyCommonData::MapTablePath);
  if (!table) return;
  // The other direction of CheckEnemies, which goes from enemy rows to maps: a battle map that no
  // enemy row names would be noticed nowhere there.
  const auto& enemies = MyCommonData::WarLevel_WarMapEnemyData_Dic();
  for (int row = 0; row < table->GetRowCount(); ++row) {
    const std::string& key = Text(*table, row, "Key");
    if (Whole(*table, row, "IsBattleMap") != 0 && !enemies.ContainsKey(key)) {
      Problem(fmt::format("{}: battle map '{}' has no row in CSV/WarMapEnemy.csv", RowPlace(MyCommonData::MapTablePath, row), key));
    }
  }
}

void ContentChecker::CheckHires() {
  const auto table = ReadTable(MyCommonData::HireTablePath);
  if (!table) return;
  const auto& roles = MyCommonData::RoleType_Level_RoleData_Dic();
  const std::string hero(HeroRoleType);
  for (int row = 0; row < table->GetRowCount(); ++row) {
    const std::string where = RowPlace(MyCommonData::HireTablePath, row);
    CheckRange(Whole(*table, row, "Price"), 0, MaxMoney, "Price", where);
    const std::string& type = Text(*table, row, "RoleType");
    if (!roles.ContainsKey(type)) {
      Problem(fmt::format("{}: role type '{}' has no row in CSV/Role.csv", where, type));
      // With no row at all for the type, a list of its missing levels would add nothing.
      continue;
    }
    // Without rows for the hero there are no levels to compare with.
    if (!roles.ContainsKey(hero)) continue;
    std::string missing;
    // Collects the missing levels into one message for the row: if the hero has levels 1 to 3 and
    // the ally only level 1, it names 2 and 3. The comma goes in front of each level but the
    // first.
    for (const auto& [level, data] : roles.At(hero)) {
      if (!roles.At(type).ContainsKey(level)) missing += (missing.empty() ? "" : ", ") + std::to_string(level);
    }
    if (!missing.empty()) {
      Problem(fmt::format("{}: role type '{}' has no CSV/Role.csv row at level {} (an ally takes the hero's level)", where, type, missing));
    }
  }
}

void ContentChecker::CheckProps() {
  const auto table = ReadTable(MyCommonData::PropTablePath);
  if (!table) return;
  const auto& props = MyCommonData::PropID_PropData_Dic();
  for (int row = 0; row < table->GetRowCount(); ++row) {
    const std::string where = RowPlace(MyCommonData::PropTablePath, row);
    CheckRange(Whole(*table, row, "BuyPrice"), 0, MaxMoney, "BuyPrice", where);
    CheckRange(Whole(*table, row, "SellPrice"), 0, MaxMoney, "SellPrice", where);
    CheckRange(Whole(*table, row, "HPRecover"), 0, MaxStat, "HPRecover", where);
    const long long returned = Whole(*table, row, "ReturnPropID");
    // A value of -1 means that using the prop gives nothing back, so it is let through before the
    // table is searched.
    if (returned != -1 && !props.ContainsKey(static_cast<int>(returned))) {
      Problem(fmt::format("{}: ReturnPropID {} is neither -1 nor a prop of the table", where, returned));
    }
    CheckSprite(Text(*table, row, "SpritePath"), where);
  }
  // The purse and the well's cup and water are props the game hands out by number; allies heal
  // with the water, which must heal and give its cup back.
  const std::string file = TableFile(MyCommonData::PropTablePath);
  for (const auto& [id, what] : {std::pair{MyCommonData::MoneyPropID, "money"}, std::pair{MyCommonData::CupPropID, "cup"},
                                 std::pair{MyCommonData::WaterPropID, "water"}}) {
    if (!props.ContainsKey(id)) Problem(fmt::format("{}: no prop {} (the {})", file, id, what));
  }
  // Asked only when the water exists, because the loop above has reported it if it does not. Both
  // rules are checked apart, so water that neither heals nor returns the cup gives two messages.
  if (props.ContainsKey(MyCommonData::WaterPropID)) {
    const auto& water = props.At(MyCommonData::WaterPropID);
    if (water.HPRecover <= 0) Problem(fmt::format("{}: prop {} (the water) must heal (HPRecover above 0)", file, MyCommonData::WaterPropID));
    if (water.ReturnPropID != MyCommonData::CupPropID) {
      Problem(fmt::format("{}: prop {} (the water) must give back prop {} (the cup)", file, MyCommonData::WaterPropID, MyCommonData::CupPropID));
    }
  }
}

void ContentChecker::CheckTemplateKey(const std::string& key, const std::string& where) {
  if (_listedPaths.empty()) return;  // the list itself did not read: reported once
  if (!_listedPaths.contains(key)) Problem(fmt::format("{}: template key '{}' is not in the template path list", where, key));
}

void ContentChecker::CheckSprite(const std::string& resourcePath, const std::string& where) {
  // An empty path means that no sprite is set, which is allowed.
  if (resourcePath.empty()) return;
  // A sprite that does not decode is one problem, reported where it is first named.
  if (!_checkedSprites.insert(resourcePath).second) return;
  // The path was noted before this attempt, so a sprite is decoded once in a run whether it turns
  // out good or bad. The decoded picture is dropped, since what counts is whether an exception
  // comes.
  try {
    constexpr std::array<std::string_view, 1> extensions = {".png"};
    const auto file = engine::resources::ContentRoot::Find(resourcePath, extensions);
    engine::resources::SpriteLibrary::Decode(engine::resources::FileIO::ReadAllText(file), resourcePath);
  } catch (const std::exception& error) {
    Problem(fmt::format("{}: sprite '{}': {}", where, resourcePath, error.what()));
  }
}

void ContentChecker::CheckSpritesUnder(const engine::GameObject& object, const std::string& file) {
  std::vector<engine::ui::Image*> images;
  object.GetComponentsInChildren(images, true);
  for (const engine::ui::Image* image : images) {
    // The object's name goes into the message, because one template or scene can hold many images.
    CheckSprite(image->Sprite, fmt::format("{}: object '{}'", file, image->GetGameObject().Name()));
  }
}

// Both bounds belong to the range: for a Count from 1 to 100, 1 and 100 pass and 0 is reported.
void ContentChecker::CheckRange(long long value, long long low, long long high, std::string_view field, const std::string& where) {
  if (value < low || value > high) Problem(fmt::format("{}: {} {} is outside {} to {}", where, field, value, low, high));
}

void ContentChecker::CheckScenes() {
  const auto folder = engine::resources::ContentRoot::Root() / "Scenes";
  // Content without scenes is accepted, not reported.
  if (!std::filesystem::is_directory(folder)) return;
  std::vector<std::filesystem::path> files;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
    if (entry.is_regular_file() && entry.path().extension() == ".scene") files.push_back(entry.path());
  }
  // The folder is walked in no set order, so sorting keeps the report the same from one machine to
  // the next.
  std::sort(files.begin(), files.end());
  for (const auto& file : files) {
    // Names are given from the content root with forward slashes on every platform, like the other
    // paths in the report.
    const std::string name = std::filesystem::relative(file, engine::resources::ContentRoot::Root()).generic_string();
    try {
      // The objects live as long as this list does; what is kept from them beyond the loop is
      // text.
      const auto roots = engine::TemplateReader::ReadScene(engine::resources::FileIO::ReadAllText(file), name);
      for (const auto& root : roots) {
        CheckSpritesUnder(*root, name);
        // A map scene's pieces name the templates that scan-map writes into the map file.
        std::vector<game::MyPrefabDescription*> pieces;
        root->GetComponentsInChildren(pieces, true);
        for (const auto* piece : pieces) CheckTemplateKey(piece->Key(), fmt::format("{}: object '{}'", name, piece->GetGameObject().Name()));
      }
    } catch (const std::exception& error) {
      // A scene that fails ends only its own turn, and the files after it are still read.
      Problem(NamingTheFile(name, error.what()));
    }
  }
}

void ContentChecker::CheckTemplateList() {
  const std::string listFile = std::string(game::MyCommonData::PrefabPath) + ".json";
  std::vector<game::PrefabPathNode> nodes;
  try {
    game::MyJsonTool document;
    document.LoadJson_ByJsonFilePath_ResourcesLoad(std::string(game::MyCommonData::PrefabPath));
    nodes = document.GetList<game::PrefabPathNode>("nodes");
  } catch (const std::exception& error) {
    Problem(fmt::format("{}: {}", listFile, error.what()));
    // Leaves _listedPaths empty, which CheckTemplateKey takes as the sign that the list could not
    // be read.
    return;
  }
  for (const auto& node : nodes) {
    // emplace keeps the first entry for a key, so later lookups use the first path, and a repeated
    // entry is reported without loading its template. The key is stored before the load, so a
    // broken template still counts as listed and the tables and maps that name it do not report it
    // again.
    if (!_listedPaths.emplace(node.Key, node.Path).second) {
      Problem(fmt::format("{}: key '{}' is listed twice", listFile, node.Key));
      continue;
    }
    try {
      const engine::GameObject& root = engine::TemplateLibrary::Load(node.Path);
      CheckSpritesUnder(root, node.Path + ".prefab");
      if (root.GetComponent<game::MyObject>() == nullptr) {
        Problem(fmt::format("{}.prefab: object '{}': the root has no MyObject", node.Path, root.Name()));
      }
      const auto* description = root.GetComponent<game::MyPrefabDescription>();
      // The key is written down twice, in the list and on the template itself, and the two must
      // agree. A template without the component is reported as saying 'nothing'.
      if (description == nullptr || description->Key() != node.Key) {
        Problem(fmt::format("{}.prefab: object '{}': listed as '{}' but its MyPrefabDescription says '{}'", node.Path,
                            root.Name(), node.Key, description ? description->Key() : std::string("nothing")));
      }
    } catch (const std::exception& error) {
      Problem(fmt::format("{}: key '{}': {}", listFile, node.Key, error.what()));
    }
  }
}

void ContentChecker::CheckPanels() {
  if (_tablesLoaded) {
    const auto& props = game::MyCommonData::PropID_PropData_Dic();
    const bool heals = std::any_of(props.begin(), props.end(), [](const auto& entry) { return entry.second.HPRecover > 0; });
    if (!heals) Problem("CSV/Prop.csv: no prop has HPRecover above 0: the ally list has no healing prop to offer");
  }
  // The keys are taken from the panel classes, so a key changed there is followed here. Two lists
  // are built from BagItem_UI rows: the bag and the ally list's props.
  CheckRowTemplate<game::BagItem_UI>(game::Bag_UI::SlotTemplateKey);
  CheckRowTemplate<game::BagItem_UI>(game::AllyList_UI::PropSlotTemplateKey);
  CheckRowTemplate<game::AllyItem_UI>(game::AllyList_UI::RowTemplateKey);
  CheckRowTemplate<game::ShopItem_UI>(game::Shop_UI::RowTemplateKey);
  CheckRowTemplate<game::HireItem_UI>(game::Hire_UI::RowTemplateKey);
}

// Row is the component that a panel expects on each row it makes. The body stands in this source
// file, so the function can be used for new row types only from here.
template <class Row>
void ContentChecker::CheckRowTemplate(const std::string& key) {
  const std::string listFile = std::string(game::MyCommonData::PrefabPath) + ".json";
  const auto listed = _listedPaths.find(key);
  if (listed == _listedPaths.end()) {
    Problem(fmt::format("{}: no template '{}': its panel list has no rows", listFile, key));
    return;
  }
  try {
    const engine::GameObject& root = engine::TemplateLibrary::Load(listed->second);
    // The component must sit on the root itself; one on a child does not count.
    if (root.GetComponent<Row>() == nullptr) {
      Problem(fmt::format("{}.prefab: object '{}': a row of the '{}' list needs {} on its root", listed->second, root.Name(), key,
                          Row::StaticTypeName));
    }
  } catch (const std::exception&) {
    // The template list check has reported why it does not load.
  }
}

void ContentChecker::CheckMaps() {
  if (!_tablesLoaded) return;
  for (const auto& [key, map] : game::MyCommonData::Key_MapData_Dic()) {
    const std::string mapFile = map.MapPath + ".json";
    std::vector<game::MapNode> nodes;
    try {
      // Goes through the map handler's own parser, so a map is accepted or refused here as the
      // game would do it.
      nodes = game::MyMapHandler::LoadMapNodeListByJsonString(engine::resources::ContentRoot::LoadText(map.MapPath), key);
    } catch (const std::exception& error) {
      Problem(fmt::format("{} (map '{}'): {}", mapFile, key, error.what()));
      // The piece, walking and marker checks all need the nodes, so a map that does not read is
      // left here and the next one is taken.
      continue;
    }
    // Nodes are named by their index, counted from 0, as well as by name, because two nodes can
    // share a name.
    for (std::size_t i = 0; i < nodes.size(); ++i) {
      if (!_listedPaths.contains(nodes[i].Key)) {
        Problem(fmt::format("{}: node {} '{}': template key '{}' is not in the template path list", mapFile, i, nodes[i].Name, nodes[i].Key));
      }
    }
    CheckMapPieces(mapFile, map.IsBattleMap != 0, nodes);
    CheckWalking(mapFile, map.IsBattleMap != 0, nodes);
    // The map change places the fighters on these markers.
    const std::vector<std::string> markers =
        map.IsBattleMap != 0 ? std::vector<std::string>{"PlayerInitialPosition_Player", "PlayerInitialPosition_Enemy"}
                             : std::vector<std::string>{std::string(game::MyCommonData::HomePlayerInitialPosition)};
    // A battle map needs a marker for each side, the home map just the one for the player.
    for (const std::string& marker : markers) {
      // The first node of that name is taken, as CheckMapPieces warns that later ones cannot be
      // found.
      auto found = std::find_if(nodes.begin(), nodes.end(), [&](const game::MapNode& node) { return node.Name == marker; });
      if (found == nodes.end()) {
        Problem(fmt::format("{}: no marker named '{}'", mapFile, marker));
        continue;
      }
      auto path = _listedPaths.find(found->Key);
      if (path == _listedPaths.end()) continue;  // reported above
      try {
        // The node itself carries just a name and a key, so the component is looked for on the
        // template the key leads to.
        if (engine::TemplateLibrary::Load(path->second).GetComponent<game::RolePlacer>() == nullptr) {
          Problem(fmt::format("{}: marker '{}' (key '{}') has no RolePlacer", mapFile, marker, found->Key));
        }
      } catch (const std::exception&) {
        // a template that does not load is reported with the template list
      }
    }
  }
}

namespace {

// The trigger volume a relay listens to: a trigger collider on the relay's own object.
bool HasTriggerVolume(const game::MyInteractableObject& relay) {
  for (const auto* collider : relay.GetGameObject().GetComponents<engine::physics::Collider>()) {
    if (collider->IsTrigger()) return true;
  }
  return false;
}

// Gives the template key of the first node with this name, not the node itself. An empty result
// tells CheckExit that the map has no such marker.
std::string MarkerOnMap(const std::vector<game::MapNode>& nodes, const std::string& name) {
  for (const auto& node : nodes) {
    if (node.Name == name) return node.Key;
  }
  return {};
}

}  // namespace

// The hero walks from where a map puts him to everything he must reach (tools/WalkCheck.h).
void ContentChecker::CheckWalking(const std::string& mapFile, bool isBattleMap, const std::vector<game::MapNode>& nodes) {
  // The hero's body is taken from the template of his level 1 row, and its radius decides which
  // gaps he fits through. Each step may fail and leaves the radius at 0, which ends the check.
  const auto& roles = game::MyCommonData::RoleType_Level_RoleData_Dic();
  const engine::GameObject* hero = nullptr;
  if (roles.ContainsKey("Human") && roles.At("Human").ContainsKey(1)) hero = TemplateOf(roles.At("Human").At(1).PrefabKey);
  const float radius = hero != nullptr ? WalkCheck::BodyRadius(*hero) : 0.0f;
  if (radius <= 0.0f) return;  // the role and template checks report what is missing
  const std::string start = isBattleMap ? game::MapChange::AllyMarkerName : std::string(game::MyCommonData::HomePlayerInitialPosition);
  // The walk check gets a function for looking up templates, so it needs to know nothing of the
  // list. The function holds this checker's address, and the walk ends with this call.
  WalkCheck walk(radius, [this](const std::string& key) { return TemplateOf(key); });
  for (std::string& line : walk.Check(mapFile, nodes, start)) Problem(std::move(line));
}

// Gives null both for a key that is not listed and for a template that does not load, so callers
// need a single test. The object belongs to the template library, so the caller must neither keep
// nor change it.
const engine::GameObject* ContentChecker::TemplateOf(const std::string& key) {
  const auto path = _listedPaths.find(key);
  if (path == _listedPaths.end()) return nullptr;
  try {
    return &engine::TemplateLibrary::Load(path->second);
  } catch (const std::exception&) {
    return nullptr;  // reported with the template list
  }
}

// Reads the map again for each exit that leads to it. An empty list looks to CheckExit like a map
// without the marker.
std::vector<game::MapNode> ContentChecker::NodesOfMap(const std::string& mapKey) {
  try {
    game::MyJsonTool document;
    document.LoadJson_ByJsonFilePath_ResourcesLoad(game::MyCommonData::Key_MapData_Dic().At(mapKey).MapPath);
    return document.GetList<game::MapNode>("nodes");
  } catch (const std::exception&) {
    return {};  // reported with that map
  }
}

void ContentChecker::CheckMapPieces(const std::string& mapFile, bool isBattleMap, const std::vector<game::MapNode>& nodes) {
  std::map<std::string, int> names;
  int warExits = 0, homeExits = 0, gates = 0;
  std::set<std::string> buildings;
  for (std::size_t i = 0; i < nodes.size(); ++i) {
    const game::MapNode& node = nodes[i];
    const std::string place = fmt::format("{}: node {} '{}'", mapFile, i, node.Name);
    // Exactly 2 and not more, so a name used five times gives one message, at its second use.
    if (++names[node.Name] == 2) Problem(fmt::format("{}: the name is used twice, so only the first can be found", place));
    const engine::GameObject* piece = TemplateOf(node.Key);
    // Nothing can be asked of a piece without its template, and the list or map check has named it
    // already.
    if (piece == nullptr) continue;
    // These tests are not exclusive: one template may be an exit, a building and a gate opener at
    // once, and each part is checked.
    if (const auto* exit = piece->GetComponent<game::MapTransfer>()) {
      CheckExit(place, *exit);
      // An exit counts by where it leads even if CheckExit finds fault with it, so a broken exit
      // is not reported as a missing one too.
      if (exit->mapKey == game::MapTransfer::NextBattleMapKey) ++warExits;
      if (exit->mapKey == game::MyCommonData::HomeMapKey) ++homeExits;
    }
    if (const auto* building = piece->GetComponent<game::Building>()) {
      CheckBuilding(place, *building);
      // The lookup is by the base class, but TypeName gives the name of the actual kind, which is
      // what the list of needed buildings below is compared with.
      buildings.insert(std::string(building->TypeName()));
    }
    if (const auto* tree = piece->GetComponent<game::Tree_Fruit>()) CheckTree(place, *tree);
    if (piece->GetComponent<game::OpenGateOnMapClear>() != nullptr) {
      // Counted before its parts are tested, so an incomplete gate opener gives its own message
      // and not also the one for a map without a gate.
      ++gates;
      if (piece->GetComponent<game::GateController>() == nullptr ||
          piece->GetComponent<engine::animation::Animator>() == nullptr) {
        Problem(fmt::format("{}: the gate opener has no GateController and Animator beside it", place));
      }
    }
  }
  if (isBattleMap) {
    if (gates == 0) Problem(fmt::format("{}: a battle map needs a gate that opens on clear", mapFile));
    if (warExits == 0) Problem(fmt::format("{}: a battle map needs a \"war\" exit", mapFile));
    if (homeExits == 0) Problem(fmt::format("{}: a battle map needs an exit home", mapFile));
    // The rules below are for the home map alone.
    return;
  }
  if (warExits == 0) Problem(fmt::format("{}: the home map needs a \"war\" exit", mapFile));
  for (const char* needed : {"Building_Shop", "Building_Hire", "Building_WeaponUpgrade", "Building_Well"}) {
    if (!buildings.contains(needed)) Problem(fmt::format("{}: the home map has no {}", mapFile, needed));
  }
}

void ContentChecker::CheckExit(const std::string& place, const game::MapTransfer& exit) {
  // A relay set on the exit comes first; without one, the exit uses the component on its own
  // object.
  const game::MyInteractableObject* relay = exit._myInteractableObject ? exit._myInteractableObject.Get()
                                                                       : exit.GetComponent<game::MyInteractableObject>();
  if (relay == nullptr || !HasTriggerVolume(*relay)) {
    Problem(fmt::format("{}: the exit has no MyInteractableObject on a trigger volume", place));
  }
  // Neither an empty key nor the "war" key names a row of the map table, so there is no fixed map
  // on which to look for a marker.
  if (exit.mapKey.empty() || exit.mapKey == game::MapTransfer::NextBattleMapKey) return;
  if (!game::MyCommonData::Key_MapData_Dic().ContainsKey(exit.mapKey)) {
    Problem(fmt::format("{}: the exit leads to '{}', which CSV/Map lacks", place, exit.mapKey));
    return;
  }
  // The marker must stand on the map the exit leads to, not on the one the exit is part of. A
  // missing map file, a missing name and a template without RolePlacer all end in the same
  // message.
  const std::string markerKey = MarkerOnMap(NodesOfMap(exit.mapKey), exit.playerInitialPositionName);
  const engine::GameObject* marker = markerKey.empty() ? nullptr : TemplateOf(markerKey);
  if (marker == nullptr || marker->GetComponent<game::RolePlacer>() == nullptr) {
    Problem(fmt::format("{}: the exit's marker '{}' is not a RolePlacer marker on map '{}'", place,
                        exit.playerInitialPositionName, exit.mapKey));
  }
}

void ContentChecker::CheckBuilding(const std::string& place, const game::Building& building) {
  // A building must have its relay set; unlike an exit, it does not fall back on a component of
  // its own object.
  if (!building.interactableObject || !HasTriggerVolume(*building.interactableObject)) {
    Problem(fmt::format("{}: {} has no interactableObject on a trigger volume", place, building.TypeName()));
  }
}

void ContentChecker::CheckTree(const std::string& place, const game::Tree_Fruit& tree) {
  // The tree's relay may sit on a child, so the search goes down from the tree, but the trigger
  // must be on the same object as the relay.
  const auto* relay = tree.GetGameObject().GetComponentInChildren<game::MyInteractableObject>(true);
  if (relay == nullptr || !HasTriggerVolume(*relay)) {
    Problem(fmt::format("{}: the fruit tree has no MyInteractableObject on a trigger volume", place));
  }
  // Both looks are needed, one for the tree with fruit and one for the tree without.
  if (!tree.tree_HaveFruit || !tree.tree_NoFruit) Problem(fmt::format("{}: the fruit tree lacks one of its looks", place));
}

void ContentChecker::CheckAnimators() {
  const auto folder = engine::resources::ContentRoot::Root() / "Animators";
  if (!std::filesystem::is_directory(folder)) return;
  std::vector<std::filesystem::path> files;
  // Looks only in the folder itself, while the scenes are also searched for in subfolders.
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    if (entry.is_regular_file() && entry.path().extension() == ".json") files.push_back(entry.path());
  }
  std::sort(files.begin(), files.end());
  for (const auto& file : files) {
    // Loading a controller loads every clip its states play.
    try {
      // The controller is asked for by its path without the ending, and the result is dropped,
      // since only a failure to load is of interest.
      engine::animation::AnimatorController::Load("Animators/" + file.stem().string());
    } catch (const std::exception& error) {
      Problem(NamingTheFile("Animators/" + file.filename().string(), error.what()));
    }
  }
}

}  // namespace tools
