#pragma once
// The game's fixed data: the seven tables read once from content/CSV, the constants every part
// shares and the save file's path. Process-wide and static; the game manager calls Init first
// thing at start-up, and from then on every part looks rows up here by key (a missing key is an
// error, never a default).

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "game/data/OrderedDictionary.h"

namespace game {

class CSVReader;

class MyCommonData {
 public:
  static constexpr std::string_view PrefabPath = "Jsons/Prefab/PrefabPath";
  static constexpr int MoneyPropID = 5;
  static constexpr int CupPropID = 2;
  static constexpr int WaterPropID = 3;
  static constexpr std::string_view HomeMapKey = "home";
  static constexpr std::string_view HomePlayerInitialPosition = "PlayerInitialPosition";
  // The data folder followed by "/Save.json"; set by the game manager at start-up.
  static inline std::string SaveFilePath;

  // The ranges the tables' numbers keep, checked as they load: far beyond any balance, they
  // keep a number from making the game build (or add up) more than it can hold.
  static constexpr int MostLevels = 1'000;
  static constexpr int MostStat = 100'000'000;
  static constexpr int MostMoney = 1'000'000'000;
  static constexpr int MostPropID = 1'000'000;
  static constexpr int MostEnemiesPerRow = 200;
  static constexpr int MostEnemiesPerMap = 500;
  static constexpr float MostSpeed = 100.0f;
  static constexpr float MostDistance = 100.0f;

  static constexpr std::string_view MapTablePath = "CSV/Map";
  static constexpr std::string_view RoleTablePath = "CSV/Role";
  static constexpr std::string_view ShieldTablePath = "CSV/Shield";
  static constexpr std::string_view SwordTablePath = "CSV/Sword";
  static constexpr std::string_view WarMapEnemyTablePath = "CSV/WarMapEnemy";
  static constexpr std::string_view PropTablePath = "CSV/Prop";
  static constexpr std::string_view HireTablePath = "CSV/Hire";

  // Row records: one field per column, named as the column. The tables hand them out as
  // const references, so they are read-only once built.
  struct MapData {
    MapData(const CSVReader& reader, int rowIndex);
    std::string Key;
    std::string MapPath;
    std::string SaveMapChanges;
    int IsBattleMap;
    std::string MapName;
  };

  struct RoleData {
    RoleData(const CSVReader& reader, int rowIndex);
    std::string RoleType;
    int Level;
    int MaxHP;
    int MaxStrength;
    int AttackPower;
    int DefensePower;
    float WalkSpeed;
    float RunSpeed;
    int ExpToNextLevel;
    std::string PrefabKey;
    std::string HeadIconSpritePath;
    int ExpOnDefeated;
    int MoneyOnDefeated;
  };

  struct ShieldData {
    ShieldData(const CSVReader& reader, int rowIndex);
    int Level;
    int DefensePower;
    std::string PrefabKey;
    int ShieldBreakingResistanceRate;
    int DefenseAngle;
    int UpgradeCost;
  };

  struct SwordData {
    SwordData(const CSVReader& reader, int rowIndex);
    int Level;
    int AttackPower;
    std::string PrefabKey;
    int ShieldBreakingRate;
    float AttackDistance;
    int UpgradeCost;
  };

  struct PropData {
    PropData(const CSVReader& reader, int rowIndex);
    int PropID;
    std::string Name;
    int BuyPrice;
    int SellPrice;
    int IsTradable;
    std::string Description;
    std::string SpritePath;
    int HPRecover;
    int ReturnPropID;
  };

  struct HireData {
    HireData(const CSVReader& reader, int rowIndex);
    std::string RoleType;
    int Price;
  };

  // The enemies of one battle map, one entry per table row in file order, kept as five
  // parallel lists of equal length.
  class WarMapEnemyData {
   public:
    explicit WarMapEnemyData(std::string warLevel);

    void AddEnemyData(std::string roleType, int roleLevel, int count, int swordLevel, int shieldLevel);
    // The number of entries, not of enemies.
    int Count() const;
    // Throws std::out_of_range when `index` is not an entry.
    void GetEnemyData(int index, std::string& roleType, int& roleLevel, int& count, int& swordLevel,
                      int& shieldLevel) const;

    const std::string& WarLevel() const { return _warLevel; }
    const std::vector<std::string>& RoleTypeList() const { return _roleTypeList; }
    const std::vector<int>& RoleLevelList() const { return _roleLevelList; }
    const std::vector<int>& CountList() const { return _countList; }
    const std::vector<int>& SwordLevelList() const { return _swordLevelList; }
    const std::vector<int>& ShieldLevelList() const { return _shieldLevelList; }

   private:
    std::string _warLevel;
    std::vector<std::string> _roleTypeList;
    std::vector<int> _roleLevelList;
    std::vector<int> _countList;
    std::vector<int> _swordLevelList;
    std::vector<int> _shieldLevelList;
  };

  using MapTable = OrderedDictionary<std::string, MapData>;
  using RoleLevelTable = OrderedDictionary<int, RoleData>;
  using RoleTable = OrderedDictionary<std::string, RoleLevelTable>;
  using ShieldTable = OrderedDictionary<int, ShieldData>;
  using SwordTable = OrderedDictionary<int, SwordData>;
  using WarMapEnemyTable = OrderedDictionary<std::string, WarMapEnemyData>;
  using PropTable = OrderedDictionary<int, PropData>;
  using HireTable = OrderedDictionary<std::string, HireData>;

  // Loads, in this order, every table not loaded yet: map, role, shield, sword, battle-map
  // enemies, prop, hire. The first failure stops it with a TableError (after a log line naming
  // the table, the line and the column); the failing table and those after it stay unloaded.
  // A number outside its column's range (above) is such a failure.
  static void Init();
  // Drops every table, so the next Init reads them again. For tools and tests: the game
  // itself loads once and keeps the tables for the whole run.
  static void Clear();

  // The tables; each throws std::logic_error while its table is not loaded.
  static const MapTable& Key_MapData_Dic();
  static const RoleTable& RoleType_Level_RoleData_Dic();
  static const ShieldTable& Level_ShieldData_Dic();
  static const SwordTable& Level_SwordData_Dic();
  static const WarMapEnemyTable& WarLevel_WarMapEnemyData_Dic();
  static const PropTable& PropID_PropData_Dic();
  static const HireTable& RoleType_HireData_Dic();
  static const std::vector<HireData>& HireData_List();

  // The role row for (roleType, level); std::out_of_range when either key is missing.
  static const RoleData& RoleRow(const std::string& roleType, int level);
};

}  // namespace game
