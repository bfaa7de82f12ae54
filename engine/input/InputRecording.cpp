/*
 * Converts input frames to line-based JSON text and back: a header line with a version and an
 * optional seed, then one object per frame. Where the writers omit a value they rely on the
 * reader's default for it, so both sides must change together. LineParser takes the lines in file
 * order, carrying the line number and last screen size along, and a LineReader checks one line and
 * throws std::runtime_error on bad content. Read and ReadFile collect the whole recording in
 * memory; FrameStream checks the header first, then parses frames as Next asks for them.
 */
#include "engine/input/InputRecording.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cfloat>
#include <climits>
#include <cmath>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace engine::input {
namespace {

using Json = nlohmann::json;

// Checks and converts the JSON of a single line. It holds just the file name and line number, so
// that a failure at any depth names the place; the state that passes from line to line lives in
// LineParser.
class LineReader {
 public:
  LineReader(std::string_view fileName, std::size_t lineNumber) : _fileName(fileName), _lineNumber(lineNumber) {}

  // Does not return, so callers may use a value straight after the check that guards it.
  [[noreturn]] void Fail(std::string_view detail) const {
    throw std::runtime_error(fmt::format("{}: line {}: {}", _fileName, _lineNumber, detail));
  }

  // Fail throws std::runtime_error, which neither handler below catches, so the "expected a JSON
  // object" message leaves unchanged. parse_error derives from Json::exception and therefore has
  // to be caught first.
  Json Parse(std::string_view line) const {
    try {
      Json json = Json::parse(line);
      if (!json.is_object()) Fail("expected a JSON object");
      return json;
    } catch (const Json::parse_error& error) {
      Fail(fmt::format("not valid JSON: {}", error.what()));
    } catch (const Json::exception& error) {
      // The parser's own range errors ("number overflow parsing '1e999'") are the line's fault too.
      Fail(fmt::format("not readable: {}", error.what()));
    }
  }

  // Refuses misspelt or unknown fields, which would otherwise be read as missing and silently take
  // their defaults. A new field has to be added to the caller's list as well as to the code that
  // reads it.
  void CheckKeys(const Json& object, std::initializer_list<std::string_view> allowed, std::string_view where) const {
    for (const auto& [key, value] : object.items()) {
      if (std::find(allowed.begin(), allowed.end(), key) == allowed.end()) Fail(fmt::format("{}unknown key '{}'", where, key));
    }
  }

  // A missing key gives the fallback, but a key that is present with another type is an error.
  // `where` is put in front of the message as it stands, so it brings its own ": ".
  float Number(const Json& object, const char* key, float fallback, std::string_view where) const {
    const auto found = object.find(key);
    if (found == object.end()) return fallback;
    if (!found->is_number()) Fail(fmt::format("{}'{}' must be a number", where, key));
    return FloatOf(*found, fmt::format("{}'{}'", where, key));
  }

  // Converting a double past the float range is undefined; a position of infinity is no use.
  float FloatOf(const Json& value, std::string_view what) const {
    // The caller has already checked that the value is a number. 1e39 is a finite double but lies
    // above FLT_MAX (about 3.4e38), so it is refused here.
    const double number = value.get<double>();
    if (!std::isfinite(number) || std::fabs(number) > static_cast<double>(FLT_MAX)) {
      Fail(fmt::format("{}: {} is out of range for a float", what, value.dump()));
    }
    return static_cast<float>(number);
  }

  // A whole number in [low, high], compared as a double before any cast can wrap it.
  int WholeNumber(const Json& object, const char* key, int low, int high, std::string_view where) const {
    // The field is required: a missing key leaves `whole` false and fails like a wrong type. 2.0
    // is refused too, since the parser stores it as a floating-point number. An id of 4294967296
    // compares greater than INT_MAX and fails, where a cast to a 32-bit int could have made it 0.
    const auto found = object.find(key);
    const bool whole = found != object.end() && found->is_number_integer();
    const double number = whole ? found->get<double>() : 0.0;
    if (!whole || number < low || number > high) Fail(fmt::format("{}'{}' must be a whole number {}..{}", where, key, low, high));
    return static_cast<int>(number);
  }

  // A missing flag reads as false. Unlike in Number, `where` comes without a colon, because the
  // message adds it.
  bool Flag(const Json& object, const char* key, std::string_view where = "mouse") const {
    const auto found = object.find(key);
    if (found == object.end()) return false;
    if (!found->is_boolean()) Fail(fmt::format("{}: '{}' must be true or false", where, key));
    return found->get<bool>();
  }

