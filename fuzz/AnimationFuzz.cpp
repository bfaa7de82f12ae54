/*
 * Feeds arbitrary bytes to the animation clip and animator controller parsers. A ContentError is
 * an accepted refusal and ends the run quietly; whatever parses is then held to rules that
 * playback can rely on, and a broken rule throws FuzzFailure.
 */
#include <cmath>
#include <memory>
#include <string>
#include <string_view>

#include "engine/animation/AnimationClip.h"
#include "engine/animation/AnimatorController.h"
#include "engine/templates/ContentError.h"
#include "fuzz/FuzzTargets.h"

namespace fuzz {
namespace {

// False for NaN as well as for either infinity, in any of the three components.
bool Finite(engine::Vector3 value) { return std::isfinite(value.x) && std::isfinite(value.y) && std::isfinite(value.z); }

// Every key and event lies inside the clip, key times rise, and sampling anywhere is finite.
void CheckClip(const engine::animation::AnimationClip& clip) {
  using engine::animation::AnimationClip;
  const float length = clip.Length();
  if (!std::isfinite(length) || length < AnimationClip::MinimumLength) throw FuzzFailure("clip length out of range");
  for (const auto& event : clip.Events()) {
    // Written as a negated range test so that a NaN time fails too: every comparison with NaN is
    // false, and the negation turns that into a failure.
    if (!(event.Time >= 0.0f && event.Time <= length)) throw FuzzFailure("event outside the clip");
  }
  for (const auto& track : clip.Tracks()) {
    for (const auto* keys : {&track.Rotation, &track.Position}) {
      for (std::size_t i = 0; i < keys->size(); ++i) {
        const auto& key = (*keys)[i];
        if (!(key.Time >= 0.0f && key.Time <= length) || !Finite(key.Value)) throw FuzzFailure("key outside the clip");
        // Strictly rising: two keys at the same time fail as well, so neighbouring keys always
        // have a gap above zero between them.
        if (i > 0 && !((*keys)[i - 1].Time < key.Time)) throw FuzzFailure("key times do not rise");
      }
      // A track may have keys for only one of rotation and position; the empty list has nothing to
      // sample.
      if (keys->empty()) continue;
      // Before the start, at the start, inside, at the end and past the end. For a clip of length
      // 2 the times are -1, 0, 0.74, 2 and 3.
      for (const float time : {-1.0f, 0.0f, length * 0.37f, length, length + 1.0f}) {
        if (!Finite(AnimationClip::Sample(*keys, time))) throw FuzzFailure("a sample is not finite");
      }
    }
  }
}

}  // namespace

int FuzzAnimationClip(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  std::shared_ptr<const engine::animation::AnimationClip> clip;
  try {
    clip = engine::animation::AnimationClip::Parse(text, "Fuzz.json");
  } catch (const engine::ContentError&) {
    return 0;
  }
  // Outside the try block, so only Parse may refuse the input; an exception from the checks leaves
  // the target.
  CheckClip(*clip);
  return 0;
}

int FuzzAnimatorController(const std::uint8_t* data, std::size_t size) {
  using engine::animation::AnimatorController;
  // Any clip path names one small clip, so the controller's own rules are what is exercised.
  static const auto clip = engine::animation::AnimationClip::Parse(
      R"({"length": 1, "tracks": [{"path": "Arm", "rotation": [[0, 0, 0, 0], [1, 90, 0, 0]]}]})", "Clip.json");
  const AnimatorController::ClipResolver resolve = [](std::string_view path) {
    // One path fails on purpose, so the input can also reach the controller's handling of a clip
    // that cannot be resolved.
    if (path == "missing") throw engine::ContentError("no such clip");
    return clip;
  };
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  std::shared_ptr<const AnimatorController> controller;
  try {
    controller = AnimatorController::Parse(text, "Fuzz.json", resolve);
  } catch (const engine::ContentError&) {
    return 0;
  }
  if (controller->Layers().empty()) throw FuzzFailure("a controller without layers was accepted");
  for (std::size_t i = 0; i < controller->Parameters().size(); ++i) {
    // This also proves the names unique: if parameters 0 and 1 shared a name, one lookup result
    // could not equal both indices.
    if (controller->FindParameter(controller->Parameters()[i].Name) != static_cast<int>(i)) {
      throw FuzzFailure("a parameter is not found under its name");
    }
  }
  return 0;
}

}  // namespace fuzz
