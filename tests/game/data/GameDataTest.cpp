/*
 * Checks that a GameData record survives the trip to save text and back, and how the save file
 * behaves on disk. The record is written as JSON, and MyJsonTool stores that text as an escaped
 * string under the name "data", so reading takes two parses: the document first, then the record
 * on Get. The fixture points the shared MyCommonData::SaveFilePath into a temporary folder of its
 * own for each test. Save goes through SavedGameFile, while LoadSave reads a path directly, which
 * lets tests inspect the backup too.
 */
#include "game/data/GameData.h"

#include <ostream>
#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/resources/FileIO.h"
#include "game/data/MyJsonTool.h"
#include "game/data/SavedGameFile.h"
#include "tests/game/data/TableFixture.h"
#include "tests/support/TempDir.h"

namespace {

using engine::resources::FileIO;
using game::GameData;
using game::MyCommonData;
using game::MyJsonTool;
using game::RoleData;
using Identity = game::RoleData::IdentityType;

// What a new game holds once it has started: the level-1 hero on the home map with 100 money.
GameData NewGame() {
  GameData data;
  // The hero is held by shared pointer, so copying a GameData copies the pointer and both records
  // then share one hero.
  data.PlayerData = std::make_shared<RoleData>("Human", 1, Identity::Player, 1, 1);
  data.MapKey = MyCommonData::HomeMapKey;
  data.PlayerInitialPositionName = MyCommonData::HomePlayerInitialPosition;
  data.PropNodeList.push_back({MyCommonData::MoneyPropID, 100});
  return data;
}

std::string SaveText(const GameData& data) {
  MyJsonTool document;
  document.Add("data", data);
  return document.GetJsonString();
}

GameData LoadSave(const std::string& path) {
  MyJsonTool document;
  document.LoadJson_ByJsonFilePath_NotResourcesLoad(path);
  return document.Get<GameData>("data");
}

std::vector<std::string> FileNames(const std::filesystem::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) names.push_back(entry.path().filename());
  // directory_iterator gives no fixed order, so the names are sorted to make comparisons with a
  // literal list stable.
  std::sort(names.begin(), names.end());
  return names;
}

class GameDataTest : public game_data_testing::TableFixture {
 protected:
  void SetUp() override {
    MyCommonData::Init();
    // SaveFilePath outlives the test object, so each test sets it again to its own folder.
    MyCommonData::SaveFilePath = (_saves / "Save.json").string();
  }
  void TearDown() override { FileIO::SetFaultInjector(nullptr); }

  // As the game saves: the previous save is kept as the backup.
  void Save(const GameData& data) { ASSERT_TRUE(game::SavedGameFile::Write(data, MyCommonData::SaveFilePath)); }

  testing_support::TempDir _saves;
};

TEST_F(GameDataTest, NewRecordHoldsTheStartingValuesWithNoPlayerAndAnEmptyBag) {
  const GameData data;
  EXPECT_EQ(data.CameraAngle, 50.0f);
  EXPECT_EQ(data.CameraDistance, 15.0f);
  EXPECT_FALSE(data.PlayerData);
  EXPECT_EQ(data.WarMapLayer, 0);
  EXPECT_FALSE(data.WarMapCleared);
  EXPECT_TRUE(data.PropNodeList.empty());
  EXPECT_TRUE(data.AllyRoleDataList.empty());
  EXPECT_EQ(engine::resources::ToJsonText(data),
            R"({"CameraAngle":50.0,"CameraDistance":15.0,"PlayerData":null,"WarMapLayer":0,"WarMapCleared":false,)"
            R"("MapKey":"","PlayerInitialPositionName":"","PropNodeList":[],"AllyRoleDataList":[]})");
}

// A change of member order, number format or escaping fails here even if the text still reads
// back. The identity is stored as a number (Player is 0), and the 100 money is an ordinary entry
// of the prop list with PropID 5.
TEST_F(GameDataTest, SaveTextOfANewGameHasTheExactLayout) {
  EXPECT_EQ(SaveText(NewGame()),
            R"({"data":[{"name":"data","data":"{\"CameraAngle\":50.0,\"CameraDistance\":15.0,)"
            R"(\"PlayerData\":{\"HP\":100,\"Strength\":30,\"Level\":1,\"RoleType\":\"Human\",\"Exp\":0,)"
            R"(\"TheIdentityType\":0,\"SwordLevel\":1,\"ShieldLevel\":1},\"WarMapLayer\":0,\"WarMapCleared\":false,)"
            R"(\"MapKey\":\"home\",\"PlayerInitialPositionName\":\"PlayerInitialPosition\",)"
            R"(\"PropNodeList\":[{\"PropID\":5,\"Count\":100}],\"AllyRoleDataList\":[]}"}]})");
}

TEST_F(GameDataTest, SaveTextOfANewGameParsesBackIntoAnEqualRecord) {
  MyJsonTool document;
  document.LoadJson_ByJsonString(SaveText(NewGame()));
  // The two records hold different RoleData objects, so equality has to compare what the pointers
  // refer to, not the addresses.
  EXPECT_EQ(document.Get<GameData>("data"), NewGame());
}