  Vector2 Screen(const Json& json) const {
    if (!json.is_array() || json.size() != 2 || !json[0].is_number() || !json[1].is_number()) {
      Fail("'screen' must be [width, height]");
    }
    const Vector2 size(FloatOf(json[0], "'screen'"), FloatOf(json[1], "'screen'"));
    // Zero is refused as well as negative sizes.
    if (size.x <= 0.0f || size.y <= 0.0f) Fail("'screen' must be a positive size");
    return size;
  }

  // `index` counts from 0 and serves the error messages.
  Touch ReadTouch(const Json& json, std::size_t index) const {
    const std::string where = fmt::format("touch {}: ", index);
    if (!json.is_object()) Fail(where + "expected an object");
    CheckKeys(json, {"id", "x", "y", "phase", "dx", "dy", "pressure"}, where);
    const int id = WholeNumber(json, "id", INT_MIN, INT_MAX, where);
    // Number would quietly turn a missing coordinate into 0, so presence is checked separately;
    // dx, dy and pressure may be missing and then are 0.
    if (!json.contains("x") || !json.contains("y")) Fail(where + "needs 'x' and 'y'");
    // The range check is what makes the cast to TouchPhase below valid.
    const int phase = WholeNumber(json, "phase", 0, 4, where);
    Touch touch;
    touch.FingerId = id;
    touch.Position = Vector2(Number(json, "x", 0, where), Number(json, "y", 0, where));
    touch.DeltaPosition = Vector2(Number(json, "dx", 0, where), Number(json, "dy", 0, where));
    touch.Pressure = Number(json, "pressure", 0, where);
    touch.Phase = static_cast<TouchPhase>(phase);
    return touch;
  }

  MouseState ReadMouse(const Json& json) const {
    if (!json.is_object()) Fail("'mouse' must be an object");
    // "wheel" came later than the rest; recordings without it read as before.
    CheckKeys(json, {"x", "y", "down", "held", "up", "wheel"}, "mouse: ");
    // The values are positional and must follow the order of MouseState's members: position, down,
    // held, up, wheel. Missing coordinates read as 0 here, unlike those of a touch.
    return MouseState{Vector2(Number(json, "x", 0, "mouse: "), Number(json, "y", 0, "mouse: ")), Flag(json, "down"),
                      Flag(json, "held"), Flag(json, "up"), Number(json, "wheel", 0, "mouse: ")};
  }

  // Keys are stored by name rather than by number. An unknown name fails the line instead of
  // dropping the key, and a name listed twice just sets the same bit again.
  std::bitset<KeyCount> ReadKeys(const Json& json, std::string_view field) const {
    if (!json.is_array()) Fail(fmt::format("'{}' must be a list of key names", field));
    std::bitset<KeyCount> keys;
    for (const Json& name : json) {
      if (!name.is_string()) Fail(fmt::format("'{}' must be a list of key names", field));
      const std::optional<Key> key = KeyFromName(name.get<std::string>());
      if (!key) Fail(fmt::format("'{}': unknown key '{}'", field, name.get<std::string>()));
      keys.set(static_cast<std::size_t>(*key));
    }
    return keys;
  }

  std::bitset<PadButtonCount> ReadButtons(const Json& json, std::string_view field) const {
    if (!json.is_array()) Fail(fmt::format("pad: '{}' must be a list of button names", field));
    std::bitset<PadButtonCount> buttons;
    for (const Json& name : json) {
      if (!name.is_string()) Fail(fmt::format("pad: '{}' must be a list of button names", field));
      const std::optional<PadButton> button = PadButtonFromName(name.get<std::string>());
      if (!button) Fail(fmt::format("pad: '{}': unknown button '{}'", field, name.get<std::string>()));
      buttons.set(static_cast<std::size_t>(*button));
    }
    return buttons;
  }

