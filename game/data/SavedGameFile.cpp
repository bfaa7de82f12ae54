/*
 * Stores a game as a one-node document and reads it back, with a backup file as second choice.
 * Write and Read both judge an existing file through TryRead, which turns load errors and failed
 * checks into an Attempt; a file that is present but unplayable then goes to SetAside.
 */
#include "game/data/SavedGameFile.h"

#include <exception>
#include <system_error>

#include "engine/base/Log.h"
#include "engine/resources/FileIO.h"
#include "game/data/MyJsonTool.h"
#include "game/data/SavedGameCheck.h"

namespace game {
namespace {

using engine::resources::FileIO;

// Write and TryRead must agree on this key: a document without it makes Get throw, and the save
// then counts as unreadable.
constexpr const char* DataKey = "data";

MyJsonTool DocumentOf(const GameData& data) {
  MyJsonTool document;
  document.Add(DataKey, data);
  return document;
}

// Whether anything at all stands at the path, a dangling link or a folder included.
bool SomethingAt(const std::string& filePath) {
  std::error_code error;
  return std::filesystem::exists(std::filesystem::symlink_status(filePath, error));
}

}  // namespace

std::string SavedGameFile::Text(const GameData& data) { return DocumentOf(data).GetJsonString(); }

bool SavedGameFile::Write(const GameData& data, const std::string& filePath) {
  try {
    // The document is built before any file is touched, so a failure here leaves the save and its
    // backup as they were.
    const MyJsonTool document = DocumentOf(data);
    if (SomethingAt(filePath)) {
      // Only a save that loads as a game may become the backup: the backup may be the only
      // good copy left.
      const Attempt current = TryRead(filePath);
      // The backup is written before the save is replaced, so if the later write fails the old
      // game is still in both places. If an unplayable file cannot be moved away, the write stops
      // rather than overwrite it.
      if (current.Data) FileIO::AtomicReplace(BackupPath(filePath), FileIO::ReadAllText(filePath));
      else if (SetAside(filePath, current).To.empty()) return false;
    }
    document.SaveJson_ToJsonFilePath(filePath);
    return true;
  } catch (const std::exception& error) {
    engine::Log::Error("saving the game to {} failed: {}", filePath, error.what());
    return false;
  }
}

SavedGameFile::ReadResult SavedGameFile::Read(const std::string& filePath) {
  ReadResult result;
  for (const auto& [path, source] : {std::pair{filePath, Source::SaveFile}, std::pair{BackupPath(filePath), Source::Backup}}) {
    Attempt attempt = TryRead(path);
    if (attempt.Data) {
      if (source == Source::Backup) engine::Log::Warning("continuing from the backup {}", path);
      result.Data = std::move(attempt.Data);
      result.From = source;
      return result;
    }
    // A missing file leaves no record; with both missing, the result has null Data, From None and
    // an empty list.
    if (!attempt.Missing) result.SetAside.push_back(SetAside(path, attempt));
  }
  return result;
}

SavedGameFile::Attempt SavedGameFile::TryRead(const std::string& filePath) {
  Attempt attempt;
  if (!SomethingAt(filePath)) {
    attempt.Missing = true;
    return attempt;
  }
  try {
    MyJsonTool document;
    document.LoadJson_ByJsonFilePath_NotResourcesLoad(filePath);
    auto data = std::make_shared<GameData>(document.Get<GameData>(DataKey));
    attempt.Problem = SavedGameCheck::FirstProblem(*data);
    // Data is set only when no check complains. Otherwise the hero decides the fault: without one
    // the file counts as Unreadable, with one as NotInTables.
    if (attempt.Problem.empty()) attempt.Data = std::move(data);
    else attempt.Why = data->PlayerData ? Fault::NotInTables : Fault::Unreadable;
  } catch (const std::exception& error) {
    attempt.Problem = error.what();
  }
  return attempt;
}

SavedGameFile::SetAsideFile SavedGameFile::SetAside(const std::string& filePath, const Attempt& attempt) {
  SetAsideFile aside{filePath, {}, attempt.Why};
  try {
    // If the move throws, To stays empty, which Write takes as its signal to give up.
    aside.To = FileIO::SetAside(filePath);
    engine::Log::Warning("the saved game {} cannot be played ({}): kept as {}", filePath, attempt.Problem,
                         aside.To.filename().string());
  } catch (const std::exception& error) {
    engine::Log::Error("the saved game {} cannot be played ({}) and {}", filePath, attempt.Problem, error.what());
  }
  return aside;
}

}  // namespace game
