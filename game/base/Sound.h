#pragma once
// The front through which fighters, the bag, the black screen and the buttons play a sound
// (by its name in content/Sounds) without including the sound engine: the run's set-up plugs
// the sound service in while it is open, as the tips area plugs into Tips. Unplugged (headless
// runs, tests, a machine without sound) every call is silent.

#include <string_view>

namespace game {

class Sound {
 public:
  // The names the game plays.
  static constexpr std::string_view Swing = "swing";
  static constexpr std::string_view Hit = "hit";
  static constexpr std::string_view Block = "block";
  static constexpr std::string_view Death = "death";
  static constexpr std::string_view Coin = "coin";
  static constexpr std::string_view LevelUp = "levelup";
  static constexpr std::string_view Tap = "tap";
  static constexpr std::string_view Gate = "gate";
  static constexpr std::string_view Whoosh = "whoosh";
  static constexpr std::string_view HomeMusic = "music_home";
  static constexpr std::string_view BattleMusic = "music_battle";

  struct Sink {
    void (*Play)(std::string_view name);
    void (*PlayMusic)(std::string_view name);
  };

  Sound() = delete;

  static void Play(std::string_view name) {
    if (_sink.Play != nullptr) _sink.Play(name);
  }
  // Home music on the home map, battle music on a battle map ("war_...").
  static void PlayMusicForMap(std::string_view mapKey) {
    if (_sink.PlayMusic != nullptr) _sink.PlayMusic(mapKey.starts_with("war_") ? BattleMusic : HomeMusic);
  }

  static void Plug(Sink sink) { _sink = sink; }
  static void Unplug() { _sink = Sink{nullptr, nullptr}; }
  static bool Plugged() { return _sink.Play != nullptr; }

 private:
  static inline Sink _sink{nullptr, nullptr};
};

}  // namespace game
