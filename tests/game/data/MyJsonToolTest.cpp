/*
 * Checks a JSON document that keeps named nodes in order, each node's value stored as JSON text
 * inside a string. Values go in through Add or AddList and come out through Get or GetList, while
 * whole documents pass through a string, a file or a resource. Loading replaces the nodes held so
 * far, and the tests fix which failures leave them untouched. The later tests cover saving to
 * disk: leftovers of an interrupted save, a folder in the file's place, and the length of error
 * messages.
 */
#include "game/data/MyJsonTool.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/resources/ContentRoot.h"
#include "engine/resources/FileIO.h"
#include "game/data/PropNode.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"

namespace {

using engine::LogLevel;
using game::MyJsonTool;
using game::PropNode;
using Strings = std::vector<std::string>;

// Replacing keeps the key's position, so "a" stays ahead of "b", and the new value may have
// another type than the old one.
TEST(MyJsonTool, AddingAnExistingKeyReplacesItsNodeInPlace) {
  MyJsonTool document;
  document.Add("a", 1);
  document.Add("b", std::string("y"));
  document.Add("a", PropNode{5, 100});
  EXPECT_EQ(document.Keys(), (Strings{"a", "b"}));
  // Each value is serialized first and then stored as a string, which is why its quotes are
  // escaped. The string y becomes "y" with its quotes, and those are escaped again inside the
  // document.
  EXPECT_EQ(document.GetJsonString(),
            R"({"data":[{"name":"a","data":"{\"PropID\":5,\"Count\":100}"},{"name":"b","data":"\"y\""}]})");
  EXPECT_EQ(document.Get<PropNode>("a"), (PropNode{5, 100}));
}

TEST(MyJsonTool, AddWritesTheValuesTextToTheLog) {
  testing_support::LogCapture log;
  MyJsonTool document;
  document.Add("a", PropNode{1, 2});
  EXPECT_TRUE(log.Contains(LogLevel::Info, R"({"PropID":1,"Count":2})"));
}

// The keys are deliberately not alphabetical, so sorting on either side would show. The quote and
// the backslash must survive two levels of escaping.
TEST(MyJsonTool, DocumentTextReadsBackWithTheSameKeysOrderAndNodeTexts) {
  MyJsonTool written;
  written.Add("z", std::string("quote \" and backslash \\ and 中文"));
  written.AddList("nodes", std::vector<PropNode>{{1, 2}, {3, 4}});
  written.Add("m", 2.5f);
  MyJsonTool read;
  read.LoadJson_ByJsonString(written.GetJsonString());
  EXPECT_EQ(read.Keys(), (Strings{"z", "nodes", "m"}));
  EXPECT_EQ(read.GetJsonString(), written.GetJsonString());
  EXPECT_EQ(read.Get<std::string>("z"), "quote \" and backslash \\ and 中文");
  EXPECT_EQ(read.GetList<PropNode>("nodes"), (std::vector<PropNode>{{1, 2}, {3, 4}}));
}

// A list's text is an object with one "data" member that holds the array. The name therefore
// occurs at three levels: the document's array, the node's string and the list inside that string.
TEST(MyJsonTool, ListIsStoredWrappedInADataMemberAndAnEmptyOneReadsBackEmpty) {
  MyJsonTool document;
  document.AddList("nodes", std::vector<PropNode>{});
  EXPECT_EQ(document.GetJsonString(), R"({"data":[{"name":"nodes","data":"{\"data\":[]}"}]})");
  EXPECT_TRUE(document.GetList<PropNode>("nodes").empty());
  document.AddList("nodes", std::vector<PropNode>{{7, 1}});
  EXPECT_EQ(document.GetJsonString(), R"({"data":[{"name":"nodes","data":"{\"data\":[{\"PropID\":7,\"Count\":1}]}"}]})");
}

TEST(MyJsonTool, LoadingASecondDocumentDropsTheFirstDocumentsNodes) {
  MyJsonTool document;
  document.LoadJson_ByJsonString(R"({"data":[{"name":"a","data":"1"},{"name":"b","data":"2"}]})");
  document.LoadJson_ByJsonString(R"({"data":[{"name":"c","data":"3"}]})");
  EXPECT_EQ(document.Keys(), Strings{"c"});
  EXPECT_EQ(document.Get<int>("c"), 3);
}

TEST(MyJsonTool, GetOfAMissingKeyFailsWithTheKeyAndNotInDictionary) {
  MyJsonTool document;
  try {
    // "data" is a structural name in the document's text, but it is no key until a node of that
    // name is added.
    document.Get<int>("data");
    FAIL() << "no error";
  } catch (const std::out_of_range& error) {
    EXPECT_STREQ(error.what(), "data not in dictionary");
  }
  EXPECT_THROW(document.GetList<int>("nodes"), std::out_of_range);
}

