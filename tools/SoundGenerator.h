#pragma once
// Turns a sound description (content/Sounds/<name>.sound.json) into its WAV: layers of tones
// and noise, each with a pitch sweep or a sequence of notes and an attack-decay envelope,
// mixed into 16-bit mono PCM. Used by `morrowhilldon-tools make-sounds` and by the test that
// keeps the committed WAVs in step with their descriptions; it owns nothing between calls.

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace tools {

struct SoundLayer {
  enum class Wave { Sine, Square, Saw, Triangle, Noise };
  Wave Type = Wave::Sine;
  float Start = 0.0f;     // seconds into the sound
  float Length = 0.0f;    // seconds (0: to the end); a sequence's note length
  float FromHz = 440.0f;  // pitch at the layer's (or note's) start ...
  float ToHz = 440.0f;    // ... gliding to this at its end
  float Attack = 0.005f;  // seconds to full gain
  float Decay = 0.0f;     // seconds from full gain to silence at the end (0: none)
  float Gain = 0.5f;
  std::uint32_t Seed = 1;  // the noise's start, so every run makes the same bytes
  // A sequence plays one note of Length every Step seconds; 0 Hz is a rest. Empty: one tone.
  float Step = 0.0f;
  std::vector<float> Notes;
};

struct SoundDescription {
  int SampleRate = 22050;
  float Seconds = 0.0f;
  float Volume = 1.0f;  // peak after mixing is kept at or below this
  std::vector<SoundLayer> Layers;
};

class SoundGenerator {
 public:
  struct Outcome {
    std::vector<std::string> Written;   // files written (or, when checking, out of date)
    std::vector<std::string> Problems;  // "<file>: <what is wrong>"
  };

  SoundGenerator() = delete;

  // Throws std::runtime_error "<fileName>: <what is wrong>".
  static SoundDescription Parse(std::string_view jsonText, std::string_view fileName);
  static std::vector<std::int16_t> Synthesize(const SoundDescription& description);
  static std::string EncodeWav(const std::vector<std::int16_t>& samples, int sampleRate);

  // Every Sounds/*.sound.json under `contentRoot` to its .wav next to it; with `checkOnly`
  // nothing is written and every WAV that differs or is missing is a problem.
  static Outcome MakeSounds(const std::filesystem::path& contentRoot, bool checkOnly);
};

}  // namespace tools
