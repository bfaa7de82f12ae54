/*
 * Parses JSON text into detached object trees in two passes. TreeBuilder first builds the objects
 * recursively, creating components through ComponentRegistry and letting a JsonFieldReader visit
 * their declared fields. A reference may name an object that comes later in the file, so its path
 * is only queued, in a list that the builder shares with its readers. Once all the roots exist,
 * ResolveReferences binds the queued entries. A Place travels along with the values, so that a bad
 * one can be reported with its file, object and component.
 */
#include "engine/templates/TemplateReader.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <cfloat>
#include <climits>
#include <cmath>
#include <set>

#include "engine/templates/ComponentRegistry.h"
#include "engine/templates/ContentError.h"

namespace engine {
namespace {

using Json = nlohmann::ordered_json;

// Where in the file we are, for error messages.
struct Place {
  // Borrowed from the reader's fileName argument, which outlives the builder and the queued copies
  // of this Place.
  std::string_view File;
  std::string ObjectPath;
  std::string Component;

  [[noreturn]] void Fail(std::string_view detail) const {
    std::string where = fmt::format("{}: object '{}'", File, ObjectPath);
    // Component is empty for faults of the object itself, and that part of the message is then
    // left out.
    if (!Component.empty()) where += fmt::format(": component {}", Component);
    throw ContentError(fmt::format("{}: {}", where, detail));
  }
};

// A reference waiting for its target. Target points into a component or its reference list, so the
// component must stay alive and the list must keep its size until the entry is resolved. Where is
// a copy, because the reader that queued the entry is gone by then.
struct PendingReference {
  WeakBase* Target;
  std::string Path;
  const ReferenceKind* Kind;
  Place Where;
  std::string Field;
};

// Nesting deeper than this is refused before it can exhaust the stack (objects are built and
// torn down recursively); real templates stay within a dozen levels.
constexpr int MaxObjectDepth = 256;

// A JSON number converted to float would be infinite (or undefined) past the float range.
float ReadNumber(const Json& value, const Place& place, std::string_view field) {
  if (!value.is_number()) place.Fail(fmt::format("field '{}': expected a number", field));
  const double number = value.get<double>();
  // For example, 1e39 is a finite double but lies past FLT_MAX, about 3.4e38, so it is refused
  // here.
  if (!std::isfinite(number) || std::fabs(number) > static_cast<double>(FLT_MAX)) {
    place.Fail(fmt::format("field '{}': {} is out of range for a float", field, value.dump()));
  }
  return static_cast<float>(number);
}

// Whole numbers only, inside [low, high]; a double is compared before it is cast.
int ReadWholeNumber(const Json& value, double low, double high, const Place& place, std::string_view field) {
  // The 0.0 only keeps get from throwing on a non-number; the next test still refuses it. 3.0
  // passes as a whole number, 3.5 does not.
  const double number = value.is_number() ? value.get<double>() : 0.0;
  if (!value.is_number() || std::floor(number) != number) place.Fail(fmt::format("field '{}': expected a whole number", field));
  // A double holds the int limits exactly, so 2147483648 is seen to exceed 2147483647 here, before
  // a cast that could not represent it.
  if (number < low || number > high) {
    place.Fail(fmt::format("field '{}': {} is out of range ({} to {})", field, value.dump(), low, high));
  }
  return static_cast<int>(number);
}

// The length must match exactly: [1, 2] for a three-part vector is refused, not padded. The
// elements then go through ReadNumber for the float range check.
template <int N>
glm::vec<N, float> ReadVector(const Json& value, const Place& place, std::string_view field) {
  if (!value.is_array() || value.size() != N || !std::all_of(value.begin(), value.end(), [](const Json& v) { return v.is_number(); })) {
    place.Fail(fmt::format("field '{}': expected an array of {} numbers", field, N));
  }
  glm::vec<N, float> result;
  for (int i = 0; i < N; ++i) result[i] = ReadNumber(value[static_cast<std::size_t>(i)], place, field);
  return result;
}

// A rotation is normalised on use; a zero (or overflowing) length would make it NaN.
Quaternion ReadRotation(const Json& value, const Place& place, std::string_view field) {
  const Vector4 xyzw = ReadVector<4>(value, place, field);
  const float length = glm::length(xyzw);
  // Four parts can be in range while their length is not: 1e20 squared is 1e40, past the float
  // limit, so the length comes out infinite.
  if (!std::isfinite(length) || length <= 0.0f) place.Fail(fmt::format("field '{}': a rotation needs a non-zero finite length", field));
  return glm::normalize(math::QuaternionXYZW(xyzw.x, xyzw.y, xyzw.z, xyzw.w));
}

// Fills a component's declared fields from its JSON object and remembers its references.
class JsonFieldReader final : public FieldVisitor {
 public:
  // The JSON entry and the reference list are held by reference, so both must outlive the reader,
  // which serves one component.
  JsonFieldReader(const Json& fields, Place place, std::vector<PendingReference>& references)
      : _fields(fields), _place(std::move(place)), _references(references) {}

