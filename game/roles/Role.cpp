#include "game/roles/Role.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>

#include "engine/base/Log.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "game/base/BattleFront.h"
#include "game/base/GameView.h"
#include "game/base/MyEvents.h"
#include "engine/tasks/Awaiters.h"
#include "game/roles/FighterGrid.h"
#include "engine/render/Camera.h"
#include "game/roles/JumpNumber.h"
#include "game/world/MyPrefabLoader.h"

namespace game {

using Identity = RoleData::IdentityType;

void Role::Init(std::shared_ptr<RoleData> roleData, int id) {
  TheRoleData = std::move(roleData);
  _roleID = id;
  // The fighters' grid rebuilds when a fighter jumps (a teleport, a knock-back).
  GetTransform().WatchJumps(true);
  // A fighter set up anew may stand somewhere else than the grid knows.
  FighterGrid::Invalidate();
  ReserveForFight();
}

void Role::ReserveForFight() {
  AttackedDataList.reserve(HitsReserved);
  engine::GameObject& object = GetGameObject();
  object.ReserveChildren(object.ChildCount() + JumpNumbersReserved);
  const GameView* game = GameView::Instance();
  const std::size_t fighters = (game != nullptr ? game->Roles().Count() : 0) + 1;
  // Each fighter's update handler and its numbers' handlers.
  MyEvents::Reserve(MyEvents::EventKey::OnRoleUpdate, fighters * (1 + JumpNumbersReserved / 2));
  ReserveTaskRoom(fighters);
  FighterGrid::Reserve(fighters);
}

// Every fighter may wait for its removal at once, besides the short tasks of its numbers and
// weapons; the frames come from the program-wide small-object pool, the records from the
// scene's scheduler. Room grows in doublings, so setting up a whole map stays linear.
void Role::ReserveTaskRoom(std::size_t fighters) {
  static std::size_t framesFor = 0;
  constexpr std::size_t ShortTasks = 16;
  if (engine::Scene* scene = GetScene()) scene->Tasks().Reserve(fighters * 2 + ShortTasks);
  if (fighters <= framesFor) return;
  framesFor = std::max(fighters, framesFor * 2);
  // Frames made side by side and dropped unstarted stay in the pool for the real tasks.
  std::vector<engine::Task> frames;
  frames.reserve(framesFor + ShortTasks);
  for (std::size_t i = 0; i < framesFor; ++i) frames.push_back(DisappearTask(0.0f));
  for (std::size_t i = 0; i < ShortTasks; ++i) frames.push_back(ShowJumpNumberTask(0, engine::Color(1.0f)));
  std::vector<std::shared_ptr<MyPrefabLoader::TaskData<MyObject>>> requests;
  requests.reserve(ShortTasks);
  for (std::size_t i = 0; i < ShortTasks; ++i) requests.push_back(MyPrefabLoader::MakeTaskData<MyObject>());
}

void Role::ResetState() {
  TheRoleData = nullptr;
  _jumpNumbers.clear();
  GetGameObject().GetComponentsInChildren(_jumpNumbers, true);
  for (JumpNumber* number : _jumpNumbers) number->ReleaseNow();
  _jumpNumbers.clear();
}

void Role::Attacked(int attackPower, float shieldBreakingRate, bool beatBack, engine::Vector3 attackPosition) {
  // A fallen fighter's hits are discarded unapplied by its update; once its queue is full the
  // rest are dropped at once, so swings at the body for its time on the field allocate nothing.
  const bool fallen = TheRoleData != nullptr && TheRoleData->HP <= 0;
  if (fallen && AttackedDataList.size() >= HitsReserved) return;
  AttackedDataList.push_back(AttackedData{attackPower, shieldBreakingRate, beatBack, attackPosition});
}

bool Role::IsAttackTarget(const Role& role) const {
  if (TheRoleData == nullptr || role.TheRoleData == nullptr) return false;
  const Identity target = role.TheRoleData->TheIdentityType;
  switch (TheRoleData->TheIdentityType) {
    case Identity::Player:
    case Identity::Ally:
      return target == Identity::Enemy;
    case Identity::Enemy:
      return target == Identity::Ally || target == Identity::Player;
  }
  return false;
}

float Role::AngleWithForward(engine::Vector3 position) const {
  const engine::Transform& transform = GetTransform();
  const engine::Vector3 d = position - transform.Position();
  const engine::Vector3 f = transform.Forward();
  const double root = std::sqrt(static_cast<double>(glm::dot(d, d)) * static_cast<double>(glm::dot(f, f)));
  if (root < 1e-15) return 0.0f;
  const double cosine = std::clamp(static_cast<double>(glm::dot(d, f)) / root, -1.0, 1.0);
  return static_cast<float>(std::acos(cosine)) * 57.29578f;
}

float Role::Distance(const Role& role) const {
  return glm::distance(GetTransform().Position(), role.GetTransform().Position());
}

bool Role::IsLivingEnemy(const Role* entry) const {
  return entry != nullptr && IsAttackTarget(*entry) && entry->TheRoleData->HP > 0;
}

namespace {

// The one rule of the nearest-enemy search, whatever brings the candidates: the nearest living
// enemy, and on equal distances the one earlier in the fighter table.
class NearestEnemySearch {
 public:
  explicit NearestEnemySearch(const Role& seeker) : _seeker(seeker) {}

