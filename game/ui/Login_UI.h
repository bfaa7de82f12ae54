#pragma once
// The panel that asks for a store login: one button, which hides the panel and asks the game
// for an interactive login; the answer (start panel or this panel again) comes as a login
// event. One per scene, published in Instance; the game manager shows it when the silent
// login is refused and on every refusal or logout. Nothing runs on its close.

#include "engine/core/Weak.h"
#include "game/input/MyItemButton_UI.h"
#include "game/ui/Panel_UI.h"

namespace game {

class Login_UI : public PanelOf<Login_UI> {
  ENGINE_COMPONENT(Login_UI)

 public:
  Login_UI() = default;
  Login_UI(const Login_UI& other) : PanelOf<Login_UI>(other), myItemButton_UI_Login(other.myItemButton_UI_Login) {}

  engine::Weak<MyItemButton_UI> myItemButton_UI_Login;

  void OnLoginButtonClicked();

  void VisitFields(engine::FieldVisitor& visitor) override;

 protected:
  void Start() override;
  void OnDestroy() override;
};

}  // namespace game
