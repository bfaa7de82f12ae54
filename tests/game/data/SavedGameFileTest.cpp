// The save file as the game reads and writes it: a file that is not a playable game, in
// whatever way, is set aside (never deleted, never overwriting an earlier copy), never becomes
// the backup, and reading falls back to the backup.

#include "game/data/SavedGameFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <algorithm>
#include <functional>
#include <string_view>
#include <utility>
#include <vector>
#include <string>

#include "engine/resources/FileIO.h"
#include "game/data/MyCommonData.h"
#include "game/data/MyJsonTool.h"
#include "tests/support/LogCapture.h"
#include "tests/support/ResetGameState.h"
#include "tests/support/TempDir.h"

namespace {

using engine::LogLevel;
using engine::resources::FileIO;
using game::GameData;
using game::RoleData;
using game::SavedGameFile;

// A playable game that differs between calls only in its money, which lets a test tell from the
// amount which file a game came from.
GameData AGame(int money) {
  GameData data;
  data.PlayerData = std::make_shared<RoleData>("Human", 1, RoleData::IdentityType::Player, 1, 1);
  data.MapKey = "home";
  data.PlayerInitialPositionName = "PlayerInitialPosition";
  // Money is the only entry, at index 0, so a prop added by a test gets index 1 in the logged
  // names.
  data.PropNodeList.push_back({game::MyCommonData::MoneyPropID, money});
  return data;
}

// A game with one thing changed.
std::string GameText(const std::function<void(GameData&)>& change) {
  GameData data = AGame(1);
  change(data);
  // Text also serializes games that cannot be played, such as one without a hero. The cases below
  // depend on that.
  return SavedGameFile::Text(data);
}

// Gives a well-formed document with a "data" node whose value is a string, so the JSON parses but
// holds no game.
std::string NodeText(const std::string& json) {
  game::MyJsonTool document;
  document.Add("data", json);
  return document.GetJsonString();
}

// Changes the first occurrence only. It throws when the searched text is absent, because the
// unchanged save would be good and the case would then test nothing.
std::string Replaced(std::string text, const std::string& from, const std::string& to) {
  const std::size_t at = text.find(from);
  if (at == std::string::npos) throw std::logic_error("no " + from + " in " + text);
  return text.replace(at, from.size(), to);
}

// Starts from a Militia ally and overwrites the fields afterwards, so the constructor never sees a
// role or level that the tables lack.
std::shared_ptr<RoleData> Ally(const char* roleType, int level) {
  auto ally = std::make_shared<RoleData>("Militia", 1, RoleData::IdentityType::Ally, 1, 1);
  ally->RoleType = roleType;
  ally->Level = level;
  return ally;
}

// One way in which a save can be unusable. The text is a function so that it is built when the
// test runs, after the suite has loaded the tables, and not while static objects are initialized.
struct BadSave {
  const char* Name;
  std::function<std::string()> Text;  // null: a folder in the save's place
  const char* Logged;                 // what the one log line names
  // Unreadable covers a file that gives no complete game; NotInTables covers one that parses but
  // holds values the game refuses.
  SavedGameFile::Fault Why;
};

using Fault = SavedGameFile::Fault;

// The logged text names the field by its path, with list positions counted from 0. In WrongTypes
// the searched quotes carry a backslash because the game is JSON text inside a string node, and
// 130 must be the HP of the hero in AGame, or Replaced throws.
const BadSave BadSaves[] = {
    {"NotJson", [] { return std::string("{\"data\": [tru"); }, "Save.json", Fault::Unreadable},
    {"Empty", [] { return std::string(); }, "Save.json", Fault::Unreadable},
    {"NoDataNode", [] { return std::string("{\"data\": []}"); }, "data not in dictionary", Fault::Unreadable},
    {"NotAGame", [] { return NodeText("a text"); }, "Save.json", Fault::Unreadable},
    {"WrongTypes", [] { return Replaced(GameText([](GameData&) {}), "\\\"HP\\\":130", "\\\"HP\\\":\\\"x\\\""); }, "HP",
     Fault::Unreadable},
    {"NoHero", [] { return GameText([](GameData& data) { data.PlayerData.reset(); }); }, "PlayerData = null",
     Fault::Unreadable},
    {"HeroLevel999", [] { return GameText([](GameData& data) { data.PlayerData->Level = 999; }); },
     "PlayerData.Level = 999", Fault::NotInTables},
    {"HeroRoleGhost", [] { return GameText([](GameData& data) { data.PlayerData->RoleType = "Ghost"; }); },
     "PlayerData.RoleType = \"Ghost\"", Fault::NotInTables},
    {"HeroSword99", [] { return GameText([](GameData& data) { data.PlayerData->SwordLevel = 99; }); },
     "PlayerData.SwordLevel = 99", Fault::NotInTables},
    {"HeroShield0", [] { return GameText([](GameData& data) { data.PlayerData->ShieldLevel = 0; }); },
     "PlayerData.ShieldLevel = 0", Fault::NotInTables},
    {"HeroHPPastItsMost", [] { return GameText([](GameData& data) { data.PlayerData->HP = 100000; }); },
     "PlayerData.HP = 100000", Fault::NotInTables},
    {"HeroNegativeExp", [] { return GameText([](GameData& data) { data.PlayerData->Exp = -5; }); },
     "PlayerData.Exp = -5", Fault::NotInTables},
    {"HeroAsAlly", [] { return GameText([](GameData& data) { data.PlayerData->TheIdentityType = RoleData::IdentityType::Ally; }); },
     "PlayerData.TheIdentityType = 1", Fault::NotInTables},
    {"AllyRoleGhost", [] { return GameText([](GameData& data) { data.AllyRoleDataList.push_back(Ally("Ghost", 1)); }); },
     "AllyRoleDataList[0].RoleType = \"Ghost\"", Fault::NotInTables},
    {"AllyNull", [] { return GameText([](GameData& data) { data.AllyRoleDataList.push_back(nullptr); }); },
     "AllyRoleDataList[0]: expected a record, found null", Fault::Unreadable},
    {"UnknownProp", [] { return GameText([](GameData& data) { data.PropNodeList.push_back({4242, 1}); }); },
     "PropNodeList[1].PropID = 4242", Fault::NotInTables},
    {"NegativeMoney", [] { return GameText([](GameData& data) { data.PropNodeList[0].Count = -3; }); },
     "PropNodeList[0].Count = -3", Fault::NotInTables},
    {"BattleMapPastTheChain", [] { return GameText([](GameData& data) { data.WarMapLayer = 500; }); },
     "WarMapLayer = 500", Fault::NotInTables},
    {"CameraNotANumber", [] { return GameText([](GameData& data) { data.CameraDistance = -1.0f; }); },
     "CameraDistance = -1", Fault::NotInTables},
    {"AFolder", nullptr, "Save.json", Fault::Unreadable},
};

class SavedGameFileBadSave : public testing::TestWithParam<BadSave> {
 protected:
  // The tables are loaded once for all cases. The reset comes first because another suite in the
  // same process may have left its own tables loaded, and Init would keep them.
  static void SetUpTestSuite() {
    testing_support::ResetGameState();
    game::MyCommonData::Init();
  }
  static void TearDownTestSuite() { testing_support::ResetGameState(); }

