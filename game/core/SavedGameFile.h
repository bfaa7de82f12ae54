#pragma once
// Reading and writing the save file for the game manager: a write the file system refuses is
// reported (logged with its cause) instead of thrown, keeping the old save and its backup; a
// read that fails falls back to "<file>.bak" and says which file it used. Touches no file on a
// failed read. Stateless; every call names the file.

#include <memory>
#include <string>

#include "game/data/GameData.h"

namespace game {

class SavedGameFile {
 public:
  enum class Source { SaveFile, Backup, None };

  struct ReadResult {
    std::shared_ptr<GameData> Data;  // null when neither file reads
    Source From = Source::None;
  };

  SavedGameFile() = delete;

  // The document's text: the saved game under the key "data".
  static std::string Text(const GameData& data);
  // Replaces the file, keeping its previous content as "<file>.bak"; false (the cause in the
  // log) when the file system refuses.
  static bool Write(const GameData& data, const std::string& filePath);
  static ReadResult Read(const std::string& filePath);
  static std::string BackupPath(const std::string& filePath) { return filePath + ".bak"; }

 private:
  // The saved game of one file, or null with the cause in the log.
  static std::shared_ptr<GameData> TryRead(const std::string& filePath);
};

}  // namespace game
