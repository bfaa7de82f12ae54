/*
 * Stores the game as one JSON document and turns exceptions into results the caller can test. Text
 * and Write both build their document through DocumentOf, so they share one layout. Read sends the
 * save file and then the backup through TryRead.
 */
#include "game/core/SavedGameFile.h"

#include <exception>
#include <filesystem>
#include <stdexcept>

#include "engine/base/Log.h"
#include "game/data/MyJsonTool.h"

namespace game {
namespace {

constexpr const char* DataKey = "data";

MyJsonTool DocumentOf(const GameData& data) {
  MyJsonTool document;
  document.Add(DataKey, data);
  return document;
}

}  // namespace

std::string SavedGameFile::Text(const GameData& data) { return DocumentOf(data).GetJsonString(); }

bool SavedGameFile::Write(const GameData& data, const std::string& filePath) {
  try {
    DocumentOf(data).SaveJson_ToJsonFilePath(filePath, MyJsonTool::Backup::Keep);
    return true;
  } catch (const std::exception& error) {
    engine::Log::Error("saving the game to {} failed: {}", filePath, error.what());
    return false;
  }
}

SavedGameFile::ReadResult SavedGameFile::Read(const std::string& filePath) {
  if (auto data = TryRead(filePath)) return {std::move(data), Source::SaveFile};
  const std::string backup = BackupPath(filePath);
  if (auto data = TryRead(backup)) {
    engine::Log::Warning("continuing from the backup {}", backup);
    return {std::move(data), Source::Backup};
  }
  // The defaults of ReadResult, null Data and Source::None; both failed attempts have logged their
  // cause by now.
  return {};
}

std::shared_ptr<GameData> SavedGameFile::TryRead(const std::string& filePath) {
  try {
    // Tested first so a missing file or a directory gets a plain cause in the log. The test can
    // itself throw on a file system error, which the catch below also turns into null.
    if (!std::filesystem::is_regular_file(filePath)) throw std::runtime_error("no such file");
    MyJsonTool document;
    document.LoadJson_ByJsonFilePath_NotResourcesLoad(filePath);
    auto data = std::make_shared<GameData>(document.Get<GameData>(DataKey));
    // A game without a hero cannot be played; count it as unreadable rather than crash later.
    if (!data->PlayerData) throw std::runtime_error("the saved game has no hero (PlayerData is null)");
    return data;
  } catch (const std::exception& error) {
    engine::Log::Warning("cannot read the saved game {}: {}", filePath, error.what());
    return nullptr;
  }
}

}  // namespace game
