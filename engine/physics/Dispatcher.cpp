/*
 * Grows the manifold list to the request or twice its capacity, whichever is larger.
 */
#include "engine/physics/Dispatcher.h"

#include <algorithm>

namespace engine::physics {

void Dispatcher::KeepRoomFor(int manifolds) {
  if (m_manifoldsPtr.capacity() >= manifolds) return;
  m_manifoldsPtr.reserve(std::max(manifolds, m_manifoldsPtr.capacity() * 2));
}

}  // namespace engine::physics
