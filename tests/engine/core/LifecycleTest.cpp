/*
 * Pins down when a scene calls component hooks and in which order, through loading, activation,
 * updates, reparenting, detaching and destruction. A HookRecorder on an object writes entries such
 * as A.Start into a Journal, and tests compare it with the expected sequence, clearing it first
 * where only later steps matter. Hooks can also be given a callback, which lets a test change the
 * tree in the middle of a walk.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "tests/engine/core/HookRecorder.h"
#include "tests/support/LogCapture.h"

using engine::GameObject;
using engine::Scene;
using testing::ElementsAre;
using testing_support::HookRecorder;
using testing_support::Journal;
using testing_support::Only;

namespace {

// The object belongs to no scene yet, so adding the recorder runs no hook; hooks begin once the
// object joins a scene or a live parent. The recorder keeps writing to the journal afterwards, so
// the journal must outlive the object. Tests therefore declare it before the Scene, which is then
// destroyed first.
std::unique_ptr<GameObject> MakeObject(const std::string& name, Journal& journal) {
  auto object = std::make_unique<GameObject>(name);
  object->AddComponent<HookRecorder>(journal, name);
  return object;
}

// The object must carry a HookRecorder, as those from MakeObject do.
HookRecorder& RecorderOf(GameObject& object) { return *object.GetComponent<HookRecorder>(); }

// The order matters: an object added during the updates gets its Start only in the next frame, and
// one destroyed during them still gets its LateUpdate before the flush.
void RunFrame(Scene& scene) {
  scene.RunStarts();
  scene.RunUpdates();
  scene.RunLateUpdates();
  scene.FlushDestroyed();
}

}  // namespace

TEST(Lifecycle, LoadingRunsAwakeAndEnableForEveryObjectBeforeAnyStart) {
  Journal journal;
  Scene scene;
  auto a = MakeObject("A", journal);
  a->AddChild(MakeObject("B", journal));
  std::vector<std::unique_ptr<GameObject>> roots;
  roots.push_back(std::move(a));
  roots.push_back(MakeObject("C", journal));
  // AddLoaded runs the starts itself, with no RunStarts call here. Awake and OnEnable go object by
  // object, parent before child, and the starts follow as a separate pass in the same order.
  scene.AddLoaded(std::move(roots));

  EXPECT_THAT(journal, ElementsAre("A.Awake", "A.OnEnable", "B.Awake", "B.OnEnable", "C.Awake", "C.OnEnable",
                                   "A.Start", "B.Start", "C.Start"));
}

TEST(Lifecycle, TemplatesOutsideAnySceneGetNoHooks) {
  Journal journal;
  auto detached = MakeObject("T", journal);
  detached->SetActive(false);
  detached->SetActive(true);
  detached->CreateChild("child").AddComponent<HookRecorder>(journal, "child");
  EXPECT_TRUE(journal.empty());
}

TEST(Lifecycle, ActivationEnablesParentsFirstAndDeactivationDisablesChildrenFirst) {
  Journal journal;
  Scene scene;
  GameObject& parent = scene.Add(MakeObject("P", journal));
  // P has had its Awake by the time it is switched off, while C and G join under an inactive
  // parent and have not. That is why the activation below gives Awake for C and G but not for P.
  parent.SetActive(false);
  GameObject& child = parent.AddChild(MakeObject("C", journal));
  child.AddChild(MakeObject("G", journal));
  journal.clear();

  parent.SetActive(true);
  EXPECT_THAT(journal, ElementsAre("P.OnEnable", "C.Awake", "C.OnEnable", "G.Awake", "G.OnEnable"));
  journal.clear();

  parent.SetActive(false);
  EXPECT_THAT(journal, ElementsAre("G.OnDisable", "C.OnDisable", "P.OnDisable"));
}

TEST(Lifecycle, ChildThatIsInactiveItselfStaysDisabledWhenItsParentActivates) {
  Journal journal;
  Scene scene;
  GameObject& parent = scene.Add(MakeObject("P", journal));
  GameObject& child = parent.AddChild(MakeObject("C", journal));
  // Both objects were live when added and have had their Awake, so later activations show OnEnable
  // alone.
  child.SetActive(false);
  parent.SetActive(false);
  journal.clear();

  parent.SetActive(true);
  EXPECT_THAT(journal, ElementsAre("P.OnEnable"));
  EXPECT_FALSE(child.ActiveInHierarchy());
  EXPECT_FALSE(child.ActiveSelf());
  child.SetActive(true);
  EXPECT_THAT(journal, ElementsAre("P.OnEnable", "C.OnEnable"));
}

TEST(Lifecycle, AwakeAndStartRunOnceAcrossReactivation) {
  Journal journal;
  Scene scene;
  GameObject& object = scene.Add(MakeObject("A", journal));
  RunFrame(scene);
  object.SetActive(false);
  object.SetActive(true);
  RunFrame(scene);

  EXPECT_THAT(Only(journal, "Awake"), ElementsAre("A.Awake"));
  EXPECT_THAT(Only(journal, "Start"), ElementsAre("A.Start"));
  EXPECT_THAT(Only(journal, "OnEnable"), ElementsAre("A.OnEnable", "A.OnEnable"));
}

TEST(Lifecycle, StartRunsBeforeTheFirstUpdateEvenWhenEnabledInsideAnUpdate) {
  Journal journal;
  Scene scene;
  GameObject& spawner = scene.Add(MakeObject("S", journal));
  RunFrame(scene);
  // N joins while the update walk is running. It gets its Awake at once, but its Start has to wait
  // for the next RunStarts.
  RecorderOf(spawner).OnHook("Update", [&] { scene.Add(MakeObject("N", journal)); });
  journal.clear();

  RunFrame(scene);  // N is enabled during S's Update: it must not update in this frame
  EXPECT_THAT(Only(journal, "Update"), ElementsAre("S.Update"));
  journal.clear();

  RunFrame(scene);
  // The exact list also shows that the callback ran for one Update only: a second run would have
  // added another N.Awake.
  EXPECT_THAT(journal, ElementsAre("N.Start", "S.Update", "N.Update", "S.LateUpdate", "N.LateUpdate"));
}

TEST(Lifecycle, UpdatesRunInTheOrderComponentsWereLastEnabled) {
  Journal journal;
  Scene scene;
  GameObject& a = scene.Add(MakeObject("A", journal));
  scene.Add(MakeObject("B", journal));
  scene.Add(MakeObject("C", journal));
  RunFrame(scene);
  // Switching A off and on moves it to the back, so A, B, C becomes B, C, A. An order by creation
  // would keep A first.
  a.SetActive(false);
  a.SetActive(true);
  journal.clear();

  RunFrame(scene);
  EXPECT_THAT(Only(journal, "Update"), ElementsAre("B.Update", "C.Update", "A.Update"));
}

TEST(Lifecycle, DisablingAComponentStopsItsUpdatesButKeepsItsObjectLive) {
  Journal journal;
  Scene scene;
  GameObject& a = scene.Add(MakeObject("A", journal));
  RunFrame(scene);
  // Three frames run with the component off in the middle one, which leaves two updates. The
  // object's own active flag is not touched.
  RecorderOf(a).SetEnabled(false);
  RunFrame(scene);
  RecorderOf(a).SetEnabled(true);
  RunFrame(scene);

  EXPECT_THAT(Only(journal, "Update"), ElementsAre("A.Update", "A.Update"));
  EXPECT_THAT(Only(journal, "OnDisable"), ElementsAre("A.OnDisable"));
  EXPECT_TRUE(a.ActiveInHierarchy());
}

TEST(Lifecycle, DestroyWaitsForTheEndOfTheFrameThenDisablesAndDestroysChildrenFirst) {
  Journal journal;
  Scene scene;
  GameObject& parent = scene.Add(MakeObject("P", journal));
  parent.AddChild(MakeObject("C", journal));
  engine::Weak<GameObject> weakParent(&parent);
  engine::Weak<HookRecorder> weakRecorder(&RecorderOf(parent));
  RunFrame(scene);
  journal.clear();

  scene.Destroy(parent);
  // Destruction is only scheduled so far: the weak reference still resolves, and the next update
  // walk still reaches both parent and child.
  EXPECT_TRUE(weakParent);
  scene.RunUpdates();
  EXPECT_THAT(Only(journal, "Update"), ElementsAre("P.Update", "C.Update"));
  journal.clear();

  scene.FlushDestroyed();
  // The teardown makes two passes, children first in each, so both OnDisable calls come before the
  // first OnDestroy. A single pass would give C.OnDestroy ahead of P.OnDisable.
  EXPECT_THAT(journal, ElementsAre("C.OnDisable", "P.OnDisable", "C.OnDestroy", "P.OnDestroy"));
  EXPECT_FALSE(weakParent);
  EXPECT_FALSE(weakRecorder);
  EXPECT_TRUE(scene.Roots().empty());
}

TEST(Lifecycle, DestroyingAComponentRemovesOnlyThatComponent) {
  Journal journal;
  Scene scene;
  GameObject& object = scene.Add(MakeObject("A", journal));
  auto& second = object.AddComponent<HookRecorder>(journal, "A2");
  RunFrame(scene);
  journal.clear();

  // A component is disabled ahead of the frame's updates, not at the flush as a whole object is;
  // only its OnDestroy waits for the flush.
  scene.Destroy(second);
  EXPECT_EQ(object.GetComponents<HookRecorder>().size(), 1u) << "a component being destroyed is not found any more";
  RunFrame(scene);
  EXPECT_THAT(journal, ElementsAre("A2.OnDisable", "A.Update", "A.LateUpdate", "A2.OnDestroy"));
  EXPECT_EQ(object.Components().size(), 1u);
}

TEST(Lifecycle, HooksThatChangeTheTreeMidWalkNeverRunAHookTwiceOrOnADeadComponent) {
  Journal journal;
  Scene scene;
  GameObject& root = scene.Add(MakeObject("R", journal));
  root.SetActive(false);
  GameObject& first = root.AddChild(MakeObject("X", journal));
  GameObject& second = root.AddChild(MakeObject("Y", journal));
  // X turns its sibling off and the whole root off again while the root is being enabled.
  RecorderOf(first).OnHook("OnEnable", [&] {
    // Y is turned off before the walk reaches it, so it gets neither Awake nor OnEnable.
    second.SetActive(false);
    // The root goes down while its own SetActive(true) is still running. R and X are enabled by
    // then and are owed an OnDisable; the outer walk must notice the change when it resumes and
    // enable nothing more.
    root.SetActive(false);
  });
  journal.clear();

  root.SetActive(true);
  EXPECT_THAT(journal, ElementsAre("R.OnEnable", "X.Awake", "X.OnEnable", "X.OnDisable", "R.OnDisable"));
  EXPECT_FALSE(second.ActiveSelf());
  EXPECT_FALSE(RecorderOf(second).IsActiveAndEnabled());
}

TEST(Lifecycle, DestroyingFromInsideUpdateAndOnDestroyIsDeferredAndComplete) {
  Journal journal;
  Scene scene;
  GameObject& a = scene.Add(MakeObject("A", journal));
  GameObject& b = scene.Add(MakeObject("B", journal));
  RunFrame(scene);
  // A asks for its own removal from inside its Update, so freeing it at once would pull the object
  // away under the running hook. It even gets its LateUpdate in this frame.
  RecorderOf(a).OnHook("Update", [&] { scene.Destroy(a); });
  // This runs during the flush itself. The same flush has to pick up B, so it must go on until
  // nothing is queued.
  RecorderOf(a).OnHook("OnDestroy", [&] { scene.Destroy(b); });
  journal.clear();

  RunFrame(scene);
  EXPECT_THAT(journal, ElementsAre("A.Update", "B.Update", "A.LateUpdate", "B.LateUpdate", "A.OnDisable",
                                   "A.OnDestroy", "B.OnDisable", "B.OnDestroy"));
  EXPECT_TRUE(scene.Roots().empty());
}

TEST(Lifecycle, AnExceptionInAHookIsLoggedAndTheOtherComponentsStillRun) {
  testing_support::LogCapture log;
  Journal journal;
  Scene scene;
  GameObject& a = scene.Add(MakeObject("A", journal));
  scene.Add(MakeObject("B", journal));
  RunFrame(scene);
  // The recorder writes its entry before it runs the callback, so A.Update is in the journal
  // although the hook throws.
  RecorderOf(a).OnHook("Update", [] { throw std::runtime_error("boom"); });
  journal.clear();

  RunFrame(scene);
  EXPECT_THAT(Only(journal, "Update"), ElementsAre("A.Update", "B.Update"));
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Update of HookRecorder on 'A' failed: boom"));
}

TEST(Lifecycle, MovingALiveObjectUnderAnInactiveParentDisablesIt) {
  Journal journal;
  Scene scene;
  GameObject& hidden = scene.Add(MakeObject("H", journal));
  hidden.SetActive(false);
  GameObject& mover = scene.Add(MakeObject("M", journal));
  journal.clear();

  mover.SetParent(&hidden);
  EXPECT_THAT(journal, ElementsAre("M.OnDisable"));
  EXPECT_EQ(mover.Parent(), &hidden);
  // Only H is left as a root, because M left the root list when it got a parent.
  // SetParent(nullptr) puts M back and enables it again.
  EXPECT_EQ(scene.Roots().size(), 1u);
  mover.SetParent(nullptr);
  EXPECT_THAT(journal, ElementsAre("M.OnDisable", "M.OnEnable"));
  EXPECT_EQ(scene.Roots().size(), 2u);
}

TEST(Lifecycle, DetachingTakesTheObjectOutOfTheSceneAndItsHooks) {
  Journal journal;
  Scene scene;
  GameObject& object = scene.Add(MakeObject("A", journal));
  RunFrame(scene);
  journal.clear();

  // Ownership passes to the caller. The object is disabled but not destroyed, so adding it back
  // later gives OnEnable without a second Awake.
  std::unique_ptr<GameObject> owned = object.Detach();
  RunFrame(scene);
  EXPECT_THAT(journal, ElementsAre("A.OnDisable"));
  EXPECT_EQ(owned->GetScene(), nullptr);
  scene.Add(std::move(owned));
  EXPECT_THAT(journal, ElementsAre("A.OnDisable", "A.OnEnable"));
}

TEST(Lifecycle, TreeChangesThatWouldCorruptTheHierarchyAreRefused) {
  Journal journal;
  Scene scene;
  GameObject& parent = scene.CreateObject("P");
  GameObject& child = parent.CreateChild("C");
  GameObject& grandchild = child.CreateChild("G");
  // G sits below P, so this move would close the loop P, C, G, P and cut it off from the roots.
  EXPECT_THROW(parent.SetParent(&grandchild), std::invalid_argument);
  EXPECT_THROW(parent.SetParent(&parent), std::invalid_argument);
  EXPECT_EQ(grandchild.Parent(), &child);

  auto detached = std::make_unique<GameObject>("D");
  // An object of no scene has no root list to go to, so null is refused here, although a live
  // object accepts it.
  EXPECT_THROW(detached->SetParent(nullptr), std::logic_error);
  auto owned = child.Detach();
  EXPECT_THROW(parent.AddChild(nullptr), std::invalid_argument);
  EXPECT_THROW(scene.Destroy(*owned), std::logic_error) << "an object of no scene is not destroyed by a scene";
  EXPECT_THROW(parent.SetLayer(32), std::out_of_range);
}

TEST(Lifecycle, AnObjectMadeUnderADyingObjectByItsHooksGoesWithItAndGetsEveryHookItIsOwed) {
  struct Case {
    const char* Hook;
    bool OnTheChild;  // made by the child's hook, under the child
  };
  // Disabling and destroying are separate passes with children first, so each pair meets the
  // teardown at a different moment. In the parent's OnDestroy, for example, C has already had its
  // own OnDestroy, and N arrives as a new child that still has to be dealt with.
  const Case cases[] = {{"OnDisable", false}, {"OnDestroy", false}, {"OnDisable", true}, {"OnDestroy", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.Hook) + (c.OnTheChild ? " of the child" : " of the parent"));
    Journal journal;
    Scene scene;
    GameObject& parent = scene.Add(MakeObject("P", journal));
    GameObject& child = parent.AddChild(MakeObject("C", journal));
    GameObject& maker = c.OnTheChild ? child : parent;
    engine::Weak<HookRecorder> made;
    // The weak reference shows later whether N was freed, without keeping it alive.
    RecorderOf(maker).OnHook(c.Hook, [&] { made = &RecorderOf(maker.AddChild(MakeObject("N", journal))); });
    RunFrame(scene);
    journal.clear();

    scene.Destroy(parent);
    RunFrame(scene);
    EXPECT_THAT(Only(journal, "Awake"), ElementsAre("N.Awake"));
    // Contains is used instead of an exact list because P and C log the same hook, and N's place
    // among them may differ from case to case.
    EXPECT_THAT(Only(journal, "OnDisable"), testing::Contains("N.OnDisable"));
    EXPECT_THAT(Only(journal, "OnDestroy"), testing::Contains("N.OnDestroy"));
    EXPECT_FALSE(made) << "the new object went with its parent";
    EXPECT_TRUE(scene.Roots().empty());
    journal.clear();
    scene.CreateObject("later");
    RunFrame(scene);  // an update walk after the teardown touches nothing that was freed
    EXPECT_TRUE(journal.empty());
  }
}