  void PlantBadSave() {
    if (GetParam().Text) {
      // Kept so that the file moved aside can later be compared with exactly what was planted.
      badText = GetParam().Text();
      std::ofstream(save, std::ios::binary) << badText;
    } else {
      std::filesystem::create_directory(save);
    }
  }
  // The bad file, moved aside whole.
  void ExpectKeptAside(const std::filesystem::path& aside) const {
    // A file must keep its full text. A folder has no text to compare, so it only has to be a
    // folder still.
    if (GetParam().Text) EXPECT_EQ(FileIO::ReadAllText(aside), badText);
    else EXPECT_TRUE(std::filesystem::is_directory(aside));
  }
  void ExpectOneLineNamingIt(const testing_support::LogCapture& log) const {
    // Warnings and errors together must make one line. As the two checks below look for warnings,
    // both must match that same line and no error may be logged.
    EXPECT_EQ(log.Count(LogLevel::Warning) + log.Count(LogLevel::Error), 1u);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, GetParam().Logged))
        << "expected a line naming " << GetParam().Logged << ", got " << (log.Lines().empty() ? "" : log.Lines().back().Text);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "Save.json.corrupt"));
  }

  // The declaration order matters: save is built from folder, and backup from save.
  testing_support::TempDir folder;
  const std::string save = (folder / "Save.json").string();
  const std::string backup = save + ".bak";
  std::string badText;
};

