/*
 * Sets up and tears down the world in which map pieces are tested. The constructor resets the game
 * state, points at the shipped content, starts an application with the prefab registry and plugs
 * in a tip collector. A test then takes a piece, finds its relay and hands it a visitor's
 * collider; the effects show in the recording front or in the static Tips list.
 */
#include "tests/game/world/InteractableFixture.h"

#include <filesystem>

#include "engine/resources/ContentRoot.h"
#include "game/core/GameComponents.h"
#include "game/base/Tips.h"
#include "game/data/MyCommonData.h"
#include "tests/support/ResetGameState.h"

namespace world_testing {
namespace {

void CollectTip(int /*propID*/, std::string_view text, int /*seconds*/) { InteractableFixture::Tips.emplace_back(text); }

}  // namespace

bool RecordingFront::IsHero(const engine::GameObject& object) const {
  const game::Role* role = object.GetComponent<game::Role>();
  return role != nullptr && role->TheRoleData && role->TheRoleData->TheIdentityType == game::RoleData::IdentityType::Player;
}

// Looks up with find, so asking about an unknown prop gives 0 without adding an entry to Props.
int RecordingFront::PropCount(int propID) const {
  const auto found = Props.find(propID);
  return found == Props.end() ? 0 : found->second;
}

InteractableFixture::InteractableFixture() {
  testing_support::ResetGameState();
  game::RegisterGameComponents();
  engine::resources::ContentRoot::SetRoot(std::filesystem::path(MORROWHILLDON_SOURCE_DIR) / "content");
  game::MyCommonData::Init();
  App = std::make_unique<engine::Application>(engine::ApplicationSettings{});
  App->AddSystem(TemplateLoads);
  Loader = &App->GetScene().CreateObject("MyPrefabLoader").AddComponent<game::MyPrefabLoader>();
  Loader->Init(std::string(game::MyCommonData::PrefabPath));
  Front = std::make_unique<RecordingFront>();
  // The list is static and still holds the previous test's texts, so it is emptied before the
  // collector is plugged in.
  Tips.clear();
  game::Tips::Plug(&CollectTip);
  RunFrames(1);
}

InteractableFixture::~InteractableFixture() {
  game::Tips::Unplug(&CollectTip);
  // The application goes first, while Front and the TemplateLoads system added to it still exist.
  App.reset();
  Front.reset();
  testing_support::ResetGameState();
}

void InteractableFixture::RunFrames(int count) {
  for (int i = 0; i < count; ++i) App->RunFrame(1.0f / 60.0f);
}

game::MyObject& InteractableFixture::Piece(const std::string& key) {
  game::MyObject* piece = Loader->Get(key);
  // Leaves the pool's parent but keeps its world placement; the frame after activation lets Start
  // run before the test touches the piece.
  piece->GetGameObject().SetParent(nullptr, true);
  piece->GetGameObject().SetActive(true);
  RunFrames(1);
  return *piece;
}

engine::physics::Collider& InteractableFixture::Visitor(Identity identity) {
  engine::GameObject& object = App->GetScene().CreateObject("Visitor");
  auto& role = object.AddComponent<game::Role>();
  role.Init(std::make_shared<game::RoleData>(identity == Identity::Player ? "Human" : "Militia", 1, identity, 1, 1),
            static_cast<int>(Front->Table.Count()) + 1);
  return object.AddComponent<engine::physics::BoxCollider>();
}

game::MyInteractableObject& InteractableFixture::RelayOf(game::MyObject& piece) {
  auto* relay = piece.GetGameObject().GetComponentInChildren<game::MyInteractableObject>();
  // The result is a reference, so a piece without a relay has to throw here.
  if (relay == nullptr) throw std::logic_error(piece.Name() + " has no relay");
  return *relay;
}

}  // namespace world_testing
