#pragma once
// Strict reading of the animation content files (controllers and clips): typed members, unknown
// keys refused, and every error a ContentError naming the file and the place inside it
// ("Animators/Humanoid.json: layer 'Base': transition 4: unknown state 'jump'").

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace engine::animation {

using Json = nlohmann::ordered_json;

class ContentReader {
 public:
  ContentReader(const Json& node, std::string where) : _node(&node), _where(std::move(where)) {}

  // Parses a whole file; malformed JSON is a ContentError naming the file.
  static Json ParseDocument(std::string_view text, const std::string& fileName);

  const std::string& Where() const { return _where; }
  const Json& Node() const { return *_node; }
  [[noreturn]] void Fail(std::string_view detail) const;

  // The node must be an object whose keys are all among `allowed`.
  void ExpectObject(std::initializer_list<std::string_view> allowed) const;
  bool Has(std::string_view key) const;

  float Number(std::string_view key) const;
  float Number(std::string_view key, float fallback) const;
  bool Bool(std::string_view key, bool fallback) const;
  std::string String(std::string_view key) const;
  std::string String(std::string_view key, std::string fallback) const;
  std::vector<std::string> Strings(std::string_view key) const;
  // The elements of an array member (an absent member reads as empty), each named
  // "<where>: <key>[i]" until the caller gives it a better name.
  std::vector<ContentReader> Elements(std::string_view key) const;
  // This node read as a number, a string.
  float AsNumber() const;
  std::string AsString() const;

  ContentReader Renamed(std::string where) const { return ContentReader(*_node, std::move(where)); }

 private:
  const Json& Member(std::string_view key) const;

  const Json* _node;
  std::string _where;
};

}  // namespace engine::animation