struct BadDocument {
  const char* Name;
  const char* Text;
  // Selects which of the two exception types the load must throw.
  bool ParseError;  // else the text is JSON but no document
};

class MyJsonToolBadDocument : public ::testing::TestWithParam<BadDocument> {};

// These texts are refused before the old nodes are dropped, so the document is the same after the
// failed load as before it.
TEST_P(MyJsonToolBadDocument, TextThatIsNoDocumentFailsAndKeepsThePreviousNodes) {
  MyJsonTool document;
  document.Add("kept", 1);
  const std::string before = document.GetJsonString();
  if (GetParam().ParseError) {
    EXPECT_THROW(document.LoadJson_ByJsonString(GetParam().Text), engine::resources::Json::parse_error);
  } else {
    EXPECT_THROW(document.LoadJson_ByJsonString(GetParam().Text), engine::resources::JsonRecordError);
  }
  EXPECT_EQ(document.GetJsonString(), before);
}

// An empty text counts as a syntax error, not as a document without nodes. In NodeTextNotAString
// the value is the number 1, where a node needs the string "1".
INSTANTIATE_TEST_SUITE_P(Texts, MyJsonToolBadDocument,
                         ::testing::Values(BadDocument{"Empty", "", true}, BadDocument{"Truncated", R"({"data":[)", true},
                                           BadDocument{"TrailingText", R"({"data":[]} x)", true},
                                           BadDocument{"NotAnObject", R"([1])", false},
                                           BadDocument{"DataNotAnArray", R"({"data":{}})", false},
                                           BadDocument{"NodeTextNotAString", R"({"data":[{"name":"a","data":1}]})", false}),
                         [](const auto& test) { return std::string(test.param.Name); });

// Unlike the bad texts above, this failure comes after the old nodes are gone. "old" is lost, and
// "a" and "b" remain from the nodes read before the repeated name.
TEST(MyJsonTool, RepeatedNodeNameFailsLeavingTheNodesBeforeIt) {
  MyJsonTool document;
  document.Add("old", 1);
  EXPECT_THROW(document.LoadJson_ByJsonString(
                   R"({"data":[{"name":"a","data":"1"},{"name":"b","data":"2"},{"name":"a","data":"3"}]})"),
               std::invalid_argument);
  EXPECT_EQ(document.Keys(), (Strings{"a", "b"}));
  // The first "a" keeps its value 1; the repeated one does not overwrite it with 3.
  EXPECT_EQ(document.Get<int>("a"), 1);
}

TEST(MyJsonTool, NodeTextOfAnotherTypeFailsWithTheSerializersError) {
  MyJsonTool document;
  document.Add("a", std::string("text"));
  EXPECT_THROW(document.Get<PropNode>("a"), engine::resources::JsonRecordError);
  // Loading does not parse the text inside a node, so this broken text is accepted here and fails
  // only when Get reads it.
  document.LoadJson_ByJsonString(R"({"data":[{"name":"a","data":"{not json"}]})");
  EXPECT_THROW(document.Get<PropNode>("a"), engine::resources::Json::parse_error);
}

TEST(MyJsonTool, DocumentLoadsFromAResourceAndFromAFileLoggingWhereFrom) {
  testing_support::TempDir folder;
  const std::string text = R"({"data":[{"name":"nodes","data":"{\"data\":[]}"}]})";
  std::filesystem::create_directories(folder / "content/Jsons/Prefab");
  std::ofstream(folder / "content/Jsons/Prefab/PrefabPath.json") << text;
  std::ofstream(folder / "Save.json") << text;
  // Resource paths are relative to this root and written without the .json extension, whereas the
  // other loader takes a full file path.
  engine::resources::ContentRoot::SetRoot(folder / "content");
  testing_support::LogCapture log;
  MyJsonTool fromResource;
  fromResource.LoadJson_ByJsonFilePath_ResourcesLoad("Jsons/Prefab/PrefabPath");
  EXPECT_EQ(fromResource.Keys(), Strings{"nodes"});
  EXPECT_TRUE(log.Contains(LogLevel::Info, "resource path Jsons/Prefab/PrefabPath"));
  MyJsonTool fromFile;
  fromFile.LoadJson_ByJsonFilePath_NotResourcesLoad((folder / "Save.json").string());
  EXPECT_EQ(fromFile.Keys(), Strings{"nodes"});
  EXPECT_TRUE(log.Contains(LogLevel::Info, "file path " + (folder / "Save.json").string()));
  // The root is shared by the whole process, so it is reset here; later tests would otherwise look
  // for resources in this test's temporary folder.
  engine::resources::ContentRoot::SetRoot({});
}