TEST_P(SavedGameFileBadSave, ReadingSetsItAsideAndContinuesFromTheBackup) {
  // Plants the backup directly, since SavedGameFile::Write would make one only from an existing
  // good save.
  FileIO::AtomicReplace(backup, SavedGameFile::Text(AGame(10)));
  PlantBadSave();
  testing_support::LogCapture log;
  const SavedGameFile::ReadResult read = SavedGameFile::Read(save);
  // Stops here if the backup was not used, because the next line dereferences Data.
  ASSERT_EQ(read.From, SavedGameFile::Source::Backup);
  EXPECT_EQ(*read.Data, AGame(10));
  ASSERT_EQ(read.SetAside.size(), 1u);
  EXPECT_EQ(read.SetAside[0].To, folder / "Save.json.corrupt");
  EXPECT_EQ(read.SetAside[0].Why, GetParam().Why);
  ExpectKeptAside(folder / "Save.json.corrupt");
  // The bad save is moved, not copied, so its name is free for the next write.
  EXPECT_FALSE(std::filesystem::exists(save));
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "continuing from the backup"));
  EXPECT_EQ(log.Count(LogLevel::Warning), 2u) << "one line for the bad file, one for the backup";
  EXPECT_TRUE(log.Contains(LogLevel::Warning, GetParam().Logged)) << GetParam().Logged;
}

TEST_P(SavedGameFileBadSave, SavingOverItKeepsTheGoodBackupAndSetsItAside) {
  FileIO::AtomicReplace(backup, SavedGameFile::Text(AGame(10)));
  // Occupies the first name for a file set aside, so the bad save has to take the next one,
  // Save.json.corrupt.1.
  std::ofstream(folder / "Save.json.corrupt") << "an earlier copy";
  PlantBadSave();
  testing_support::LogCapture log;
  // Write has to judge the existing save before replacing it. Copying it to the backup unseen
  // would destroy the only good game, the one with 10 money.
  ASSERT_TRUE(SavedGameFile::Write(AGame(30), save));
  EXPECT_EQ(FileIO::ReadAllText(backup), SavedGameFile::Text(AGame(10))) << "the good backup is kept";
  EXPECT_EQ(FileIO::ReadAllText(save), SavedGameFile::Text(AGame(30)));
  EXPECT_EQ(FileIO::ReadAllText(folder / "Save.json.corrupt"), "an earlier copy") << "never overwritten";
  ExpectKeptAside(folder / "Save.json.corrupt.1");
  // A write does not continue from the backup, so the second line that a read logs does not appear
  // here.
  EXPECT_EQ(log.Count(LogLevel::Warning) + log.Count(LogLevel::Error), 1u);
  EXPECT_TRUE(log.Contains(LogLevel::Warning, GetParam().Logged)) << GetParam().Logged;
}

