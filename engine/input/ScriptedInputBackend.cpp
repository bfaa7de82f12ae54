/*
 * Plays frames from memory or from a recording stream, then idles, and can turn a finger into the
 * left mouse button. Poll takes its frame from one of the two sources and clears the input when
 * there is none. It then mirrors touches, following a single finger across polls through
 * _mouseFinger until that finger lifts.
 */
#include "engine/input/ScriptedInputBackend.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/input/InputRecording.h"

namespace engine::input {

ScriptedInputBackend ScriptedInputBackend::FromRecording(const std::filesystem::path& file) {
  ScriptedInputBackend backend;
  backend._recording = std::make_unique<InputRecording::FrameStream>(file);
  backend.SetMirrorTouchesAsMouse(false);
  return backend;
}

bool ScriptedInputBackend::NextScripted(InputFrame& frame) {
  if (_next >= _timeline.size()) return false;
  frame = _timeline[_next];
  ++_next;
  if (_next == _timeline.size()) Log::Info("input timeline finished after {} frames", _timeline.size());
  return true;
}

bool ScriptedInputBackend::NextRecorded(InputFrame& frame) {
  if (_recordingEnded) return false;
  try {
    if (_recording->Next(frame)) {
      ++_next;
      if (_next == _recording->FrameCount()) Log::Info("input recording finished after {} frames", _next);
      return true;
    }
  } catch (...) {
    // Remembered before rethrowing, so later polls idle instead of reading past the bad line.
    _recordingEnded = true;
    throw;
  }
  _recordingEnded = true;
  return false;
}

void ScriptedInputBackend::Poll(InputFrame& frame) {
  const bool played = _recording ? NextRecorded(frame) : NextScripted(frame);
  if (!played) frame.ClearInput();
  if (_mirrorTouchesAsMouse && _touchMouseEvents && frame.Mouse.IsIdle()) {
    MirrorFirstFinger(frame);
  } else {
    // Real mouse activity drops the followed finger; mirroring resumes only with a finger that
    // begins later.
    _mouseFinger.reset();
  }
}

void ScriptedInputBackend::MirrorFirstFinger(InputFrame& frame) {
  const auto& touches = frame.Touches;
  if (_mouseFinger) {
    const auto followed = std::find_if(touches.begin(), touches.end(), [this](const Touch& t) { return t.FingerId == *_mouseFinger; });
    if (followed == touches.end()) {
      _mouseFinger.reset();
      return;
    }
    const bool lifted = followed->Phase == TouchPhase::Ended || followed->Phase == TouchPhase::Canceled;
    // Finger 3 going down, moving and lifting gives down and held, then held, then up.
    frame.Mouse = MouseState{followed->Position, false, !lifted, lifted};
    if (lifted) _mouseFinger.reset();
    return;
  }
  const auto began = std::find_if(touches.begin(), touches.end(), [](const Touch& t) { return t.Phase == TouchPhase::Began; });
  if (began == touches.end()) return;
  _mouseFinger = began->FingerId;
  frame.Mouse = MouseState{began->Position, true, true, false};
}

}  // namespace engine::input
