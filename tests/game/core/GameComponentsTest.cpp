/*
 * Checks that cloning a component keeps the fields it shows to a visitor, for each type name in
 * the component registry. One visitor moves the fields of a fresh component away from their
 * defaults and another turns fields into text lines. The test takes the lines before the change,
 * after it and from the clone: the first two must differ line by line, and the last two must be
 * equal. New registered types are covered without touching this code.
 */
#include <gtest/gtest.h>

#include <fmt/format.h>
#include <fmt/ranges.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/templates/ComponentRegistry.h"
#include "game/core/GameComponents.h"

namespace {

// Fields whose text names one of a closed set of values take another name of that set.
struct NamedValue {
  std::string_view Type;
  std::string_view Field;
  std::string_view Value;
};
// A value listed here must differ from the field's default, or the test reports that the field
// could not be changed.
constexpr NamedValue kNamedValues[] = {{"MeshRenderer", "mesh", "Sphere"}};

// Gives every visited field a value its default does not have, so a copy that drops any one
// field shows it. Integers move by one, as many stand for a choice among a few (an axis, a
// kind). Reference fields point at a target object of their kind.
class Perturber final : public engine::FieldVisitor {
 public:
  // Only a view is kept, so the string passed in must outlive the visitor; the test passes its own
  // parameter, which does.
  explicit Perturber(std::string_view type) : _type(type) {}

  void Field(std::string_view, bool& value) override { value = !value; }
  void Field(std::string_view, int& value) override { value += 1; }
  // The growing step gives each float its own amount, 2.5 if it is the first stepped field and 3.5
  // if the second, so a copy that swaps two floats with equal defaults still shows.
  void Field(std::string_view, float& value) override { value += 1.5f + static_cast<float>(++_step); }
  void Field(std::string_view name, std::string& value) override {
    for (const NamedValue& named : kNamedValues) {
      if (named.Type == _type && named.Field == name) {
        value = named.Value;
        return;
      }
    }
    // Fields outside the table take free text, so a suffix such as "~3" is enough to make them
    // differ.
    value += fmt::format("~{}", ++_step);
  }
  void Field(std::string_view, engine::Vector2& value) override { value += engine::Vector2(Next()); }
  void Field(std::string_view, engine::Vector3& value) override { value += engine::Vector3(Next()); }
  void Field(std::string_view, engine::Vector4& value) override { value += engine::Vector4(Next()); }
  // Moving x alone changes the transcribed line. The result need not stay a unit quaternion, as
  // the test only compares it as text.
  void Field(std::string_view, engine::Quaternion& value) override { value.x += Next(); }
  void Field(std::string_view, std::vector<std::string>& value) override { value.push_back(fmt::format("~{}", ++_step)); }
  void Reference(std::string_view, engine::WeakBase& reference, const engine::ReferenceKind& kind) override {
    reference.ResetObject(TargetOf(kind));
  }
  void ReferenceList(std::string_view name, engine::ReferenceListAccess& list, const engine::ReferenceKind& kind) override {
    // Growing the list by one also gives an empty list an entry, and the new last slot is then
    // filled like a single reference.
    list.Resize(list.Size() + 1);
    Reference(name, list.At(list.Size() - 1), kind);
  }

 private:
  float Next() { return 0.25f + static_cast<float>(++_step); }

  // Builds a new object for each reference. Unless the kind is GameObject itself, a component of
  // the wanted type is added first, so that PickOn has something to find; a type the registry
  // cannot create is left off.
  engine::Object* TargetOf(const engine::ReferenceKind& kind) {
    auto& holder = *_targets.emplace_back(std::make_unique<engine::GameObject>("Target"));
    if (kind.TypeName != "GameObject") {
      if (auto component = engine::ComponentRegistry::Create(kind.TypeName)) holder.AddComponent(std::move(component));
    }
    return kind.PickOn(holder);
  }

  std::string_view _type;
  int _step = 0;
  // Owns the targets until the visitor goes out of scope at the end of the test, after the clone
  // was compared. The objects live on the heap, so growth of the vector does not move them.
  std::vector<std::unique_ptr<engine::GameObject>> _targets;
};

// Spells every visited field out as "name=value", in declaration order.
class Transcriber final : public engine::FieldVisitor {
 public:
  std::vector<std::string> Lines;

  void Field(std::string_view name, bool& value) override { Add(name, value); }
  void Field(std::string_view name, int& value) override { Add(name, value); }
  void Field(std::string_view name, float& value) override { Add(name, value); }
  void Field(std::string_view name, std::string& value) override { Add(name, value); }
  void Field(std::string_view name, engine::Vector2& value) override { Add(name, fmt::format("{},{}", value.x, value.y)); }
  void Field(std::string_view name, engine::Vector3& value) override {
    Add(name, fmt::format("{},{},{}", value.x, value.y, value.z));
  }
  void Field(std::string_view name, engine::Vector4& value) override {
    Add(name, fmt::format("{},{},{},{}", value.x, value.y, value.z, value.w));
  }
  void Field(std::string_view name, engine::Quaternion& value) override {
    Add(name, fmt::format("{},{},{},{}", value.x, value.y, value.z, value.w));
  }
  void Field(std::string_view name, std::vector<std::string>& value) override { Add(name, fmt::format("{}", fmt::join(value, "|"))); }
  void Reference(std::string_view name, engine::WeakBase& reference, const engine::ReferenceKind&) override {
    // Writes the identity of the target, not its content, so a copy must refer to the very same
    // object.
    Add(name, fmt::format("object {}:{}", reference.Id().Index, reference.Id().Generation));
  }

 private:
  template <class Value>
  void Add(std::string_view name, const Value& value) {
    Lines.push_back(fmt::format("{}={}", name, value));
  }
};

std::vector<std::string> Transcribe(engine::Component& component) {
  Transcriber transcriber;
  component.VisitFields(transcriber);
  return transcriber.Lines;
}

class ComponentCopyTest : public testing::TestWithParam<std::string> {};

TEST_P(ComponentCopyTest, ACopyHasEveryVisitedFieldOfItsOriginal) {
  auto original = engine::ComponentRegistry::Create(GetParam());
  ASSERT_NE(original, nullptr);
  // Has to be taken before the perturber runs, since both work on the same component.
  const auto defaults = Transcribe(*original);
  Perturber perturber(GetParam());
  original->VisitFields(perturber);
  const auto changed = Transcribe(*original);
  // The loop indexes both lists, so it must not start when the two visits showed different numbers
  // of fields.
  ASSERT_EQ(changed.size(), defaults.size());
  for (std::size_t i = 0; i < changed.size(); ++i) {
    // A field still at its default would let a clone that drops it pass unnoticed.
    EXPECT_NE(changed[i], defaults[i]) << GetParam() << ": the visitor could not change field " << changed[i];
  }

  const auto copy = original->Clone();

  EXPECT_EQ(copy->TypeName(), original->TypeName());
  EXPECT_EQ(Transcribe(*copy), changed) << GetParam() << " drops or alters a visited field when copied";
}

// GoogleTest calls this while it builds the list of tests, before a fixture exists, so the
// registration has to happen here.
std::vector<std::string> RegisteredTypes() {
  game::RegisterGameComponents();
  return engine::ComponentRegistry::TypeNames();
}

INSTANTIATE_TEST_SUITE_P(EveryRegisteredType, ComponentCopyTest, testing::ValuesIn(RegisteredTypes()),
                         [](const testing::TestParamInfo<std::string>& type) { return type.param; });

}  // namespace
