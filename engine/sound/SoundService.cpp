/*
 * Plays named effects and music loops through SDL_mixer. Open must succeed before LoadFolder,
 * which sorts files by stem into two maps that Play and PlayMusic look up; while closed, these
 * calls return early. Volume and mute settings are stored at any time and pushed to the mixer by
 * one shared method. Close stops playback, frees the loaded sounds and then shuts the device, so a
 * later Open needs LoadFolder again.
 */
#include "engine/sound/SoundService.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"

namespace engine::sound {
namespace {

// Clamped first, then scaled to the mixer's 0 to 128: 0.3 gives 38.4, rounded to 38, and 1.7 gives
// 128.
int MixerVolume(float volume) { return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME)); }

bool IsMusicName(std::string_view stem) { return stem.starts_with("music_"); }

}  // namespace

SoundService::~SoundService() { Close(); }

bool SoundService::Open() {
  if (_open) return true;
  if (SDL_WasInit(SDL_INIT_AUDIO) == 0) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
      Log::Info("no sound: {}", SDL_GetError());
      return false;
    }
    // Set only when the audio subsystem was started here, so Close leaves one that was already
    // running alone.
    _ownsAudio = true;
  }
  if (Mix_OpenAudio(SampleRate, AUDIO_S16SYS, 2, 1024) != 0) {
    Log::Info("no sound: {}", Mix_GetError());
    if (_ownsAudio) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    _ownsAudio = false;
    return false;
  }
  Mix_AllocateChannels(Channels);
  _open = true;
  // Volumes or a mute set before opening were only stored; this hands them to the mixer.
  ApplyVolumes();
  Log::Info("sound on ({})", SDL_GetCurrentAudioDriver() != nullptr ? SDL_GetCurrentAudioDriver() : "?");
  return true;
}

void SoundService::Close() {
  if (!_open) return;
  Mix_HaltChannel(-1);
  Mix_HaltMusic();
  // Sounds are freed after playback halts and before the mixer closes, since they belong to the
  // open mixer.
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
  // A name left here would make PlayMusic take that loop for still playing after a reopen and do
  // nothing.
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
  // Channel -1 means every channel. Muting sends 0 but leaves the stored volumes alone, so
  // unmuting restores them.
  Mix_Volume(-1, _muted ? 0 : MixerVolume(_soundVolume));
  Mix_VolumeMusic(_muted ? 0 : MixerVolume(_musicVolume));
}

void SoundService::WarnOnce(std::string_view name) {
  if (_warned.contains(name)) return;
  _warned.emplace(name);
  Log::Warning("no sound named '{}' in Sounds/", name);
}

}  // namespace engine::sound
