/*
 * Checks loading by name from a content folder that each test fills with its own files. The
 * fixture points ContentRoot at a temporary directory, and names such as "Prefabs/Tree" then
 * resolve to files there with the extension added. Load answers at once or throws, while LoadAsync
 * returns a request that stays open until Pump runs. The last test goes through SceneLoader, which
 * puts the scene it has read into an Application.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/app/Application.h"
#include "engine/resources/ContentRoot.h"
#include "engine/resources/FileIO.h"
#include "engine/templates/ComponentRegistry.h"
#include "engine/templates/ContentError.h"
#include "engine/app/SceneLoader.h"
#include "engine/templates/TemplateLibrary.h"
#include "tests/engine/core/HookRecorder.h"
#include "tests/support/TempDir.h"
#include "tests/support/ResetEngineState.h"

using engine::resources::ContentRoot;
using engine::resources::FileIO;
using testing::HasSubstr;

namespace {

// A content folder of its own for each test, with the registry knowing HookRecorder.
class TemplateLibraryTest : public testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::create_directories(content / "Prefabs");
    std::filesystem::create_directories(content / "Scenes");
    // The reset comes before SetRoot and Register, so whatever it clears, the root and the type
    // set here still stand when the test begins.
    testing_support::ResetEngineState();
    ContentRoot::SetRoot(content.Path());
    engine::ComponentRegistry::Register<testing_support::HookRecorder>();
  }
  void TearDown() override {
    testing_support::ResetEngineState();
  }
  void Write(const std::string& relative, const std::string& text) { FileIO::AtomicReplace(content / relative, text); }

  testing_support::TempDir content;
};

}  // namespace

TEST_F(TemplateLibraryTest, SynchronousLoadsAreCachedForTheRun) {
  Write("Prefabs/Tree.prefab", R"({"name": "Tree"})");
  const engine::GameObject& first = engine::TemplateLibrary::Load("Prefabs/Tree");
  // With the file gone, a second Load can succeed only from memory. Equal addresses then show that
  // it is the same prototype and not a fresh reading.
  std::filesystem::remove(content / "Prefabs/Tree.prefab");
  EXPECT_EQ(&engine::TemplateLibrary::Load("Prefabs/Tree"), &first);
  EXPECT_EQ(first.GetScene(), nullptr) << "prototypes stay outside every scene";
  EXPECT_THROW(engine::TemplateLibrary::Load("Prefabs/Missing"), engine::ContentError);
}

TEST_F(TemplateLibraryTest, AsynchronousRequestsCompleteOnALaterFrameAndShareOneLoad) {
  Write("Prefabs/Tree.prefab", R"({"name": "Tree"})");
  auto first = engine::TemplateLibrary::LoadAsync("Prefabs/Tree");
  auto second = engine::TemplateLibrary::LoadAsync("Prefabs/Tree");
  EXPECT_FALSE(first->IsDone()) << "never completes inside the call";
  // Both calls get the same request while the load is pending, so the single Pump below settles it
  // for both callers.
  EXPECT_EQ(first, second);
  EXPECT_FALSE(engine::TemplateLibrary::IsLoaded("Prefabs/Tree"));

  engine::TemplateLibrary::Pump();
  ASSERT_TRUE(first->IsDone());
  EXPECT_EQ(first->Template()->Name(), "Tree");

  auto again = engine::TemplateLibrary::LoadAsync("Prefabs/Tree");
  EXPECT_FALSE(again->IsDone()) << "even a cached template arrives on a later frame";
  engine::TemplateLibrary::Pump();
  // The second round also waits for a Pump but ends with the same prototype, so the file is not
  // turned into a second object.
  EXPECT_EQ(again->Template(), first->Template());
}

TEST_F(TemplateLibraryTest, AFailedAsynchronousLoadEndsWithAnErrorThatNamesTheFile) {
  Write("Prefabs/Broken.prefab", R"({"name": "Broken", "components": [{"type": "Unknown"}]})");
  auto broken = engine::TemplateLibrary::LoadAsync("Prefabs/Broken");
  auto missing = engine::TemplateLibrary::LoadAsync("Prefabs/Missing");
  // One Pump settles both requests, and the first failure does not stop the second. Errors that
  // Load would throw arrive here through Failed and Error.
  engine::TemplateLibrary::Pump();
  EXPECT_TRUE(broken->Failed());
  EXPECT_THAT(broken->Error(), HasSubstr("Prefabs/Broken.prefab: object 'Broken': unknown component type 'Unknown'"));
  EXPECT_TRUE(missing->Failed());
  EXPECT_THAT(missing->Error(), HasSubstr("Prefabs/Missing"));
}

TEST_F(TemplateLibraryTest, ASceneLoadsByNameAndEnablesItsActiveObjects) {
  Write("Scenes/Town.scene", R"({"name": "Town", "objects": [
      {"name": "A", "components": [{"type": "HookRecorder"}]},
      {"name": "B", "active": false, "components": [{"type": "HookRecorder"}]},
      {"name": "C", "components": [{"type": "HookRecorder"}]}]})");
  engine::ApplicationSettings settings;
  engine::Application application(settings);
  engine::Scene& scene = engine::SceneLoader::Load(application, "Town");
  EXPECT_EQ(scene.Name(), "Town");
  EXPECT_EQ(scene.Roots().size(), 3u);
  // B is still built and attached to the scene. Being inactive only keeps its components from
  // being enabled.
  EXPECT_FALSE(scene.Find("B")->GetComponent<testing_support::HookRecorder>()->IsActiveAndEnabled());
  EXPECT_TRUE(scene.Find("C")->GetComponent<testing_support::HookRecorder>()->IsActiveAndEnabled());

  EXPECT_THROW(engine::SceneLoader::Load(application, "Nowhere"), engine::ContentError);
  // Comparing addresses shows that the loader throws before it replaces the current scene, so
  // references into that scene stay valid.
  EXPECT_EQ(&application.GetScene(), &scene) << "a failed load keeps the running scene";
}
