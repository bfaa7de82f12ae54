// The crowd broad phase against Bullet's own (btDbvtBroadphase) on the same seeded scenes: after
// every step it holds exactly the pairs whose boxes overlap (Bullet's holds those too, plus some
// whose fattened boxes still do), and rays, sweeps and box queries hand over the pieces Bullet's
// would hand over for the same boxes. Proxies come and go between steps, also from inside the
// pair filter while pairs are searched, and far off or with broken boxes.

#include <gtest/gtest.h>

#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <ostream>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/base/Random.h"
#include "engine/physics/CrowdBroadphase.h"

namespace {

using engine::Random;
using engine::physics::CrowdBroadphase;

using PairSet = std::set<std::pair<int, int>>;
using PieceSet = std::set<int>;

bool Overlap(const btVector3& aMin, const btVector3& aMax, const btVector3& bMin, const btVector3& bMax) {
  return aMin.x() <= bMax.x() && aMax.x() >= bMin.x() && aMin.y() <= bMax.y() && aMax.y() >= bMin.y() &&
         aMin.z() <= bMax.z() && aMax.z() >= bMin.z();
}

// One piece of a scene, in both broad phases; `id` is what the tests compare by.
struct Piece {
  int id = 0;
  bool isStatic = false;
  btVector3 low, high;
  btBroadphaseProxy* ours = nullptr;
  btBroadphaseProxy* theirs = nullptr;
};

// Gathers what a query hands over, by the piece's id.
struct Gather final : btBroadphaseRayCallback {
  Gather(const btVector3& from, const btVector3& to) {
    const btVector3 direction = (to - from).normalized();
    for (int i = 0; i < 3; ++i) {
      m_rayDirectionInverse[i] = direction[i] == 0 ? btScalar(BT_LARGE_FLOAT) : 1 / direction[i];
      m_signs[i] = m_rayDirectionInverse[i] < 0;
    }
    m_lambda_max = direction.dot(to - from);
  }
  bool process(const btBroadphaseProxy* proxy) override {
    const int id = static_cast<const Piece*>(proxy->m_clientObject)->id;
    ++handedOver[id];
    found.insert(id);
    return true;
  }
  PieceSet found;
  std::map<int, int> handedOver;
};

class Scene {
 public:
  Scene() : _ours(&_ourPairs) {}
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;
  ~Scene() {
    while (!_pieces.empty()) Remove(0);
  }

  Piece& Add(bool isStatic, btVector3 low, btVector3 high) {
    auto piece = std::make_unique<Piece>();
    piece->id = _nextId++;
    piece->isStatic = isStatic;
    piece->low = low;
    piece->high = high;
    // Bullet's default groups and masks: static pieces do not pair with each other.
    const int group = isStatic ? btBroadphaseProxy::StaticFilter : btBroadphaseProxy::DefaultFilter;
    const int mask = isStatic ? btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter
                              : btBroadphaseProxy::AllFilter;
    piece->ours = _ours.createProxy(low, high, 0, piece.get(), group, mask, nullptr);
    piece->theirs = _theirs.createProxy(low, high, 0, piece.get(), group, mask, nullptr);
    _pieces.push_back(std::move(piece));
    return *_pieces.back();
  }

  void Remove(std::size_t index) {
    Piece& piece = *_pieces[index];
    _ours.destroyProxy(piece.ours, nullptr);
    _theirs.destroyProxy(piece.theirs, nullptr);
    _pieces.erase(_pieces.begin() + static_cast<std::ptrdiff_t>(index));
  }

  void Move(Piece& piece, btVector3 low, btVector3 high) {
    piece.low = low;
    piece.high = high;
    _ours.setAabb(piece.ours, low, high, nullptr);
    _theirs.setAabb(piece.theirs, low, high, nullptr);
  }

  void Search() {
    _ours.calculateOverlappingPairs(nullptr);
    _theirs.calculateOverlappingPairs(nullptr);
  }

