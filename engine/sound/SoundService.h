#pragma once
// Sound effects and music through SDL2_mixer: the effects and music loops of a folder are
// loaded by name (the file's stem; "music_" names are music), effects are played over one
// another, one music loop plays at a time. Without an audio device (a headless run, a machine
// with no sound card) the service stays closed and every call is a silent no-op. Owned by the
// run's set-up; the game reaches it through its sound front, which the set-up plugs in.

#include <SDL_mixer.h>

#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <string_view>

namespace engine::sound {

class SoundService {
 public:
  static constexpr int SampleRate = 44100;
  static constexpr int Channels = 16;  // effects that can sound at once

  SoundService() = default;
  ~SoundService();
  SoundService(const SoundService&) = delete;
  SoundService& operator=(const SoundService&) = delete;

  // Opens the audio device; false (with one log line) when there is none: the game runs silent.
  bool Open();
  void Close();
  bool IsOpen() const { return _open; }
  // True while an effect is still being played (mixed into the device's output).
  bool Playing() const;

  // Loads every .wav and .ogg of `folder`; returns how many were loaded. A file that cannot
  // be read is logged with its name and skipped.
  int LoadFolder(const std::filesystem::path& folder);
  bool Has(std::string_view name) const;

  // An unknown name is logged once and otherwise ignored.
  void Play(std::string_view name);
  // Loops `name`; the loop already playing goes on undisturbed, another one is replaced.
  void PlayMusic(std::string_view name);
  void StopMusic();
  const std::string& MusicPlaying() const { return _musicName; }

  // 0..1 each; muting (the window lost the focus) keeps the volumes for later.
  void SetVolumes(float sound, float music);
  void SetMuted(bool muted);
  bool Muted() const { return _muted; }
  float SoundVolume() const { return _soundVolume; }
  float MusicVolume() const { return _musicVolume; }

 private:
  // SDL's audio and the mixer's device, the sound libraries' own complaints kept off the
  // console; false with one info line when there is no device.
  bool OpenDevice();
  void ApplyVolumes();
  void WarnOnce(std::string_view name);
  void FreeAll();

  bool _open = false;
  bool _ownsAudio = false;
  bool _muted = false;
  float _soundVolume = 1.0f;
  float _musicVolume = 1.0f;
  std::map<std::string, Mix_Chunk*, std::less<>> _effects;
  std::map<std::string, Mix_Music*, std::less<>> _music;
  std::set<std::string, std::less<>> _warned;
  std::string _musicName;
};

}  // namespace engine::sound
