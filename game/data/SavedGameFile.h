#pragma once
// Reading and writing the save file for the game manager and the start panel. A save is
// read whole and checked against the tables (SavedGameCheck) before anything is built from
// it; one that cannot be played with, in whatever way (not JSON, not a game, values the tables
// lack, a folder in its place), is set aside as "<file>.corrupt" (numbered, never
// overwriting), never deleted, with one log line saying why. A read falls back to
// "<file>.bak" and says which file it used. A write keeps the previous save as the backup
// only when that save loads as a game, so a bad file never replaces a good backup; a write the
// file system refuses is reported (logged with its cause) instead of thrown. The one owner of
// the backup rule: nothing else writes or reads "<file>.bak". Stateless; every call names the
// file.

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "game/data/GameData.h"

namespace game {

class SavedGameFile {
 public:
  enum class Source { SaveFile, Backup, None };
  // Why a file could not be played with: it does not read as a saved game at all, or it
  // does but holds values the tables lack.
  enum class Fault { Unreadable, NotInTables };

  struct SetAsideFile {
    std::filesystem::path From;
    std::filesystem::path To;  // empty when even moving it failed (logged)
    Fault Why = Fault::Unreadable;
  };

  struct ReadResult {
    std::shared_ptr<GameData> Data;  // null when neither file reads
    Source From = Source::None;
    // The files this read found unplayable and moved aside, the save's first.
    std::vector<SetAsideFile> SetAside;
  };

  SavedGameFile() = delete;

  // The document's text: the saved game under the key "data".
  static std::string Text(const GameData& data);
  // Replaces the file, keeping its previous content as "<file>.bak" when it loads as a game
  // (else setting it aside); false (the cause in the log) when the file system refuses.
  static bool Write(const GameData& data, const std::string& filePath);
  // The save, else its backup; unplayable files met on the way are set aside.
  static ReadResult Read(const std::string& filePath);
  static std::string BackupPath(const std::string& filePath) { return filePath + ".bak"; }

 private:
  struct Attempt {
    std::shared_ptr<GameData> Data;
    bool Missing = false;
    Fault Why = Fault::Unreadable;
    std::string Problem;
  };

  // The playable game of one file, or why there is none.
  static Attempt TryRead(const std::string& filePath);
  static SetAsideFile SetAside(const std::string& filePath, const Attempt& attempt);
};

}  // namespace game
