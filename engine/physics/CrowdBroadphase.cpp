#include "engine/physics/CrowdBroadphase.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine::physics {

namespace {

// Boxes that touch overlap, as in Bullet's own test.
bool Overlap(const btVector3& aMin, const btVector3& aMax, const btVector3& bMin, const btVector3& bMax) {
  return aMin.x() <= bMax.x() && aMax.x() >= bMin.x() && aMin.y() <= bMax.y() && aMax.y() >= bMin.y() &&
         aMin.z() <= bMax.z() && aMax.z() >= bMin.z();
}

template <class Box>
bool Overlap(const Box& a, const Box& b) {
  return a.low[0] <= b.high[0] && a.high[0] >= b.low[0] && a.low[1] <= b.high[1] && a.high[1] >= b.low[1] &&
         a.low[2] <= b.high[2] && a.high[2] >= b.low[2];
}

template <class T>
void KeepCapacity(std::vector<T>& list, std::size_t needed) {
  if (list.capacity() < needed) list.reserve(std::max(needed, list.capacity() * 2));
}

std::size_t PowerOfTwoAtLeast(std::size_t value) {
  std::size_t power = 16;
  while (power < value) power *= 2;
  return power;
}

// Square sizes stay within sensible bounds whatever the boxes are.
constexpr float SmallestSquare = 0.05f;
constexpr float LargestSquare = 10000.0f;
// Squares two and a half bodies wide: a body covers about two on average, and a square holds few
// enough bodies that comparing each with each costs less than finding more squares.
constexpr float SquarePerExtent = 2.5f;

}  // namespace

struct CrowdBroadphase::Piece : btBroadphaseProxy {
  Piece(const btVector3& low, const btVector3& high, void* user, int group, int mask)
      : btBroadphaseProxy(low, high, user, group, mask), lastMin(low), lastMax(high) {}

  // The box at the end of the last pair search.
  btVector3 lastMin;
  btVector3 lastMax;
  btDbvtNode* leaf = nullptr;  // static pieces: the leaf in the static tree
  int slot = -1;               // in the moving or static list
  int wideSlot = -1;           // in the list of wide pieces, while it is one
  bool isStatic = false;
  bool fresh = true;           // made (or moved during a search) since the last search ended
  bool touchedInSearch = false;
  bool loose = true;           // its grid squares are not where its box is
  bool dead = false;
  bool listed = true;
};

CrowdBroadphase::CrowdBroadphase(btOverlappingPairCache* pairs) : _pairs(pairs) {
  _found.reserve(64);
  _bucketStart.assign(17, 0);
  _bucketMask = 15;
}

CrowdBroadphase::~CrowdBroadphase() {
  for (Piece* piece : _moving) delete piece;
  for (Piece* piece : _static) delete piece;
  for (Piece* piece : _destroyed) {
    if (!piece->listed) delete piece;
  }
  _staticTree.clear();
}

void CrowdBroadphase::KeepRoomFor(int movingPieces) {
  const auto pieces = static_cast<std::size_t>(std::max(movingPieces, 0));
  KeepCapacity(_moving, pieces);
  KeepCapacity(_loose, pieces);
  KeepCapacity(_extents, pieces);
  KeepCapacity(_entries, pieces * 4);
  KeepCapacity(_bucketStart, PowerOfTwoAtLeast(pieces * 8) + 1);
}

// ---- Proxies ----

btBroadphaseProxy* CrowdBroadphase::createProxy(const btVector3& aabbMin, const btVector3& aabbMax, int /*shapeType*/,
                                                void* userPtr, int collisionFilterGroup, int collisionFilterMask,
                                                btDispatcher* /*dispatcher*/) {
  auto* piece = new Piece(aabbMin, aabbMax, userPtr, collisionFilterGroup, collisionFilterMask);
  piece->m_uniqueId = _nextId++;
  // Pieces of the static group never move and never pair with each other.
  piece->isStatic = (collisionFilterGroup & btBroadphaseProxy::StaticFilter) != 0;
  piece->touchedInSearch = _searching;
  if (piece->isStatic) {
    piece->leaf = _staticTree.insert(btDbvtVolume::FromMM(aabbMin, aabbMax), piece);
    piece->slot = static_cast<int>(_static.size());
    _static.push_back(piece);
  } else {
    piece->slot = static_cast<int>(_moving.size());
    _moving.push_back(piece);
    _loose.push_back(piece);
  }
  return piece;
}

