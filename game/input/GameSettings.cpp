/*
 * Turns the settings into JSON text and back, tolerating a damaged file on the way in. Reading
 * starts from a default GameSettings and overwrites a field only once its value has passed the
 * checks, so one bad entry costs just that entry and a log line. The field names in FromJsonText
 * and ToJsonText must match, or a saved setting would not be found on the next load.
 */
#include "game/input/GameSettings.h"

#include <nlohmann/json.hpp>

#include <exception>
#include <system_error>

#include "engine/base/Log.h"
#include "engine/resources/FileIO.h"

namespace game {
namespace {

using nlohmann::json;

struct Range {
  float Min;
  float Max;
};

// Holds references to the parsed root and the file name, so both must outlive it. A missing field
// is skipped without a warning; a present but unfit one goes to Refuse.
class Reader {
 public:
  Reader(const json& root, const std::string& fileName) : _root(root), _fileName(fileName) {}

  void Number(const char* field, float& value, Range range, bool allowZero = false) {
    const json* found = Find(field);
    if (found == nullptr) return;
    if (!found->is_number()) return Refuse(field, "is not a number");
    const float read = found->get<float>();
    // Lets zero through although it lies below the range: UiScale accepts 0 and 0.5 to 3, while
    // 0.3 is refused. Both bounds are inclusive.
    const bool zeroAllowed = allowZero && read == 0.0f;
    if (!zeroAllowed && (read < range.Min || read > range.Max)) {
      return Refuse(field, fmt::format("{} is outside {}..{}", read, range.Min, range.Max));
    }
    value = read;
  }

  void Flag(const char* field, bool& value) {
    const json* found = Find(field);
    if (found == nullptr) return;
    if (!found->is_boolean()) return Refuse(field, "is not true or false");
    value = found->get<bool>();
  }

  void Keys(KeyBindings& keys) {
    const json* found = Find("KeyBindings");
    if (found == nullptr) return;
    if (!found->is_object()) return Refuse("KeyBindings", "is not an object");
    // The json object iterates its names in sorted order, not file order, so that order decides
    // which of two actions naming the same key is rebound last.
    for (const auto& [name, key] : found->items()) ReadKey(keys, name, key);
  }

 private:
  const json* Find(const char* field) const {
    const auto it = _root.find(field);
    return it == _root.end() ? nullptr : &*it;
  }

  void ReadKey(KeyBindings& keys, const std::string& name, const json& value) {
    const std::string field = "KeyBindings." + name;
    const auto action = KeyActionFromName(name);
    if (!action) return Refuse(field.c_str(), "is not an action");
    const auto key = value.is_string() ? engine::input::KeyFromName(value.get<std::string>()) : std::nullopt;
    if (!key) return Refuse(field.c_str(), "is not a key name");
    // A key written twice ends up bound once, as a rebind in the game would leave it.
    keys.Rebind(*action, *key);
  }

  // Only logs; the default stays because the callers return before assigning.
  void Refuse(const char* field, const std::string& why) {
    engine::Log::Warning("{}: setting '{}' {}; using its default", _fileName, field, why);
  }

  const json& _root;
  const std::string& _fileName;
};

}  // namespace

GameSettings GameSettings::_active{};

GameSettings GameSettings::FromJsonText(std::string_view text, const std::string& fileName) {
  GameSettings settings;
  // The false argument turns off parse exceptions: malformed text gives a discarded value, handled
  // together with valid JSON that is not an object, such as a list.
  json root = json::parse(text, nullptr, false);
  if (root.is_discarded() || !root.is_object()) {
    engine::Log::Warning("{}: not a JSON object; every setting takes its default", fileName);
    return settings;
  }
  Reader reader(root, fileName);
  reader.Number("SoundVolume", settings.SoundVolume, {0.0f, 1.0f});
  reader.Number("MusicVolume", settings.MusicVolume, {0.0f, 1.0f});
  reader.Number("UiScale", settings.UiScale, {0.5f, 3.0f}, true);
  reader.Number("ControlSize", settings.ControlSize, {0.5f, 2.0f});
  reader.Number("ControlOpacity", settings.ControlOpacity, {0.1f, 1.0f});
  reader.Flag("ShowFps", settings.ShowFps);
  reader.Flag("Fullscreen", settings.Fullscreen);
  reader.Keys(settings.Keys);
  return settings;
}

GameSettings GameSettings::Load(const std::filesystem::path& file) {
  std::error_code error;
  // A first run has no file yet; anything else in its place is reported below.
  if (!std::filesystem::exists(file, error)) return GameSettings{};
  try {
    return FromJsonText(engine::resources::FileIO::ReadAllText(file), file.string());
  } catch (const std::exception& failure) {
    engine::Log::Warning("{}; every setting takes its default", failure.what());
    return GameSettings{};
  }
}

std::string GameSettings::ToJsonText() const {
  json keys = json::object();
  // Walks the actions by number, so the values of KeyAction must run from 0 to KeyActionCount - 1
  // without gaps.
  for (std::size_t i = 0; i < KeyActionCount; ++i) {
    const auto action = static_cast<KeyAction>(i);
    keys[std::string(KeyActionName(action))] = std::string(engine::input::KeyName(Keys.KeyOf(action)));
  }
  // Floats are widened to double here: 0.1f is written as 0.10000000149011612 and narrows back to
  // exactly 0.1f, so a value at the edge of its range still passes when read again.
  const json root{{"SoundVolume", SoundVolume},       {"MusicVolume", MusicVolume}, {"UiScale", UiScale},
                  {"ControlSize", ControlSize},       {"ControlOpacity", ControlOpacity},
                  {"ShowFps", ShowFps},               {"Fullscreen", Fullscreen}, {"KeyBindings", keys}};
  return root.dump(2) + "\n";
}

// Replaces the whole file, so entries in it that are not settings known here are dropped.
void GameSettings::Save(const std::filesystem::path& file) const {
  engine::resources::FileIO::AtomicReplace(file, ToJsonText());
}

}  // namespace game
