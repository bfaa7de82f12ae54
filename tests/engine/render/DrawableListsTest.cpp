// The lists the renderer walks each frame instead of the scene tree: every enabled MeshRenderer,
// BlobShadow and TextMesh keeps itself on its kind's list. Checked from outside, through the
// scene's lifecycle: a list must hold exactly what is active and enabled, in enable order, and
// never an entry for a component that is gone.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Scene.h"
#include "engine/render/BlobShadow.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/TextMesh.h"
#include "tests/engine/core/HookRecorder.h"

using engine::GameObject;
using engine::Scene;
using testing::ElementsAre;
using testing::IsEmpty;
using testing_support::HookRecorder;
using testing_support::Journal;

namespace {

template <class T>
class DrawableLists : public testing::Test {
 protected:
  // Returns a copy, so a test compares a snapshot that later changes to the list can't disturb.
  static std::vector<T*> Listed() { return T::AllEnabled(); }

  static T& AddTo(GameObject& object) { return object.AddComponent<T>(); }

  // Goes through a frame's phases in order. Destroyed objects are flushed last, so whatever a test
  // destroys beforehand is gone when this returns.
  void RunFrame(Scene& scene) {
    scene.RunStarts();
    scene.RunUpdates();
    scene.RunLateUpdates();
    scene.FlushDestroyed();
  }
};

// Supplies the type's own name as the suffix of each typed suite, in place of GoogleTest's plain
// index.
class KindName {
 public:
  template <class T>
  static std::string GetName(int /*index*/) {
    return std::string(T::StaticTypeName);
  }
};

using Kinds = testing::Types<engine::render::MeshRenderer, engine::render::BlobShadow, engine::ui::TextMesh>;
TYPED_TEST_SUITE(DrawableLists, Kinds, KindName);

TYPED_TEST(DrawableLists, HoldOnlyWhatIsActiveAndEnabledInAScene) {
  Scene scene;
  GameObject& object = scene.CreateObject("fighter");
  TypeParam& drawn = this->AddTo(object);
  // Built outside any scene: its component is enabled, yet it must not be listed.
  GameObject detached("template");
  this->AddTo(detached);
  EXPECT_THAT(this->Listed(), ElementsAre(&drawn));

  drawn.SetEnabled(false);
  EXPECT_THAT(this->Listed(), IsEmpty());
  drawn.SetEnabled(true);
  object.SetActive(false);
  EXPECT_THAT(this->Listed(), IsEmpty());
  object.SetActive(true);
  EXPECT_THAT(this->Listed(), ElementsAre(&drawn));
}

// Enabling again appends at the end. From [first, second], toggling first gives [second, first],
// toggling second gives [first, second], and toggling first once more gives [second, first]. An
// entry left behind by a disable would show up as a duplicate.
TYPED_TEST(DrawableLists, DisabledAndEnabledInOneFrameIsListedOnceAtTheEnd) {
  Scene scene;
  TypeParam& first = this->AddTo(scene.CreateObject("first"));
  TypeParam& second = this->AddTo(scene.CreateObject("second"));
  first.SetEnabled(false);
  first.SetEnabled(true);
  second.SetEnabled(false);
  second.SetEnabled(true);
  first.SetEnabled(false);
  first.SetEnabled(true);
  EXPECT_THAT(this->Listed(), ElementsAre(&second, &first));
}

TYPED_TEST(DrawableLists, ACopyIsListedApartAndOutlivesItsOriginal) {
  Scene scene;
  GameObject& original = scene.CreateObject("original");
  TypeParam& originalPart = this->AddTo(original);
  GameObject& copy = engine::Instantiate(original, scene);
  TypeParam* copyPart = copy.GetComponent<TypeParam>();
  ASSERT_NE(copyPart, nullptr);
  EXPECT_THAT(this->Listed(), ElementsAre(&originalPart, copyPart));

  scene.Destroy(original);
  // Destroy only marks the object; the flush carries it out, so the list is checked after it.
  scene.FlushDestroyed();
  EXPECT_THAT(this->Listed(), ElementsAre(copyPart));
}

TYPED_TEST(DrawableLists, ASceneUnloadedWhileListedLeavesNothingBehind) {
  auto scene = std::make_unique<Scene>("battle");
  GameObject& army = scene->CreateObject("army");
  for (int i = 0; i < 50; ++i) this->AddTo(army.CreateChild("soldier"));
  ASSERT_EQ(this->Listed().size(), 50u);
  // The scene goes away with all 50 still enabled and without a flush, so its teardown alone has
  // to take them off the list.
  scene.reset();
  EXPECT_THAT(this->Listed(), IsEmpty());
}

TYPED_TEST(DrawableLists, OneMadeWhileItsParentIsTornDownIsNeverLeftListed) {
  Journal journal;
  Scene scene;
  GameObject& parent = scene.CreateObject("parent");
  HookRecorder& recorder = parent.AddComponent<HookRecorder>(journal, "parent");
  // The dying parent's hooks make a drawable child, then another from its OnDestroy.
  recorder.OnHook("OnDisable", [&] { this->AddTo(parent.CreateChild("late")); });
  // By now the parent has already been disabled, so a child made here must be cleaned up even
  // though it missed that stage.
  recorder.OnHook("OnDestroy", [&] { this->AddTo(parent.CreateChild("later")); });
  // A full frame first, so the parent is started and running before it is torn down.
  this->RunFrame(scene);

  scene.Destroy(parent);
  this->RunFrame(scene);
  EXPECT_THAT(this->Listed(), IsEmpty());
  EXPECT_TRUE(scene.Roots().empty());
}

TYPED_TEST(DrawableLists, OneDestroyedWhileItsParentIsTornDownLeavesTheOthersInOrder) {
  Journal journal;
  Scene scene;
  GameObject& parent = scene.CreateObject("parent");
  HookRecorder& recorder = parent.AddComponent<HookRecorder>(journal, "parent");
  GameObject& keeper = scene.CreateObject("keeper");
  TypeParam& kept = this->AddTo(keeper);
  // Placed between the two that stay, so its removal would reveal a list that fills the gap by
  // moving its last entry or drops a neighbour.
  TypeParam& doomed = this->AddTo(keeper);
  TypeParam& alsoKept = this->AddTo(scene.CreateObject("other"));
  this->AddTo(parent.CreateChild("child"));
  // Asks for another destruction while the flush of the parent is already under way.
  recorder.OnHook("OnDisable", [&] { scene.Destroy(doomed); });
  this->RunFrame(scene);

  scene.Destroy(parent);
  this->RunFrame(scene);
  // Covers a destruction requested during the frame's own flush that was left for the next one.
  scene.FlushDestroyed();
  EXPECT_THAT(this->Listed(), ElementsAre(&kept, &alsoKept));
}

}  // namespace