  void Consider(Role* candidate, std::uint32_t order) {
    if (!_seeker.IsLivingEnemy(candidate)) return;
    const float distance = _seeker.Distance(*candidate);
    if (_best == nullptr || distance < _bestDistance || (distance == _bestDistance && order < _bestOrder)) {
      _best = candidate;
      _bestDistance = distance;
      _bestOrder = order;
    }
  }

  // Whether a candidate at least `lowerBound` away could still be the answer (or tie with it).
  bool Wants(float lowerBound) const { return _best == nullptr || !(_bestDistance < lowerBound); }

  Role* Best() const { return _best; }

 private:
  const Role& _seeker;
  Role* _best = nullptr;
  float _bestDistance = 0.0f;
  std::uint32_t _bestOrder = 0;
};

}  // namespace

Role* Role::FindNearestEnemy(const RoleTable& roles) const {
  FighterGrid::Side hostile{};
  // Without a record a fighter targets nobody.
  if (!FighterGrid::HostileSideOf(*this, hostile)) return nullptr;
  NearestEnemySearch search(*this);
  const engine::Vector3 from = GetTransform().Position();
  FighterGrid& grid = FighterGrid::Of(roles);
  if (grid.IsUsable() && std::isfinite(from.x) && std::isfinite(from.z)) {
    grid.Outward(
        hostile, from, [&search](const FighterGrid::Candidate& candidate) { search.Consider(candidate.TheRole, candidate.Order); },
        [&search](float lowerBound) { return search.Wants(lowerBound); });
  } else {
    // Somebody stands nowhere on the ground: only the table's order can rank such fighters.
    std::uint32_t order = 0;
    for (const auto& [id, entry] : roles) search.Consider(entry, order++);
  }
  return search.Best();
}

engine::Color Role::JumpNumberColor(Identity identity) {
  if (identity == Identity::Player || identity == Identity::Ally) return {1.0f, 0.0f, 0.0f, 1.0f};
  return {1.0f, 1.0f, 1.0f, 1.0f};
}

void Role::ShowJumpNumber(int number) {
  const Identity identity = TheRoleData ? TheRoleData->TheIdentityType : Identity::Enemy;
  StartTask(ShowJumpNumberTask(number, JumpNumberColor(identity)));
}

engine::Task Role::ShowJumpNumberTask(int number, engine::Color color) {
  MyPrefabLoader* loader = MyPrefabLoader::Instance;
  if (loader == nullptr) co_return;
  auto request = MyPrefabLoader::MakeTaskData<MyObject>();
  loader->Get_Async<MyObject>(JumpNumberKey, request);
  co_await engine::Until([&request] { return request->IsSettled(); });
  if (request->data == nullptr) co_return;  // the registry has already logged why
  engine::GameObject& object = request->data->GetGameObject();
  JumpNumber* jumpNumber = object.GetComponent<JumpNumber>();
  if (jumpNumber == nullptr) {
    engine::Log::Error("template {} has no JumpNumber component", JumpNumberKey);
    request->data->Release_MyObject();
    co_return;
  }
  jumpNumber->Init(number, GetTransform().Position() + engine::math::Up * JumpNumberHeight + NextJumpNumberOffset(), color);
  object.SetParent(&GetGameObject(), true);
  object.SetActive(true);
}

// Several hits in a row would stack their numbers on one spot: each number takes the next of
// a few places beside and above the last, across the picture (along the camera's right).
engine::Vector3 Role::NextJumpNumberOffset() {
  static constexpr float SideSteps[JumpNumberPlaces] = {0.0f, -0.55f, 0.55f, 0.0f};
  static constexpr float LiftStep = 0.3f;
  const int place = _jumpNumberPlace;
  _jumpNumberPlace = (_jumpNumberPlace + 1) % JumpNumberPlaces;
  const engine::render::Camera* camera = engine::render::Camera::MainCamera();
  const engine::Vector3 across = camera != nullptr ? camera->GetTransform().Right() : engine::Vector3(1.0f, 0.0f, 0.0f);
  return across * SideSteps[place] + engine::math::Up * (LiftStep * static_cast<float>(place));
}

void Role::DisappearAfterSeconds(float seconds) { StartTask(DisappearTask(seconds)); }

engine::Task Role::DisappearTask(float seconds) {
  co_await engine::Seconds(seconds);
  // A fighter reset meanwhile has already left the map.
  if (TheRoleData == nullptr) co_return;
  if (BattleFront* battle = BattleFront::Instance()) battle->RemoveRole_CauseByRoleDead(RoleID());
}

}  // namespace game
