/*
 * Checks that cloning an object tree gives an independent copy: fields and child state are carried
 * over, references into the tree are redirected to the copy, and references leading out of it are
 * kept. The cloning tests each build a small Scene, clone an object in it and compare the copy
 * with its source. The last test leaves cloning aside and pins down the weak references
 * themselves.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Scene.h"
#include "tests/engine/core/HookRecorder.h"

using engine::GameObject;
using engine::Weak;

namespace {

// A component with a plain field and references, the way game components point at parts of
// their own template and at things outside it.
class Linker : public engine::Component {
  ENGINE_COMPONENT(Linker)

 public:
  int Power = 0;
  Weak<GameObject> Target;
  Weak<Linker> Peer;

  // The two weak references go through engine::Reference instead of Field, which sets them apart
  // from the plain number.
  void VisitFields(engine::FieldVisitor& visitor) override {
    visitor.Field("power", Power);
    engine::Reference(visitor, "target", Target);
    engine::Reference(visitor, "peer", Peer);
  }
};

}  // namespace

TEST(Instantiate, CopiesTheTreeWithFieldsAndRemapsReferencesInsideIt) {
  engine::Scene scene;
  GameObject& outside = scene.CreateObject("outside");
  GameObject& original = scene.CreateObject("hero");
  original.SetLayer(3);
  GameObject& hand = original.CreateChild("hand");
  hand.SetActive(false);
  hand.GetTransform().SetLocalPosition({0.5f, 1, 0});
  auto& rootLinker = original.AddComponent<Linker>();
  auto& handLinker = hand.AddComponent<Linker>();
  rootLinker.Power = 7;
  rootLinker.Target = &hand;
  rootLinker.Peer = &handLinker;
  // The one reference that leaves the copied tree: outside is a separate root, not a descendant of
  // hero.
  handLinker.Target = &outside;

  GameObject& copy = engine::Instantiate(original, scene);

  EXPECT_EQ(copy.Parent(), nullptr);
  EXPECT_EQ(copy.Name(), "hero");
  EXPECT_EQ(copy.Layer(), 3);
  ASSERT_EQ(copy.ChildCount(), 1u);
  GameObject& copiedHand = copy.Child(0);
  EXPECT_FALSE(copiedHand.ActiveSelf());
  EXPECT_EQ(copiedHand.GetTransform().LocalPosition(), engine::Vector3(0.5f, 1, 0));
  auto* copiedLinker = copy.GetComponent<Linker>();
  ASSERT_NE(copiedLinker, nullptr);
  EXPECT_EQ(copiedLinker->Power, 7);
  EXPECT_EQ(copiedLinker->Target.Get(), &copiedHand);
  EXPECT_EQ(copiedLinker->Peer.Get(), copiedHand.GetComponent<Linker>());
  EXPECT_EQ(copiedHand.GetComponent<Linker>()->Target.Get(), &outside) << "references outside the copy are kept";
  EXPECT_EQ(rootLinker.Target.Get(), &hand) << "the original is untouched";
}

TEST(Instantiate, CopyStartsItsOwnLifecycleAndCopiesNoLifecycleState) {
  testing_support::Journal journal;
  engine::Scene scene;
  GameObject& original = scene.CreateObject("A");
  original.AddComponent<testing_support::HookRecorder>(journal, "A");
  // The original is started first, so a copy that took over its progress would skip Awake or Start
  // and fail below.
  scene.RunStarts();
  journal.clear();

  GameObject& copy = engine::Instantiate(original, scene);
  EXPECT_EQ(journal, (testing_support::Journal{"A.Awake", "A.OnEnable"}));
  scene.RunStarts();
  EXPECT_EQ(journal.back(), "A.Start");
  EXPECT_NE(copy.Id(), original.Id());
}

TEST(Instantiate, UnderAParentKeepsLocalValuesOrTheWorldPose) {
  engine::Scene scene;
  GameObject& original = scene.CreateObject("o");
  original.GetTransform().SetPosition({1, 0, 0});
  GameObject& parent = scene.CreateObject("p");
  parent.GetTransform().SetPosition({0, 0, 10});

  // Local (1, 0, 0) under a parent at (0, 0, 10) lands at world (1, 0, 10). Passing true keeps the
  // world position, so the local one has to become (1, 0, -10).
  GameObject& local = engine::Instantiate(original, parent);
  EXPECT_EQ(local.Parent(), &parent);
  EXPECT_EQ(local.GetTransform().Position(), engine::Vector3(1, 0, 10));
  GameObject& world = engine::Instantiate(original, parent, true);
  EXPECT_EQ(world.GetTransform().Position(), engine::Vector3(1, 0, 0));
}

TEST(WeakReference, ReadsEmptyAfterDestructionAndNeverResolvesToAReusedSlot) {
  engine::Scene scene;
  Weak<GameObject> gone(&scene.CreateObject("gone"));
  scene.Destroy(*gone);
  scene.FlushDestroyed();
  EXPECT_FALSE(gone);
  GameObject& reused = scene.CreateObject("reused");  // likely takes the freed slot
  // Checked again once a new object exists, since a reference that looked at the slot alone would
  // now find it.
  EXPECT_FALSE(gone);
  EXPECT_EQ(Weak<GameObject>(&reused).Get(), &reused);
  EXPECT_FALSE(Weak<GameObject>());
}
