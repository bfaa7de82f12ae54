#pragma once
// What a Bullet collision object's user index says about it: whether it moves with a body
// (a body itself, or a piece that follows one) or is a static piece of the map. Private to
// engine/physics.

namespace engine::physics {

constexpr int StaticPiece = 0;
constexpr int MovingPiece = 1;

}  // namespace engine::physics
