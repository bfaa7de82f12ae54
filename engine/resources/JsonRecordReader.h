#pragma once
// Reads records from JSON text. Reading keeps the record's own value for every member the
// text lacks and ignores members it does not know; integral fields accept 50 and 50.0 alike;
// a mismatch throws JsonRecordError naming the member, text that is no JSON throws the
// parser's error with its line and column. Used through JsonRecord.h.

#include <cmath>
#include <concepts>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/resources/JsonRecordFields.h"

namespace engine::resources {

// Parses JSON text; throws Json::parse_error with the line and column for text that is not
// JSON, a number too large for a double included.
Json ParseJson(std::string_view text);

template <class T>
void ReadJson(const Json& in, T& value, const json_detail::Place& place = {});

namespace json_detail {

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

// A float's shortest text may lie a little beyond the largest float (FLT_MAX is written as
// 3.4028235e+38) and still round to it; only a number that would round to infinity is out of
// range.
template <class Floating>
Floating ReadFloating(const Json& in, const Place& place) {
  if (!in.is_number()) Fail(place, "expected a number", in);
  const double number = in.get<double>();
  if (!std::isfinite(number)) Fail(place, "number out of range", in);
  if constexpr (std::same_as<Floating, double>) {
    return number;
  } else {
    using Limits = std::numeric_limits<Floating>;
    const double largest = static_cast<double>(Limits::max());
    const double halfStep = std::ldexp(1.0, Limits::max_exponent - Limits::digits - 1);
    const double magnitude = std::fabs(number);
    if (magnitude >= largest + halfStep) Fail(place, "number out of range", in);
    if (magnitude > largest) return static_cast<Floating>(std::copysign(largest, number));
    return static_cast<Floating>(number);
  }
}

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

// Reads a value whose fields a codec lists, from an object of those fields.
template <class Codec, class T>
void ReadComponents(const Json& in, T& value, const Place& place) {
  if (!in.is_object()) Fail(place, "expected an object", in);
  FieldReader reader{in, place};
  Codec::VisitFields(value, reader);
}

}  // namespace json_detail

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

inline void JsonCodec<glm::vec2>::Read(const Json& in, glm::vec2& value, const json_detail::Place& place) {
  json_detail::ReadComponents<JsonCodec>(in, value, place);
}
inline void JsonCodec<glm::vec3>::Read(const Json& in, glm::vec3& value, const json_detail::Place& place) {
  json_detail::ReadComponents<JsonCodec>(in, value, place);
}
inline void JsonCodec<glm::quat>::Read(const Json& in, glm::quat& value, const json_detail::Place& place) {
  json_detail::ReadComponents<JsonCodec>(in, value, place);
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