  static PairSet PairsOf(btOverlappingPairCache& cache, bool overlappingOnly) {
    PairSet pairs;
    btBroadphasePairArray& array = cache.getOverlappingPairArray();
    for (int i = 0; i < array.size(); ++i) {
      const btBroadphaseProxy& a = *array[i].m_pProxy0;
      const btBroadphaseProxy& b = *array[i].m_pProxy1;
      if (overlappingOnly && !Overlap(a.m_aabbMin, a.m_aabbMax, b.m_aabbMin, b.m_aabbMax)) continue;
      const int first = static_cast<const Piece*>(a.m_clientObject)->id;
      const int second = static_cast<const Piece*>(b.m_clientObject)->id;
      pairs.insert({std::min(first, second), std::max(first, second)});
    }
    return pairs;
  }
  PairSet OurPairs() { return PairsOf(_ourPairs, false); }
  PairSet TheirOverlappingPairs() { return PairsOf(*_theirs.getOverlappingPairCache(), true); }
  PairSet TruePairs() const {
    PairSet pairs;
    for (std::size_t i = 0; i < _pieces.size(); ++i) {
      for (std::size_t j = i + 1; j < _pieces.size(); ++j) {
        const Piece& a = *_pieces[i];
        const Piece& b = *_pieces[j];
        if (a.isStatic && b.isStatic) continue;
        if (Overlap(a.low, a.high, b.low, b.high)) pairs.insert({std::min(a.id, b.id), std::max(a.id, b.id)});
      }
    }
    return pairs;
  }

  // The pieces each broad phase hands to a ray (grown by a swept box), and those whose own box
  // the ray meets.
  struct RayAnswer {
    PieceSet ours, theirsMeeting, meeting;
    int mostHandedOver = 0;
  };
  RayAnswer Ray(const btVector3& from, const btVector3& to, const btVector3& sweptLow, const btVector3& sweptHigh) {
    Gather ours(from, to);
    Gather theirs(from, to);
    _ours.rayTest(from, to, ours, sweptLow, sweptHigh);
    _theirs.rayTest(from, to, theirs, sweptLow, sweptHigh);
    RayAnswer answer;
    answer.ours = ours.found;
    for (const auto& [id, count] : ours.handedOver) answer.mostHandedOver = std::max(answer.mostHandedOver, count);
    for (const auto& piece : _pieces) {
      const btVector3 bounds[2] = {piece->low - sweptHigh, piece->high - sweptLow};
      btScalar entry = 1;
      if (!btRayAabb2(from, ours.m_rayDirectionInverse, ours.m_signs, bounds, entry, 0, ours.m_lambda_max)) continue;
      answer.meeting.insert(piece->id);
      if (theirs.found.count(piece->id) != 0) answer.theirsMeeting.insert(piece->id);
    }
    return answer;
  }

  struct BoxAnswer {
    PieceSet ours, theirsOverlapping, overlapping;
  };
  BoxAnswer Box(const btVector3& low, const btVector3& high) {
    Gather ours(low, high);
    Gather theirs(low, high);
    _ours.aabbTest(low, high, ours);
    _theirs.aabbTest(low, high, theirs);
    BoxAnswer answer;
    answer.ours = ours.found;
    for (const auto& piece : _pieces) {
      if (!Overlap(piece->low, piece->high, low, high)) continue;
      answer.overlapping.insert(piece->id);
      if (theirs.found.count(piece->id) != 0) answer.theirsOverlapping.insert(piece->id);
    }
    return answer;
  }

  std::vector<std::unique_ptr<Piece>>& Pieces() { return _pieces; }
  CrowdBroadphase& Ours() { return _ours; }
  btHashedOverlappingPairCache& OurPairCache() { return _ourPairs; }

 private:
  btHashedOverlappingPairCache _ourPairs;
  CrowdBroadphase _ours;
  btDbvtBroadphase _theirs;
  std::vector<std::unique_ptr<Piece>> _pieces;
  int _nextId = 1;
};

struct SceneCase {
  std::string Name;
  std::uint32_t Seed = 1;
  int Moving = 100;
  float Field = 20.0f;      // moving pieces start within +-Field on x and z
  float Half = 0.35f;       // a moving piece's half width
  float SizeSpread = 0.0f;  // up to this much wider, at random
  float Walk = 0.2f;        // how far a piece moves in a step, at most, per axis
  bool Slab = true;         // a ground slab and walls, as a battle map has
  int Props = 10;           // small static pieces
  bool FarOff = false;      // some pieces far outside the field, some with huge or broken boxes
  // Bullet's tree loses pairs beside boxes near the float's limits (its volumes overflow); there
  // the exact overlaps alone are the measure.
  bool PairsAsBullets = true;
  bool Churn = false;       // pieces removed and added between steps
  int Steps = 12;
};

void PrintTo(const SceneCase& test, std::ostream* out) { *out << test.Name; }

class CrowdBroadphaseScenes : public testing::TestWithParam<SceneCase> {
 protected:
  static float Draw(float low, float high) { return Random::Range(low, high); }

