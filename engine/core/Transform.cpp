/*
 * Keeps a local position, rotation and scale, and derives the world pose from them only when it is
 * read. Setters store local values and mark the world pose stale; world-space setters first
 * convert into the parent's space, then use the local ones. A read goes through RefreshWorld,
 * which brings stale ancestors up to date before combining.
 */
#include "engine/core/Transform.h"

#include "engine/core/GameObject.h"

namespace engine {

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
  _gameObject->SetParent(parent ? &parent->GetGameObject() : nullptr, worldPositionStays);
}

void Transform::SetLocalPosition(Vector3 position) {
  const Vector3 step = position - _localPosition;
  // Compares squared lengths, so a step of (3, 4, 0) tests 25 against the squared limit; a step of
  // exactly JumpDistance is not counted.
  if (_watchJumps && glm::dot(step, step) > JumpDistance * JumpDistance) ++_jumps;
  _localPosition = position;
  MarkWorldDirty();
}

void Transform::SetLocalRotation(Quaternion rotation) {
  _localRotation = glm::normalize(rotation);
  MarkWorldDirty();
}

void Transform::SetLocalScale(Vector3 scale) {
  _localScale = scale;
  MarkWorldDirty();
}

Vector3 Transform::Position() const { return Vector3(LocalToWorldMatrix()[3]); }

Quaternion Transform::Rotation() const {
  RefreshWorld();
  return _worldRotation;
}

Vector3 Transform::LossyScale() const {
  // Multiplies per axis and ignores rotation, so under a rotated, unevenly scaled parent it only
  // approximates the real scale.
  return _parent ? _parent->LossyScale() * _localScale : _localScale;
}

void Transform::SetPosition(Vector3 position) {
  SetLocalPosition(_parent ? _parent->InverseTransformPoint(position) : position);
}

void Transform::SetRotation(Quaternion rotation) {
  SetLocalRotation(_parent ? glm::inverse(_parent->Rotation()) * rotation : rotation);
}

void Transform::SetPositionAndRotation(Vector3 position, Quaternion rotation) {
  SetPosition(position);
  SetRotation(rotation);
}

void Transform::LookAt(Vector3 target, Vector3 worldUp) {
  SetRotation(math::LookRotation(target - Position(), worldUp));
}

const Matrix4& Transform::LocalToWorldMatrix() const {
  RefreshWorld();
  return _localToWorld;
}

Vector3 Transform::TransformPoint(Vector3 localPoint) const {
  return Vector3(LocalToWorldMatrix() * Vector4(localPoint, 1.0f));
}

Vector3 Transform::InverseTransformPoint(Vector3 worldPoint) const {
  return Vector3(WorldToLocalMatrix() * Vector4(worldPoint, 1.0f));
}

void Transform::CopyLocalFrom(const Transform& other) {
  // Written directly, so a copied position never counts as a jump.
  _localPosition = other._localPosition;
  _localRotation = other._localRotation;
  _localScale = other._localScale;
  MarkWorldDirty();
}

void Transform::MarkWorldAndChildrenDirty() {
  _worldDirty = true;
  // Set means no child has refreshed since the last walk, so all are still marked and the walk can
  // be skipped.
  if (_childrenDirty) return;
  for (const auto& child : _gameObject->Children()) child->GetTransform().MarkWorldDirty();
  _childrenDirty = true;
}

void Transform::RefreshWorld() const {
  if (!_worldDirty) return;
  // T·R·S built in place: the rotation's columns scaled, the position as the last column.
  Matrix4 local = glm::mat4_cast(_localRotation);
  local[0] *= _localScale.x;
  local[1] *= _localScale.y;
  local[2] *= _localScale.z;
  local[3] = Vector4(_localPosition, 1.0f);
  if (_parent) {
    _localToWorld = _parent->LocalToWorldMatrix() * local;
    _worldRotation = _parent->Rotation() * _localRotation;
    // Without this, the parent's next move would skip its children and leave this one with an old
    // pose.
    _parent->_childrenDirty = false;  // this child is clean now
  } else {
    _localToWorld = local;
    _worldRotation = _localRotation;
  }
  _worldDirty = false;
}

}  // namespace engine
