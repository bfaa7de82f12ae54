#pragma once
// Turns plain records into JSON and back. A record declares its fields once, in a static
// VisitFields(self, visit) that calls visit("Name", self.Name) for each field in order; that one
// list serves writing (members in declaration order, named as the fields) and reading. Used by
// the JSON document tool, the save file and anything else that stores records as text.
//
// Value rules: enumerations are written as their integer; floats in the shortest text that
// reads back to the same float; integral fields accept 50 and 50.0 alike; an absent
// record (null std::shared_ptr or empty std::optional) is written as null; 2D and 3D vectors
// are {x,y(,z)} and quaternions {x,y,z,w}. Reading keeps the record's own value for every
// member the text lacks and ignores members it does not know. A type of another library gets
// a JSON form by specializing JsonCodec.

#include <algorithm>
#include <charconv>
#include <cmath>
#include <concepts>
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <nlohmann/json.hpp>

namespace engine::resources {

using Json = nlohmann::ordered_json;

// A text that is valid JSON but does not fit the record; the message names the member.
class JsonRecordError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

namespace json_detail {

// Where in the text a value sits, kept as a chain on the stack and spelled out only on error.
struct Place {
  const Place* Parent = nullptr;
  std::string_view Member;
  std::size_t Index = 0;
  bool IsIndex = false;

  std::string ToString() const {
    std::string text = Parent ? Parent->ToString() : std::string();
    if (IsIndex) return text + "[" + std::to_string(Index) + "]";
    if (Member.empty()) return text;
    return text.empty() ? std::string(Member) : text + "." + std::string(Member);
  }
};

[[noreturn]] inline void Fail(const Place& place, std::string_view problem, const Json& json) {
  const std::string where = place.ToString();
  throw JsonRecordError((where.empty() ? std::string("document") : where) + ": " + std::string(problem) +
                        ", found " + json.type_name());
}

struct ProbeVisitor {
  template <class Field>
  void operator()(std::string_view, Field&) {}
};

template <class T>
struct IsVector : std::false_type {};
template <class T>
struct IsVector<std::vector<T>> : std::true_type {};
template <class T>
struct IsSharedPtr : std::false_type {};
template <class T>
struct IsSharedPtr<std::shared_ptr<T>> : std::true_type {};
template <class T>
struct IsOptional : std::false_type {};
template <class T>
struct IsOptional<std::optional<T>> : std::true_type {};

// Builds the document like nlohmann's own parser, except that a number too large for a double
// is reported as a parse error with its line and column (nlohmann raises out_of_range without
// a position), so every text that is no valid JSON fails the same way.
class DomBuilder : public nlohmann::detail::json_sax_dom_parser<Json> {
 public:
  DomBuilder(Json& result, std::string_view text) : json_sax_dom_parser(result, true), _text(text) {}

  template <class Exception>
  bool parse_error(std::size_t position, const std::string&, const Exception& error) {
    if constexpr (std::is_same_v<Exception, Json::parse_error>) {
      throw error;
    } else {
      std::string_view reason = error.what();
      if (const auto prefixEnd = reason.find("] "); prefixEnd != std::string_view::npos) {
        reason.remove_prefix(prefixEnd + 2);
      }
      throw Json::parse_error::create(error.id, PositionOf(position), std::string(reason), nullptr);
    }
  }

 private:
  nlohmann::detail::position_t PositionOf(std::size_t offset) const {
    nlohmann::detail::position_t position;
    position.chars_read_total = offset;
    const std::string_view before = _text.substr(0, std::min(offset, _text.size()));
    position.lines_read = static_cast<std::size_t>(std::count(before.begin(), before.end(), '\n'));
    const std::size_t lineStart = before.rfind('\n');
    position.chars_read_current_line = lineStart == std::string_view::npos ? offset : offset - lineStart - 1;
    return position;
  }

