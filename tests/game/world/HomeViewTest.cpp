// Home as the player first sees it: from "PlayerInitialPosition", through the camera a new game
// follows with and the Main scene's lens, the shop, the hire office, the forge, the well, the
// way into the battle chain and at least two fruit trees lie inside the picture on a 16:9 and on
// a 4:3 screen, so the town reads at a glance without walking.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/render/GlSpace.h"
#include "engine/resources/FileIO.h"
#include "engine/templates/TemplateReader.h"
#include "game/core/GameComponents.h"
#include "game/data/GameData.h"
#include "tests/support/ResetGameState.h"

namespace game {
namespace {

using engine::Vector3;

const std::filesystem::path Content = std::filesystem::path(MORROWHILLDON_SOURCE_DIR) / "content";

std::vector<std::unique_ptr<engine::GameObject>> ReadScene(const std::string& file) {
  return engine::TemplateReader::ReadScene(engine::resources::FileIO::ReadAllText(Content / file), file);
}

const engine::GameObject* Named(const std::vector<std::unique_ptr<engine::GameObject>>& objects, const std::string& name) {
  const auto found = std::find_if(objects.begin(), objects.end(), [&name](const auto& object) { return object->Name() == name; });
  return found == objects.end() ? nullptr : found->get();
}

struct Screen {
  const char* Name;
  float Aspect;
};

class HomeViewTest : public testing::TestWithParam<Screen> {
 protected:
  void SetUp() override {
    testing_support::ResetGameState();
    RegisterGameComponents();
    _main = ReadScene("Scenes/Main.scene");
    _home = ReadScene("Scenes/Maps/home.scene");
    ASSERT_EQ(_home.size(), 1u);
    const engine::GameObject* cameraObject = Named(_main, "Main Camera");
    ASSERT_NE(cameraObject, nullptr);
    _lens = cameraObject->GetComponent<engine::render::Camera>();
    ASSERT_NE(_lens, nullptr);
    const engine::GameObject* start = Piece("PlayerInitialPosition");
    ASSERT_NE(start, nullptr);
    // Where Camera_FollowPlayer puts the camera for a new game's record.
    const GameData newGame;
    engine::Transform& camera = _cameraScene.CreateObject("Camera").GetTransform();
    camera.SetEulerAngles({newGame.CameraAngle, 0.0f, 0.0f});
    camera.SetPosition(start->GetTransform().Position() - camera.Forward() * newGame.CameraDistance);
    _viewProjection = engine::render::GlSpace::Projection(_lens->FieldOfView, GetParam().Aspect, _lens->NearClip, _lens->FarClip) *
                      engine::render::GlSpace::View(camera);
  }

  const engine::GameObject* Piece(const std::string& name) const { return Named(_home.front()->Children(), name); }

  // The point `height` metres above the piece's foot, inside the picture with a margin.
  bool InView(const engine::GameObject& piece, float height = 1.5f) const {
    const glm::vec4 clip = _viewProjection * glm::vec4(piece.GetTransform().Position() + Vector3(0.0f, height, 0.0f), 1.0f);
    if (clip.w <= 0.0f) return false;
    const float margin = 0.92f;
    return std::abs(clip.x / clip.w) < margin && std::abs(clip.y / clip.w) < margin;
  }

  std::vector<std::unique_ptr<engine::GameObject>> _main;
  std::vector<std::unique_ptr<engine::GameObject>> _home;
  const engine::render::Camera* _lens = nullptr;
  engine::Scene _cameraScene{"camera"};
  engine::Matrix4 _viewProjection{1.0f};
};

TEST_P(HomeViewTest, TheBuildingsTheWellAndTheBattleExitAreInThePictureAtTheStart) {
  for (const char* name : {"Shop", "HireOffice", "Forge", "Well", "Exit_War"}) {
    const engine::GameObject* piece = Piece(name);
    ASSERT_NE(piece, nullptr) << name;
    EXPECT_TRUE(InView(*piece)) << name << " on " << GetParam().Name;
    // The signs hang about three metres up: under the top edge, not cut off by it.
    EXPECT_TRUE(InView(*piece, 3.0f)) << name << "'s sign on " << GetParam().Name;
  }
}

TEST_P(HomeViewTest, AtLeastTwoFruitTreesAreInThePictureAtTheStart) {
  int seen = 0;
  for (const auto& piece : _home.front()->Children()) {
    if (piece->Name().rfind("FruitTree", 0) == 0 && InView(*piece)) ++seen;
  }
  EXPECT_GE(seen, 2) << GetParam().Name;
}

TEST_P(HomeViewTest, APieceBehindTheCameraOrFarOffToTheSideIsNotInThePicture) {
  engine::Scene scene("probe");
  engine::GameObject& probe = scene.CreateObject("Probe");
  const Vector3 start = Piece("PlayerInitialPosition")->GetTransform().Position();
  for (const Vector3 offset : {Vector3(0.0f, 0.0f, -20.0f), Vector3(40.0f, 0.0f, 0.0f), Vector3(-40.0f, 0.0f, 0.0f), Vector3(0.0f, 0.0f, 80.0f)}) {
    probe.GetTransform().SetPosition(start + offset);
    EXPECT_FALSE(InView(probe)) << offset.x << ", " << offset.z;
  }
  probe.GetTransform().SetPosition(start);
  EXPECT_TRUE(InView(probe)) << "the hero's own spot is in the middle of the picture";
}

INSTANTIATE_TEST_SUITE_P(Screens, HomeViewTest, testing::Values(Screen{"Wide16x9", 1280.0f / 720.0f}, Screen{"Square4x3", 1024.0f / 768.0f}),
                         [](const testing::TestParamInfo<Screen>& screen) { return std::string(screen.param.Name); });

}  // namespace
}  // namespace game