  void Field(std::string_view name, bool& value) override {
    // An absent field leaves the value untouched, so the component's own default stays; the other
    // overloads do the same.
    if (const Json* json = Take(name)) {
      if (!json->is_boolean()) Fail(name, "expected true or false");
      value = json->get<bool>();
    }
  }
  void Field(std::string_view name, int& value) override {
    if (const Json* json = Take(name)) value = ReadWholeNumber(*json, INT_MIN, INT_MAX, _place, name);
  }
  void Field(std::string_view name, float& value) override {
    if (const Json* json = Take(name)) value = ReadNumber(*json, _place, name);
  }
  void Field(std::string_view name, std::string& value) override {
    if (const Json* json = Take(name)) {
      if (!json->is_string()) Fail(name, "expected a string");
      value = json->get<std::string>();
    }
  }
  void Field(std::string_view name, Vector2& value) override {
    if (const Json* json = Take(name)) value = ReadVector<2>(*json, _place, name);
  }
  void Field(std::string_view name, Vector3& value) override {
    if (const Json* json = Take(name)) value = ReadVector<3>(*json, _place, name);
  }
  void Field(std::string_view name, Vector4& value) override {
    if (const Json* json = Take(name)) value = ReadVector<4>(*json, _place, name);
  }
  void Field(std::string_view name, Quaternion& value) override {
    if (const Json* json = Take(name)) value = ReadRotation(*json, _place, name);
  }
  void Field(std::string_view name, std::vector<std::string>& value) override {
    if (const Json* json = Take(name)) {
      if (!json->is_array() || !std::all_of(json->begin(), json->end(), [](const Json& v) { return v.is_string(); })) {
        Fail(name, "expected an array of strings");
      }
      value = json->get<std::vector<std::string>>();
    }
  }
  void Reference(std::string_view name, WeakBase& reference, const ReferenceKind& kind) override {
    if (const Json* json = Take(name)) Remember(name, *json, reference, kind);
  }
  void ReferenceList(std::string_view name, ReferenceListAccess& list, const ReferenceKind& kind) override {
    const Json* json = Take(name);
    if (json == nullptr) return;
    if (!json->is_array()) Fail(name, "expected an array of paths");
    // Sized once, before any element is taken: Remember stores the address of At(i), and a later
    // resize could move the elements. Errors name the element, as in "targets[2]".
    list.Resize(json->size());
    for (std::size_t i = 0; i < json->size(); ++i) Remember(fmt::format("{}[{}]", name, i), (*json)[i], list.At(i), kind);
  }

  // Every member must have been a declared field.
  void CheckAllUsed() const {
    // Has to run after VisitFields, because the names in _used are collected by Take during that
    // visit. The "type" key is exempt since ReadComponents has already used it to pick the
    // factory.
    for (const auto& [key, value] : _fields.items()) {
      if (key != "type" && !_used.contains(key)) _place.Fail(fmt::format("unknown field '{}'", key));
    }
  }

 private:
  // Records the name as declared and returns its value, or nullptr when the file leaves it out. An
  // explicit null is not an absence: it comes back as a pointer, so a bool field set to null is an
  // error.
  const Json* Take(std::string_view name) {
    if (name == "type") _place.Fail("a component may not declare a field named \"type\" (it names the component)");
    _used.emplace(name);
    auto found = _fields.find(name);
    return found == _fields.end() ? nullptr : &*found;
  }
  [[noreturn]] void Fail(std::string_view field, std::string_view detail) const {
    _place.Fail(fmt::format("field '{}': {}", field, detail));
  }
  void Remember(std::string_view field, const Json& json, WeakBase& reference, const ReferenceKind& kind) {
    if (json.is_null() || (json.is_string() && json.get<std::string>().empty())) {
      // Cleared at once, since there is no path to look up; this also overrides a value the
      // component already had.
      reference.ResetObject(nullptr);
      return;
    }
    if (!json.is_string()) Fail(field, "expected a path inside the file or null");
    // The reference keeps its old value until ResolveReferences runs. The kind is stored by
    // address, so it must live until then too.
    _references.push_back({&reference, json.get<std::string>(), &kind, _place, std::string(field)});
  }