  PadState ReadPad(const Json& json) const {
    if (!json.is_object()) Fail("'pad' must be an object");
    CheckKeys(json, {"connected", "stick", "held", "pressed", "released"}, "pad: ");
    PadState pad;
    pad.Connected = Flag(json, "connected", "pad");
    if (json.contains("stick")) {
      const Json& stick = json["stick"];
      if (!stick.is_array() || stick.size() != 2 || !stick[0].is_number() || !stick[1].is_number()) {
        Fail("pad: 'stick' must be [x, y]");
      }
      pad.LeftStick = Vector2(stick[0].get<double>(), stick[1].get<double>());
    }
    if (json.contains("held")) pad.HeldButtons = ReadButtons(json["held"], "held");
    if (json.contains("pressed")) pad.PressedButtons = ReadButtons(json["pressed"], "pressed");
    if (json.contains("released")) pad.ReleasedButtons = ReadButtons(json["released"], "released");
    // Restores the rule that pressed buttons are a subset of the held ones, so a button listed
    // under "pressed" alone also comes out as held.
    pad.HeldButtons |= pad.PressedButtons;
    return pad;
  }

  // `screen` is the size in force before this line; a line without "screen" keeps it. The other
  // missing fields take InputFrame's defaults.
  InputFrame ReadFrame(const Json& json, Vector2 screen) const {
    // "pad", "focused" and "background" came later; recordings without them read as before.
    CheckKeys(json, {"frame", "screen", "touches", "mouse", "keys", "pressed", "pad", "focused", "background"}, "");
    InputFrame frame;
    frame.ScreenSize = json.contains("screen") ? Screen(json["screen"]) : screen;
    if (json.contains("touches")) {
      const Json& touches = json["touches"];
      if (!touches.is_array()) Fail("'touches' must be a list");
      for (std::size_t i = 0; i < touches.size(); ++i) frame.Touches.push_back(ReadTouch(touches[i], i));
    }
    if (json.contains("mouse")) frame.Mouse = ReadMouse(json["mouse"]);
    if (json.contains("keys")) frame.HeldKeys = ReadKeys(json["keys"], "keys");
    if (json.contains("pressed")) frame.PressedKeys = ReadKeys(json["pressed"], "pressed");
    // As for the pad: a key that went down this frame also counts as held, even when the line
    // lists it under "pressed" alone.
    frame.HeldKeys |= frame.PressedKeys;
    if (json.contains("pad")) frame.Pad = ReadPad(json["pad"]);
    // Flag gives false for a missing key, but a frame without "focused" must keep the default of
    // true, hence the test first. "background" defaults to false and needs no such test.
    if (json.contains("focused")) frame.Focused = Flag(json, "focused", "frame");
    frame.EnteringBackground = Flag(json, "background", "frame");
    return frame;
  }

  // Returns the header's seed, when it has one.
  std::optional<std::uint32_t> CheckHeader(const Json& json) const {
    // `json` is const, so operator[] must not be used for an absent key; contains goes first in
    // each of these tests. Extra header keys are not rejected, as CheckKeys is not called here.
    if (!json.contains("input") || json["input"] != "morrowhilldon") Fail("not an input recording (the header line is missing)");
    if (!json.contains("version") || json["version"] != InputRecording::Version) {
      Fail(fmt::format("unsupported recording version (this build reads version {})", InputRecording::Version));
    }
    if (!json.contains("seed")) return std::nullopt;
    const Json& seed = json["seed"];
    // The unsigned test refuses -1 and 1.5, and the comparison is made in 64 bits before
    // narrowing: 4294967296 would otherwise become seed 0.
    if (!seed.is_number_unsigned() || seed.get<std::uint64_t>() > UINT32_MAX) Fail("\"seed\" must be a whole number from 0 to 4294967295");
    return seed.get<std::uint32_t>();
  }

