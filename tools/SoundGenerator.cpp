/*
 * Turns JSON descriptions of sounds into 16-bit mono WAV files. MakeSounds takes the descriptions
 * in a folder one by one: Parse checks and reads the text, Synthesize adds up the layers and
 * limits the loudness, and EncodeWav wraps the samples in a header. The same description has to
 * give the same bytes in every run, because an existing WAV file is judged current by comparing
 * its bytes with a fresh result. Errors in a description are thrown with its file name and
 * gathered by MakeSounds, so the other sounds are still made.
 */
#include "tools/SoundGenerator.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <stdexcept>

#include "engine/resources/FileIO.h"

namespace tools {
namespace {

using nlohmann::json;

[[noreturn]] void Fail(std::string_view fileName, const std::string& what) {
  throw std::runtime_error(fmt::format("{}: {}", fileName, what));
}

// A missing key gives the fallback, but a key with a value of another type is an error, so a
// number written in quotes is reported instead of being replaced by the default.
float NumberOr(const json& object, const char* key, float fallback, std::string_view where) {
  const auto it = object.find(key);
  if (it == object.end()) return fallback;
  if (!it->is_number()) Fail(where, fmt::format("'{}' must be a number", key));
  return it->get<float>();
}

SoundLayer::Wave WaveOf(const std::string& name, std::string_view where) {
  if (name == "sine") return SoundLayer::Wave::Sine;
  if (name == "square") return SoundLayer::Wave::Square;
  if (name == "saw") return SoundLayer::Wave::Saw;
  if (name == "triangle") return SoundLayer::Wave::Triangle;
  if (name == "noise") return SoundLayer::Wave::Noise;
  Fail(where, fmt::format("unknown wave '{}' (sine, square, saw, triangle or noise)", name));
}

SoundLayer ParseLayer(const json& object, std::string_view where) {
  if (!object.is_object()) Fail(where, "a layer must be an object");
  SoundLayer layer;
  if (!object.contains("wave") || !object["wave"].is_string()) Fail(where, "a layer needs a 'wave'");
  layer.Type = WaveOf(object["wave"].get<std::string>(), where);
  layer.Start = NumberOr(object, "start", 0.0f, where);
  layer.Length = NumberOr(object, "length", 0.0f, where);
  layer.FromHz = NumberOr(object, "from", 440.0f, where);
  // Falls back to the layer's own 'from', so a layer that names no 'to' holds its pitch.
  layer.ToHz = NumberOr(object, "to", layer.FromHz, where);
  layer.Attack = NumberOr(object, "attack", 0.005f, where);
  layer.Decay = NumberOr(object, "decay", 0.0f, where);
  layer.Gain = NumberOr(object, "gain", 0.5f, where);
  layer.Seed = static_cast<std::uint32_t>(NumberOr(object, "seed", 1.0f, where));
  layer.Step = NumberOr(object, "step", 0.0f, where);
  if (object.contains("notes")) {
    if (!object["notes"].is_array()) Fail(where, "'notes' must be a list of pitches in Hz");
    for (const json& note : object["notes"]) {
      if (!note.is_number()) Fail(where, "'notes' must be a list of pitches in Hz");
      layer.Notes.push_back(note.get<float>());
    }
    // The step sets the distance between note starts; at 0 all the notes would sound at once.
    if (layer.Step <= 0.0f) Fail(where, "a layer with 'notes' needs a positive 'step'");
  }
  if (layer.Attack < 0.0f || layer.Decay < 0.0f || layer.Length < 0.0f) Fail(where, "times must not be negative");
  return layer;
}

// One sample of a wave at `phase` (in cycles).
float WaveSample(SoundLayer::Wave wave, double phase, std::uint32_t& noise) {
  // Keeps only the fraction of the phase, so the shapes below need to cover just one cycle. At
  // phase 2.75 the fraction is 0.75, which gives -1 for square, 0.5 for saw and 0 for triangle.
  const double cycle = phase - std::floor(phase);
  switch (wave) {
    case SoundLayer::Wave::Sine: return static_cast<float>(std::sin(2.0 * std::numbers::pi * cycle));
    case SoundLayer::Wave::Square: return cycle < 0.5 ? 1.0f : -1.0f;
    case SoundLayer::Wave::Saw: return static_cast<float>(2.0 * cycle - 1.0);
    case SoundLayer::Wave::Triangle: return static_cast<float>(cycle < 0.5 ? 4.0 * cycle - 1.0 : 3.0 - 4.0 * cycle);
    case SoundLayer::Wave::Noise:
      // Noise ignores the phase and steps a generator whose state the caller holds; the unsigned
      // product wraps by design. The upper 24 bits divided by 2^23 lie between 0 and 2, so taking
      // off 1 gives -1 up to just under 1.
      noise = noise * 1664525u + 1013904223u;
      return static_cast<float>(noise >> 8) / static_cast<float>(1u << 23) - 1.0f;
  }
  return 0.0f;
}

float Envelope(const SoundLayer& layer, float t, float length) {
  float gain = 1.0f;
  if (layer.Attack > 0.0f && t < layer.Attack) gain = t / layer.Attack;
  const float untilEnd = length - t;
  if (layer.Decay > 0.0f && untilEnd < layer.Decay) gain = std::min(gain, std::max(0.0f, untilEnd / layer.Decay));
  return gain;
}

// Adds one tone of `length` seconds from `start` to the mix.
void AddTone(std::vector<float>& mix, int rate, const SoundLayer& layer, float start, float length, float fromHz,
             float toHz) {
  const auto first = static_cast<std::size_t>(std::lround(start * static_cast<float>(rate)));
  const auto count = static_cast<std::size_t>(std::lround(length * static_cast<float>(rate)));
  // Starts again from the seed for every tone, which keeps noise the same in every run.
  std::uint32_t noise = layer.Seed;
  double phase = 0.0;
  // The second condition cuts off a tone that would run past the end of the sound.
  for (std::size_t i = 0; i < count && first + i < mix.size(); ++i) {
    const float t = static_cast<float>(i) / static_cast<float>(rate);
    const float hz = fromHz + (toHz - fromHz) * (length > 0.0f ? t / length : 0.0f);
    mix[first + i] += layer.Gain * Envelope(layer, t, length) * WaveSample(layer.Type, phase, noise);
    // The phase is summed sample by sample instead of being computed as hz * t, because hz changes
    // during a glide and the product would bend the pitch away from the intended line.
    phase += hz / static_cast<double>(rate);
  }
}

void AddLayer(std::vector<float>& mix, const SoundDescription& sound, const SoundLayer& layer) {
  if (layer.Notes.empty()) {
    const float length = layer.Length > 0.0f ? layer.Length : sound.Seconds - layer.Start;
    AddTone(mix, sound.SampleRate, layer, layer.Start, length, layer.FromHz, layer.ToHz);
    return;
  }
  // Without a 'length' a note fills its step. A longer length makes neighbouring notes overlap,
  // and AddTone then adds them together.
  const float noteLength = layer.Length > 0.0f ? layer.Length : layer.Step;
  for (std::size_t i = 0; i < layer.Notes.size(); ++i) {
    // A pitch of 0 or less is a rest that still takes up its step: with step 0.25, the notes 440,
    // 0, 660 start the last tone 0.5 seconds after the layer's start.
    if (layer.Notes[i] <= 0.0f) continue;
    // With notes, 'from' and 'to' count only as a ratio: 440 to 880 makes a note of 300 Hz glide
    // to 600.
    const float ratio = layer.ToHz / layer.FromHz;  // a glide within every note
    AddTone(mix, sound.SampleRate, layer, layer.Start + layer.Step * static_cast<float>(i), noteLength, layer.Notes[i],
            layer.Notes[i] * ratio);
  }
}

// Lowest byte first, as WAV requires, whatever the byte order of the machine: 0x1234 in two bytes
// becomes 34 12.
void PutLittleEndian(std::string& out, std::uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

}  // namespace

SoundDescription SoundGenerator::Parse(std::string_view jsonText, std::string_view fileName) {
  // The last argument turns off exceptions, so broken JSON comes back as a discarded value and
  // gets a message with the file name.
  const json root = json::parse(jsonText, nullptr, false);
  if (root.is_discarded() || !root.is_object()) Fail(fileName, "not a JSON object");
  SoundDescription sound;
  sound.SampleRate = static_cast<int>(NumberOr(root, "sampleRate", 22050.0f, fileName));
  sound.Seconds = NumberOr(root, "seconds", 0.0f, fileName);
  sound.Volume = NumberOr(root, "volume", 1.0f, fileName);
  if (sound.SampleRate < 8000 || sound.SampleRate > 48000) Fail(fileName, "'sampleRate' must be 8000..48000");
  if (sound.Seconds <= 0.0f || sound.Seconds > 60.0f) Fail(fileName, "'seconds' must be more than 0 and at most 60");
  if (!root.contains("layers") || !root["layers"].is_array() || root["layers"].empty()) Fail(fileName, "needs a list of 'layers'");
  for (std::size_t i = 0; i < root["layers"].size(); ++i) {
    sound.Layers.push_back(ParseLayer(root["layers"][i], fmt::format("{}: layer {}", fileName, i)));
  }
  return sound;
}

std::vector<std::int16_t> SoundGenerator::Synthesize(const SoundDescription& sound) {
  std::vector<float> mix(static_cast<std::size_t>(std::lround(sound.Seconds * static_cast<float>(sound.SampleRate))), 0.0f);
  for (const SoundLayer& layer : sound.Layers) AddLayer(mix, sound, layer);
  // Volume is a ceiling, not a target: a peak of 1.5 with volume 0.6 is scaled by 0.4, while a mix
  // that peaks at 0.3 stays as it is.
  float peak = 0.0f;
  for (float sample : mix) peak = std::max(peak, std::abs(sample));
  // Loud layers together are scaled down rather than clipped.
  const float scale = peak > sound.Volume && peak > 0.0f ? sound.Volume / peak : 1.0f;
  std::vector<std::int16_t> samples(mix.size());
  for (std::size_t i = 0; i < mix.size(); ++i) {
    samples[i] = static_cast<std::int16_t>(std::lround(std::clamp(mix[i] * scale, -1.0f, 1.0f) * 32767.0f));
  }
  return samples;
}

std::string SoundGenerator::EncodeWav(const std::vector<std::int16_t>& samples, int sampleRate) {
  const auto dataBytes = static_cast<std::uint32_t>(samples.size() * 2);
  std::string out = "RIFF";
  // The size field leaves out its own 4 bytes and the "RIFF" before it. The rest of the header is
  // 36 bytes, so 100 samples give 200 data bytes, 236 here and a file of 244.
  PutLittleEndian(out, 36 + dataBytes, 4);
  out += "WAVEfmt ";
  PutLittleEndian(out, 16, 4);
  PutLittleEndian(out, 1, 2);  // PCM
  PutLittleEndian(out, 1, 2);  // mono
  PutLittleEndian(out, static_cast<std::uint32_t>(sampleRate), 4);
  // Bytes per second, then bytes per sample frame, then bits per sample. All three follow from one
  // channel of two bytes and have to change together with the sample format.
  PutLittleEndian(out, static_cast<std::uint32_t>(sampleRate) * 2, 4);
  PutLittleEndian(out, 2, 2);
  PutLittleEndian(out, 16, 2);
  out += "data";
  PutLittleEndian(out, dataBytes, 4);
  for (std::int16_t sample : samples) PutLittleEndian(out, static_cast<std::uint16_t>(sample), 2);
  return out;
}

SoundGenerator::Outcome SoundGenerator::MakeSounds(const std::filesystem::path& contentRoot, bool checkOnly) {
  Outcome outcome;
  const std::filesystem::path folder = contentRoot / "Sounds";
  if (!std::filesystem::is_directory(folder)) {
    outcome.Problems.push_back(fmt::format("{}: no Sounds folder", folder.string()));
    return outcome;
  }
  std::vector<std::filesystem::path> descriptions;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    const std::string name = entry.path().filename().string();
    if (name.ends_with(".sound.json")) descriptions.push_back(entry.path());
  }
  std::sort(descriptions.begin(), descriptions.end());
  for (const auto& description : descriptions) {
    // 11 is the length of ".sound.json", which the filter above guarantees, so "door.sound.json"
    // gives "door" and the result goes to "door.wav" beside it.
    const std::string stem = description.filename().string().substr(0, description.filename().string().size() - 11);
    const std::filesystem::path wav = folder / (stem + ".wav");
    try {
      const SoundDescription sound = Parse(engine::resources::FileIO::ReadAllText(description), description.string());
      const std::string bytes = EncodeWav(Synthesize(sound), sound.SampleRate);
      // Compares contents, not file times. An unchanged sound is neither rewritten nor listed in
      // Written, and with checkOnly a missing or differing file becomes a problem while nothing is
      // written.
      const bool current = engine::resources::FileIO::Exists(wav) && engine::resources::FileIO::ReadAllText(wav) == bytes;
      if (current) continue;
      if (checkOnly) {
        outcome.Problems.push_back(fmt::format("{}: out of date with its description", wav.string()));
        continue;
      }
      engine::resources::FileIO::AtomicReplace(wav, bytes);
      outcome.Written.push_back(wav.string());
    } catch (const std::exception& error) {
      outcome.Problems.push_back(error.what());
    }
  }
  return outcome;
}

}  // namespace tools