TEST(MyJsonTool, MissingFileOrResourceFailsAndChangesNothing) {
  testing_support::TempDir folder;
  engine::resources::ContentRoot::SetRoot(folder.Path());
  MyJsonTool document;
  document.Add("kept", 1);
  EXPECT_THROW(document.LoadJson_ByJsonFilePath_NotResourcesLoad((folder / "none.json").string()), std::runtime_error);
  EXPECT_THROW(document.LoadJson_ByJsonFilePath_ResourcesLoad("Jsons/none"), std::runtime_error);
  EXPECT_EQ(document.Keys(), Strings{"kept"});
  engine::resources::ContentRoot::SetRoot({});
}

TEST(MyJsonTool, SavingWritesTheDocumentTextAndLogsItWithThePath) {
  testing_support::TempDir folder;
  const std::string path = (folder / "PrefabPath.json").string();
  MyJsonTool document;
  document.AddList("nodes", std::vector<PropNode>{{1, 1}});
  testing_support::LogCapture log;
  document.SaveJson_ToJsonFilePath(path);
  // The second save replaces a file that already exists, which must work like the first.
  document.SaveJson_ToJsonFilePath(path);
  EXPECT_EQ(engine::resources::FileIO::ReadAllText(path), document.GetJsonString());
  EXPECT_TRUE(log.Contains(LogLevel::Info, "save " + document.GetJsonString() + ", " + path));
  // This class keeps no backup of its own, even when it overwrites a file.
  EXPECT_FALSE(std::filesystem::exists(path + ".bak"));
}

// A save folder with a good save in place; each test breaks it in its own way.
class MyJsonToolSave : public testing::Test {
 protected:
  // Builds the text that Save writes for the same amount, so a test can compare the file with it.
  static std::string SaveText(int money) {
    MyJsonTool document;
    document.Add("data", PropNode{1, money});
    return document.GetJsonString();
  }
  // Writes the bytes directly, without the save code, so a test can plant broken or unrelated
  // files.
  static void Write(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
  }
  static void Save(const std::string& path, int money) {
    MyJsonTool document;
    document.Add("data", PropNode{1, money});
    document.SaveJson_ToJsonFilePath(path);
  }

  // The folder must be declared before the path, because members are initialized in declaration
  // order and the path is built from it.
  testing_support::TempDir folder;
  const std::string save = (folder / "Save.json").string();
};

TEST_F(MyJsonToolSave, TemporaryFilesOfAKilledSaveAreRemovedByTheNextSave) {
  Save(save, 10);
  const Strings leftovers = {save + ".tmp4242", save + ".tmp17"};
  for (const std::string& leftover : leftovers) Write(leftover, "half a sav");
  const std::string unrelated = (folder / "Save.json.tmpnotes").string();
  Write(unrelated, "mine");
  Save(save, 20);
  for (const std::string& leftover : leftovers) EXPECT_FALSE(std::filesystem::exists(leftover)) << leftover;
  EXPECT_TRUE(std::filesystem::exists(unrelated)) << "only names the save writer makes are removed";
  EXPECT_EQ(engine::resources::FileIO::ReadAllText(save), SaveText(20));
}

TEST_F(MyJsonToolSave, AFolderWhereTheSaveBelongsIsAClearErrorAndNothingIsWritten) {
  std::filesystem::create_directory(save);
  try {
    Save(save, 20);
    ADD_FAILURE() << "no error";
  } catch (const std::runtime_error& error) {
    // Only a part of the message is compared, so text around the path may change.
    EXPECT_NE(std::string(error.what()).find(save + " is a folder"), std::string::npos) << error.what();
  }
  EXPECT_TRUE(std::filesystem::is_directory(save));
  MyJsonTool document;
  EXPECT_THROW(document.LoadJson_ByJsonFilePath_NotResourcesLoad(save), std::runtime_error);
}

TEST_F(MyJsonToolSave, LoadErrorsNameTheFileAndStayShortWhateverTheSaveHolds) {
  const std::string longText(100000, 'x');
  // The first two texts break off before their closing brackets. The third is valid JSON but only
  // a string, so it fails as a document and not as syntax.
  const std::string texts[] = {"[\"" + longText, "{\"data\":[{\"name\":\"data\",\"data\":\"" + longText + "\"}", "\"" + longText + "\""};
  for (const std::string& text : texts) {
    Write(save, text);
    MyJsonTool document;
    try {
      document.LoadJson_ByJsonFilePath_NotResourcesLoad(save);
      ADD_FAILURE() << "no error";
    } catch (const std::runtime_error& error) {
      const std::string message = error.what();
      // Searching backwards from position 0 can match only at the start, so this tests that the
      // message begins with the path.
      EXPECT_EQ(message.rfind(save + ": ", 0), 0u) << message.substr(0, 300);
      // The limit is the path's length plus 200, so the message cannot carry the 100000 characters
      // of the file.
      EXPECT_LT(message.size(), save.size() + 200) << message.substr(0, 300);
    }
  }
}

}  // namespace
