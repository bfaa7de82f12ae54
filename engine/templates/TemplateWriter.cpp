/*
 * Turns live object trees into ordered JSON without changing them. WriteObject walks a tree
 * recursively, and a JsonFieldWriter passed to each component's VisitFields stores the declared
 * fields under the names the reader looks up. The list of roots goes down through the whole walk,
 * because a reference is written as a path that has to start at one of them.
 */
#include "engine/templates/TemplateWriter.h"

#include <algorithm>

namespace engine {
namespace {

using Json = nlohmann::ordered_json;

template <int N>
Json ToArray(const glm::vec<N, float>& value) {
  Json array = Json::array();
  for (int i = 0; i < N; ++i) array.push_back(value[i]);
  return array;
}

// The path of `object` from one of `roots` ("Hero/Body"), or empty when outside them.
std::string PathOf(const GameObject& object, const std::vector<const GameObject*>& roots) {
  std::vector<const GameObject*> chain;
  for (const GameObject* node = &object; node != nullptr; node = node->Parent()) chain.push_back(node);
  // The chain holds at least the object itself, so back() is valid. It is the topmost ancestor
  // that is compared, so a root must have no parent for paths under it to be found.
  if (std::find(roots.begin(), roots.end(), chain.back()) == roots.end()) return {};
  std::string path;
  // The chain was collected upwards, so it is read backwards: Hand_R, Body, Hero becomes
  // "Hero/Body/Hand_R".
  for (auto node = chain.rbegin(); node != chain.rend(); ++node) {
    if (!path.empty()) path += '/';
    path += (*node)->Name();
  }
  return path;
}

// A path can name only a GameObject, so a component is written as its owner's path, and on reading
// the field's kind picks the component again.
GameObject* OwnerOf(Object& object) {
  if (auto* gameObject = dynamic_cast<GameObject*>(&object)) return gameObject;
  if (auto* component = dynamic_cast<Component*>(&object)) return &component->GetGameObject();
  return nullptr;
}

class JsonFieldWriter final : public FieldVisitor {
 public:
  JsonFieldWriter(Json& out, const std::vector<const GameObject*>& roots) : _out(out), _roots(roots) {}

  void Field(std::string_view name, bool& value) override { _out[std::string(name)] = value; }
  void Field(std::string_view name, int& value) override { _out[std::string(name)] = value; }
  void Field(std::string_view name, float& value) override { _out[std::string(name)] = value; }
  void Field(std::string_view name, std::string& value) override { _out[std::string(name)] = value; }
  void Field(std::string_view name, Vector2& value) override { _out[std::string(name)] = ToArray<2>(value); }
  void Field(std::string_view name, Vector3& value) override { _out[std::string(name)] = ToArray<3>(value); }
  void Field(std::string_view name, Vector4& value) override { _out[std::string(name)] = ToArray<4>(value); }
  void Field(std::string_view name, Quaternion& value) override {
    _out[std::string(name)] = Json::array({value.x, value.y, value.z, value.w});
  }
  void Field(std::string_view name, std::vector<std::string>& value) override { _out[std::string(name)] = value; }
  void Reference(std::string_view name, WeakBase& reference, const ReferenceKind&) override {
    _out[std::string(name)] = PathJson(reference);
  }
  void ReferenceList(std::string_view name, ReferenceListAccess& list, const ReferenceKind&) override {
    Json array = Json::array();
    // An element without a path is written as null, not skipped, so the others keep their
    // positions.
    for (std::size_t i = 0; i < list.Size(); ++i) array.push_back(PathJson(list.At(i)));
    _out[std::string(name)] = std::move(array);
  }

 private:
  // Gives null for an empty reference, for a target that is neither a GameObject nor a component,
  // and for one outside the roots.
  Json PathJson(const WeakBase& reference) const {
    Object* target = reference.GetObject();
    GameObject* owner = target ? OwnerOf(*target) : nullptr;
    const std::string path = owner ? PathOf(*owner, _roots) : std::string();
    return path.empty() ? Json(nullptr) : Json(path);
  }

  Json& _out;
  const std::vector<const GameObject*>& _roots;
};

Json WriteObject(const GameObject& object, const std::vector<const GameObject*>& roots) {
  Json json;
  json["name"] = object.Name();
  json["active"] = object.ActiveSelf();
  json["layer"] = object.Layer();
  const Transform& transform = object.GetTransform();
  const Quaternion rotation = transform.LocalRotation();
  // Each inner pair starts with a string, so the JSON library builds an object from this list, not
  // an array. The rotation goes out only as x, y, z, w, since the reader refuses a transform that
  // also has "euler".
  json["transform"] = {{"position", ToArray<3>(transform.LocalPosition())},
                       {"rotation", Json::array({rotation.x, rotation.y, rotation.z, rotation.w})},
                       {"scale", ToArray<3>(transform.LocalScale())}};
  // Made an array up front, so an object without components gets [] and not null, which the reader
  // would refuse; children are handled alike.
  Json components = Json::array();
  for (const auto& component : object.Components()) {
    Json entry;
    // Set before the fields, because ordered_json keeps insertion order and "type" then leads the
    // entry.
    entry["type"] = std::string(component->TypeName());
    JsonFieldWriter writer(entry, roots);
    component->VisitFields(writer);
    components.push_back(std::move(entry));
  }
  json["components"] = std::move(components);
  Json children = Json::array();
  for (const auto& child : object.Children()) children.push_back(WriteObject(*child, roots));
  json["children"] = std::move(children);
  return json;
}

}  // namespace

nlohmann::ordered_json TemplateWriter::WriteTemplate(const GameObject& root) { return WriteObject(root, {&root}); }

nlohmann::ordered_json TemplateWriter::WriteScene(std::string_view name, const std::vector<const GameObject*>& roots) {
  Json scene;
  scene["name"] = std::string(name);
  Json objects = Json::array();
  // Each tree gets the full list of roots, so a reference from one root's tree into another still
  // becomes a path.
  for (const GameObject* root : roots) objects.push_back(WriteObject(*root, roots));
  scene["objects"] = std::move(objects);
  return scene;
}

}  // namespace engine