  std::string_view _text;
};

}  // namespace json_detail

// Parses JSON text; throws Json::parse_error with the line and column for text that is not JSON.
inline Json ParseJson(std::string_view text) {
  Json result;
  json_detail::DomBuilder builder(result, text);
  Json::sax_parse(text, &builder);
  return result;
}

template <class T>
concept JsonFieldRecord = requires(T& record, json_detail::ProbeVisitor& visit) { T::VisitFields(record, visit); };

// Specialize with static void Write(Json& out, const T& value) and
// static void Read(const Json& in, T& value, const json_detail::Place& place).
template <class T>
struct JsonCodec {};

template <class T>
concept HasJsonCodec = requires(Json& out, const Json& in, T& value, const json_detail::Place& place) {
  JsonCodec<T>::Write(out, std::as_const(value));
  JsonCodec<T>::Read(in, value, place);
};

// Vectors and rotations are written as records of their components.
template <>
struct JsonCodec<glm::vec2> {
  template <class Self, class Visitor>
  static void VisitFields(Self& self, Visitor& visit) {
    visit("x", self.x);
    visit("y", self.y);
  }
  static void Write(Json& out, const glm::vec2& value);
  static void Read(const Json& in, glm::vec2& value, const json_detail::Place& place);
};

template <>
struct JsonCodec<glm::vec3> {
  template <class Self, class Visitor>
  static void VisitFields(Self& self, Visitor& visit) {
    visit("x", self.x);
    visit("y", self.y);
    visit("z", self.z);
  }
  static void Write(Json& out, const glm::vec3& value);
  static void Read(const Json& in, glm::vec3& value, const json_detail::Place& place);
};

template <>
struct JsonCodec<glm::quat> {
  template <class Self, class Visitor>
  static void VisitFields(Self& self, Visitor& visit) {
    visit("x", self.x);
    visit("y", self.y);
    visit("z", self.z);
    visit("w", self.w);
  }
  static void Write(Json& out, const glm::quat& value);
  static void Read(const Json& in, glm::quat& value, const json_detail::Place& place);
};

template <class T>
void WriteJson(Json& out, const T& value);
template <class T>
void ReadJson(const Json& in, T& value, const json_detail::Place& place = {});

namespace json_detail {

// The float's shortest decimal form, held as the double nearest to it, so the text written
// is that short form ("0.1", not "0.10000000149011612") and reads back to the same float.
inline double ShortestAsDouble(float value) {
  char buffer[32];
  const auto written = std::to_chars(buffer, buffer + sizeof buffer, value);
  double result = 0.0;
  std::from_chars(buffer, written.ptr, result);
  return result;
}

template <class Integer>
Integer ReadInteger(const Json& in, const Place& place) {
  constexpr auto low = std::numeric_limits<Integer>::min();
  constexpr auto high = std::numeric_limits<Integer>::max();
  if (in.is_number_unsigned()) {
    const auto number = in.get<std::uint64_t>();
    if (number > static_cast<std::uint64_t>(high)) Fail(place, "integer out of range", in);
    return static_cast<Integer>(number);
  }
  if (in.is_number_integer()) {
    const auto number = in.get<std::int64_t>();
    if (!std::in_range<Integer>(number)) Fail(place, "integer out of range", in);
    return static_cast<Integer>(number);
  }
  if (in.is_number_float()) {
    const double number = in.get<double>();
    if (std::trunc(number) != number) Fail(place, "expected an integer", in);
    // Both bounds are exact in a double for every integer type up to 32 bits; wider types
    // are checked against the bound's double, which is as close as a double gets.
    if (number < static_cast<double>(low) || number > static_cast<double>(high) ||
        (sizeof(Integer) >= 8 && number >= static_cast<double>(high))) {
      Fail(place, "integer out of range", in);
    }
    return static_cast<Integer>(number);
  }
  Fail(place, "expected an integer", in);
}

template <class Floating>
Floating ReadFloating(const Json& in, const Place& place) {
  if (!in.is_number()) Fail(place, "expected a number", in);
  const double number = in.get<double>();
  if (!std::isfinite(number) || std::fabs(number) > static_cast<double>(std::numeric_limits<Floating>::max())) {
    Fail(place, "number out of range", in);
  }
  return static_cast<Floating>(number);
}

template <class Record>
struct FieldWriter {
  Json& Out;
  template <class Field>
  void operator()(std::string_view name, const Field& field) {
    WriteJson(Out[std::string(name)], field);
  }
};

struct FieldReader {
  const Json& In;
  const Place& Where;
  template <class Field>
  void operator()(std::string_view name, Field& field) {
    const auto member = In.find(name);
    if (member == In.end()) return;
    ReadJson(*member, field, Place{&Where, name});
  }
};

}  // namespace json_detail

template <class T>
void WriteJson(Json& out, const T& value) {
  using namespace json_detail;
  if constexpr (HasJsonCodec<T>) {
    JsonCodec<T>::Write(out, value);
  } else if constexpr (std::same_as<T, Json>) {
    out = value;
  } else if constexpr (std::same_as<T, bool>) {
    out = value;
  } else if constexpr (std::is_enum_v<T>) {
    out = static_cast<std::int64_t>(static_cast<std::underlying_type_t<T>>(value));
  } else if constexpr (std::is_integral_v<T>) {
    out = value;
  } else if constexpr (std::is_floating_point_v<T>) {
    if (!std::isfinite(value)) throw JsonRecordError("cannot write a number that is not finite");
    if constexpr (std::same_as<T, float>) {
      out = ShortestAsDouble(value);
    } else {
      out = static_cast<double>(value);
    }
  } else if constexpr (std::same_as<T, std::string>) {
    out = value;
  } else if constexpr (IsVector<T>::value) {
    out = Json::array();
    for (const auto& element : value) WriteJson(out.emplace_back(), element);
  } else if constexpr (IsSharedPtr<T>::value || IsOptional<T>::value) {
    if (value) {
      WriteJson(out, *value);
    } else {
      out = nullptr;
    }
  } else if constexpr (JsonFieldRecord<T>) {
    out = Json::object();
    FieldWriter<T> writer{out};
    T::VisitFields(value, writer);
  } else {
    static_assert(sizeof(T) == 0, "type has no JSON form: give it a static VisitFields");
  }
}

template <class T>
void ReadJson(const Json& in, T& value, const json_detail::Place& place) {
  using namespace json_detail;
  if constexpr (HasJsonCodec<T>) {
    JsonCodec<T>::Read(in, value, place);
  } else if constexpr (std::same_as<T, Json>) {
    value = in;
  } else if constexpr (std::same_as<T, bool>) {
    if (!in.is_boolean()) Fail(place, "expected true or false", in);
    value = in.get<bool>();
  } else if constexpr (std::is_enum_v<T>) {
    value = static_cast<T>(ReadInteger<std::underlying_type_t<T>>(in, place));
  } else if constexpr (std::is_integral_v<T>) {
    value = ReadInteger<T>(in, place);
  } else if constexpr (std::is_floating_point_v<T>) {
    value = ReadFloating<T>(in, place);
  } else if constexpr (std::same_as<T, std::string>) {
    if (!in.is_string()) Fail(place, "expected a string", in);
    value = in.get_ref<const std::string&>();
  } else if constexpr (IsVector<T>::value) {
    using Element = typename T::value_type;
    if (!in.is_array()) Fail(place, "expected an array", in);
    T elements;
    elements.reserve(in.size());
    for (std::size_t index = 0; index < in.size(); ++index) {
      const Place elementPlace{&place, {}, index, true};
      // A list holds records, never absent ones: game code walks it without null checks.
      if constexpr (IsSharedPtr<Element>::value || IsOptional<Element>::value) {
        if (in[index].is_null()) Fail(elementPlace, "expected a record", in[index]);
      }
      ReadJson(in[index], elements.emplace_back(), elementPlace);
    }
    value = std::move(elements);
  } else if constexpr (IsSharedPtr<T>::value) {
    if (in.is_null()) {
      value.reset();
      return;
    }
    auto fresh = std::make_shared<typename T::element_type>();
    ReadJson(in, *fresh, place);
    value = std::move(fresh);
  } else if constexpr (IsOptional<T>::value) {
    if (in.is_null()) {
      value.reset();
      return;
    }
    typename T::value_type fresh{};
    ReadJson(in, fresh, place);
    value = std::move(fresh);
  } else if constexpr (JsonFieldRecord<T>) {
    if (!in.is_object()) Fail(place, "expected an object", in);
    FieldReader reader{in, place};
    T::VisitFields(value, reader);
  } else {
    static_assert(sizeof(T) == 0, "type has no JSON form: give it a static VisitFields");
  }
}

namespace json_detail {

// Writes and reads a value whose fields a codec lists, as an object of those fields.
template <class Codec, class T>
void WriteComponents(Json& out, const T& value) {
  out = Json::object();
  FieldWriter<T> writer{out};
  Codec::VisitFields(value, writer);
}

template <class Codec, class T>
void ReadComponents(const Json& in, T& value, const Place& place) {
  if (!in.is_object()) Fail(place, "expected an object", in);
  FieldReader reader{in, place};
  Codec::VisitFields(value, reader);
}

}  // namespace json_detail

inline void JsonCodec<glm::vec2>::Write(Json& out, const glm::vec2& value) {
  json_detail::WriteComponents<JsonCodec>(out, value);
}
inline void JsonCodec<glm::vec2>::Read(const Json& in, glm::vec2& value, const json_detail::Place& place) {
  json_detail::ReadComponents<JsonCodec>(in, value, place);
}
inline void JsonCodec<glm::vec3>::Write(Json& out, const glm::vec3& value) {
  json_detail::WriteComponents<JsonCodec>(out, value);
}
inline void JsonCodec<glm::vec3>::Read(const Json& in, glm::vec3& value, const json_detail::Place& place) {
  json_detail::ReadComponents<JsonCodec>(in, value, place);
}
inline void JsonCodec<glm::quat>::Write(Json& out, const glm::quat& value) {
  json_detail::WriteComponents<JsonCodec>(out, value);
}
inline void JsonCodec<glm::quat>::Read(const Json& in, glm::quat& value, const json_detail::Place& place) {
  json_detail::ReadComponents<JsonCodec>(in, value, place);
}

template <class T>
Json ToJson(const T& value) {
  Json json;
  WriteJson(json, value);
  return json;
}

// Compact text: no spaces or line breaks, as the save file and the map files hold it.
template <class T>
std::string ToJsonText(const T& value) {
  return ToJson(value).dump();
}

// Throws the parser's error (with its position) for text that is not JSON, and
// JsonRecordError for JSON that does not fit T.
template <class T>
T FromJsonText(std::string_view text) {
  const Json json = ParseJson(text);
  T value{};
  ReadJson(json, value);
  return value;
}

}  // namespace engine::resources
