#include "app/bot/TriggerDetour.h"

#include <glm/geometric.hpp>

namespace app {
namespace {

using engine::Vector2;

Vector2 Ground(engine::Vector3 point) { return Vector2(point.x, point.z); }

// The direction `way` turned a quarter to the side of it that `away` lies on.
Vector2 SideAwayFrom(Vector2 way, Vector2 away) {
  const Vector2 left(-way.y, way.x);
  return glm::dot(left, away) >= 0.0f ? left : -left;
}

}  // namespace

void TriggerDetour::Avoid(engine::Vector3 exit) {
  if (_count < MaxExits) _exits[static_cast<std::size_t>(_count++)] = Ground(exit);
}

Vector2 TriggerDetour::Way(engine::Vector3 hero, engine::Vector3 target) const {
  const Vector2 from = Ground(hero);
  const Vector2 to = Ground(target);
  const Vector2 line = to - from;
  const float length = glm::length(line);
  if (length < 1e-4f) return Vector2(0.0f);
  const Vector2 straight = line / length;
  Vector2 way = straight;
  for (int i = 0; i < _count; ++i) {
    const Vector2 exit = _exits[static_cast<std::size_t>(i)];
    if (glm::length(to - exit) < KeepOut) continue;  // the walk's own exit
    const Vector2 toExit = exit - from;
    const float distance = glm::length(toExit);
    if (distance < KeepOut) {
      // Already close: step out of reach first, sideways along the line where possible.
      const Vector2 out = distance > 1e-4f ? -toExit / distance : SideAwayFrom(straight, straight);
      way += out * 2.0f + SideAwayFrom(straight, out);
      continue;
    }
    const float ahead = glm::dot(toExit, straight);
    if (ahead <= 0.0f || ahead > length + KeepOut) continue;  // behind the hero or past the target
    const Vector2 nearest = from + straight * ahead;
    const float offLine = glm::length(exit - nearest);
    if (offLine >= KeepOut * 1.2f) continue;
    // The line passes the exit: lean off to the side it is not on, harder the nearer it is.
    const Vector2 side = SideAwayFrom(straight, nearest - exit);
    way += side * (KeepOut * 1.5f / distance);
  }
  const float size = glm::length(way);
  return size > 1e-4f ? way / size : straight;
}

}  // namespace app