TEST_P(SavedGameFileBadSave, WithoutABackupNothingReadsAndTheFileIsKeptAside) {
  PlantBadSave();
  testing_support::LogCapture log;
  const SavedGameFile::ReadResult read = SavedGameFile::Read(save);
  EXPECT_EQ(read.From, SavedGameFile::Source::None);
  // With no usable file Data is null, so a caller must check From or Data before using the game.
  EXPECT_EQ(read.Data, nullptr);
  ASSERT_EQ(read.SetAside.size(), 1u);
  ExpectKeptAside(folder / "Save.json.corrupt");
  ExpectOneLineNamingIt(log);
}

INSTANTIATE_TEST_SUITE_P(Files, SavedGameFileBadSave, testing::ValuesIn(BadSaves),
                         [](const testing::TestParamInfo<BadSave>& file) { return std::string(file.param.Name); });

class SavedGameFileTest : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    testing_support::ResetGameState();
    game::MyCommonData::Init();
  }
  static void TearDownTestSuite() { testing_support::ResetGameState(); }

  testing_support::TempDir folder;
  const std::string save = (folder / "Save.json").string();
  const std::string backup = save + ".bak";
};

// Each write first turns the current good save into the backup. After the first write there is
// only the save with 1; the second leaves save 2 and backup 1, the third save 3 and backup 2.
TEST_F(SavedGameFileTest, OnlyASaveThatLoadsAsAGameBecomesTheBackup) {
  ASSERT_TRUE(SavedGameFile::Write(AGame(1), save));
  EXPECT_FALSE(std::filesystem::exists(backup)) << "a first save has nothing to keep";
  ASSERT_TRUE(SavedGameFile::Write(AGame(2), save));
  ASSERT_TRUE(SavedGameFile::Write(AGame(3), save));
  EXPECT_EQ(FileIO::ReadAllText(backup), SavedGameFile::Text(AGame(2)));
  EXPECT_EQ(*SavedGameFile::Read(save).Data, AGame(3));
}

TEST_F(SavedGameFileTest, WithTheSaveMissingOrAFolderTheBackupIsRead) {
  for (const bool folderInItsPlace : {false, true}) {
    SCOPED_TRACE(folderInItsPlace ? "a folder" : "missing");
    // Clears the save's place before each round, whether or not something stands there.
    std::filesystem::remove_all(save);
    FileIO::AtomicReplace(backup, SavedGameFile::Text(AGame(7)));
    if (folderInItsPlace) std::filesystem::create_directory(save);
    const SavedGameFile::ReadResult read = SavedGameFile::Read(save);
    ASSERT_EQ(read.From, SavedGameFile::Source::Backup);
    EXPECT_EQ(*read.Data, AGame(7));
    // A missing save leaves nothing to move, whereas a folder in its place is set aside like a bad
    // file.
    EXPECT_EQ(read.SetAside.size(), folderInItsPlace ? 1u : 0u);
  }
}

// The save is tried first and the backup second, and SetAside lists them in that order.
TEST_F(SavedGameFileTest, WhenBothFilesAreBadBothGoAsideInTurn) {
  std::ofstream(save) << "{";
  std::ofstream(backup) << "]";
  const SavedGameFile::ReadResult read = SavedGameFile::Read(save);
  EXPECT_EQ(read.From, SavedGameFile::Source::None);
  ASSERT_EQ(read.SetAside.size(), 2u);
  EXPECT_EQ(FileIO::ReadAllText(read.SetAside[0].To), "{");
  EXPECT_EQ(FileIO::ReadAllText(read.SetAside[1].To), "]");
  // The suffix is added to the file's own full name, so the backup's copy cannot collide with the
  // save's.
  EXPECT_EQ(read.SetAside[1].To, folder / "Save.json.bak.corrupt");
}

// Which file a read takes the game from, by what stands in the folder; nothing is ever lost:
// every file that was there is still there, under its name or set aside.
struct ReadCase {
  const char* Name;
  const char* Save;    // the save's text; nullptr: no file
  const char* Backup;  // the backup's text; nullptr: no file
  SavedGameFile::Source From;
  int Money;           // of the game read, when one is
  // The total of warnings and errors must equal the size of this list, so an unexpected line fails
  // the case too.
  std::vector<std::string> Logged;  // one warning or error for each, naming it
};

