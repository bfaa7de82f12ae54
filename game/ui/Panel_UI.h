#pragma once
// The shape every panel shares: Show activates the panel's object (and restarts its fill task
// where it has one), Hide deactivates it and then runs OnClose, an optional close button hides
// it. Panels register by type name while they exist, so the game manager's router finds the
// ones that are in the scene without including them. Derive through PanelOf<T>, which gives
// the panel its static Instance, published when it is first enabled and kept while hidden.

#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Weak.h"
#include "engine/tasks/Task.h"
#include "game/base/CallbackList.h"
#include "game/input/MyItemButton_UI.h"

namespace game {

class Panel_UI : public engine::Component {
 public:
  Panel_UI() = default;
  // A copy keeps the scene reference, not the handlers: they belong to the original.
  Panel_UI(const Panel_UI& other) : engine::Component(other), myItemButton_UI_Close(other.myItemButton_UI_Close) {}

  // Optional: a tap on it hides the panel.
  engine::Weak<MyItemButton_UI> myItemButton_UI_Close;
  // Run after every Hide, with the panel already inactive.
  CallbackList<> OnClose;

  void Show();
  void Hide();
  bool IsShown() const { return GetGameObject().ActiveSelf(); }

  // The registered panel of this type name, or nullptr when the scene has none.
  static Panel_UI* Find(std::string_view typeName);

 protected:
  // A panel that fills itself over frames (a list from the saved game) says so and gives the
  // task; a second Show stops the running fill and starts a fresh one.
  virtual bool HasFill() const { return false; }
  virtual engine::Task Fill();
  virtual void Publish(bool /*published*/) {}

  void VisitPanelFields(engine::FieldVisitor& visitor) {
    engine::Reference(visitor, "myItemButton_UI_Close", myItemButton_UI_Close);
  }

  void OnEnable() override;
  void Start() override;
  void OnDestroy() override;

 private:
  void Register();
  void Unregister();
  bool _registered = false;
};

template <class Derived>
class PanelOf : public Panel_UI {
 public:
  static inline Derived* Instance = nullptr;

 protected:
  void Publish(bool published) override {
    if (published) {
      Instance = static_cast<Derived*>(this);
    } else if (Instance == this) {
      Instance = nullptr;
    }
  }
};

}  // namespace game
