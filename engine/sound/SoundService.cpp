/*
 * Plays named effects and music loops through SDL_mixer. Open must succeed before LoadFolder, Play
 * or PlayMusic do anything; LoadFolder then sorts files into the effect and music maps in which
 * the play calls look names up. Volumes and the mute flag are kept even while the service is
 * closed, and Open applies them. Close frees the loaded sounds, so a reopened service needs
 * LoadFolder again.
 */
#include "engine/sound/SoundService.h"

#include <SDL.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "engine/base/Log.h"

namespace engine::sound {
namespace {

int MixerVolume(float volume) { return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME)); }

bool IsMusicName(std::string_view stem) { return stem.starts_with("music_"); }

// While it lives, the process's standard error goes nowhere: the sound libraries under SDL
// (ALSA above all) print their own lines there when a machine has no sound card, and the
// game says what matters in one log line of its own instead.
class HushedStandardError {
 public:
  HushedStandardError() {
    // Flushed before the switch, so text already buffered still reaches the real standard error.
    std::fflush(stderr);
    _saved = ::dup(STDERR_FILENO);
    const int nowhere = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (_saved < 0 || nowhere < 0 || ::dup2(nowhere, STDERR_FILENO) < 0) {
      // A failed step leaves standard error as it was; _saved at -1 tells the destructor there is
      // nothing to restore.
      if (_saved >= 0) ::close(_saved);
      _saved = -1;
    }
    if (nowhere >= 0) ::close(nowhere);
  }
  ~HushedStandardError() {
    if (_saved < 0) return;
    // Anything buffered while hushed must go to /dev/null before the real descriptor returns.
    std::fflush(stderr);
    ::dup2(_saved, STDERR_FILENO);
    ::close(_saved);
  }
  HushedStandardError(const HushedStandardError&) = delete;
  HushedStandardError& operator=(const HushedStandardError&) = delete;

 private:
  int _saved = -1;
};

}  // namespace

SoundService::~SoundService() { Close(); }

bool SoundService::Open() {
  if (_open) return true;
  if (!OpenDevice()) return false;
  Mix_AllocateChannels(Channels);
  // Set before ApplyVolumes, which does nothing while the service is closed.
  _open = true;
  ApplyVolumes();
  Log::Info("sound on ({})", SDL_GetCurrentAudioDriver() != nullptr ? SDL_GetCurrentAudioDriver() : "?");
  return true;
}

bool SoundService::OpenDevice() {
  std::string failure;
  {
    const HushedStandardError hushed;
    // Audio that is already initialised is left to whoever started it; _ownsAudio marks the case
    // where this service must shut it down.
    if (SDL_WasInit(SDL_INIT_AUDIO) == 0) {
      if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        failure = SDL_GetError();
      } else {
        _ownsAudio = true;
      }
    }
    if (failure.empty() && Mix_OpenAudio(SampleRate, AUDIO_S16SYS, 2, 1024) != 0) {
      failure = Mix_GetError();
      if (_ownsAudio) SDL_QuitSubSystem(SDL_INIT_AUDIO);
      _ownsAudio = false;
    }
  }
  if (failure.empty()) return true;
  // Logged after the inner block, when standard error is back in place.
  Log::Info("no sound: {}", failure);
  return false;
}

// With -1 the mixer returns the number of channels playing; music is not counted.
bool SoundService::Playing() const { return _open && Mix_Playing(-1) > 0; }

void SoundService::Close() {
  if (!_open) return;
  Mix_HaltChannel(-1);
  Mix_HaltMusic();
  // The sounds are freed while the mixer is still open, and SDL audio goes down last.
  FreeAll();
  Mix_CloseAudio();
  if (_ownsAudio) SDL_QuitSubSystem(SDL_INIT_AUDIO);
  _ownsAudio = false;
  _open = false;
}

void SoundService::FreeAll() {
  for (auto& [name, chunk] : _effects) Mix_FreeChunk(chunk);
  for (auto& [name, music] : _music) Mix_FreeMusic(music);
  _effects.clear();
  _music.clear();
  _musicName.clear();
}

int SoundService::LoadFolder(const std::filesystem::path& folder) {
  if (!_open) return 0;
  std::error_code error;
  int loaded = 0;
  for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
    const std::filesystem::path& file = entry.path();
    if (file.extension() != ".wav" && file.extension() != ".ogg") continue;
    const std::string stem = file.stem().string();
    if (IsMusicName(stem)) {
      Mix_Music* music = Mix_LoadMUS(file.string().c_str());
      if (music == nullptr) {
        Log::Warning("{}: not a sound the mixer can play: {}", file.string(), Mix_GetError());
        continue;
      }
      _music[stem] = music;
    } else {
      Mix_Chunk* chunk = Mix_LoadWAV(file.string().c_str());
      if (chunk == nullptr) {
        Log::Warning("{}: not a sound the mixer can play: {}", file.string(), Mix_GetError());
        continue;
      }
      _effects[stem] = chunk;
    }
    ++loaded;
  }
  if (error) Log::Warning("{}: the sounds cannot be listed: {}", folder.string(), error.message());
  return loaded;
}

bool SoundService::Has(std::string_view name) const { return _effects.contains(name) || _music.contains(name); }

void SoundService::Play(std::string_view name) {
  if (!_open) return;
  const auto it = _effects.find(name);
  if (it == _effects.end()) return WarnOnce(name);
  // Every channel busy: the new sound is dropped rather than cutting one short.
  Mix_PlayChannel(-1, it->second, 0);
}

void SoundService::PlayMusic(std::string_view name) {
  if (!_open || name == _musicName) return;
  const auto it = _music.find(name);
  if (it == _music.end()) return WarnOnce(name);
  Mix_PlayMusic(it->second, -1);
  _musicName = name;
}

void SoundService::StopMusic() {
  if (!_open) return;
  Mix_HaltMusic();
  _musicName.clear();
}

void SoundService::SetVolumes(float sound, float music) {
  _soundVolume = sound;
  _musicVolume = music;
  ApplyVolumes();
}

void SoundService::SetMuted(bool muted) {
  _muted = muted;
  ApplyVolumes();
}

void SoundService::ApplyVolumes() {
  if (!_open) return;
  // Channel -1 means every allocated channel, which is why Open allocates them first.
  Mix_Volume(-1, _muted ? 0 : MixerVolume(_soundVolume));
  Mix_VolumeMusic(_muted ? 0 : MixerVolume(_musicVolume));
}

// The set remembers reported names, so a missing sound requested every frame logs a single line.
void SoundService::WarnOnce(std::string_view name) {
  if (_warned.contains(name)) return;
  _warned.emplace(name);
  Log::Warning("no sound named '{}' in Sounds/", name);
}

}  // namespace engine::sound