class SavedGameFileRead : public SavedGameFileTest, public testing::WithParamInterface<ReadCase> {};

// Two marker words stand for whole games, the save with 2 money and the backup with 1. Any other
// text is written as it is.
std::string Planted(const char* text) {
  if (std::string_view(text) == "good save") return SavedGameFile::Text(AGame(2));
  if (std::string_view(text) == "good backup") return SavedGameFile::Text(AGame(1));
  return text;
}

TEST_P(SavedGameFileRead, TheSaveIsReadElseTheBackupAndEveryBadFileIsNamedAndKept) {
  const ReadCase& c = GetParam();
  std::vector<std::string> texts;
  for (const auto& [path, text] : {std::pair{save, c.Save}, std::pair{backup, c.Backup}}) {
    // A null text means that the file is absent, which differs from an empty file: that one would
    // exist and be bad.
    if (text == nullptr) continue;
    texts.push_back(Planted(text));
    std::ofstream(path, std::ios::binary) << texts.back();
  }
  testing_support::LogCapture log;
  const SavedGameFile::ReadResult read = SavedGameFile::Read(save);
  EXPECT_EQ(read.From, c.From);
  if (c.From == SavedGameFile::Source::None) {
    EXPECT_EQ(read.Data, nullptr);
  } else {
    ASSERT_NE(read.Data, nullptr);
    EXPECT_EQ(*read.Data, AGame(c.Money));
  }
  for (const std::string& file : c.Logged) {
    EXPECT_TRUE(log.Contains(LogLevel::Warning, file) || log.Contains(LogLevel::Error, file)) << "no line names " << file;
  }
  EXPECT_EQ(log.Count(LogLevel::Warning) + log.Count(LogLevel::Error), c.Logged.size());
  std::vector<std::string> kept;
  // Reads every file in the folder whatever its name, so a planted text counts as kept both in its
  // old place and after being set aside.
  for (const auto& entry : std::filesystem::directory_iterator(folder.Path())) kept.push_back(FileIO::ReadAllText(entry.path()));
  for (const std::string& text : texts) EXPECT_NE(std::find(kept.begin(), kept.end(), text), kept.end()) << "lost: " << text;
}

using Source = SavedGameFile::Source;

// The space after "Save.json " matters: without it the entry would also match a line that names
// only Save.json.bak. SaveBroken expects two lines, one for the bad save and one for continuing
// from the backup, while a read with neither file present logs nothing.
INSTANTIATE_TEST_SUITE_P(
    Files, SavedGameFileRead,
    testing::Values(ReadCase{"BothGood", "good save", "good backup", Source::SaveFile, 2, {}},
                    ReadCase{"SaveBroken", "{\"da", "good backup", Source::Backup, 1, {"Save.json ", "Save.json.bak"}},
                    ReadCase{"SaveMissing", nullptr, "good backup", Source::Backup, 1, {"Save.json.bak"}},
                    ReadCase{"BothBroken", "{", "]", Source::None, 0, {"Save.json ", "Save.json.bak "}},
                    ReadCase{"NeitherThere", nullptr, nullptr, Source::None, 0, {}}),
    [](const testing::TestParamInfo<ReadCase>& c) { return std::string(c.param.Name); });

// A write that fails at one step of writing the backup or the save, as a crash or a full disk
// would: it is reported, and each file holds a whole text of one generation.
struct WriteFault {
  const char* Name;
  // The point in writing one file at which the injected error is thrown.
  FileIO::Step At;
  bool OnBackup;      // the fault hits the backup's write, else the save's
  // Both amounts follow from the starting state, save 2 and backup 1, with a write of 3 under way.
  int SaveMoney;      // the game in the save afterwards
  int BackupMoney;    // and in the backup
};