void CrowdBroadphase::destroyProxy(btBroadphaseProxy* proxy, btDispatcher* dispatcher) {
  auto& piece = *static_cast<Piece*>(proxy);
  _pairs->removeOverlappingPairsContainingProxy(proxy, dispatcher);
  if (piece.leaf != nullptr) {
    _staticTree.remove(piece.leaf);
    piece.leaf = nullptr;
  }
  piece.dead = true;
  // A search walks the lists by slot: they keep their order until it ends.
  if (!_searching) Unlist(piece);
  _destroyed.push_back(&piece);
}

void CrowdBroadphase::Unlist(Piece& piece) {
  std::vector<Piece*>& list = piece.isStatic ? _static : _moving;
  Piece* last = list.back();
  list[static_cast<std::size_t>(piece.slot)] = last;
  last->slot = piece.slot;
  list.pop_back();
  piece.listed = false;
}

void CrowdBroadphase::setAabb(btBroadphaseProxy* proxy, const btVector3& aabbMin, const btVector3& aabbMax,
                              btDispatcher* /*dispatcher*/) {
  auto& piece = *static_cast<Piece*>(proxy);
  piece.m_aabbMin = aabbMin;
  piece.m_aabbMax = aabbMax;
  if (_searching) piece.touchedInSearch = true;
  if (piece.leaf != nullptr) {
    btDbvtVolume volume = btDbvtVolume::FromMM(aabbMin, aabbMax);
    _staticTree.update(piece.leaf, volume);
  } else {
    MarkLoose(piece);
  }
}

void CrowdBroadphase::MarkLoose(Piece& piece) {
  if (piece.loose) return;
  piece.loose = true;
  _loose.push_back(&piece);
}

void CrowdBroadphase::getAabb(btBroadphaseProxy* proxy, btVector3& aabbMin, btVector3& aabbMax) const {
  aabbMin = proxy->m_aabbMin;
  aabbMax = proxy->m_aabbMax;
}

void CrowdBroadphase::getBroadphaseAabb(btVector3& aabbMin, btVector3& aabbMax) const {
  bool any = false;
  const auto grow = [&](const std::vector<Piece*>& list) {
    for (const Piece* piece : list) {
      if (!any) {
        aabbMin = piece->m_aabbMin;
        aabbMax = piece->m_aabbMax;
        any = true;
      }
      aabbMin.setMin(piece->m_aabbMin);
      aabbMax.setMax(piece->m_aabbMax);
    }
  };
  grow(_moving);
  grow(_static);
  if (!any) aabbMin = aabbMax = btVector3(0, 0, 0);
}

// ---- The pair search ----

void CrowdBroadphase::calculateOverlappingPairs(btDispatcher* dispatcher) {
  // Everything is put into the grid afresh: nothing is loose, and nothing refers to the pieces
  // destroyed since the last search any more.
  for (Piece* piece : _loose) piece->loose = false;
  _loose.clear();
  FreeDestroyed();
  _searching = true;
  _dispatcher = dispatcher;
  RemoveParted(dispatcher);
  BuildGrid();
  PairInSquares();
  PairWithWide();
  PairWithStatic();
  _searching = false;
  _dispatcher = nullptr;
  EndSearch();
}

void CrowdBroadphase::FreeDestroyed() {
  for (Piece* piece : _destroyed) delete piece;
  _destroyed.clear();
}

void CrowdBroadphase::RemoveParted(btDispatcher* dispatcher) {
  struct Parted final : btOverlapCallback {
    bool processOverlap(btBroadphasePair& pair) override {
      const btBroadphaseProxy& a = *pair.m_pProxy0;
      const btBroadphaseProxy& b = *pair.m_pProxy1;
      return !Overlap(a.m_aabbMin, a.m_aabbMax, b.m_aabbMin, b.m_aabbMax);
    }
  } parted;
  _pairs->processAllOverlappingPairs(&parted, dispatcher);
}

