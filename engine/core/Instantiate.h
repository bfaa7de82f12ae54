#pragma once
// Copying object trees. A copy has every object, transform and component of the original,
// with the components' fields; references that point inside the copied tree are remapped to
// the copies, references outside it are kept as they are.

#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

namespace engine {

// A detached copy (no parent, no scene); no hook runs until it is added somewhere.
std::unique_ptr<GameObject> CloneTree(const GameObject& original);

// A copy as a root of `scene`, at the original's world position and rotation.
GameObject& Instantiate(const GameObject& original, Scene& scene);

// A copy under `parent`: with worldPositionStays the original's world pose is kept, otherwise
// its local values.
GameObject& Instantiate(const GameObject& original, GameObject& parent, bool worldPositionStays = false);

}  // namespace engine
