#include "engine/animation/ContentReader.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "engine/templates/ContentError.h"

namespace engine::animation {

Json ContentReader::ParseDocument(std::string_view text, const std::string& fileName) {
  try {
    return Json::parse(text.begin(), text.end());
  } catch (const Json::parse_error& error) {
    throw ContentError(fmt::format("{}: not valid JSON: {}", fileName, error.what()));
  }
}

void ContentReader::Fail(std::string_view detail) const {
  throw ContentError(fmt::format("{}: {}", _where, detail));
}

void ContentReader::ExpectObject(std::initializer_list<std::string_view> allowed) const {
  if (!_node->is_object()) Fail("expected an object");
  for (const auto& item : _node->items()) {
    if (std::find(allowed.begin(), allowed.end(), item.key()) == allowed.end()) {
      Fail(fmt::format("unknown key '{}'", item.key()));
    }
  }
}

bool ContentReader::Has(std::string_view key) const {
  return _node->is_object() && _node->contains(key);
}

const Json& ContentReader::Member(std::string_view key) const {
  if (!Has(key)) Fail(fmt::format("missing '{}'", key));
  return _node->at(std::string(key));
}

float ContentReader::Number(std::string_view key) const {
  const Json& value = Member(key);
  if (!value.is_number()) Fail(fmt::format("'{}' must be a number", key));
  const float number = value.get<float>();
  if (!std::isfinite(number)) Fail(fmt::format("'{}' must be a finite number", key));
  return number;
}

float ContentReader::Number(std::string_view key, float fallback) const {
  return Has(key) ? Number(key) : fallback;
}

bool ContentReader::Bool(std::string_view key, bool fallback) const {
  if (!Has(key)) return fallback;
  const Json& value = Member(key);
  if (!value.is_boolean()) Fail(fmt::format("'{}' must be true or false", key));
  return value.get<bool>();
}

std::string ContentReader::String(std::string_view key) const {
  const Json& value = Member(key);
  if (!value.is_string()) Fail(fmt::format("'{}' must be a string", key));
  return value.get<std::string>();
}

std::string ContentReader::String(std::string_view key, std::string fallback) const {
  return Has(key) ? String(key) : fallback;
}

std::vector<std::string> ContentReader::Strings(std::string_view key) const {
  std::vector<std::string> strings;
  for (const ContentReader& element : Elements(key)) strings.push_back(element.AsString());
  return strings;
}

std::vector<ContentReader> ContentReader::Elements(std::string_view key) const {
  std::vector<ContentReader> elements;
  if (!Has(key)) return elements;
  const Json& array = Member(key);
  if (!array.is_array()) Fail(fmt::format("'{}' must be a list", key));
  for (std::size_t i = 0; i < array.size(); ++i) {
    elements.emplace_back(array[i], fmt::format("{}: {}[{}]", _where, key, i));
  }
  return elements;
}

float ContentReader::AsNumber() const {
  if (!_node->is_number()) Fail("expected a number");
  const float number = _node->get<float>();
  if (!std::isfinite(number)) Fail("expected a finite number");
  return number;
}

std::string ContentReader::AsString() const {
  if (!_node->is_string()) Fail("expected a string");
  return _node->get<std::string>();
}

}  // namespace engine::animation
