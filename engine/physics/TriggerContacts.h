#pragma once
// Trigger bookkeeping of a PhysicsWorld, which owns it: after each step it reads which trigger
// pairs overlap, compares with the previous step and reports exits, enters and stays to the
// components of both objects. Reuses its lists, so a steady step allocates nothing.

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/core/Weak.h"

class btDispatcher;

namespace engine {
class Component;
}

namespace engine::physics {

class Collider;

class TriggerContacts {
 public:
  // Room for this many overlaps from the start, so a fight with more triggers touching than any
  // before it (a hero in a crowd at a gate) does not grow the lists in the middle of a frame.
  static constexpr std::size_t ReservedPairs = 512;

  TriggerContacts();

  // Reads this step's overlapping pairs (one side a trigger) from the narrow phase's manifolds.
  void Collect(btDispatcher& dispatcher);
  // Reports what changed since the previous Collect. Hooks may activate, deactivate or destroy
  // objects; a collider that left meanwhile gets no further calls.
  void Dispatch();
  // Drops the collider's overlaps without reporting them (it left the world).
  void Forget(const Collider& collider);
  void Clear();

 private:
  enum class Kind { Enter, Stay, Exit };

  struct Pair {
    std::uint64_t SerialA = 0;  // SerialA < SerialB
    std::uint64_t SerialB = 0;
    Collider* A = nullptr;
    Collider* B = nullptr;
    bool operator<(const Pair& other) const {
      return SerialA != other.SerialA ? SerialA < other.SerialA : SerialB < other.SerialB;
    }
    bool operator==(const Pair& other) const { return SerialA == other.SerialA && SerialB == other.SerialB; }
  };

  struct Event {
    Kind What;
    std::uint64_t SerialA;
    std::uint64_t SerialB;
    Weak<Collider> A;
    Weak<Collider> B;
  };

  void Compare();
  void Deliver(const Event& event);
  static bool StillIn(const Weak<Collider>& collider, std::uint64_t serial);
  static void Call(Component& component, Kind what, Collider& other);

  std::vector<Pair> _overlaps;  // as of the last Dispatch, less the colliders that left since
  std::vector<Pair> _found;     // this step's, being compared
  std::vector<Event> _events;
};

}  // namespace engine::physics
