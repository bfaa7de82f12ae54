/*
 * Answers questions about the scene by walking its object tree and matching object names,
 * component type names and field names. Only active objects and enabled components are found, so a
 * hidden panel counts as absent. Fields are read through the component's own VisitFields, with
 * FieldReader keeping the one whose name matches. PanelButton chains these steps from a panel type
 * to a point to tap, and a failure at any step gives an empty result.
 */
#include "app/autoplay/ScreenLook.h"

#include "engine/core/FieldVisitor.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/Text.h"

namespace app {
namespace {

// An inactive object ends the search of its whole subtree, and a parent is tested before its
// children, so the outermost match on a branch wins.
engine::GameObject* FindIn(engine::GameObject& object, std::string_view name) {
  if (!object.ActiveInHierarchy()) return nullptr;
  if (object.Name() == name) return &object;
  for (const auto& child : object.Children()) {
    if (engine::GameObject* found = FindIn(*child, name)) return found;
  }
  return nullptr;
}

// Reads one field of a component through the declaration its loader and copier use.
class FieldReader final : public engine::FieldVisitor {
 public:
  explicit FieldReader(std::string_view name) : _name(name) {}

  void Reference(std::string_view name, engine::WeakBase& reference, const engine::ReferenceKind&) override {
    if (name == _name) Target = reference.GetObject();
  }
  void Field(std::string_view name, std::string& value) override {
    // Keeps a pointer to the component's own string, not a copy, so it must not be used once the
    // component is gone.
    if (name == _name) Text = &value;
  }

  engine::Object* Target = nullptr;
  const std::string* Text = nullptr;

 private:
  std::string_view _name;
};

// A reference may point at an object or at one of its components; both lead to the object. An
// empty reference gives null, since dynamic_cast passes null through.
engine::GameObject* ObjectOf(engine::Object* target) {
  if (auto* object = dynamic_cast<engine::GameObject*>(target)) return object;
  if (auto* component = dynamic_cast<engine::Component*>(target)) return &component->GetGameObject();
  return nullptr;
}

}  // namespace

engine::GameObject* ScreenLook::FindObject(std::string_view name) const {
  for (const auto& root : _scene.Roots()) {
    if (engine::GameObject* found = FindIn(*root, name)) return found;
  }
  return nullptr;
}

engine::Component* ScreenLook::FindComponent(std::string_view typeName) const {
  engine::Component* found = nullptr;
  ForEachComponent(typeName, [&found](engine::Component& component) {
    // The walk has no early stop, so this test is what keeps the first match from being
    // overwritten by later ones.
    if (found == nullptr) found = &component;
  });
  return found;
}

engine::GameObject* ScreenLook::ReferencedObject(engine::Component& component, std::string_view field) {
  FieldReader reader(field);
  component.VisitFields(reader);
  engine::GameObject* object = ObjectOf(reader.Target);
  return object != nullptr && object->IsLive() ? object : nullptr;
}

bool ScreenLook::StringFieldIs(engine::Component& component, std::string_view field, std::string_view value) {
  FieldReader reader(field);
  component.VisitFields(reader);
  // The null test tells a missing field from an empty one; comparing StringField's result would
  // let a missing field match an empty value.
  return reader.Text != nullptr && *reader.Text == value;
}

std::string_view ScreenLook::StringField(engine::Component& component, std::string_view field) {
  FieldReader reader(field);
  component.VisitFields(reader);
  return reader.Text != nullptr ? std::string_view(*reader.Text) : std::string_view();
}

bool ScreenLook::IsUnder(const engine::GameObject& object, std::string_view typeName) {
  // Starts at the parent, so a component of that type on the object itself does not count.
  for (const engine::GameObject* above = object.Parent(); above != nullptr; above = above->Parent()) {
    for (const auto& component : above->Components()) {
      if (component->TypeName() == typeName && component->IsActiveAndEnabled()) return true;
    }
  }
  return false;
}

std::string_view ScreenLook::TextOf(const engine::GameObject* label) {
  if (label == nullptr) return {};
  const auto* text = label->GetComponent<engine::ui::Text>();
  return text != nullptr ? std::string_view(text->GetText()) : std::string_view();
}

std::optional<engine::Vector2> ScreenLook::ScreenPoint(const engine::GameObject* element) {
  if (element == nullptr || !element->ActiveInHierarchy()) return std::nullopt;
  // The position's x and y are used directly as pixels, with no camera conversion.
  const engine::Vector3 centre = element->GetTransform().Position();
  const engine::Vector2 point(centre.x, centre.y);
  // A row scrolled out of its list's view is not on screen: a tap there would land on
  // whatever lies over it (the panel's frame, its hint), not on the row.
  if (!engine::ui::RectMask::IsUnclipped(*element, point)) return std::nullopt;
  return point;
}

std::optional<engine::Vector2> ScreenLook::PanelButton(std::string_view panelType, std::string_view field) const {
  engine::Component* panel = FindComponent(panelType);
  if (panel == nullptr) return std::nullopt;
  return ScreenPoint(ReferencedObject(*panel, field));
}

}  // namespace app