 private:
  // A view, not a copy: the string passed in must outlive the reader. LineParser passes its own
  // member and drops the reader at the end of Take.
  std::string_view _fileName;
  std::size_t _lineNumber;
};

// Gives the quoted names in enum order, joined by commas; the caller adds the brackets.
std::string KeyList(const std::bitset<KeyCount>& keys) {
  std::string list;
  for (std::size_t i = 0; i < KeyCount; ++i) {
    if (!keys.test(i)) continue;
    if (!list.empty()) list += ", ";
    list += fmt::format("\"{}\"", KeyName(static_cast<Key>(i)));
  }
  return list;
}

std::string ButtonList(const std::bitset<PadButtonCount>& buttons) {
  std::string list;
  for (std::size_t i = 0; i < PadButtonCount; ++i) {
    if (!buttons.test(i)) continue;
    if (!list.empty()) list += ", ";
    list += fmt::format("\"{}\"", PadButtonName(static_cast<PadButton>(i)));
  }
  return list;
}

// fmt's shortest form of a float reads back as the same float.
std::string Number(float value) { return fmt::format("{}", value); }

// Doubled braces are fmt's escape for a literal one. Finger 3 at (10.5, 20.25) in phase 1, with no
// movement or pressure, gives {"id": 3, "x": 10.5, "y": 20.25, "phase": 1}; ReadTouch fills the
// omitted values with 0.
std::string TouchObject(const Touch& touch) {
  std::string text = fmt::format(R"({{"id": {}, "x": {}, "y": {}, "phase": {})", touch.FingerId, Number(touch.Position.x),
                                 Number(touch.Position.y), static_cast<int>(touch.Phase));
  if (touch.DeltaPosition.x != 0.0f) text += fmt::format(R"(, "dx": {})", Number(touch.DeltaPosition.x));
  if (touch.DeltaPosition.y != 0.0f) text += fmt::format(R"(, "dy": {})", Number(touch.DeltaPosition.y));
  if (touch.Pressure != 0.0f) text += fmt::format(R"(, "pressure": {})", Number(touch.Pressure));
  return text + "}";
}

// The position is written even when the mouse is idle; flags and wheel appear just when they
// differ from what ReadMouse assumes for a missing key.
std::string MouseObject(const MouseState& mouse) {
  std::string text = fmt::format(R"({{"x": {}, "y": {})", Number(mouse.Position.x), Number(mouse.Position.y));
  if (mouse.Down) text += R"(, "down": true)";
  if (mouse.Held) text += R"(, "held": true)";
  if (mouse.Up) text += R"(, "up": true)";
  if (mouse.Wheel != 0.0f) text += fmt::format(R"(, "wheel": {})", Number(mouse.Wheel));
  return text + "}";
}

std::string PadObject(const PadState& pad) {
  // fmt prints a bool as true or false, which is also its JSON form.
  std::string text = fmt::format(R"({{"connected": {})", pad.Connected);
  if (pad.LeftStick != Vector2(0.0f)) text += fmt::format(R"(, "stick": [{}, {}])", Number(pad.LeftStick.x), Number(pad.LeftStick.y));
  if (pad.HeldButtons.any()) text += fmt::format(R"(, "held": [{}])", ButtonList(pad.HeldButtons));
  if (pad.PressedButtons.any()) text += fmt::format(R"(, "pressed": [{}])", ButtonList(pad.PressedButtons));
  if (pad.ReleasedButtons.any()) text += fmt::format(R"(, "released": [{}])", ButtonList(pad.ReleasedButtons));
  return text + "}";
}

}  // namespace

// Without a seed the key is left out altogether, which CheckHeader reports as nullopt; a null
// value would be refused.
std::string InputRecording::HeaderLine(std::optional<std::uint32_t> seed) {
  if (!seed) return fmt::format(R"({{"input": "morrowhilldon", "version": {}}})", Version);
  return fmt::format(R"({{"input": "morrowhilldon", "version": {}, "seed": {}}})", Version, *seed);
}

// `previous` must be the frame written on the line before, or nullptr for the first, because a
// reader takes a missing "screen" from that line. With sizes 1280x720, 1280x720 and 1920x1080, the
// first and third lines carry "screen".
std::string InputRecording::FrameLine(const InputFrame& frame, std::uint64_t frameNumber, const InputFrame* previous) {
  // The number is for people reading the text: ReadFrame accepts the key but ignores its value,
  // and the order of the lines decides.
  std::string line = fmt::format(R"({{"frame": {})", frameNumber);
  if (previous == nullptr || previous->ScreenSize != frame.ScreenSize) {
    line += fmt::format(R"(, "screen": [{}, {}])", Number(frame.ScreenSize.x), Number(frame.ScreenSize.y));
  }
  if (!frame.Touches.empty()) {
    line += R"(, "touches": [)";
    for (std::size_t i = 0; i < frame.Touches.size(); ++i) line += (i > 0 ? ", " : "") + TouchObject(frame.Touches[i]);
    line += "]";
  }
  line += R"(, "mouse": )" + MouseObject(frame.Mouse);
  if (frame.HeldKeys.any()) line += fmt::format(R"(, "keys": [{}])", KeyList(frame.HeldKeys));
  if (frame.PressedKeys.any()) line += fmt::format(R"(, "pressed": [{}])", KeyList(frame.PressedKeys));
  if (frame.Pad != PadState{}) line += R"(, "pad": )" + PadObject(frame.Pad);
  // Written just when false, matching the reader's default of true.
  if (!frame.Focused) line += R"(, "focused": false)";
  if (frame.EnteringBackground) line += R"(, "background": true)";
  return line + "}";
}

