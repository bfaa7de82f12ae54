#include "app/bot/Travel.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "app/bot/BotRules.h"
#include "engine/base/Random.h"

namespace app {

using engine::Vector2;
using engine::Vector3;

void Travel::Restart() {
  _frames = 0;
  _bestDistance = std::numeric_limits<float>::max();
  _bestAt = 0;
  _sidestepUntil = 0;
  _throughGate = false;
  _approachFrames = 0;
  _meantExit.reset();
}

bool Travel::WalkTo(const Sight& sight, BotHand& hand, Vector3 target, float near) {
  ++_frames;
  if (!sight.Hero) return false;
  if (!sight.Stick) {
    // The control layer is hidden while a panel is up: close the one in the way.
    ++_stickMissingFrames;
    if (const auto open = rules::PanelInTheWay(sight)) rules::Close(sight, hand, *open, _frames);
    return false;
  }
  _stickMissingFrames = 0;
  const float distance = rules::GroundDistance(sight.Hero->Position, target);
  if (distance <= near) {
    hand.ReleaseStick();
    return true;
  }
  if (distance < _bestDistance - 0.05f) {
    _bestDistance = distance;
    _bestAt = _frames;
  }
  const Vector2 way = Way(sight, sight.Hero->Position, target);
  // Screen right is world +x and screen up is world +z on the joystick.
  hand.Steer(sight.Stick->Centre, way * (sight.Stick->Radius * 0.8f));
  return false;
}

Vector2 Travel::Way(const Sight& sight, Vector3 hero, Vector3 target) {
  // Around every map exit on the way, so the hero only ever takes the one he walks to.
  _detour.Clear();
  for (const Exit& exit : sight.Exits) _detour.Avoid(exit.Position);
  Vector2 way = _detour.Way(hero, target);
  if (_frames < _sidestepUntil) return _sidestep;
  if (_frames - _bestAt > StuckFrames) {
    // Something is in the way: step aside to a seeded side for a moment, or to the side away
    // from the exits when one is near.
    float side = engine::Random::Range(0, 2) == 0 ? 1.0f : -1.0f;
    const Vector2 left(-way.y, way.x);
    const float roomLeft = RoomFromExits(sight, target, hero + Vector3(left.x, 0.0f, left.y) * SidestepMetres);
    const float roomRight = RoomFromExits(sight, target, hero - Vector3(left.x, 0.0f, left.y) * SidestepMetres);
    // Only a side clearly nearer an exit is ruled out; else the draw decides, so a walk held
    // up by the same thing twice does not make the same step twice.
    if (std::min(roomLeft, roomRight) < TriggerDetour::KeepOut * 2.0f && std::abs(roomLeft - roomRight) > 1.0f) {
      side = roomLeft > roomRight ? 1.0f : -1.0f;
    }
    _sidestep = left * side;
    _sidestepUntil = _frames + SidestepFrames;
    _bestAt = _frames + SidestepFrames;
  }
  return way;
}

float Travel::RoomFromExits(const Sight& sight, Vector3 target, Vector3 spot) const {
  float room = std::numeric_limits<float>::max();
  for (const Exit& exit : sight.Exits) {
    // The exit the walk means to take is no danger.
    if (rules::GroundDistance(exit.Position, target) < TriggerDetour::KeepOut) continue;
    if (_meantExit && rules::GroundDistance(exit.Position, *_meantExit) < 0.1f) continue;
    room = std::min(room, rules::GroundDistance(exit.Position, spot));
  }
  return room;
}

bool Travel::WalkToExit(const Sight& sight, BotHand& hand, Vector3 exit) {
  if (!sight.Hero) return false;
  _meantExit = exit;
  if (!_throughGate) {
    // Line up in front of the gate first, so the hero walks through it and not into the wall.
    // A spot in front that something stands on (a throne before the gate) is given up in
    // time: then straight on, round what is in the way.
    if (const std::optional<Vector3> gate = GateBefore(sight, exit, sight.Hero->Position); gate && ++_approachFrames < MostApproachFrames) {
      const Vector2 back = glm::normalize(Vector2(gate->x - exit.x, gate->z - exit.z));
      const Vector3 approach(gate->x + back.x * 2.5f, 0.0f, gate->z + back.y * 2.5f);
      if (!WalkTo(sight, hand, approach, 0.5f)) return false;
      _bestDistance = std::numeric_limits<float>::max();
      _bestAt = _frames;
    }
    _throughGate = true;
  }
  return WalkTo(sight, hand, exit, 0.1f);
}

std::optional<Vector3> Travel::GateBefore(const Sight& sight, Vector3 exit, Vector3 hero) const {
  for (const Vector3& gate : sight.Gates) {
    // A gate between the hero and the exit, near the exit.
    if (rules::GroundDistance(gate, exit) < 6.0f && rules::GroundDistance(hero, exit) > rules::GroundDistance(gate, exit)) return gate;
  }
  return std::nullopt;
}

}  // namespace app