  const Json& _fields;
  Place _place;
  std::vector<PendingReference>& _references;
  std::set<std::string, std::less<>> _used;
};

// Holds the reference queue for one file. BuildObject is called once per root, and
// ResolveReferences must follow the last of those calls.
class TreeBuilder {
 public:
  explicit TreeBuilder(std::string_view fileName) : _fileName(fileName) {}

  // Returns the object with its whole subtree attached. A fault at any depth throws, and the
  // owning pointers free what was built so far.
  std::unique_ptr<GameObject> BuildObject(const Json& json, const std::string& parentPath, int depth = 1) {
    // The object's own name is not known yet, so the first errors point to its parent.
    Place place{_fileName, parentPath, {}};
    // Roots have depth 1 and each level adds one, so level 256 is accepted and level 257 is
    // refused.
    if (depth > MaxObjectDepth) place.Fail(fmt::format("objects are nested more than {} deep", MaxObjectDepth));
    if (!json.is_object()) place.Fail("expected an object");
    const std::string name = json.contains("name") && json["name"].is_string() ? json["name"].get<std::string>() : "";
    // A child "Body" of "Hero" gets "Hero/Body"; a nameless child is reported as "Hero/", which
    // shows whose child it is.
    place.ObjectPath = parentPath.empty() ? name : parentPath + "/" + name;
    if (name.empty()) place.Fail("every object needs a non-empty \"name\"");
    CheckKeys(json, {"name", "active", "layer", "transform", "components", "children"}, place);

    auto object = std::make_unique<GameObject>(name);
    if (json.contains("active")) {
      if (!json["active"].is_boolean()) place.Fail("\"active\" must be true or false");
      object->SetActive(json["active"].get<bool>());
    }
    if (json.contains("layer")) {
      const Json& layer = json["layer"];
      // is_number_integer is false for 3.0, so unlike an int field a layer must be written without
      // a fraction. The range is tested as a double because get<int> could wrap a huge value, such
      // as 4294967296 to 0, into the valid range.
      if (!layer.is_number_integer() || layer.get<double>() < 0 || layer.get<double>() > 31) place.Fail("\"layer\" must be a whole number in 0..31");
      object->SetLayer(layer.get<int>());
    }
    if (json.contains("transform")) ReadTransform(json["transform"], object->GetTransform(), place);
    if (json.contains("components")) ReadComponents(json["components"], *object, place);
    if (json.contains("children")) {
      if (!json["children"].is_array()) place.Fail("\"children\" must be an array");
      for (const Json& child : json["children"]) object->AddChild(BuildObject(child, place.ObjectPath, depth + 1));
    }
    return object;
  }

  // References can point anywhere in the file, so they are resolved once every root exists.
  void ResolveReferences(const std::vector<GameObject*>& roots) {
    for (const PendingReference& pending : _references) {
      GameObject* target = FindByPath(roots, pending.Path);
      if (target == nullptr) pending.Where.Fail(fmt::format("field '{}': no object at path '{}'", pending.Field, pending.Path));
      // The path names only an object; the field's kind then picks what to bind on it, so
      // "Hero/Body" can also stand for a component of Body.
      Object* picked = pending.Kind->PickOn(*target);
      if (picked == nullptr) {
        pending.Where.Fail(fmt::format("field '{}': object '{}' has no {}", pending.Field, pending.Path, pending.Kind->TypeName));
      }
      pending.Target->ResetObject(picked);
    }
  }

 private:
  // Refusing unlisted keys turns a typo such as "postion" into an error instead of a value that
  // quietly keeps its default.
  void CheckKeys(const Json& json, std::initializer_list<std::string_view> allowed, const Place& place) const {
    for (const auto& [key, value] : json.items()) {
      if (std::find(allowed.begin(), allowed.end(), key) == allowed.end()) place.Fail(fmt::format("unknown key '{}'", key));
    }
  }

  void ReadTransform(const Json& json, Transform& transform, const Place& place) {
    if (!json.is_object()) place.Fail("\"transform\" must be an object");
    CheckKeys(json, {"position", "rotation", "euler", "scale"}, place);
    // Both keys set the local rotation, so accepting both would let the second silently overwrite
    // the first.
    if (json.contains("rotation") && json.contains("euler")) place.Fail("transform has both \"rotation\" and \"euler\"");
    if (json.contains("position")) transform.SetLocalPosition(ReadVector<3>(json["position"], place, "transform.position"));
    if (json.contains("rotation")) {
      transform.SetLocalRotation(ReadRotation(json["rotation"], place, "transform.rotation"));
    }
    if (json.contains("euler")) transform.SetLocalEulerAngles(ReadVector<3>(json["euler"], place, "transform.euler"));
    if (json.contains("scale")) transform.SetLocalScale(ReadVector<3>(json["scale"], place, "transform.scale"));
  }

