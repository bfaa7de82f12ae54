#pragma once
// The broad phase of a world full of same-sized moving bodies (a battle's fighters): Bullet's
// interface, answered without a tree of moving boxes.
//
// - Pieces that do not move (slabs, walls, props: proxies in the static group) stay in a tree of
//   their own, which only the moving ones ever query.
// - Moving pieces go, once per step, into a hashed grid over the ground plane (x, z) whose
//   squares are a few bodies wide; a pair is searched for only among pieces sharing a square. A
//   piece as wide as many squares (or far off, where the squares are clamped) is tried against
//   every moving piece instead.
// - Pairs are kept across steps: a pair is added when its two boxes start to overlap and removed
//   when they stop, so a crowd that moves a little asks the pair cache about its new touches
//   only. The pairs held are always exactly the ones whose boxes overlap (as last set) and that
//   the pair filter let in when they started to.
// - Ray, sweep and box queries hand over the pieces Bullet's own broad phase would hand over
//   for the same boxes: a piece whose box the ray (grown by the swept shape's box) or the query
//   box meets, each once.
// - Proxies may be made and destroyed at any time, also from the pair filter while pairs are
//   being searched. A destroyed proxy's memory lives on until the next search, so nothing held
//   from the last one can point at freed memory.
// Private to engine/physics.

#include <BulletCollision/BroadphaseCollision/btDbvt.h>
#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <vector>

namespace engine::physics {

class CrowdBroadphase final : public btBroadphaseInterface {
 public:
  // A piece covering more squares than this is tried against every moving piece.
  static constexpr int MaxSquaresPerPiece = 16;
  // Squares are numbered within +-SquareLimit on each axis; pieces further out share the edge.
  static constexpr int SquareLimit = 1 << 20;

  explicit CrowdBroadphase(btOverlappingPairCache* pairs);
  ~CrowdBroadphase() override;
  CrowdBroadphase(const CrowdBroadphase&) = delete;
  CrowdBroadphase& operator=(const CrowdBroadphase&) = delete;

  // Room for `movingPieces` moving pieces in the grid, made ahead so steps allocate nothing.
  void KeepRoomFor(int movingPieces);

  btBroadphaseProxy* createProxy(const btVector3& aabbMin, const btVector3& aabbMax, int shapeType, void* userPtr,
                                 int collisionFilterGroup, int collisionFilterMask, btDispatcher* dispatcher) override;
  void destroyProxy(btBroadphaseProxy* proxy, btDispatcher* dispatcher) override;
  void setAabb(btBroadphaseProxy* proxy, const btVector3& aabbMin, const btVector3& aabbMax,
               btDispatcher* dispatcher) override;
  void getAabb(btBroadphaseProxy* proxy, btVector3& aabbMin, btVector3& aabbMax) const override;
  void rayTest(const btVector3& rayFrom, const btVector3& rayTo, btBroadphaseRayCallback& rayCallback,
               const btVector3& aabbMin = btVector3(0, 0, 0), const btVector3& aabbMax = btVector3(0, 0, 0)) override;
  void aabbTest(const btVector3& aabbMin, const btVector3& aabbMax, btBroadphaseAabbCallback& callback) override;
  void calculateOverlappingPairs(btDispatcher* dispatcher) override;
  btOverlappingPairCache* getOverlappingPairCache() override { return _pairs; }
  const btOverlappingPairCache* getOverlappingPairCache() const override { return _pairs; }
  void getBroadphaseAabb(btVector3& aabbMin, btVector3& aabbMax) const override;
  void printStats() override {}

  int MovingCount() const { return static_cast<int>(_moving.size()); }
  int StaticCount() const { return static_cast<int>(_static.size()); }

 private:
  struct Piece;
  // A piece in one square, with a copy of its box: the search compares boxes without
  // visiting the pieces.
  struct Entry {
    Piece* piece;
    int x;
    int z;
    float low[3];
    float high[3];
  };
  struct Squares {
    int x0, z0, x1, z1;
    std::int64_t Count() const { return std::int64_t(x1 - x0 + 1) * std::int64_t(z1 - z0 + 1); }
  };

  // The pair search, in its steps.
  void RemoveParted(btDispatcher* dispatcher);
  void BuildGrid();
  void PairInSquares();
  void SortBucket(int start, int end);
  void PairWithWide();
  void PairWithStatic();
  void Consider(Piece& a, Piece& b);
  void EndSearch();
  void FreeDestroyed();

  // Pieces of the grid near a box, each once.
  template <class Visit>
  void EachMovingNear(const btVector3& low, const btVector3& high, Visit&& visit);
  template <class Visit>
  void EachStaticLeaf(const btDbvtNode* node, const btVector3& low, const btVector3& high, Visit&& visit) const;
  template <class Meets>
  void RayThroughStatic(const btDbvtNode* node, btBroadphaseRayCallback& callback, Meets& meets);

  int SquareOf(btScalar at) const;
  Squares SquaresOf(const btVector3& low, const btVector3& high) const;
  std::uint32_t BucketOf(int x, int z) const;
  void ChooseSquareSize();
  void Unlist(Piece& piece);
  void MarkLoose(Piece& piece);

  btOverlappingPairCache* _pairs;
  btDbvt _staticTree;
  std::vector<Piece*> _moving;
  std::vector<Piece*> _static;
  std::vector<Piece*> _wide;      // moving pieces too big for the grid's squares
  std::vector<Piece*> _loose;     // moving pieces moved or made since the grid was built
  std::vector<Piece*> _destroyed;  // freed at the next search
  std::vector<Entry> _entries;    // (piece, square) sorted by bucket
  std::vector<int> _bucketStart;  // where each bucket's entries start; one more at the end
  std::vector<float> _extents;    // room for choosing the square size
  std::vector<Piece*> _found;       // static pieces met by one moving piece
  Squares _gridSquares{0, 0, -1, -1};
  float _squareSize = 1.0f;
  float _inverseSquare = 1.0f;
  std::uint32_t _bucketMask = 0;
  int _nextId = 1;
  bool _searching = false;
  btDispatcher* _dispatcher = nullptr;  // the searching step's, for pairs taken out again
};

}  // namespace engine::physics
