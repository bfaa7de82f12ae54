#pragma once
// World math types and the engine's conventions: +x right, +y up, +z forward (left-handed),
// Euler angles in degrees applied z, then x, then y; quaternions serialized as (x, y, z, w).

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

using Vector2 = glm::vec2;
using Vector3 = glm::vec3;
using Vector4 = glm::vec4;
using Quaternion = glm::quat;
using Matrix4 = glm::mat4;
using Color = glm::vec4;  // r, g, b, a in 0..1

namespace math {

inline constexpr Vector3 Forward{0.0f, 0.0f, 1.0f};
inline constexpr Vector3 Right{1.0f, 0.0f, 0.0f};
inline constexpr Vector3 Up{0.0f, 1.0f, 0.0f};

inline Quaternion Identity() { return Quaternion(1.0f, 0.0f, 0.0f, 0.0f); }

// Builds the rotation that turns by z, then x, then y (degrees).
Quaternion FromEuler(Vector3 degrees);
// The inverse of FromEuler, each angle in [0, 360).
Vector3 ToEuler(const Quaternion& rotation);

// The rotation whose forward is `direction` and whose up leans towards `up`.
// A zero direction gives the identity; a direction along `up` picks another up.
Quaternion LookRotation(Vector3 direction, Vector3 up = Up);

// Quaternion from and to the serialized (x, y, z, w) order.
inline Quaternion QuaternionXYZW(float x, float y, float z, float w) { return Quaternion(w, x, y, z); }

}  // namespace math
}  // namespace engine
