/*
 * Pins down how a map text becomes live pieces and how live pieces become text again. For each
 * node the handler takes an object from the loader's pools and makes it its own child, while the
 * pieces of the former map go back to the registry. A key without a pool needs frames to load,
 * which is why Build keeps running them. Unusable text or node values throw and leave the old map
 * standing, whereas a key that cannot be delivered is reported through BuildError. Scanning goes
 * the other way and reads active direct children.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/Instantiate.h"
#include "game/world/MyPrefabDescription.h"
#include "engine/templates/TemplateLibrary.h"
#include "game/world/MyMapHandler.h"
#include "game/world/MyMapScanner.h"
#include "tests/game/world/WorldFixture.h"

using game::MapNode;
using game::MyObject;
using testing::HasSubstr;
using testing_support::WorldFixture;

namespace {

class MyMapHandlerTest : public testing::Test, public WorldFixture {
 protected:
  // Builds and runs frames until the build is done or `limit` frames have passed.
  void Build(const std::vector<MapNode>& nodes, int limit = 10) {
    Handler->GenerateMapByJsonString_Coroutine(MapText(nodes), "test");
    // Stops on success, on a build error or at the limit, and asserts nothing itself, so a test
    // has to check which of the three it got.
    for (int i = 0; i < limit && !Handler->IsGenerateDone() && Handler->BuildError().empty(); ++i) RunFrames();
  }
};

}  // namespace

TEST_F(MyMapHandlerTest, PiecesArePlacedUnderTheHandlerInFileOrderWithTheirNamesAndTransforms) {
  MapNode tree = Node("Tree", "Tree_A", {1, 0, 2});
  tree.Rotation = engine::math::FromEuler({0, 90, 0});
  tree.LocalScale = {2, 2, 2};
  // Tree comes twice with a Rock between, so grouping the pieces by key instead of keeping file
  // order would fail the child checks.
  Build({tree, Node("Rock", "Rock_A", {5, 0, 0}), Node("Tree", "Tree_B")});

  ASSERT_TRUE(Handler->IsGenerateDone());
  ASSERT_EQ(Handler->PieceCount(), 3u);
  const engine::GameObject& map = Handler->GetGameObject();
  ASSERT_EQ(map.ChildCount(), 3u);
  EXPECT_EQ(map.Child(0).Name(), "Tree_A");
  EXPECT_EQ(map.Child(1).Name(), "Rock_A");
  EXPECT_EQ(map.Child(2).Name(), "Tree_B");
  const engine::Transform& placed = map.Child(0).GetTransform();
  EXPECT_EQ(placed.Position(), engine::Vector3(1, 0, 2));
  // A yaw of 90 degrees turns forward from +z to +x, so its x is 1 up to rounding.
  EXPECT_NEAR(placed.Forward().x, 1.0f, 1e-5f);
  EXPECT_EQ(placed.LocalScale(), engine::Vector3(2, 2, 2));
  EXPECT_TRUE(map.Child(2).ActiveSelf());
}

TEST_F(MyMapHandlerTest, AnEmptyMapIsDoneAtOnceAndReleasesTheOldPieces) {
  Build({Node("Tree", "Tree_A")});
  MyObject* tree = Handler->FindChildObject("Tree_A");
  ASSERT_NE(tree, nullptr);
  // Build is bypassed on purpose: with no nodes to wait for, the build must be done before any
  // frame runs.
  Handler->GenerateMapByJsonString_Coroutine(MapText({}), "empty");
  EXPECT_TRUE(Handler->IsGenerateDone());
  EXPECT_EQ(Handler->PieceCount(), 0u);
  // The pointer is still usable because a released piece is not destroyed: it is switched off and
  // parked under the registry.
  EXPECT_FALSE(tree->GetGameObject().ActiveSelf());
  EXPECT_EQ(tree->GetGameObject().Parent(), Registry);
}

TEST_F(MyMapHandlerTest, RebuildingReusesThePiecesAndAPooledMapIsBuiltInsideTheCall) {
  Build({Node("Tree", "Tree_A", {1, 0, 0}), Node("Rock", "Rock_A")});
  MyObject* tree = Handler->FindChildObject("Tree_A");
  MyObject* rock = Handler->FindChildObject("Rock_A");

  // The first build left one Tree and one Rock. Both return to their pools before the new nodes
  // are served, so Boulder gets the old Rock and Oak the old Tree, although names and order have
  // changed.
  Handler->GenerateMapByJsonString_Coroutine(MapText({Node("Rock", "Boulder", {3, 0, 0}), Node("Tree", "Oak", {0, 0, 9})}));
  ASSERT_TRUE(Handler->IsGenerateDone()) << "every key has a pool: no frame is needed";
  EXPECT_EQ(Handler->FindChildObject("Boulder"), rock);
  EXPECT_EQ(Handler->FindChildObject("Oak"), tree);
  EXPECT_EQ(tree->GetTransform().Position(), engine::Vector3(0, 0, 9));
  EXPECT_TRUE(tree->GetGameObject().ActiveSelf());
}

TEST_F(MyMapHandlerTest, FindChildObjectReturnsTheFirstPieceOfTheNameOrNothing) {
  Build({Node("Tree", "Twin", {1, 0, 0}), Node("Rock", "Twin", {2, 0, 0})});
  ASSERT_NE(Handler->FindChildObject("Twin"), nullptr);
  // Both pieces are called Twin and differ by key and position; x = 1 marks the one listed first.
  // The lookup is case-sensitive, so "twin" finds nothing.
  EXPECT_EQ(Handler->FindChildObject("Twin")->GetTransform().Position(), engine::Vector3(1, 0, 0));
  EXPECT_EQ(Handler->FindChildObject("twin"), nullptr);
}

TEST_F(MyMapHandlerTest, AMapTextWithoutNodesFailsBeforeAnythingIsReleased) {
  Build({Node("Tree", "Tree_A")});
  // The text is valid JSON but lacks the node list. It throws before the release step, so the one
  // piece of the first map is still counted.
  EXPECT_ANY_THROW(Handler->GenerateMapByJsonString_Coroutine(R"({"data":[]})"));
  EXPECT_EQ(Handler->PieceCount(), 1u);
}

TEST_F(MyMapHandlerTest, ANodeThatCannotBeDeliveredEndsTheBuildWithAVisibleError) {
  // Node numbers in errors start at 0: Tree_A is 0, Lost is 1 and Rock_A is 2. The build stops at
  // node 1, keeps what is already placed and never reaches node 2.
  Build({Node("Tree", "Tree_A"), Node("Nobody", "Lost"), Node("Rock", "Rock_A")});
  EXPECT_FALSE(Handler->IsGenerateDone());
  EXPECT_THAT(Handler->BuildError(), HasSubstr("map 'test': node 1 'Lost' with key 'Nobody' cannot be built: Nobody not exist"));
  EXPECT_EQ(Log.Count(engine::LogLevel::Error), 1u) << "a failed node is logged once";
  EXPECT_TRUE(Log.Contains(engine::LogLevel::Error, "template request Nobody: Nobody not exist"));
  EXPECT_NE(Handler->FindChildObject("Tree_A"), nullptr);
  EXPECT_EQ(Handler->FindChildObject("Rock_A"), nullptr);
}

TEST_F(MyMapHandlerTest, ScanningTheLiveMapAndBuildingItAgainGivesTheSamePieces) {
  MapNode rock = Node("Rock", "Rock_A", {5, 1, -2});
  rock.Rotation = engine::math::FromEuler({0, 45, 0});
  rock.LocalScale = {1, 3, 1};
  Build({Node("Tree", "Tree_A", {1, 0, 2}), rock});
  const std::string scanned = Handler->ScanMapAndGetJsonData();

  // Building an empty map first sends the live pieces back to their pools, so the rebuilt ones
  // must take their placement from the scanned text. Both keys have pools by now, so no frames are
  // needed.
  Handler->GenerateMapByJsonString_Coroutine(MapText({}));
  Handler->GenerateMapByJsonString_Coroutine(scanned);
  ASSERT_TRUE(Handler->IsGenerateDone());
  const MyObject* rebuilt = Handler->FindChildObject("Rock_A");
  ASSERT_NE(rebuilt, nullptr);
  EXPECT_EQ(rebuilt->GetTransform().Position(), engine::Vector3(5, 1, -2));
  // A quaternion and its negative describe the same rotation, so the dot product may be 1 or -1;
  // its absolute value is compared.
  EXPECT_NEAR(std::abs(glm::dot(rebuilt->GetTransform().Rotation(), rock.Rotation)), 1.0f, 1e-6f);
  EXPECT_EQ(rebuilt->GetTransform().LocalScale(), engine::Vector3(1, 3, 1));
  EXPECT_EQ(Handler->ScanMapAndGetJsonData(), scanned);
}

TEST_F(MyMapHandlerTest, TheScannerTakesActiveDirectPiecesOnlyAndWarnsAboutNestedOnes) {
  engine::GameObject& root = App->GetScene().CreateObject("HandMadeMap");
  auto addPiece = [&](engine::GameObject& parent, const std::string& key, const std::string& name) -> engine::GameObject& {
    engine::GameObject& piece = engine::Instantiate(engine::TemplateLibrary::Load("Prefabs/Tree"), parent);
    piece.SetName(name);
    // Every piece here is copied from the Tree template and only its description's key is changed,
    // so the "Rock" expected for Holder shows that the scanner reads the key from the description.
    piece.GetComponent<game::MyPrefabDescription>()->key = key;
    piece.SetActive(true);
    return piece;
  };
  addPiece(root, "Tree", "First");
  engine::GameObject& hidden = addPiece(root, "Tree", "Hidden");
  hidden.SetActive(false);
  engine::GameObject& holder = addPiece(root, "Rock", "Holder");
  // Nested sits one level too deep and is skipped with a warning, while Hidden is inactive and
  // skipped silently. Of the four pieces, First and Holder remain.
  addPiece(holder, "Tree", "Nested");

  const auto nodes = game::MyMapScanner::Scan(root);
  ASSERT_EQ(nodes.size(), 2u);
  EXPECT_EQ(nodes[0].Name, "First");
  EXPECT_EQ(nodes[1].Name, "Holder");
  EXPECT_EQ(nodes[1].Key, "Rock");
  EXPECT_TRUE(Log.Contains(engine::LogLevel::Warning, "扫描到非儿子预制体: Nested，已跳过"));
  EXPECT_FALSE(Log.Contains(engine::LogLevel::Warning, "Hidden"));
}

namespace {

// One faulty node and the part of the error text it must cause. Name becomes the suffix of the
// test's name, so it has to be unique and made of letters, digits or underscores.
struct BadNode {
  const char* Name;
  MapNode Node;
  const char* Message;
};

// Takes the node by value and returns the changed copy, so a fault can be written as a single
// expression in the parameter list below; the two helpers after it work the same way.
MapNode WithRotation(MapNode node, engine::Quaternion rotation) {
  node.Rotation = rotation;
  return node;
}

MapNode WithPosition(MapNode node, engine::Vector3 position) {
  node.Position = position;
  return node;
}

MapNode WithScale(MapNode node, engine::Vector3 scale) {
  node.LocalScale = scale;
  return node;
}

class MapNodeFaults : public testing::TestWithParam<BadNode>, public WorldFixture {};

// A zero rotation used to be placed as it stood, and normalising it put NaN into the transforms.
TEST_P(MapNodeFaults, ANodeThatCannotBePlacedFailsNamingTheMapTheNodeAndTheField) {
  Handler->GenerateMapByJsonString_Coroutine(MapText({Node("Tree", "Tree_A")}), "good");
  for (int i = 0; i < 10 && !Handler->IsGenerateDone(); ++i) RunFrames();
  try {
    // The faulty node comes second, behind a valid one, so the expected message has to say node 1.
    // The error must leave this call itself, with no frame run.
    Handler->GenerateMapByJsonString_Coroutine(MapText({Node("Rock", "Rock_A"), GetParam().Node}), "broken");
    FAIL() << "no error";
  } catch (const std::invalid_argument& error) {
    EXPECT_THAT(error.what(), HasSubstr(GetParam().Message));
  }
  EXPECT_EQ(Handler->PieceCount(), 1u) << "the map built before stays";
}

// Each case breaks one field of an otherwise usable node. A single bad component is enough:
// HugeScale has 1000000 in y alone against a limit of 1000, and ZeroScale has 0 there, which the
// range excludes.
INSTANTIATE_TEST_SUITE_P(
    Nodes, MapNodeFaults,
    testing::Values(BadNode{"NoKey", WorldFixture::Node("", "Stray"), "map 'broken': node 1 'Stray': Key: a node needs the key"},
                    BadNode{"ZeroRotation", WithRotation(WorldFixture::Node("Tree", "Flat"), engine::Quaternion(0, 0, 0, 0)),
                            "map 'broken': node 1 'Flat': Rotation: a rotation needs a non-zero finite length"},
                    BadNode{"FarAway", WithPosition(WorldFixture::Node("Tree", "Far"), engine::Vector3(0, 0, 1e9f)),
                            "map 'broken': node 1 'Far': Position: 1000000000 is outside -100000 to 100000"},
                    BadNode{"HugeScale", WithScale(WorldFixture::Node("Tree", "Huge"), engine::Vector3(1, 1e6f, 1)),
                            "map 'broken': node 1 'Huge': LocalScale: 1000000 is not a size from above 0 to 1000"},
                    BadNode{"ZeroScale", WithScale(WorldFixture::Node("Tree", "Flat"), engine::Vector3(1, 0, 1)),
                            "map 'broken': node 1 'Flat': LocalScale: 0 is not a size"}),
    [](const auto& test) { return std::string(test.param.Name); });

}  // namespace