void CrowdBroadphase::ChooseSquareSize() {
  // Two and a half times the middle piece's width: the crowd's bodies decide it, not the
  // odd big piece.
  _extents.clear();
  for (const Piece* piece : _moving) {
    const btVector3 size = piece->m_aabbMax - piece->m_aabbMin;
    const float extent = std::max(size.x(), size.z());
    if (std::isfinite(extent) && extent > 0.0f) _extents.push_back(extent);
  }
  if (_extents.empty()) return;
  const auto middle = _extents.begin() + static_cast<std::ptrdiff_t>(_extents.size() / 2);
  std::nth_element(_extents.begin(), middle, _extents.end());
  _squareSize = std::clamp(*middle * SquarePerExtent, SmallestSquare, LargestSquare);
  _inverseSquare = 1.0f / _squareSize;
}

int CrowdBroadphase::SquareOf(btScalar at) const {
  const btScalar square = std::floor(at * _inverseSquare);
  // Far-off pieces (and broken boxes) share the edge squares.
  if (!(square > -SquareLimit)) return -SquareLimit;
  if (!(square < SquareLimit)) return SquareLimit;
  return static_cast<int>(square);
}

CrowdBroadphase::Squares CrowdBroadphase::SquaresOf(const btVector3& low, const btVector3& high) const {
  return {SquareOf(low.x()), SquareOf(low.z()), SquareOf(high.x()), SquareOf(high.z())};
}

std::uint32_t CrowdBroadphase::BucketOf(int x, int z) const {
  const std::uint32_t mixed = static_cast<std::uint32_t>(x) * 0x9E3779B1u ^ static_cast<std::uint32_t>(z) * 0x85EBCA77u;
  return (mixed ^ (mixed >> 15)) & _bucketMask;
}

void CrowdBroadphase::BuildGrid() {
  ChooseSquareSize();
  _wide.clear();
  std::size_t entries = 0;
  _gridSquares = {SquareLimit, SquareLimit, -SquareLimit, -SquareLimit};
  for (Piece* piece : _moving) {
    piece->wideSlot = -1;
    const Squares squares = SquaresOf(piece->m_aabbMin, piece->m_aabbMax);
    if (squares.Count() > MaxSquaresPerPiece || squares.Count() <= 0) {
      piece->wideSlot = static_cast<int>(_wide.size());
      _wide.push_back(piece);
      continue;
    }
    entries += static_cast<std::size_t>(squares.Count());
    _gridSquares = {std::min(_gridSquares.x0, squares.x0), std::min(_gridSquares.z0, squares.z0),
                    std::max(_gridSquares.x1, squares.x1), std::max(_gridSquares.z1, squares.z1)};
  }
  const std::size_t buckets = PowerOfTwoAtLeast(entries * 2);
  _bucketMask = static_cast<std::uint32_t>(buckets - 1);
  _bucketStart.assign(buckets + 1, 0);
  _entries.resize(entries);
  const auto eachSquare = [this](auto&& visit) {
    for (Piece* piece : _moving) {
      if (piece->wideSlot >= 0) continue;
      const Squares squares = SquaresOf(piece->m_aabbMin, piece->m_aabbMax);
      for (int x = squares.x0; x <= squares.x1; ++x) {
        for (int z = squares.z0; z <= squares.z1; ++z) visit(piece, x, z);
      }
    }
  };
  // A counting sort by bucket: counts, then where each bucket ends, then filled from the back.
  eachSquare([this](Piece*, int x, int z) { ++_bucketStart[BucketOf(x, z)]; });
  for (std::size_t b = 1; b < buckets; ++b) _bucketStart[b] += _bucketStart[b - 1];
  _bucketStart[buckets] = static_cast<int>(entries);
  eachSquare([this](Piece* piece, int x, int z) {
    const btVector3& low = piece->m_aabbMin;
    const btVector3& high = piece->m_aabbMax;
    _entries[static_cast<std::size_t>(--_bucketStart[BucketOf(x, z)])] = {
        piece, x, z, {low.x(), low.y(), low.z()}, {high.x(), high.y(), high.z()}};
  });
}

