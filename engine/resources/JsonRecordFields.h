#pragma once
// The field list side of the JSON records: the document type, the error a record reports,
// the place of a value in the text, and what gives a type its JSON form (a static
// VisitFields(self, visit) listing its fields once, or a JsonCodec specialization). The
// reader and the writer both walk this one list; JsonRecord.h gathers all three.

#include <cstddef>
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

}  // namespace json_detail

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

}  // namespace engine::resources
