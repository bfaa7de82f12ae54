#pragma once
// Position, rotation and scale of a GameObject, local to its parent, with the world values
// cached and recomputed lazily. Owned by its GameObject; the hierarchy itself (parent,
// children, ownership) lives on GameObject, and SetParent here forwards to it.

#include <cstdint>

#include "engine/core/Math.h"

namespace engine {

class GameObject;

class Transform {
 public:
  explicit Transform(GameObject& owner) : _gameObject(&owner) {}
  Transform(const Transform&) = delete;
  Transform& operator=(const Transform&) = delete;
  ~Transform() { ++_destroyed; }

  GameObject& GetGameObject() const { return *_gameObject; }
  Transform* Parent() const { return _parent; }
  void SetParent(Transform* parent, bool worldPositionStays = true);

  Vector3 LocalPosition() const { return _localPosition; }
  Quaternion LocalRotation() const { return _localRotation; }
  Vector3 LocalScale() const { return _localScale; }
  Vector3 LocalEulerAngles() const { return math::ToEuler(_localRotation); }
  void SetLocalPosition(Vector3 position);
  void SetLocalRotation(Quaternion rotation);
  void SetLocalScale(Vector3 scale);
  void SetLocalEulerAngles(Vector3 degrees) { SetLocalRotation(math::FromEuler(degrees)); }
  // For a rotation already of unit length (an animation pose, blended and normalised once):
  // stored as it is, without normalising it a second time. Taken by reference, so the four
  // floats are read as one, and inline: every posed bone of every fighter passes here.
  void SetLocalUnitRotation(const Quaternion& rotation) {
    _localRotation = rotation;
    MarkWorldDirty();
  }

  Vector3 Position() const;
  Quaternion Rotation() const;
  Vector3 EulerAngles() const { return math::ToEuler(Rotation()); }
  Vector3 LossyScale() const;
  void SetPosition(Vector3 position);
  void SetRotation(Quaternion rotation);
  void SetEulerAngles(Vector3 degrees) { SetRotation(math::FromEuler(degrees)); }
  void SetPositionAndRotation(Vector3 position, Quaternion rotation);

  Vector3 Forward() const { return Rotation() * math::Forward; }
  Vector3 Right() const { return Rotation() * math::Right; }
  Vector3 Up() const { return Rotation() * math::Up; }

  // Turns so that forward points at `target`, with up leaning towards `worldUp`.
  void LookAt(Vector3 target, Vector3 worldUp = math::Up);

  const Matrix4& LocalToWorldMatrix() const;
  Matrix4 WorldToLocalMatrix() const { return glm::inverse(LocalToWorldMatrix()); }
  Vector3 TransformPoint(Vector3 localPoint) const;
  Vector3 InverseTransformPoint(Vector3 worldPoint) const;
  Vector3 TransformDirection(Vector3 localDirection) const { return Rotation() * localDirection; }

  // Copies the local values of another transform (used when copying objects).
  void CopyLocalFrom(const Transform& other);

  // How many times a watched transform's local position was set more than JumpDistance away
  // from where it was (a teleport, a knock-back, a placement). What sorts objects by place for a
  // frame (the fighters' grid) watches the transforms it sorts and rebuilds when the count
  // changes, instead of checking every object's place on every search; steps smaller than this
  // are left to its margin. Unwatched transforms (damage numbers and weapons taken from their
  // pools, bones) jump without counting, so they cost the searches nothing.
  static constexpr float JumpDistance = 0.5f;
  static std::uint64_t Jumps() { return _jumps; }
  void WatchJumps(bool watch) { _watchJumps = watch; }

  // How many transforms have been destroyed (with their objects) so far. Whoever keeps plain
  // pointers to transforms it found through weak references (an animator's posed bones) may
  // use them while this count is unchanged: no transform, and so none of theirs, has gone.
  static std::uint64_t Destroyed() { return _destroyed; }

 private:
  friend class GameObject;

  // Inline for its first test: posing a bone that is already dirty does nothing more.
  void MarkWorldDirty() {
    if (!_worldDirty) MarkWorldAndChildrenDirty();
  }
  void MarkWorldAndChildrenDirty();
  void RefreshWorld() const;
  void AttachTo(Transform* parent) { _parent = parent; MarkWorldDirty(); }

  static inline std::uint64_t _jumps = 0;
  static inline std::uint64_t _destroyed = 0;

  GameObject* _gameObject;
  Transform* _parent = nullptr;
  Vector3 _localPosition{0.0f};
  Quaternion _localRotation = math::Identity();
  Vector3 _localScale{1.0f};

  // Invariant: a clean transform has only clean ancestors, so marking can stop at the first
  // transform that is already dirty.
  mutable bool _worldDirty = true;
  // True when every child is known to be dirty (a child's refresh clears it), so marking a
  // transform whose children are still dirty touches none of them: the physics moving a
  // fighter each step does not walk its skeleton.
  mutable bool _childrenDirty = false;
  bool _watchJumps = false;
  mutable Matrix4 _localToWorld{1.0f};
  mutable Quaternion _worldRotation = math::Identity();
};

}  // namespace engine