void CrowdBroadphase::PairInSquares() {
  // Two pieces share every square of the overlap of their boxes; the pair is taken up in one of
  // them only, the square holding the overlap's low corner. A bucket is sorted by square and then
  // by the boxes' low x, so a piece is compared only with those after it in its square whose
  // boxes begin before its own ends.
  const std::size_t buckets = _bucketStart.size() - 1;
  for (std::size_t b = 0; b < buckets; ++b) {
    const int start = _bucketStart[b];
    const int end = _bucketStart[b + 1];
    if (end - start < 2) continue;
    SortBucket(start, end);
    for (int i = start; i < end; ++i) {
      const Entry& first = _entries[static_cast<std::size_t>(i)];
      for (int j = i + 1; j < end; ++j) {
        const Entry& second = _entries[static_cast<std::size_t>(j)];
        if (second.x != first.x || second.z != first.z || second.low[0] > first.high[0]) break;
        if (!Overlap(first, second)) continue;
        if (SquareOf(std::max(first.low[0], second.low[0])) != first.x ||
            SquareOf(std::max(first.low[2], second.low[2])) != first.z) {
          continue;
        }
        Consider(*first.piece, *second.piece);
      }
    }
  }
}

void CrowdBroadphase::SortBucket(int start, int end) {
  // A broken box sorts first: it overlaps nothing, and the order stays whole for the others.
  const auto lowX = [](const Entry& entry) {
    return std::isnan(entry.low[0]) ? -std::numeric_limits<float>::infinity() : entry.low[0];
  };
  const auto before = [&lowX](const Entry& a, const Entry& b) {
    if (a.x != b.x) return a.x < b.x;
    if (a.z != b.z) return a.z < b.z;
    return lowX(a) < lowX(b);
  };
  // Buckets hold a few entries: an insertion sort, in place.
  for (int i = start + 1; i < end; ++i) {
    const Entry moving = _entries[static_cast<std::size_t>(i)];
    int j = i;
    for (; j > start && before(moving, _entries[static_cast<std::size_t>(j - 1)]); --j) {
      _entries[static_cast<std::size_t>(j)] = _entries[static_cast<std::size_t>(j - 1)];
    }
    _entries[static_cast<std::size_t>(j)] = moving;
  }
}

void CrowdBroadphase::PairWithWide() {
  const std::size_t moving = _moving.size();
  for (Piece* wide : _wide) {
    for (std::size_t i = 0; i < moving; ++i) {
      Piece& other = *_moving[i];
      if (&other == wide || (other.wideSlot >= 0 && other.wideSlot < wide->wideSlot)) continue;
      if (Overlap(wide->m_aabbMin, wide->m_aabbMax, other.m_aabbMin, other.m_aabbMax)) Consider(*wide, other);
    }
  }
}

void CrowdBroadphase::PairWithStatic() {
  if (_staticTree.m_root == nullptr) return;
  // The pieces found are gathered first: the pair filter may change the tree.
  const std::size_t moving = _moving.size();
  for (std::size_t i = 0; i < moving; ++i) {
    Piece& piece = *_moving[i];
    if (piece.dead) continue;
    _found.clear();
    EachStaticLeaf(_staticTree.m_root, piece.m_aabbMin, piece.m_aabbMax,
                   [this](Piece& found) { _found.push_back(&found); });
    for (Piece* found : _found) Consider(piece, *found);
  }
}

void CrowdBroadphase::Consider(Piece& a, Piece& b) {
  if (a.dead || b.dead) return;
  // Boxes that overlapped at the end of the last search hold their pair already (or the filter
  // turned it down then).
  if (!a.fresh && !b.fresh && Overlap(a.lastMin, a.lastMax, b.lastMin, b.lastMax)) return;
  _pairs->addOverlappingPair(&a, &b);
  // The filter may have destroyed one of the two while it was asked about them.
  if (a.dead || b.dead) _pairs->removeOverlappingPair(&a, &b, _dispatcher);
}

void CrowdBroadphase::EndSearch() {
  const auto settle = [](Piece& piece) {
    piece.fresh = piece.touchedInSearch;
    piece.touchedInSearch = false;
    piece.lastMin = piece.m_aabbMin;
    piece.lastMax = piece.m_aabbMax;
  };
  for (Piece* piece : _moving) settle(*piece);
  for (Piece* piece : _static) settle(*piece);
  // Destroyed while the search ran: out of the lists now, freed at the next search.
  for (Piece* piece : _destroyed) {
    if (piece->listed) Unlist(*piece);
  }
}

// ---- Queries ----