namespace {

// A line without anything but blanks is skipped wherever it stands.
bool IsBlank(std::string_view line) { return line.find_first_not_of(" \t\r") == std::string_view::npos; }

}  // namespace

InputRecording::LineParser::LineParser(std::string fileName) : _fileName(std::move(fileName)) {}

// Returns true when the line held a frame; for a blank line or the header it returns false and
// leaves `frame` alone. If the line is bad it throws before `frame` or the remembered screen size
// changes.
bool InputRecording::LineParser::Take(std::string_view line, InputFrame& frame) {
  // Counted before the blank test, so the numbers in messages match the file as an editor shows
  // it.
  ++_lineNumber;
  // Text split at '\n' keeps the '\r' of a Windows line ending.
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  if (IsBlank(line)) return false;
  const LineReader reader(_fileName, _lineNumber);
  const Json json = reader.Parse(line);
  // The first line that is not blank has to be the header; after it, lines are read as frames.
  if (!_headerSeen) {
    _seed = reader.CheckHeader(json);
    _headerSeen = true;
    return false;
  }
  frame = reader.ReadFrame(json, _screen);
  _screen = frame.ScreenSize;
  return true;
}

// To be called after the last line: Take cannot know that no more lines follow, so text that is
// empty or blank throughout is reported here.
void InputRecording::LineParser::Finish() const {
  if (!_headerSeen) throw std::runtime_error(fmt::format("{}: the file is empty (no header line)", _fileName));
}

std::vector<InputFrame> InputRecording::Read(std::string_view text, std::string_view fileName) {
  std::vector<InputFrame> frames;
  LineParser parser{std::string(fileName)};
  InputFrame frame;
  // The <= lets empty text and the piece after a final line break through as an empty line, which
  // Take skips. For "a\nb" the pieces are [0,1) and [2,3); then start becomes 4, past the size of
  // 3, and the loop ends.
  for (std::size_t start = 0; start <= text.size();) {
    const std::size_t end = std::min(text.find('\n', start), text.size());
    if (parser.Take(text.substr(start, end - start), frame)) frames.push_back(frame);
    start = end + 1;
  }
  parser.Finish();
  return frames;
}

namespace {

// A device, a pipe or a huge file is never read to its end: only a regular file within the
// size limit can be a recording.
void CheckIsRecordingFile(const std::filesystem::path& file) {
  std::error_code error;
  // The error_code overloads do not throw, so failures get the messages below. status follows
  // symbolic links, so a link to a regular file is accepted.
  const auto status = std::filesystem::status(file, error);
  if (error || !std::filesystem::exists(status)) throw std::runtime_error(fmt::format("{}: cannot open the input recording", file.string()));
  if (!std::filesystem::is_regular_file(status)) throw std::runtime_error(fmt::format("{}: not an input recording (not a regular file)", file.string()));
  const std::uintmax_t size = std::filesystem::file_size(file, error);
  if (error || size > InputRecording::MaxFileBytes) {
    // The shift turns bytes into whole MB of 1048576 bytes: 5242880 >> 20 is 5.
    throw std::runtime_error(fmt::format("{}: not an input recording (larger than {} MB)", file.string(), InputRecording::MaxFileBytes >> 20));
  }
}

}  // namespace

std::vector<InputFrame> InputRecording::ReadFile(const std::filesystem::path& file) {
  // Comes before the opening, since opening a pipe can block until something writes to it.
  CheckIsRecordingFile(file);
  std::ifstream stream(file, std::ios::binary);
  if (!stream) throw std::runtime_error(fmt::format("{}: cannot open the input recording", file.string()));
  std::ostringstream text;
  text << stream.rdbuf();
  return Read(text.str(), file.string());
}

// The buffer leaves room for one character over the limit and the terminating null, so NextLine
// can tell a line of the allowed length from a longer one. The loop tests HeaderSeen before it
// reads, so it stops right after the header and takes no frame line.
InputRecording::FrameStream::FrameStream(const std::filesystem::path& file) : _parser(file.string()), _buffer(MaxLineBytes + 2) {
  CheckIsRecordingFile(file);
  _stream.open(file, std::ios::binary);
  if (!_stream) throw std::runtime_error(fmt::format("{}: cannot open the input recording", file.string()));
  // The header is checked now, before the run starts (and before a file that is no recording
  // is read through); frames are read as they are played.
  InputFrame none;
  while (!_parser.HeaderSeen() && NextLine()) _parser.Take(_line, none);
  _parser.Finish();
  // Has to follow the header loop: counting starts at the current position and returns there,
  // leaving the parser's line number untouched.
  _frameCount = CountFrameLines();
}

