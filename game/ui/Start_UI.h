#pragma once
// The panel shown after a successful store login: a new game (asking first, with the confirm
// held back, when a save would be replaced), continuing the save when one loads (the save
// file or its backup, which the note under the buttons names), or logging out. A save that
// cannot be played is set aside when the panel looks at it, and the note says so in the
// player's words. One per scene, published in Instance; the game manager shows it on the login event and
// its close turns the control layer back on. Its button handlers are added when it starts.

#include <string>

#include "engine/core/Weak.h"
#include "engine/ui/Text.h"
#include "game/data/SavedGameFile.h"
#include "game/input/MyItemButton_UI.h"
#include "game/ui/Panel_UI.h"

namespace game {

class Start_UI : public PanelOf<Start_UI> {
  ENGINE_COMPONENT(Start_UI)

 public:
  static constexpr int NewGameConfirmSeconds = 5;
  static constexpr const char* NewGameQuestion = "开始新游戏将清除已有的游戏存档，是否清除？";

  Start_UI() = default;
  // A copy keeps the scene references, not the handlers of the original.
  Start_UI(const Start_UI& other)
      : PanelOf<Start_UI>(other),
        myItemButton_UI_NewGame(other.myItemButton_UI_NewGame),
        myItemButton_UI_ContinueGame(other.myItemButton_UI_ContinueGame),
        myItemButton_UI_Logout(other.myItemButton_UI_Logout),
        saveNote_Text(other.saveNote_Text) {}

  engine::Weak<MyItemButton_UI> myItemButton_UI_NewGame;
  engine::Weak<MyItemButton_UI> myItemButton_UI_ContinueGame;
  engine::Weak<MyItemButton_UI> myItemButton_UI_Logout;
  // Under the buttons: which file continuing would read, or that a save could not be read.
  engine::Weak<engine::ui::Text> saveNote_Text;

  // Continues only when a save loads; otherwise nothing happens.
  void OnContinueGameButtonClicked();
  // Starts at once without a save; with one, asks through the notice first.
  void OnNewGameButtonClicked();
  void OnLogoutButtonClicked();

  // Whether the continue button has anything to continue, as the panel last looked.
  bool CanContinue() const { return _savedGame != SavedGameFile::Source::None; }
  // Tells the player about saves that were just found unplayable and set aside (by a
  // continue that failed, say); the note stays until a game starts.
  void NoteSetAside(const std::vector<SavedGameFile::SetAsideFile>& setAside);
  std::string SaveNote() const { return _saveNote; }

  void VisitFields(engine::FieldVisitor& visitor) override;

 protected:
  void OnEnable() override;
  void Start() override;
  void OnDestroy() override;

 private:
  void StartNewGame();
  void LookAtTheSave();
  void ShowContinueAndNote();

  SavedGameFile::Source _savedGame = SavedGameFile::Source::None;
  std::string _setAsideNote;
  std::string _saveNote;
};

}  // namespace game
