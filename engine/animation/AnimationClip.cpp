/*
 * Turns clip JSON into immutable, shared AnimationClip objects and samples their keys. Load looks
 * in a cache by normalised path and calls Parse on a miss; Parse checks times against the clip
 * length, sorts the events and builds each track. Euler rotation keys are also converted by
 * MakeTurns into quaternion keys, placed closely enough that a plain blend between neighbours
 * follows the Euler motion within a tolerance. Both Sample functions rely on the strictly rising
 * key times that ReadKeys enforces.
 */
#include "engine/animation/AnimationClip.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "engine/animation/ContentReader.h"
#include "engine/resources/ContentRoot.h"

namespace engine::animation {
namespace {

std::unordered_map<std::string, std::shared_ptr<const AnimationClip>>& Cache() {
  static std::unordered_map<std::string, std::shared_ptr<const AnimationClip>> cache;
  return cache;
}

// Keys are [time, x, y, z]; times rise strictly and stay inside the clip.
std::vector<AnimationClip::Key> ReadKeys(const ContentReader& track, std::string_view member, float length) {
  std::vector<AnimationClip::Key> keys;
  for (const ContentReader& element : track.Elements(member)) {
    const Json& node = element.Node();
    if (!node.is_array() || node.size() != 4) element.Fail("a key is [time, x, y, z]");
    float values[4];
    for (std::size_t i = 0; i < 4; ++i) {
      if (!node[i].is_number()) element.Fail("a key is [time, x, y, z] of numbers");
      values[i] = ContentReader(node[i], fmt::format("{}[{}]", element.Where(), i)).AsNumber();
    }
    const float time = values[0];
    if (time < 0.0f || time > length) element.Fail(fmt::format("key time {} is outside the clip (0 to {})", time, length));
    // Equal times are refused too, since Sample divides by the gap between neighbouring keys.
    if (!keys.empty() && time <= keys.back().Time) element.Fail("key times must rise");
    keys.push_back({time, Vector3(values[1], values[2], values[3])});
  }
  return keys;
}

// The angle between two rotations, in degrees, worked out in double precision: the tolerance is
// far below what a float's cosine can tell apart from zero.
double DegreesBetween(const Quaternion& a, const Quaternion& b) {
  // q and -q are the same rotation, so b is flipped when it lies on the far side; otherwise equal
  // rotations could measure as a full turn apart.
  const double side = glm::dot(a, b) < 0.0f ? -1.0 : 1.0;
  const double dw = a.w - side * b.w, dx = a.x - side * b.x, dy = a.y - side * b.y, dz = a.z - side * b.z;
  // For unit quaternions on the same side, |a - b| is 2 sin(angle / 4).
  const double chord = std::sqrt(dw * dw + dx * dx + dy * dy + dz * dz);
  // For a 90 degree turn the chord is about 0.765; half of it has an arcsine of 22.5 degrees, and
  // four times that is 90. The min keeps a rounding excess out of asin's undefined range.
  return 4.0 * std::asin(std::min(1.0, chord / 2.0)) * 180.0 / 3.14159265358979323846;
}

// A straight blend brought back to unit length. Both ends should be on the same side, or the sum
// can shrink towards zero before it is normalised.
Quaternion Blend(const Quaternion& from, const Quaternion& to, float share) {
  return glm::normalize(from * (1.0f - share) + to * share);
}

// On the near side of `previous`: q and -q are the same rotation, and the blend takes the short way.
Quaternion NearSide(const Quaternion& q, const Quaternion& previous) { return glm::dot(q, previous) < 0.0f ? -q : q; }

// Appends the keys that take the blend from `from` (already the last key) to `to`, halving the
// stretch while a point inside it strays too far from the Euler blend.
void AppendTurns(const AnimationClip::Key& from, const AnimationClip::Key& to, int depth,
                 std::vector<AnimationClip::TurnKey>& turns) {
  constexpr int MaxDepth = 10;
  // Taken from the list rather than converted from `from` again, so the sign chosen for the last
  // key carries on. It is a copy, because push_back may move the elements.
  const Quaternion start = turns.back().Value;
  const Quaternion end = NearSide(math::FromEuler(to.Value), start);
  bool close = true;
  // The inner points are tested because the ends alone can mislead: a full turn about one axis
  // starts and ends at the same rotation, and only the points between show that it must be split.
  for (const float share : {0.125f, 0.25f, 0.375f, 0.5f, 0.625f, 0.75f, 0.875f}) {
    const Quaternion wanted = math::FromEuler(from.Value + (to.Value - from.Value) * share);
    if (DegreesBetween(wanted, Blend(start, end, share)) > AnimationClip::TurnToleranceDegrees) {
      close = false;
      break;
    }
  }
  // The depth limit bounds the work: one pair of Euler keys gives at most 1024 stretches, even if
  // the tolerance is still not met.
  if (close || depth >= MaxDepth) {
    turns.push_back({to.Time, end});
    return;
  }
  // The middle is halved in Euler angles, so both halves stay on the original motion. The first
  // half must be appended first, as the second starts from the last key in the list.
  const AnimationClip::Key middle{(from.Time + to.Time) * 0.5f, (from.Value + to.Value) * 0.5f};
  AppendTurns(from, middle, depth + 1, turns);
  AppendTurns(middle, to, depth + 1, turns);
}

}  // namespace

std::vector<AnimationClip::TurnKey> AnimationClip::MakeTurns(const std::vector<Key>& eulerKeys) {
  std::vector<TurnKey> turns;
  if (eulerKeys.empty()) return turns;
  // AppendTurns reads the last key of the list, so the first one has to be there before the loop.
  turns.push_back({eulerKeys.front().Time, math::FromEuler(eulerKeys.front().Value)});
  for (std::size_t i = 1; i < eulerKeys.size(); ++i) AppendTurns(eulerKeys[i - 1], eulerKeys[i], 0, turns);
  return turns;
}

// The list must not be empty. Times outside the keys hold the first or last value, which also
// covers a list of one key.
Quaternion AnimationClip::Sample(const std::vector<TurnKey>& keys, float time) {
  if (time <= keys.front().Time) return keys.front().Value;
  if (time >= keys.back().Time) return keys.back().Value;
  // Finds the first key later than `time`. After the two tests above, it has a key before it and
  // is not the end: with keys at 0, 1 and 2, time 1 gives the pair 1 and 2 with share 0.
  const auto next = std::upper_bound(keys.begin(), keys.end(), time,
                                     [](float t, const TurnKey& key) { return t < key.Time; });
  const TurnKey& after = *next;
  const TurnKey& before = *(next - 1);
  return Blend(before.Value, after.Value, (time - before.Time) / (after.Time - before.Time));
}

std::shared_ptr<const AnimationClip> AnimationClip::Parse(std::string_view text, std::string fileName) {
  const Json document = ContentReader::ParseDocument(text, fileName);
  const ContentReader root(document, fileName);
  root.ExpectObject({"length", "events", "tracks"});

  auto clip = std::make_shared<AnimationClip>();
  clip->_fileName = fileName;
  // Read before events and tracks, because their times are checked against it.
  clip->_length = root.Number("length");
  // Shorter than a frame makes no sense, and a looping clip fires its events once per pass.
  if (clip->_length < MinimumLength) root.Fail(fmt::format("'length' must be at least {} s", MinimumLength));

  for (const ContentReader& element : root.Elements("events")) {
    element.ExpectObject({"time", "name"});
    Event event;
    event.Name = element.String("name");
    const ContentReader named = element.Renamed(fmt::format("{}: event '{}'", fileName, event.Name));
    if (event.Name.empty()) element.Fail("an event needs a name");
    event.Time = element.Number("time");
    if (event.Time < 0.0f || event.Time > clip->_length) {
      named.Fail(fmt::format("time {} is outside the clip (0 to {})", event.Time, clip->_length));
    }
    event.Id = OperationNames::Intern(event.Name);
    clip->_events.push_back(std::move(event));
  }
  // Events may stand in any order in the file; those with equal times keep their file order.
  std::stable_sort(clip->_events.begin(), clip->_events.end(),
                   [](const Event& a, const Event& b) { return a.Time < b.Time; });

  for (const ContentReader& element : root.Elements("tracks")) {
    element.ExpectObject({"path", "rotation", "position"});
    Track track;
    track.Path = element.String("path");
    const ContentReader named = element.Renamed(fmt::format("{}: track '{}'", fileName, track.Path));
    track.Rotation = ReadKeys(named, "rotation", clip->_length);
    track.Position = ReadKeys(named, "position", clip->_length);
    // Converted once here, so sampling needs no Euler conversion. A track without rotation keys
    // gets an empty list, which must not be passed to Sample.
    track.Turns = MakeTurns(track.Rotation);
    if (track.Rotation.empty() && track.Position.empty()) named.Fail("a track needs rotation or position keys");
    const bool duplicate = std::any_of(clip->_tracks.begin(), clip->_tracks.end(),
                                       [&](const Track& other) { return other.Path == track.Path; });
    if (duplicate) named.Fail("the path has two tracks");
    clip->_tracks.push_back(std::move(track));
  }
  return clip;
}

std::shared_ptr<const AnimationClip> AnimationClip::Load(std::string_view resourcePath) {
  // Paths that normalise to the same key share one clip.
  std::string key = resources::ContentRoot::Normalize(resourcePath);
  auto& cache = Cache();
  if (auto found = cache.find(key); found != cache.end()) return found->second;
  const std::string& text = resources::ContentRoot::LoadText(key);
  // The clip is cached only after parsing succeeds, so an exception leaves no entry behind.
  auto clip = Parse(text, key + ".json");
  cache.emplace(std::move(key), clip);
  return clip;
}

// Clips still held elsewhere stay alive through their shared pointers; the next Load of the same
// path makes a new object.
void AnimationClip::ClearCache() { Cache().clear(); }

// Blends each component in a straight line, with the same need for a non-empty list as the
// quaternion version. With x 0 at 1 s and x 10 at 3 s, time 1.5 gives a blend of 0.25 and x 2.5.
Vector3 AnimationClip::Sample(const std::vector<Key>& keys, float time) {
  if (time <= keys.front().Time) return keys.front().Value;
  if (time >= keys.back().Time) return keys.back().Value;
  const auto next = std::upper_bound(keys.begin(), keys.end(), time,
                                     [](float t, const Key& key) { return t < key.Time; });
  const Key& after = *next;
  const Key& before = *(next - 1);
  const float blend = (time - before.Time) / (after.Time - before.Time);
  return before.Value + (after.Value - before.Value) * blend;
}

}  // namespace engine::animation
