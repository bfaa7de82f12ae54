/*
 * Hooks the login button to a handler that hides the panel and then asks the session to log in.
 */
#include "game/ui/Login_UI.h"

#include "game/base/SessionFront.h"

namespace game {

void Login_UI::OnLoginButtonClicked() {
  // Hidden first, so an answer that shows this panel again during Login is not undone.
  Hide();
  if (SessionFront* session = SessionFront::Instance()) session->Login();
}

void Login_UI::VisitFields(engine::FieldVisitor& visitor) {
  engine::Reference(visitor, "myItemButton_UI_Login", myItemButton_UI_Login);
  VisitPanelFields(visitor);
}

void Login_UI::Start() {
  Panel_UI::Start();
  if (myItemButton_UI_Login) myItemButton_UI_Login->OnItemButtonClicked.Add<&Login_UI::OnLoginButtonClicked>(this);
}

void Login_UI::OnDestroy() {
  if (myItemButton_UI_Login) myItemButton_UI_Login->OnItemButtonClicked.Remove<&Login_UI::OnLoginButtonClicked>(this);
  Panel_UI::OnDestroy();
}

}  // namespace game