TEST_F(GameDataTest, GameInProgressReadsBackWithAlliesInHiringOrderAsSeparateRecords) {
  GameData data = NewGame();
  // 47.3 has no exact float form, so the text must carry enough digits to give back the same
  // float.
  data.CameraAngle = 47.3f;
  data.WarMapLayer = 3;
  data.WarMapCleared = true;
  data.MapKey = "war_003";
  data.PlayerData->Exp = 42;
  // A negative HP must come back as it was, not raised to zero.
  data.PlayerData->HP = -5;
  data.AllyRoleDataList.push_back(std::make_shared<RoleData>("Goblin", 1, Identity::Ally, 1, 1));
  data.AllyRoleDataList.push_back(std::make_shared<RoleData>("Human", 2, Identity::Ally, 2, 2));
  data.PropNodeList.push_back({1, 3});
  MyJsonTool document;
  document.LoadJson_ByJsonString(SaveText(data));
  const GameData back = document.Get<GameData>("data");
  EXPECT_EQ(back, data);
  EXPECT_EQ(back.AllyRoleDataList[1]->TheIdentityType, Identity::Ally);
  // Compares the pointers themselves: each ally gets an object of its own.
  EXPECT_NE(back.AllyRoleDataList[0], back.AllyRoleDataList[1]);
}

// Missing members at the top level keep the defaults of a new GameData, such as 50 for the camera
// angle. Inside PlayerData a missing HP reads as 0, not as the 100 a new level-1 hero starts with,
// and a missing identity reads as Player. The unknown member "Future" causes no error.
TEST_F(GameDataTest, SaveWithMissingMembersKeepsTheNewRecordsValuesAndIgnoresUnknownOnes) {
  const GameData data = engine::resources::FromJsonText<GameData>(
      R"({"WarMapLayer":2,"PlayerData":{"Level":3,"RoleType":"Human"},"Future":[1],"PropNodeList":[{"PropID":1}]})");
  EXPECT_EQ(data.CameraAngle, 50.0f);
  EXPECT_EQ(data.CameraDistance, 15.0f);
  EXPECT_EQ(data.WarMapLayer, 2);
  EXPECT_FALSE(data.WarMapCleared);
  ASSERT_TRUE(data.PlayerData);
  EXPECT_EQ(data.PlayerData->Level, 3);
  EXPECT_EQ(data.PlayerData->HP, 0);
  EXPECT_EQ(data.PlayerData->TheIdentityType, Identity::Player);
  ASSERT_EQ(data.PropNodeList.size(), 1u);
  EXPECT_EQ(data.PropNodeList[0].Count, 0);
}

TEST_F(GameDataTest, SaveReplacesTheFileAndKeepsThePreviousSaveAsBackup) {
  GameData first = NewGame();
  Save(first);
  EXPECT_EQ(FileNames(_saves.Path()), std::vector<std::string>{"Save.json"});
  GameData second = first;
  // Gives the second record its own hero. Without this copy, setting Exp to 10 would change first
  // as well, and the backup check would compare against the wrong value.
  second.PlayerData = std::make_shared<RoleData>(*first.PlayerData);
  second.PlayerData->Exp = 10;
  Save(second);
  EXPECT_EQ(LoadSave(MyCommonData::SaveFilePath), second);
  EXPECT_EQ(LoadSave(MyCommonData::SaveFilePath + ".bak"), first);
  EXPECT_EQ(FileNames(_saves.Path()), (std::vector<std::string>{"Save.json", "Save.json.bak"}));
}

TEST_F(GameDataTest, SaveThatIsNotADocumentFailsWithThePositionAndTouchesNothingOnDisk) {
  Save(NewGame());
  // The closing bracket and brace of the document are missing, so the outer parse fails before any
  // record is read.
  const std::string broken = R"({"data":[{"name":"data","data":"{}"})";
  // Writes the broken text straight to the save path, bypassing Save, which would also have made a
  // backup. The folder is listed afterwards, so the later comparison covers the failed load alone.
  FileIO::AtomicReplace(MyCommonData::SaveFilePath, broken);
  const auto namesBefore = FileNames(_saves.Path());
  try {
    LoadSave(MyCommonData::SaveFilePath);
    FAIL() << "no error";
  } catch (const std::runtime_error& error) {
    const std::string message = error.what();
    // rfind with position 0 looks for a match at the very start, so the message must begin with
    // the file's path.
    EXPECT_EQ(message.rfind(MyCommonData::SaveFilePath + ": ", 0), 0u) << message;
    EXPECT_NE(message.find("parse error at line 1, column "), std::string::npos) << message;
  }
  EXPECT_EQ(FileIO::ReadAllText(MyCommonData::SaveFilePath), broken);
  EXPECT_EQ(FileNames(_saves.Path()), namesBefore);
}

TEST_F(GameDataTest, SaveWhoseRecordDoesNotFitFailsNamingTheMember) {
  MyJsonTool document;
  // The outer document is valid, so loading succeeds and the error comes from Get, when the inner
  // text is read. The message gives the full path to the member, including the list index.
  document.LoadJson_ByJsonString(R"({"data":[{"name":"data","data":"{\"AllyRoleDataList\":[{\"HP\":\"x\"}]}"}]})");
  try {
    document.Get<GameData>("data");
    FAIL() << "no error";
  } catch (const engine::resources::JsonRecordError& error) {
    EXPECT_STREQ(error.what(), "AllyRoleDataList[0].HP: expected an integer, found string");
  }
}

}  // namespace