// Counts the lines Next will take as frames, by the same blank characters as IsBlank and without
// parsing them. A line that is not valid is counted too and fails when it is played. A line over
// the length limit already throws here, during construction.
std::size_t InputRecording::FrameStream::CountFrameLines() {
  if (!_stream.good()) return 0;  // the file ended with its header
  const std::streampos start = _stream.tellg();
  std::size_t lines = 0;
  std::size_t lineLength = 0;
  bool lineHasText = false;
  char buffer[1 << 16];
  // The last read usually comes up short and fails, yet its bytes count. With 70000 bytes left,
  // the first read takes 65536, the second fails with a gcount of 4464, and the third gets 0 and
  // ends the loop.
  while (_stream.read(buffer, sizeof buffer) || _stream.gcount() > 0) {
    for (std::streamsize i = 0; i < _stream.gcount(); ++i) {
      const char c = buffer[i];
      if (c == '\n') {
        lines += lineHasText ? 1 : 0;
        lineHasText = false;
        lineLength = 0;
        continue;
      }
      if (++lineLength > MaxLineBytes) LineTooLong();
      if (c != ' ' && c != '\t' && c != '\r') lineHasText = true;
    }
  }
  // The last line may have no line break to count it.
  lines += lineHasText ? 1 : 0;
  // Reading to the end set eofbit and failbit; seekg does nothing while failbit is set, so clear
  // comes first.
  _stream.clear();
  _stream.seekg(start);
  return lines;
}

void InputRecording::FrameStream::LineTooLong() const {
  throw std::runtime_error(fmt::format("{}: not an input recording (a line longer than {} bytes)", _parser.FileName(), MaxLineBytes));
}

// Points _line into _buffer, so the view holds until the next call. If MaxLineBytes were 10, the
// buffer would be 12 and getline could store 11 characters: a line of 10 passes, one of 11 is
// refused by the length test, and one of 12 or more sets failbit and is refused at once.
bool InputRecording::FrameStream::NextLine() {
  _stream.getline(_buffer.data(), static_cast<std::streamsize>(_buffer.size()));
  const std::streamsize taken = _stream.gcount();
  if (_stream.fail() && !_stream.eof() && taken > 0) LineTooLong();
  // An empty line still has a gcount of 1 for its line break, so 0 means that the input has ended.
  if (taken == 0 && (_stream.eof() || _stream.fail())) return false;
  // gcount counts the line break that getline took but did not store; the last line of a file
  // may have none.
  const std::size_t length = static_cast<std::size_t>(taken) - (_stream.eof() ? 0 : 1);
  if (length > MaxLineBytes) LineTooLong();
  _line = std::string_view(_buffer.data(), length);
  return true;
}

// Skips blank lines and returns false at the end, leaving `frame` as it was. A bad line throws.
bool InputRecording::FrameStream::Next(InputFrame& frame) {
  while (NextLine()) {
    if (_parser.Take(_line, frame)) return true;
  }
  return false;
}

// Replaces an existing file. The header carries no seed, and an empty span gives a file with just
// the header, which reads back as no frames.
void InputRecording::WriteFile(const std::filesystem::path& file, std::span<const InputFrame> frames) {
  std::ofstream stream(file, std::ios::binary | std::ios::trunc);
  if (!stream) throw std::runtime_error(fmt::format("{}: cannot write the input recording", file.string()));
  stream << HeaderLine() << '\n';
  for (std::size_t i = 0; i < frames.size(); ++i) {
    // Frame numbers start at 1, and the preceding frame is passed so that an unchanged screen size
    // is left out.
    stream << FrameLine(frames[i], i + 1, i > 0 ? &frames[i - 1] : nullptr) << '\n';
  }
  // Writes are buffered, so an error such as a full disk may show up just now; the stream's
  // destructor would not report it.
  if (!stream.flush()) throw std::runtime_error(fmt::format("{}: cannot write the input recording", file.string()));
}

}  // namespace engine::input