  // Creates, fills, checks and attaches one component per entry. Fields are visited before
  // AddComponent, so a component's VisitFields must not rely on having a GameObject.
  void ReadComponents(const Json& json, GameObject& object, const Place& objectPlace) {
    if (!json.is_array()) objectPlace.Fail("\"components\" must be an array");
    for (const Json& entry : json) {
      if (!entry.is_object() || !entry.contains("type") || !entry["type"].is_string()) {
        objectPlace.Fail("every component needs a \"type\" string");
      }
      const std::string type = entry["type"].get<std::string>();
      std::unique_ptr<Component> component = ComponentRegistry::Create(type);
      if (!component) objectPlace.Fail(fmt::format("unknown component type '{}'", type));
      const Place place{_fileName, objectPlace.ObjectPath, type};
      JsonFieldReader reader(entry, place, _references);
      try {
        component->VisitFields(reader);
      } catch (const ContentError&) {
        // ContentError is itself a std::exception and already names its place; the handler below
        // would add the place a second time.
        throw;
      } catch (const std::exception& error) {
        // A component that refuses a value (a negative radius) says why; the file says where.
        place.Fail(error.what());
      }
      reader.CheckAllUsed();
      // Only the owning pointer moves, not the component, so the addresses queued in _references
      // still hold.
      object.AddComponent(std::move(component));
    }
  }

  // For "Hero/Body/Hand_R" the head "Hero" selects the root, and "Body/Hand_R" goes to that root's
  // Find. A path without a slash is the root itself.
  static GameObject* FindByPath(const std::vector<GameObject*>& roots, std::string_view path) {
    const std::size_t slash = path.find('/');
    const std::string_view head = path.substr(0, slash);
    for (GameObject* root : roots) {
      if (root->Name() != head) continue;
      // The first root with a matching name decides: when two roots share a name, the later one is
      // not searched.
      return slash == std::string_view::npos ? root : root->Find(path.substr(slash + 1));
    }
    return nullptr;
  }

  std::string_view _fileName;
  std::vector<PendingReference> _references;
};

// Errors here name only the file, since no object exists yet. parse_error derives from
// Json::exception, so it has to be caught first to get its own message.
Json Parse(std::string_view text, std::string_view fileName) {
  try {
    return Json::parse(text);
  } catch (const Json::parse_error& error) {
    throw ContentError(fmt::format("{}: not valid JSON: {}", fileName, error.what()));
  } catch (const Json::exception& error) {
    // The parser's own range errors ("number overflow parsing '1e999'") are the file's fault too.
    throw ContentError(fmt::format("{}: not readable: {}", fileName, error.what()));
  }
}

}  // namespace

std::unique_ptr<GameObject> TemplateReader::ReadTemplate(std::string_view text, std::string_view fileName) {
  const Json json = Parse(text, fileName);
  TreeBuilder builder(fileName);
  std::unique_ptr<GameObject> root = builder.BuildObject(json, "");
  // With a single root, each path in the file must start with that root's name.
  builder.ResolveReferences({root.get()});
  return root;
}

std::vector<std::unique_ptr<GameObject>> TemplateReader::ReadScene(std::string_view text, std::string_view fileName) {
  const Json json = Parse(text, fileName);
  if (!json.is_object() || !json.contains("objects") || !json["objects"].is_array()) {
    // The doubled braces are fmt escapes and print as single ones.
    throw ContentError(fmt::format("{}: a scene is {{\"name\": ..., \"objects\": [...]}}", fileName));
  }
  for (const auto& [key, value] : json.items()) {
    // "name" is allowed but not read here; SceneLoader names the scene after the name it was asked
    // to load.
    if (key != "name" && key != "objects") throw ContentError(fmt::format("{}: unknown key '{}'", fileName, key));
  }
  TreeBuilder builder(fileName);
  std::vector<std::unique_ptr<GameObject>> roots;
  std::vector<GameObject*> rootPointers;
  for (const Json& object : json["objects"]) {
    roots.push_back(builder.BuildObject(object, ""));
    // The raw pointers stay valid as the vector grows, because only the owning pointers move and
    // not the objects.
    rootPointers.push_back(roots.back().get());
  }
  // Runs after the loop, so an object in the first root can refer to one in the last.
  builder.ResolveReferences(rootPointers);
  return roots;
}

}  // namespace engine
