/*
 * Feeds JSON text to TemplateReader and checks either the object tree that comes out or the
 * wording of the ContentError. The fixture registers Sample, whose VisitFields pairs each key in
 * the text with a member, so one component exercises every kind of field. One test passes a tree
 * through TemplateWriter and back to show that nothing is lost on the way. The rest cover refused
 * input, the nesting limit, and scenes, where several roots share one set of paths.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/templates/ComponentRegistry.h"
#include "engine/templates/ContentError.h"
#include "engine/templates/TemplateReader.h"
#include "engine/templates/TemplateWriter.h"

using engine::GameObject;
using engine::Weak;
using testing::HasSubstr;

namespace {

// Files hold the number and not the name: "temper": 1 in the text below reads as Angry, so
// renumbering these values changes what existing text means.
enum class Mood { Calm = 0, Angry = 1 };

// One field of every kind a file can hold.
class Sample : public engine::Component {
  ENGINE_COMPONENT(Sample)

 public:
  bool Flag = false;
  int Count = 0;
  float Speed = 0.0f;
  std::string Label;
  engine::Vector3 Offset{0.0f};
  engine::Color Tint{1.0f};
  Mood Temper = Mood::Calm;
  std::vector<std::string> Tags;
  Weak<GameObject> Target;
  // A reference to a component is written as the path of the object that carries it. "Guard/Body"
  // therefore binds to the Sample on Body, and an object without one is an error.
  Weak<Sample> Partner;
  std::vector<Weak<GameObject>> Waypoints;

  // The visiting order here decides when each member is filled, whatever the order of keys in the
  // file. The strings are the file's keys, so a key that matches none of them is reported as an
  // unknown field.
  void VisitFields(engine::FieldVisitor& visitor) override {
    visitor.Field("flag", Flag);
    visitor.Field("count", Count);
    // Has to stay below the visits of flag and count, because it tests the values they have just
    // stored. One case below lists "count": -1 before "flag": true and still fails here. The
    // reader reports the exception as a ContentError with the file, object and component in front
    // of this message.
    if (Flag && Count < 0) throw std::invalid_argument("count must not be negative when flagged");
    visitor.Field("speed", Speed);
    visitor.Field("label", Label);
    visitor.Field("offset", Offset);
    visitor.Field("tint", Tint);
    engine::EnumField(visitor, "temper", Temper);
    visitor.Field("tags", Tags);
    engine::Reference(visitor, "target", Target);
    engine::Reference(visitor, "partner", Partner);
    engine::ReferenceList(visitor, "waypoints", Waypoints);
  }
};

// Paths in references start with the root's own name. The target, Guard/Body/Hand, lies in the
// children listed after the component, so it cannot be bound until those objects exist. Body's
// Sample gives no fields and so keeps its defaults, and Hand states its rotation as a quaternion
// where Guard uses euler angles.
constexpr const char* Guard = R"({
  "name": "Guard", "layer": 2,
  "transform": {"position": [1, 2, 3], "euler": [0, 90, 0], "scale": [2, 2, 2]},
  "components": [{"type": "Sample", "flag": true, "count": 3, "speed": 2.5, "label": "守卫",
                  "offset": [0, 1, 0], "tint": [1, 0, 0, 1], "temper": 1, "tags": ["a", "b"],
                  "target": "Guard/Body/Hand", "partner": "Guard/Body", "waypoints": ["Guard", null, "Guard/Body"]}],
  "children": [
    {"name": "Body", "active": false, "components": [{"type": "Sample"}],
     "children": [{"name": "Hand", "transform": {"rotation": [0, 0, 0, 1]}}]}
  ]
})";

class TemplateFile : public testing::Test {
 protected:
  // Runs before each test, so registering the same type again in one process has to be harmless.
  void SetUp() override { engine::ComponentRegistry::Register<Sample>(); }
};

}  // namespace

TEST_F(TemplateFile, ReadsTheTreeTheTransformsTheFieldsAndTheReferences) {
  auto guard = engine::TemplateReader::ReadTemplate(Guard, "Prefabs/Guard.prefab");
  EXPECT_EQ(guard->Name(), "Guard");
  EXPECT_EQ(guard->Layer(), 2);
  EXPECT_EQ(guard->GetTransform().LocalPosition(), engine::Vector3(1, 2, 3));
  // A turn of 90 degrees about y carries the forward axis onto +x. The tolerance absorbs the
  // rounding of the trigonometry.
  EXPECT_NEAR(guard->GetTransform().Forward().x, 1.0f, 1e-5f);
  EXPECT_EQ(guard->GetTransform().LocalScale(), engine::Vector3(2, 2, 2));
  GameObject* body = guard->Find("Body");
  ASSERT_NE(body, nullptr);
  EXPECT_FALSE(body->ActiveSelf());

  const Sample& sample = *guard->GetComponent<Sample>();
  EXPECT_TRUE(sample.Flag);
  EXPECT_EQ(sample.Count, 3);
  EXPECT_FLOAT_EQ(sample.Speed, 2.5f);
  EXPECT_EQ(sample.Label, "守卫");
  EXPECT_EQ(sample.Offset, engine::Vector3(0, 1, 0));
  EXPECT_EQ(sample.Tint, engine::Color(1, 0, 0, 1));
  EXPECT_EQ(sample.Temper, Mood::Angry);
  EXPECT_EQ(sample.Tags, (std::vector<std::string>{"a", "b"}));
  // Find takes a path below the object it is called on, so "Body/Hand" here is the
  // "Guard/Body/Hand" of the file.
  EXPECT_EQ(sample.Target.Get(), guard->Find("Body/Hand"));
  EXPECT_EQ(sample.Partner.Get(), body->GetComponent<Sample>());
  ASSERT_EQ(sample.Waypoints.size(), 3u);
  EXPECT_EQ(sample.Waypoints[0].Get(), guard.get());
  // A null entry keeps its place in the list as an empty reference, so the entries after it do not
  // shift.
  EXPECT_FALSE(sample.Waypoints[1]);
  EXPECT_EQ(sample.Waypoints[2].Get(), body);
}

TEST_F(TemplateFile, WritingAndReadingAgainGivesTheSameFile) {
  auto guard = engine::TemplateReader::ReadTemplate(Guard, "Prefabs/Guard.prefab");
  const auto written = engine::TemplateWriter::WriteTemplate(*guard);
  auto again = engine::TemplateReader::ReadTemplate(written.dump(), "written.prefab");
  // Compares two written documents instead of one with Guard, so the result does not hang on how
  // Guard happens to be spelled, such as which defaults it leaves out.
  EXPECT_EQ(engine::TemplateWriter::WriteTemplate(*again), written);
  // A reference dropped on both passes would still give equal documents, so one path is also
  // checked by its text.
  EXPECT_EQ(written["components"][0]["target"], "Guard/Body/Hand");
}

TEST_F(TemplateFile, EveryProblemNamesTheFileTheObjectAndTheField) {
  struct Case {
    const char* Text;
    const char* Expected;
  };
  // Expected is a substring, so some cases give only the tail of the message. The numeric cases
  // sit just past different limits. 3e9 and 3000000000 both exceed an int's 2147483647, but the
  // first is parsed as a floating-point number and is printed with ".0". 1e39 fits a double but
  // not a float, whose largest value is about 3.4e38. 1e999 does not fit even a double, so parsing
  // itself fails and no object is named. 4294967296 is 2 to the 32nd, which would pass as layer 0
  // if cut to 32 bits.
  const Case cases[] = {
      {R"({"name": "A", "components": [{"type": "Nope"}]})", "Bad.prefab: object 'A': unknown component type 'Nope'"},
      {R"({"name": "A", "children": [{"name": "B", "components": [{"type": "Sample", "sped": 1}]}]})",
       "Bad.prefab: object 'A/B': component Sample: unknown field 'sped'"},
      {R"({"name": "A", "components": [{"type": "Sample", "count": "three"}]})",
       "Bad.prefab: object 'A': component Sample: field 'count': expected a whole number"},
      {R"({"name": "A", "components": [{"type": "Sample", "count": 2.5}]})", "field 'count': expected a whole number"},
      {R"({"name": "A", "components": [{"type": "Sample", "offset": [1, 2]}]})", "field 'offset': expected an array of 3 numbers"},
      {R"({"name": "A", "components": [{"type": "Sample", "flag": 1}]})", "field 'flag': expected true or false"},
      {R"({"name": "A", "components": [{"type": "Sample", "target": "A/Missing"}]})",
       "Bad.prefab: object 'A': component Sample: field 'target': no object at path 'A/Missing'"},
      {R"({"name": "A", "components": [{"type": "Sample", "partner": "A/B"}], "children": [{"name": "B"}]})",
       "field 'partner': object 'A/B' has no Sample"},
      {R"({"name": "A", "components": [{"type": "Sample", "waypoints": ["A", 7]}]})",
       "field 'waypoints[1]': expected a path inside the file or null"},
      {R"({"name": "A", "colour": "red"})", "Bad.prefab: object 'A': unknown key 'colour'"},
      {R"({"name": "A", "layer": 40})", "\"layer\" must be a whole number in 0..31"},
      {R"({"name": "A", "transform": {"euler": [0, 0, 0], "rotation": [0, 0, 0, 1]}})", "both \"rotation\" and \"euler\""},
      {R"({"components": []})", "every object needs a non-empty \"name\""},
      {R"({"name": "A", "components": [{"count": 1}]})", "every component needs a \"type\" string"},
      {R"({"name": "A",)", "Bad.prefab: not valid JSON"},
      {R"({"name": "A", "children": [{"name": "B", "components": [{"type": "Sample", "count": -1, "flag": true}]}]})",
       "Bad.prefab: object 'A/B': component Sample: count must not be negative when flagged"},
      // Numbers past what the field can hold are refused, never wrapped, cast or made infinite.
      {R"({"name": "A", "components": [{"type": "Sample", "speed": 1e999}]})", "Bad.prefab: not readable: "},
      {R"({"name": "A", "components": [{"type": "Sample", "count": 3e9}]})",
       "Bad.prefab: object 'A': component Sample: field 'count': 3000000000.0 is out of range"},
      {R"({"name": "A", "components": [{"type": "Sample", "count": 3000000000}]})", "field 'count': 3000000000 is out of range"},
      {R"({"name": "A", "components": [{"type": "Sample", "count": -3000000000}]})", "field 'count': -3000000000 is out of range"},
      {R"({"name": "A", "components": [{"type": "Sample", "speed": 1e39}]})", "field 'speed': 1e+39 is out of range for a float"},
      {R"({"name": "A", "components": [{"type": "Sample", "offset": [0, -1e39, 0]}]})", "field 'offset': -1e+39 is out of range"},
      {R"({"name": "A", "transform": {"scale": [1, 1, 1e300]}})", "field 'transform.scale': 1e+300 is out of range"},
      {R"({"name": "A", "transform": {"rotation": [0, 0, 0, 0]}})", "field 'transform.rotation': a rotation needs a non-zero"},
      {R"({"name": "A", "layer": 4294967296})", "\"layer\" must be a whole number in 0..31"},
      {R"({"name": "A", "layer": -1})", "\"layer\" must be a whole number in 0..31"},
  };
  for (const Case& c : cases) {
    try {
      engine::TemplateReader::ReadTemplate(c.Text, "Bad.prefab");
      // Records the failure without leaving the loop, so one run reports every case that was
      // wrongly accepted. Only ContentError is caught: another exception type ends the loop and
      // fails the test.
      ADD_FAILURE() << "no error for " << c.Text;
    } catch (const engine::ContentError& error) {
      EXPECT_THAT(error.what(), HasSubstr(c.Expected)) << c.Text;
    }
  }
}

// A chain of `depth` objects, each the only child of the one before.
std::string NestedObjects(int depth) {
  std::string text;
  for (int i = 0; i < depth; ++i) text += R"({"name": "N", "children": [)";
  // Closes as many objects as were opened. A depth of 2 gives an N whose only child is an N with
  // an empty list of children.
  for (int i = 0; i < depth; ++i) text += "]}";
  return text;
}

TEST_F(TemplateFile, NestingIsAcceptedUpToTheLimitAndRefusedPastItWithoutExhaustingTheStack) {
  // The root counts as the first level, so 256 objects in a chain are the most that is accepted.
  EXPECT_NO_THROW(engine::TemplateReader::ReadTemplate(NestedObjects(256), "Deep.prefab"));
  // 257 pins the exact boundary, while 100000 is deep enough to exhaust the stack of a reader that
  // recursed before checking the depth.
  for (const int depth : {257, 100000}) {
    try {
      engine::TemplateReader::ReadTemplate(NestedObjects(depth), "Deep.prefab");
      ADD_FAILURE() << "no error at depth " << depth;
    } catch (const engine::ContentError& error) {
      // The closing quote is left out of the expected text because the reported path goes on past
      // the third N.
      EXPECT_THAT(error.what(), HasSubstr("Deep.prefab: object 'N/N/N")) << depth;
      EXPECT_THAT(error.what(), HasSubstr("objects are nested more than 256 deep")) << depth;
    }
  }
  // Puts the same chain under a scene's "objects" list, so the limit is shown to hold for
  // ReadScene as well.
  const std::string scene = R"({"name": "S", "objects": [)" + NestedObjects(100000) + "]}";
  EXPECT_THROW(engine::TemplateReader::ReadScene(scene, "Scenes/Deep.scene"), engine::ContentError);
}

TEST_F(TemplateFile, SceneReferencesMayCrossRoots) {
  constexpr const char* text = R"({"name": "S", "objects": [
      {"name": "Canvas", "children": [{"name": "Label"}]},
      {"name": "Logic", "components": [{"type": "Sample", "target": "Canvas/Label"}]}]})";
  auto roots = engine::TemplateReader::ReadScene(text, "Scenes/S.scene");
  ASSERT_EQ(roots.size(), 2u);
  // The first part of the path picks the root, so a component under Logic can point into the tree
  // of Canvas.
  EXPECT_EQ(roots[1]->GetComponent<Sample>()->Target.Get(), roots[0]->Find("Label"));
  // A scene without an "objects" list is refused instead of being read as an empty scene.
  EXPECT_THROW(engine::TemplateReader::ReadScene(R"({"name": "S"})", "Scenes/S.scene"), engine::ContentError);
}
