/*
 * Decides what the start panel offers by trying to read the save. On enable, LookAtTheSave records
 * where the save came from and hands files set aside to NoteSetAside, which ends in
 * ShowContinueAndNote to switch the continue button and compose the note. The button handlers rely
 * on the recorded _savedGame instead of reading again, and hide the panel before calling the
 * session.
 */
#include "game/ui/Start_UI.h"

#include <fmt/format.h>

#include "game/base/SessionFront.h"
#include "game/data/MyCommonData.h"
#include "game/ui/Notice_UI.h"

namespace game {

namespace {

using Source = SavedGameFile::Source;

std::string SetAsideText(const SavedGameFile::SetAsideFile& file) {
  const char* why = file.Why == SavedGameFile::Fault::NotInTables ? "存档中有本游戏没有的内容，无法读取" : "存档已损坏，无法读取";
  // With no new path there is no file name to report, only the reason.
  if (file.To.empty()) return why;
  return fmt::format("{}，已另存为 {}", why, file.To.filename().string());
}

}  // namespace

void Start_UI::NoteSetAside(const std::vector<SavedGameFile::SetAsideFile>& setAside) {
  // An empty list keeps an earlier note, so looking again does not wipe it. Of several files only
  // the first is named.
  if (!setAside.empty()) _setAsideNote = SetAsideText(setAside.front());
  ShowContinueAndNote();
}

// Reads the save as continuing would, so continue is offered only when it can work; an
// unplayable file met here goes aside at once and is not offered again.
void Start_UI::LookAtTheSave() {
  _savedGame = Source::None;
  if (MyCommonData::SaveFilePath.empty()) return;
  SavedGameFile::ReadResult read = SavedGameFile::Read(MyCommonData::SaveFilePath);
  _savedGame = read.From;
  NoteSetAside(read.SetAside);
}

void Start_UI::ShowContinueAndNote() {
  if (myItemButton_UI_ContinueGame) myItemButton_UI_ContinueGame->GetGameObject().SetActive(CanContinue());
  // Starts again from _setAsideNote, so repeated calls do not append the same hint twice.
  std::string note = _setAsideNote;
  // If the main file was set aside and the backup loads, the note gives the reason, then the
  // backup hint; if nothing loads, the reason is followed by advice to start a new game.
  if (_savedGame == Source::Backup) {
    note += note.empty() ? "继续游戏将读取备份存档 Save.json.bak" : "；继续游戏将读取备份存档 Save.json.bak";
  } else if (!note.empty() && _savedGame == Source::None) {
    note += "，请开始新游戏";
  }
  _saveNote = note;
  if (saveNote_Text) saveNote_Text->SetText(_saveNote);
}

void Start_UI::OnContinueGameButtonClicked() {
  if (!CanContinue()) return;
  // Cleared before GameStart, so a note that a failed continue hands to NoteSetAside survives.
  _setAsideNote.clear();
  Hide();
  if (SessionFront* session = SessionFront::Instance()) session->GameStart(false);
}

void Start_UI::OnNewGameButtonClicked() {
  if (!CanContinue()) {
    StartNewGame();
    return;
  }
  Notice_UI* notice = Notice_UI::Instance;
  // Without the question in the scene a save would be replaced unasked: start nothing.
  if (notice == nullptr) return;
  // Only the yes answer has a callback; after no, this panel stays as it was.
  notice->Show(NewGameQuestion, "是", "否", [this] { StartNewGame(); }, nullptr, NewGameConfirmSeconds);
}

void Start_UI::OnLogoutButtonClicked() {
  Hide();
  if (SessionFront* session = SessionFront::Instance()) session->Logout();
}

void Start_UI::StartNewGame() {
  _setAsideNote.clear();
  Hide();
  if (SessionFront* session = SessionFront::Instance()) session->GameStart(true);
}

void Start_UI::VisitFields(engine::FieldVisitor& visitor) {
  engine::Reference(visitor, "myItemButton_UI_NewGame", myItemButton_UI_NewGame);
  engine::Reference(visitor, "myItemButton_UI_ContinueGame", myItemButton_UI_ContinueGame);
  engine::Reference(visitor, "myItemButton_UI_Logout", myItemButton_UI_Logout);
  engine::Reference(visitor, "saveNote_Text", saveNote_Text);
  VisitPanelFields(visitor);
}

void Start_UI::OnEnable() {
  Panel_UI::OnEnable();
  // Repeated on each enable, so a save written since the last showing is offered.
  LookAtTheSave();
}

void Start_UI::Start() {
  Panel_UI::Start();
  if (myItemButton_UI_ContinueGame) myItemButton_UI_ContinueGame->OnItemButtonClicked.Add<&Start_UI::OnContinueGameButtonClicked>(this);
  if (myItemButton_UI_NewGame) myItemButton_UI_NewGame->OnItemButtonClicked.Add<&Start_UI::OnNewGameButtonClicked>(this);
  if (myItemButton_UI_Logout) myItemButton_UI_Logout->OnItemButtonClicked.Add<&Start_UI::OnLogoutButtonClicked>(this);
}

// Mirrors the handlers added in Start; a new button needs a line in both.
void Start_UI::OnDestroy() {
  if (myItemButton_UI_ContinueGame) myItemButton_UI_ContinueGame->OnItemButtonClicked.Remove<&Start_UI::OnContinueGameButtonClicked>(this);
  if (myItemButton_UI_NewGame) myItemButton_UI_NewGame->OnItemButtonClicked.Remove<&Start_UI::OnNewGameButtonClicked>(this);
  if (myItemButton_UI_Logout) myItemButton_UI_Logout->OnItemButtonClicked.Remove<&Start_UI::OnLogoutButtonClicked>(this);
  Panel_UI::OnDestroy();
}

}  // namespace game
