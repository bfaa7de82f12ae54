#include "engine/physics/TriggerContacts.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <exception>

#include "engine/base/Log.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"

namespace engine::physics {

namespace {

bool Touching(const btPersistentManifold& manifold) {
  for (int i = 0; i < manifold.getNumContacts(); ++i) {
    if (manifold.getContactPoint(i).getDistance() <= 0.0f) return true;
  }
  return false;
}

}  // namespace

TriggerContacts::TriggerContacts() {
  _overlaps.reserve(ReservedPairs);
  _found.reserve(ReservedPairs);
  _events.reserve(2 * ReservedPairs);
}

void TriggerContacts::Collect(btDispatcher& dispatcher) {
  _found.clear();
  const int count = dispatcher.getNumManifolds();
  for (int i = 0; i < count; ++i) {
    btPersistentManifold& manifold = *dispatcher.getManifoldByIndexInternal(i);
    const btCollisionObject* first = manifold.getBody0();
    const btCollisionObject* second = manifold.getBody1();
    // Solid pairs are the common case; they are told apart without touching the components.
    if (first->hasContactResponse() && second->hasContactResponse()) continue;
    auto* a = static_cast<Collider*>(first->getUserPointer());
    auto* b = static_cast<Collider*>(second->getUserPointer());
    const bool touching = Touching(manifold);
    // A manifold keeps old points as long as they still look penetrating; a body that passed
    // right through a volume would keep the point from the side it entered and never leave.
    // Trigger points steer no solver, so they are dropped and found afresh at every step.
    manifold.clearManifold();
    if (a == nullptr || b == nullptr || !touching) continue;
    if (a->_serial > b->_serial) std::swap(a, b);
    _found.push_back(Pair{a->_serial, b->_serial, a, b});
  }
  std::sort(_found.begin(), _found.end());
  _found.erase(std::unique(_found.begin(), _found.end()), _found.end());
}

void TriggerContacts::Dispatch() {
  Compare();
  // From here on _overlaps is the live set, so colliders that leave during the hooks drop out.
  _overlaps.swap(_found);
  for (const Event& event : _events) Deliver(event);
  _events.clear();
}

void TriggerContacts::Compare() {
  _events.clear();
  auto event = [](Kind what, const Pair& pair) { return Event{what, pair.SerialA, pair.SerialB, pair.A, pair.B}; };
  for (auto before = _overlaps.begin(), now = _found.begin(); before != _overlaps.end();) {
    while (now != _found.end() && *now < *before) ++now;
    if (now == _found.end() || !(*now == *before)) _events.push_back(event(Kind::Exit, *before));
    ++before;
  }
  for (auto now = _found.begin(), before = _overlaps.begin(); now != _found.end(); ++now) {
    while (before != _overlaps.end() && *before < *now) ++before;
    const bool continuing = before != _overlaps.end() && *before == *now;
    _events.push_back(event(continuing ? Kind::Stay : Kind::Enter, *now));
  }
}

void TriggerContacts::Forget(const Collider& collider) {
  std::erase_if(_overlaps, [&](const Pair& pair) { return pair.A == &collider || pair.B == &collider; });
}

void TriggerContacts::Clear() {
  _overlaps.clear();
  _found.clear();
  _events.clear();
}

bool TriggerContacts::StillIn(const Weak<Collider>& collider, std::uint64_t serial) {
  const Collider* live = collider.Get();
  return live != nullptr && live->IsInWorld() && live->_serial == serial;
}

void TriggerContacts::Deliver(const Event& event) {
  auto valid = [&] { return StillIn(event.A, event.SerialA) && StillIn(event.B, event.SerialB); };
  auto reportTo = [&](const Weak<Collider>& self, const Weak<Collider>& other) {
    // Index walk: hooks may add components to the object while it is being told.
    for (std::size_t i = 0; valid(); ++i) {
      const auto& components = self->GetGameObject().Components();
      if (i >= components.size()) return;
      Component& component = *components[i];
      if (component.IsActiveAndEnabled()) Call(component, event.What, *other);
    }
  };
  reportTo(event.A, event.B);
  reportTo(event.B, event.A);
}

void TriggerContacts::Call(Component& component, Kind what, Collider& other) {
  static constexpr std::string_view Names[] = {"OnTriggerEnter", "OnTriggerStay", "OnTriggerExit"};
  try {
    switch (what) {
      case Kind::Enter: component.OnTriggerEnter(other); break;
      case Kind::Stay: component.OnTriggerStay(other); break;
      case Kind::Exit: component.OnTriggerExit(other); break;
    }
  } catch (const std::exception& error) {
    Log::Error("{} of {} failed: {}", Names[static_cast<int>(what)], component.DescribeTaskOwner(), error.what());
  }
}

}  // namespace engine::physics
