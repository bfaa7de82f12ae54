#pragma once
// Writes records as JSON: members in declaration order, named as the fields; enumerations as
// their integer; floats in the shortest text that reads back to the same float; an absent
// record as null. Used through JsonRecord.h by the save file and the JSON documents.

#include <charconv>
#include <cmath>
#include <concepts>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>

#include "engine/base/DecimalText.h"
#include "engine/resources/JsonRecordFields.h"

namespace engine::resources {

template <class T>
void WriteJson(Json& out, const T& value);

namespace json_detail {

// The float's shortest decimal form, held as the double nearest to it, so the text written
// is that short form ("0.1", not "0.10000000149011612") and reads back to the same float.
inline double ShortestAsDouble(float value) { return engine::ShortestAsDouble(value); }

template <class Record>
struct FieldWriter {
  Json& Out;
  template <class Field>
  void operator()(std::string_view name, const Field& field) {
    WriteJson(Out[std::string(name)], field);
  }
};

// Writes a value whose fields a codec lists, as an object of those fields.
template <class Codec, class T>
void WriteComponents(Json& out, const T& value) {
  out = Json::object();
  FieldWriter<T> writer{out};
  Codec::VisitFields(value, writer);
}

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

inline void JsonCodec<glm::vec2>::Write(Json& out, const glm::vec2& value) {
  json_detail::WriteComponents<JsonCodec>(out, value);
}
inline void JsonCodec<glm::vec3>::Write(Json& out, const glm::vec3& value) {
  json_detail::WriteComponents<JsonCodec>(out, value);
}
inline void JsonCodec<glm::quat>::Write(Json& out, const glm::quat& value) {
  json_detail::WriteComponents<JsonCodec>(out, value);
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

}  // namespace engine::resources
