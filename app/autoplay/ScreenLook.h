#pragma once
// What the autoplay bot sees of the running game, as a player sees the screen: which panels
// and buttons are up and where (screen pixels), where the hero, the other fighters and the map's
// buildings and exits stand, and the hero's and allies' state bars. It only reads the scene
// and the game's published state; every action goes through the input service. Made by the
// autoplay driver and asked once per frame; it keeps no pointers between frames.

#include <optional>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Scene.h"

namespace app {

class ScreenLook {
 public:
  explicit ScreenLook(const engine::Scene& scene) : _scene(scene) {}

  // The first live object of that name, depth first from the scene's roots.
  engine::GameObject* FindObject(std::string_view name) const;
  // The first component of that type on a live object.
  engine::Component* FindComponent(std::string_view typeName) const;
  // The object a component's reference field points at, when it is live.
  static engine::GameObject* ReferencedObject(engine::Component& component, std::string_view field);
  // Whether a string field of a component, as its fields declare it, holds `value`.
  static bool StringFieldIs(engine::Component& component, std::string_view field, std::string_view value);
  // A string field of a component (empty when it has none of that name).
  static std::string_view StringField(engine::Component& component, std::string_view field);
  // Whether `object` lies under a live component of `typeName` (a row under its panel).
  static bool IsUnder(const engine::GameObject& object, std::string_view typeName);
  // The text a label element shows (empty when it has no label).
  static std::string_view TextOf(const engine::GameObject* label);
  // The centre of a live on-screen element in pixels (origin bottom-left); nothing when a
  // mask hides that point (a row scrolled out of its list's view), as a player cannot tap it.
  static std::optional<engine::Vector2> ScreenPoint(const engine::GameObject* element);

  // The on-screen button that `panelType`'s `field` refers to, when the panel is up.
  std::optional<engine::Vector2> PanelButton(std::string_view panelType, std::string_view field) const;
  bool PanelShown(std::string_view panelType) const { return FindComponent(panelType) != nullptr; }

  // Visits every live component of `typeName` with `visit(component)`.
  template <class Visit>
  void ForEachComponent(std::string_view typeName, Visit&& visit) const {
    for (const auto& root : _scene.Roots()) VisitComponents(*root, typeName, visit);
  }

 private:
  template <class Visit>
  static void VisitComponents(engine::GameObject& object, std::string_view typeName, Visit& visit) {
    if (!object.ActiveInHierarchy()) return;
    for (const auto& component : object.Components()) {
      if (component->TypeName() == typeName && component->IsActiveAndEnabled()) visit(*component);
    }
    for (const auto& child : object.Children()) VisitComponents(*child, typeName, visit);
  }

  const engine::Scene& _scene;
};

}  // namespace app
