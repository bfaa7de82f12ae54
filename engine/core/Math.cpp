#include "engine/core/Math.h"

#include <cmath>

namespace engine::math {
namespace {

float WrapDegrees(float degrees) {
  float wrapped = std::fmod(degrees, 360.0f);
  if (wrapped < 0.0f) wrapped += 360.0f;
  // fmod can give 360 - epsilon rounding to exactly 360 after the addition
  return wrapped >= 360.0f ? 0.0f : wrapped;
}

}  // namespace

Quaternion FromEuler(Vector3 degrees) {
  const Vector3 r = glm::radians(degrees);
  const Quaternion qx = glm::angleAxis(r.x, Right);
  const Quaternion qy = glm::angleAxis(r.y, Up);
  const Quaternion qz = glm::angleAxis(r.z, Forward);
  return qy * qx * qz;
}

Vector3 ToEuler(const Quaternion& rotation) {
  // For R = Ry·Rx·Rz: m12 = -sin x, m02 = sin y cos x, m22 = cos y cos x,
  // m10 = cos x sin z, m11 = cos x cos z (row, column). glm stores m[column][row].
  const glm::mat3 m = glm::mat3_cast(glm::normalize(rotation));
  const float m12 = m[2][1];
  float x, y, z;
  if (std::abs(m12) < 0.99999f) {
    x = std::asin(-m12);
    y = std::atan2(m[2][0], m[2][2]);
    z = std::atan2(m[0][1], m[1][1]);
  } else {
    // Looking straight up or down: only y - z or y + z is defined; put it all in y.
    x = m12 < 0.0f ? glm::half_pi<float>() : -glm::half_pi<float>();
    y = m12 < 0.0f ? std::atan2(m[1][0], m[0][0]) : std::atan2(-m[1][0], m[0][0]);
    z = 0.0f;
  }
  return Vector3(WrapDegrees(glm::degrees(x)), WrapDegrees(glm::degrees(y)), WrapDegrees(glm::degrees(z)));
}

Quaternion LookRotation(Vector3 direction, Vector3 up) {
  const float length = glm::length(direction);
  if (length < 1e-6f) return Identity();
  const Vector3 forward = direction / length;
  Vector3 right = glm::cross(up, forward);
  if (glm::length(right) < 1e-6f) {
    // Forward is parallel to up: any right that is square to forward will do.
    right = glm::cross(std::abs(forward.z) < 0.9f ? Forward : Right, forward);
  }
  right = glm::normalize(right);
  const Vector3 trueUp = glm::cross(forward, right);
  glm::mat3 basis;
  basis[0] = right;
  basis[1] = trueUp;
  basis[2] = forward;
  return glm::normalize(glm::quat_cast(basis));
}

}  // namespace engine::math