  static btVector3 MovingHalf(const SceneCase& test) {
    const float half = test.Half + Draw(0.0f, test.SizeSpread + 1e-6f);
    return {half, 0.9f, half};
  }

  void Build(Scene& scene, const SceneCase& test) {
    Random::Seed(test.Seed);
    if (test.Slab) {
      const float edge = test.Field + 5.0f;
      scene.Add(true, {-edge, -1.0f, -edge}, {edge, 0.0f, edge});
      scene.Add(true, {-edge, 0.0f, edge - 0.5f}, {edge, 3.0f, edge});
      scene.Add(true, {edge - 0.5f, 0.0f, -edge}, {edge, 3.0f, edge});
    }
    for (int i = 0; i < test.Props; ++i) {
      const btVector3 centre(Draw(-test.Field, test.Field), 1.0f, Draw(-test.Field, test.Field));
      const btVector3 half(Draw(0.3f, 3.0f), 1.0f, Draw(0.3f, 3.0f));
      scene.Add(true, centre - half, centre + half);
    }
    for (int i = 0; i < test.Moving; ++i) AddMoving(scene, test);
    if (test.FarOff) {
      scene.Add(false, {1e7f, -5e6f, 1e7f}, {1e7f + 1.0f, -5e6f + 2.0f, 1e7f + 1.0f});
      scene.Add(false, {1e7f + 0.5f, -5e6f, 1e7f + 0.5f}, {1e7f + 1.5f, -5e6f + 2.0f, 1e7f + 1.5f});
      scene.Add(false, {-1e30f, -1.0f, -1e30f}, {1e30f, 1.0f, 1e30f});
      scene.Add(false, {-3e37f, 0.0f, 5.0f}, {-3e37f, 1.0f, 6.0f});
      const float broken = std::nanf("");
      scene.Add(false, {broken, 0.0f, broken}, {broken, 1.0f, broken});
      scene.Add(false, {0.0f, 0.0f, 0.0f}, {40.0f, 2.0f, 0.5f});  // a long moving wall
    }
  }

  static void AddMoving(Scene& scene, const SceneCase& test) {
    const btVector3 centre(Draw(-test.Field, test.Field), 0.9f + Draw(-0.1f, 0.1f), Draw(-test.Field, test.Field));
    const btVector3 half = MovingHalf(test);
    scene.Add(false, centre - half, centre + half);
  }

  static void Walk(Scene& scene, const SceneCase& test) {
    for (auto& piece : scene.Pieces()) {
      if (piece->isStatic || !std::isfinite(piece->low.x()) || std::fabs(piece->low.x()) > 1e6f) continue;
      const btVector3 step(Draw(-test.Walk, test.Walk), Draw(-0.02f, 0.02f), Draw(-test.Walk, test.Walk));
      scene.Move(*piece, piece->low + step, piece->high + step);
    }
  }