template <class Visit>
void CrowdBroadphase::EachStaticLeaf(const btDbvtNode* node, const btVector3& low, const btVector3& high,
                                     Visit&& visit) const {
  if (!Overlap(node->volume.Mins(), node->volume.Maxs(), low, high)) return;
  if (node->isleaf()) {
    visit(*static_cast<Piece*>(node->data));
    return;
  }
  EachStaticLeaf(node->childs[0], low, high, visit);
  EachStaticLeaf(node->childs[1], low, high, visit);
}

template <class Visit>
void CrowdBroadphase::EachMovingNear(const btVector3& low, const btVector3& high, Visit&& visit) {
  const auto everyOne = [&] {
    for (Piece* piece : _moving) {
      if (!piece->dead) visit(*piece);
    }
  };
  if (_searching) return everyOne();
  const Squares asked = SquaresOf(low, high);
  const Squares squares{std::max(asked.x0, _gridSquares.x0), std::max(asked.z0, _gridSquares.z0),
                        std::min(asked.x1, _gridSquares.x1), std::min(asked.z1, _gridSquares.z1)};
  // A query over more squares than the grid holds pieces asks every piece instead.
  if (squares.Count() > static_cast<std::int64_t>(_entries.size())) return everyOne();
  for (int x = squares.x0; x <= squares.x1; ++x) {
    for (int z = squares.z0; z <= squares.z1; ++z) {
      const std::uint32_t bucket = BucketOf(x, z);
      for (int i = _bucketStart[bucket]; i < _bucketStart[bucket + 1]; ++i) {
        const Entry& entry = _entries[static_cast<std::size_t>(i)];
        Piece& piece = *entry.piece;
        if (entry.x != x || entry.z != z || piece.dead || piece.loose) continue;
        // Each piece once: in the square of the low corner of its overlap with the query.
        if (SquareOf(std::max(piece.m_aabbMin.x(), low.x())) != x ||
            SquareOf(std::max(piece.m_aabbMin.z(), low.z())) != z) {
          continue;
        }
        visit(piece);
      }
    }
  }
  for (Piece* piece : _wide) {
    if (!piece->dead && !piece->loose) visit(*piece);
  }
  for (Piece* piece : _loose) {
    if (!piece->dead) visit(*piece);
  }
}

template <class Meets>
void CrowdBroadphase::RayThroughStatic(const btDbvtNode* node, btBroadphaseRayCallback& callback, Meets& meets) {
  if (!meets(node->volume.Mins(), node->volume.Maxs())) return;
  if (node->isleaf()) {
    callback.process(static_cast<Piece*>(node->data));
    return;
  }
  RayThroughStatic(node->childs[0], callback, meets);
  RayThroughStatic(node->childs[1], callback, meets);
}

void CrowdBroadphase::rayTest(const btVector3& rayFrom, const btVector3& rayTo, btBroadphaseRayCallback& rayCallback,
                              const btVector3& aabbMin, const btVector3& aabbMax) {
  // A piece is handed over when the ray meets its box grown by the swept shape's box, the test
  // Bullet's tree walk makes.
  const auto meets = [&](const btVector3& low, const btVector3& high) {
    const btVector3 bounds[2] = {low - aabbMax, high - aabbMin};
    btScalar entry = 1;
    return btRayAabb2(rayFrom, rayCallback.m_rayDirectionInverse, rayCallback.m_signs, bounds, entry, 0,
                      rayCallback.m_lambda_max) != 0;
  };
  if (_staticTree.m_root != nullptr) RayThroughStatic(_staticTree.m_root, rayCallback, meets);
  btVector3 low = rayFrom;
  btVector3 high = rayFrom;
  low.setMin(rayTo);
  high.setMax(rayTo);
  EachMovingNear(low + aabbMin, high + aabbMax, [&](Piece& piece) {
    if (meets(piece.m_aabbMin, piece.m_aabbMax)) rayCallback.process(&piece);
  });
}

void CrowdBroadphase::aabbTest(const btVector3& aabbMin, const btVector3& aabbMax, btBroadphaseAabbCallback& callback) {
  if (_staticTree.m_root != nullptr) {
    EachStaticLeaf(_staticTree.m_root, aabbMin, aabbMax, [&callback](Piece& piece) { callback.process(&piece); });
  }
  EachMovingNear(aabbMin, aabbMax, [&](Piece& piece) {
    if (Overlap(piece.m_aabbMin, piece.m_aabbMax, aabbMin, aabbMax)) callback.process(&piece);
  });
}

}  // namespace engine::physics
