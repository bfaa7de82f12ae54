#pragma once
// A clip (content/Animators/Clips/*.json): a length in seconds, named events at times, and
// keyframe tracks that pose child objects (local Euler rotation in degrees, local position),
// sampled with linear interpolation. Parsed once per resource path and shared, read-only, by
// every controller and animator that plays it.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/OperationNames.h"
#include "engine/core/Math.h"

namespace engine::animation {

class AnimationClip {
 public:
  static constexpr float MinimumLength = 0.01f;
  // How far a sampled rotation may be from the one the Euler keys describe.
  static constexpr float TurnToleranceDegrees = 0.05f;

  struct Key {
    float Time = 0.0f;
    Vector3 Value{0.0f};
  };
  // A rotation key as the animator applies it: each key's sign is chosen to be on the near
  // side of the key before, so blending two neighbours never needs to check.
  struct TurnKey {
    float Time = 0.0f;
    Quaternion Value{1.0f, 0.0f, 0.0f, 0.0f};
  };
  struct Track {
    // "/"-separated names of descendants of the animator's object; "" is the object itself.
    std::string Path;
    std::vector<Key> Rotation;  // Euler degrees, applied z, then x, then y
    std::vector<Key> Position;
    // Rotation turned into quaternions once, at load, with keys added between the written ones
    // wherever blending the quaternions would stray from blending the angles by more than
    // TurnToleranceDegrees (a swing of more than half a turn, several axes at once).
    std::vector<TurnKey> Turns;
  };
  struct Event {
    float Time = 0.0f;
    std::string Name;
    OperationId Id = 0;
    // Set once an event found nobody to call, so that is logged once per run, not per pass.
    mutable bool ReportedNoReceiver = false;
  };

  // Reads a clip from JSON text; `fileName` names it in errors. Throws ContentError.
  static std::shared_ptr<const AnimationClip> Parse(std::string_view text, std::string fileName);
  // The clip at a resource path ("Animators/Clips/Humanoid_Idle"), read once per run.
  static std::shared_ptr<const AnimationClip> Load(std::string_view resourcePath);
  static void ClearCache();

  const std::string& FileName() const { return _fileName; }
  float Length() const { return _length; }
  // Sorted by time; events at the same time keep their file order.
  const std::vector<Event>& Events() const { return _events; }
  const std::vector<Track>& Tracks() const { return _tracks; }

  // The value of a track's keys at `time`: linear between neighbours, held before the first
  // and after the last. `keys` is not empty.
  static Vector3 Sample(const std::vector<Key>& keys, float time);
  // The same for rotation keys made by Parse: the normalised blend of the two neighbours.
  static Quaternion Sample(const std::vector<TurnKey>& keys, float time);
  // The quaternion keys that follow Euler keys within TurnToleranceDegrees.
  static std::vector<TurnKey> MakeTurns(const std::vector<Key>& eulerKeys);

 private:
  std::string _fileName;
  float _length = 0.0f;
  std::vector<Event> _events;
  std::vector<Track> _tracks;
};

}  // namespace engine::animation