class SavedGameFileWriteFault : public SavedGameFileTest, public testing::WithParamInterface<WriteFault> {
 protected:
  // The injector is shared by all file writes in the process. Clearing it here also covers a test
  // that ends early, which would otherwise make later tests fail.
  void TearDown() override { FileIO::SetFaultInjector(nullptr); }
};

TEST_P(SavedGameFileWriteFault, AnInterruptedWriteIsReportedAndLeavesWholeFiles) {
  const WriteFault& fault = GetParam();
  ASSERT_TRUE(SavedGameFile::Write(AGame(1), save));
  // The second write is needed to create the backup, so that both files exist before the error
  // strikes.
  ASSERT_TRUE(SavedGameFile::Write(AGame(2), save));
  const std::filesystem::path hit = fault.OnBackup ? backup : save;
  // Checks the file as well as the step, because one Write passes through the same steps for the
  // backup and for the save. The path and the step are captured by value.
  FileIO::SetFaultInjector([hit, at = fault.At](FileIO::Step step, const std::filesystem::path& file) {
    if (step == at && file == hit) throw std::runtime_error("disk full");
  });
  testing_support::LogCapture log;
  // The error thrown inside must not leave Write: callers learn of it from the false result and
  // the log.
  EXPECT_FALSE(SavedGameFile::Write(AGame(3), save));
  FileIO::SetFaultInjector(nullptr);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "disk full"));
  EXPECT_EQ(FileIO::ReadAllText(save), SavedGameFile::Text(AGame(fault.SaveMoney)));
  EXPECT_EQ(FileIO::ReadAllText(backup), SavedGameFile::Text(AGame(fault.BackupMoney)));
  // Listing the whole folder also finds temporary files whose exact names the test does not know.
  // Sorting is needed because directory order is unspecified.
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder.Path())) names.push_back(entry.path().filename());
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"Save.json", "Save.json.bak"})) << "no half-written file is left";
}

using Step = FileIO::Step;

// The backup is written before the save, so an error on the backup leaves the save at 2. Before
// the rename, the file being written keeps its old game. Renamed strikes once the new file is in
// place: BackupRenamed therefore leaves 2 in the backup and SaveRenamed leaves 3 in the save,
// although Write still returns false.
INSTANTIATE_TEST_SUITE_P(
    Steps, SavedGameFileWriteFault,
    testing::Values(WriteFault{"BackupTempOpened", Step::TempOpened, true, 2, 1},
                    WriteFault{"BackupTempWritten", Step::TempWritten, true, 2, 1},
                    WriteFault{"BackupRenamed", Step::Renamed, true, 2, 2},
                    WriteFault{"SaveTempOpened", Step::TempOpened, false, 2, 2},
                    WriteFault{"SaveTempWritten", Step::TempWritten, false, 2, 2},
                    WriteFault{"SaveTempSynced", Step::TempSynced, false, 2, 2},
                    WriteFault{"SaveRenamed", Step::Renamed, false, 3, 2}),
    [](const testing::TestParamInfo<WriteFault>& c) { return std::string(c.param.Name); });

// The first write succeeds because there is nothing to back up yet. The second must make a backup
// first, cannot, and gives up before touching the save.
TEST_F(SavedGameFileTest, AFolderWhereTheBackupBelongsFailsTheWriteAndKeepsTheSave) {
  ASSERT_TRUE(SavedGameFile::Write(AGame(1), save));
  std::filesystem::create_directory(backup);
  testing_support::LogCapture log;
  EXPECT_FALSE(SavedGameFile::Write(AGame(2), save));
  EXPECT_TRUE(log.Contains(LogLevel::Error, backup));
  EXPECT_EQ(FileIO::ReadAllText(save), SavedGameFile::Text(AGame(1)));
  // Unlike a folder in the save's place, this one is not moved aside by a write.
  EXPECT_TRUE(std::filesystem::is_directory(backup));
}

}  // namespace