  static void Churn(Scene& scene, const SceneCase& test) {
    for (int i = 0; i < 5; ++i) {
      const auto count = static_cast<int>(scene.Pieces().size());
      const auto index = static_cast<std::size_t>(Random::Range(0, count));
      if (!scene.Pieces()[index]->isStatic) scene.Remove(index);
      AddMoving(scene, test);
    }
  }
};

TEST_P(CrowdBroadphaseScenes, HoldsExactlyTheOverlappingPairsAfterEveryStep) {
  const SceneCase& test = GetParam();
  Scene scene;
  Build(scene, test);
  for (int step = 0; step < test.Steps; ++step) {
    scene.Search();
    const PairSet truth = scene.TruePairs();
    ASSERT_EQ(scene.OurPairs(), truth) << "step " << step;
    if (test.PairsAsBullets) {
      ASSERT_EQ(scene.TheirOverlappingPairs(), truth) << "step " << step;
    }
    Walk(scene, test);
    if (test.Churn) Churn(scene, test);
  }
}

TEST_P(CrowdBroadphaseScenes, RaysSweepsAndBoxesMeetWhatBulletsMeet) {
  const SceneCase& test = GetParam();
  Scene scene;
  Build(scene, test);
  // Queries right after a search, and after pieces moved without one (as game code moves
  // pieces between steps).
  for (int round = 0; round < 4; ++round) {
    if (round % 2 == 0) scene.Search();
    const float reach = test.Field + 10.0f;
    for (int i = 0; i < 40; ++i) {
      const btVector3 from(Draw(-reach, reach), Draw(-2.0f, 4.0f), Draw(-reach, reach));
      btVector3 to;
      switch (i % 4) {
        case 0: to = from + btVector3(0.0f, -30.0f, 0.0f); break;  // a ground ray
        case 1: to = btVector3(Draw(-reach, reach), Draw(-2.0f, 4.0f), Draw(-reach, reach)); break;
        case 2: to = from + btVector3(Draw(-1.0f, 1.0f), Draw(-1.0f, 1.0f), Draw(-1.0f, 1.0f)); break;
        default: to = from + btVector3(100000.0f, -0.5f, 0.0f); break;  // the longest ray the game casts
      }
      const btVector3 swept = i % 3 == 0 ? btVector3(0.3f, 0.9f, 0.3f) : btVector3(0.0f, 0.0f, 0.0f);
      const Scene::RayAnswer ray = scene.Ray(from, to, -swept, swept);
      ASSERT_EQ(ray.ours, ray.meeting) << "round " << round << " ray " << i;
      ASSERT_EQ(ray.theirsMeeting, ray.meeting) << "round " << round << " ray " << i;
      ASSERT_LE(ray.mostHandedOver, 1) << "a piece was handed over twice, round " << round << " ray " << i;

      const btVector3 half(Draw(0.1f, 6.0f), Draw(0.1f, 2.0f), Draw(0.1f, 6.0f));
      const Scene::BoxAnswer box = scene.Box(from - half, from + half);
      ASSERT_EQ(box.ours, box.overlapping) << "round " << round << " box " << i;
      ASSERT_EQ(box.theirsOverlapping, box.overlapping) << "round " << round << " box " << i;
    }
    Walk(scene, test);
    if (test.Churn) Churn(scene, test);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Physics, CrowdBroadphaseScenes,
    testing::Values(SceneCase{.Name = "SparseCrowd", .Seed = 3, .Moving = 60, .Field = 30.0f},
                    SceneCase{.Name = "PackedCrowd", .Seed = 5, .Moving = 600, .Field = 8.0f, .Walk = 0.1f},
                    SceneCase{.Name = "MixedSizes", .Seed = 7, .Moving = 200, .Field = 10.0f, .SizeSpread = 2.5f},
                    SceneCase{.Name = "FastWalkers", .Seed = 11, .Moving = 150, .Field = 10.0f, .Walk = 1.5f},
                    SceneCase{.Name = "NoStaticPieces", .Seed = 13, .Moving = 150, .Field = 8.0f, .Slab = false,
                              .Props = 0},
                    SceneCase{.Name = "FarOffAndBrokenBoxes", .Seed = 17, .Moving = 120, .Field = 8.0f,
                              .FarOff = true, .PairsAsBullets = false},
                    SceneCase{.Name = "RemovedAndAdded", .Seed = 19, .Moving = 150, .Field = 8.0f, .Churn = true,
                              .Steps = 30},
                    SceneCase{.Name = "OneBody", .Seed = 23, .Moving = 1, .Field = 1.0f}),
    [](const testing::TestParamInfo<SceneCase>& scene) { return scene.param.Name; });

// A filter that, the first time it is asked about a pair, destroys one piece (whose pairs may be
// held or about to be found) and makes a new one: what a game callback might do mid-step.
class ChangesTheScene final : public btOverlapFilterCallback {
 public:
  explicit ChangesTheScene(std::function<void()> change) : _change(std::move(change)) {}
  bool needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const override {
    if (_change) std::exchange(_change, nullptr)();
    return (a->m_collisionFilterGroup & b->m_collisionFilterMask) != 0 &&
           (b->m_collisionFilterGroup & a->m_collisionFilterMask) != 0;
  }

 private:
  mutable std::function<void()> _change;
};

struct ChangeCase {
  std::string Name;
  bool DestroyStatic = false;
  bool MakeStatic = false;
};

class CrowdBroadphaseChangedInSearch : public testing::TestWithParam<ChangeCase> {};

TEST_P(CrowdBroadphaseChangedInSearch, PiecesMadeAndDestroyedFromThePairFilterAreHandledAtTheNextSearch) {
  const ChangeCase& test = GetParam();
  Scene scene;
  scene.Add(true, {-10.0f, -1.0f, -10.0f}, {10.0f, 0.0f, 10.0f});
  // A tight row of bodies, all on the slab and touching their neighbours.
  for (int i = 0; i < 30; ++i) scene.Add(false, {i * 0.5f - 7.0f, 0.0f, 0.0f}, {i * 0.5f - 6.4f, 1.8f, 0.6f});
  scene.Search();
  ASSERT_EQ(scene.OurPairs(), scene.TruePairs());

  // Two bodies step apart and back, so their pairs are searched for again.
  Piece& mover = *scene.Pieces()[10];
  const btVector3 low = mover.low;
  const btVector3 high = mover.high;
  scene.Move(mover, low + btVector3(0.0f, 5.0f, 0.0f), high + btVector3(0.0f, 5.0f, 0.0f));
  scene.Search();
  scene.Move(mover, low, high);

  const std::size_t victim = test.DestroyStatic ? 0 : 11;
  const int victimId = scene.Pieces()[victim]->id;
  ChangesTheScene filter([&] {
    scene.Remove(victim);
    if (test.MakeStatic) scene.Add(true, {-1.0f, 0.0f, -1.0f}, {1.0f, 1.0f, 1.0f});
    else scene.Add(false, {-1.0f, 0.0f, -1.0f}, {-0.4f, 1.8f, -0.4f});
  });
  scene.OurPairCache().setOverlapFilterCallback(&filter);
  scene.Ours().calculateOverlappingPairs(nullptr);
  for (const auto& [first, second] : scene.OurPairs()) {
    EXPECT_NE(first, victimId);
    EXPECT_NE(second, victimId);
  }
  // Everything the search could not take up yet, the next one does.
  scene.Ours().calculateOverlappingPairs(nullptr);
  EXPECT_EQ(scene.OurPairs(), scene.TruePairs());
  scene.OurPairCache().setOverlapFilterCallback(nullptr);
}

INSTANTIATE_TEST_SUITE_P(Physics, CrowdBroadphaseChangedInSearch,
                         testing::Values(ChangeCase{.Name = "BodyForBody"},
                                         ChangeCase{.Name = "SlabForProp", .DestroyStatic = true, .MakeStatic = true},
                                         ChangeCase{.Name = "BodyForProp", .MakeStatic = true}),
                         [](const testing::TestParamInfo<ChangeCase>& change) { return change.param.Name; });

TEST(CrowdBroadphase, ADestroyedPieceLeavesNoPairAndTheRestStayHeld) {
  Scene scene;
  scene.Add(true, {-10.0f, -1.0f, -10.0f}, {10.0f, 0.0f, 10.0f});
  for (int i = 0; i < 5; ++i) scene.Add(false, {i * 0.5f, 0.0f, 0.0f}, {i * 0.5f + 0.6f, 1.8f, 0.6f});
  scene.Search();
  const int gone = scene.Pieces()[2]->id;
  scene.Remove(2);
  // Before any search: the destroyed piece's pairs are gone, the others still held.
  PairSet expected = scene.TruePairs();
  EXPECT_EQ(scene.OurPairs(), expected);
  for (const auto& [first, second] : scene.OurPairs()) EXPECT_TRUE(first != gone && second != gone);
  // Queries between searches do not hand over the destroyed piece.
  const Scene::BoxAnswer box = scene.Box({-20.0f, -20.0f, -20.0f}, {20.0f, 20.0f, 20.0f});
  EXPECT_EQ(box.ours, box.overlapping);
  scene.Search();
  EXPECT_EQ(scene.OurPairs(), scene.TruePairs());
}

}  // namespace
