/*
 * Wraps a JSON node together with a text saying where it sits, so that a failed check can name its
 * place. Typed reads go through Member, which insists on the key, and then check the type; the
 * overloads with a fallback use it only when the key is absent. Lists are split into one reader
 * per element, each with a longer place. Readers point into the parsed document and do not own it,
 * so the document must outlive them.
 */
#include "engine/animation/ContentReader.h"

#include <fmt/format.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <optional>

#include "engine/templates/ContentError.h"

namespace engine::animation {
namespace {

// The number as a float, or nothing when a float cannot hold it: converting a double past the
// float range is undefined, and an infinite length or time would poison every sample.
std::optional<float> FiniteFloat(const Json& value) {
  const double number = value.get<double>();
  // 1e39 is finite as a double but above FLT_MAX, about 3.4e38, so it gives nothing. A value too
  // small for a float passes and rounds towards zero.
  if (!std::isfinite(number) || std::fabs(number) > static_cast<double>(FLT_MAX)) return std::nullopt;
  return static_cast<float>(number);
}

}  // namespace

Json ContentReader::ParseDocument(std::string_view text, const std::string& fileName) {
  try {
    return Json::parse(text.begin(), text.end());
  } catch (const Json::parse_error& error) {
    // parse_error derives from Json::exception, so this handler has to come before the general
    // one.
    throw ContentError(fmt::format("{}: not valid JSON: {}", fileName, error.what()));
  } catch (const Json::exception& error) {
    // The parser's own range errors ("number overflow parsing '1e999'") are the file's fault too.
    throw ContentError(fmt::format("{}: not readable: {}", fileName, error.what()));
  }
}

void ContentReader::Fail(std::string_view detail) const {
  throw ContentError(fmt::format("{}: {}", _where, detail));
}

// Checks only for surplus keys; a missing one shows when it is read. The ordered JSON type keeps
// file order, so the first unknown key in the file is the one named.
void ContentReader::ExpectObject(std::initializer_list<std::string_view> allowed) const {
  if (!_node->is_object()) Fail("expected an object");
  for (const auto& item : _node->items()) {
    if (std::find(allowed.begin(), allowed.end(), item.key()) == allowed.end()) {
      Fail(fmt::format("unknown key '{}'", item.key()));
    }
  }
}

bool ContentReader::Has(std::string_view key) const {
  // A node that is no object simply has no members. A key whose value is null counts as present,
  // so it gets no fallback and fails the type check instead.
  return _node->is_object() && _node->contains(key);
}

const Json& ContentReader::Member(std::string_view key) const {
  if (!Has(key)) Fail(fmt::format("missing '{}'", key));
  // Has has already passed, so at() finds the key. The reference points into the document, not to
  // a copy.
  return _node->at(std::string(key));
}

float ContentReader::Number(std::string_view key) const {
  const Json& value = Member(key);
  // Integers count as numbers too: 2 reads as 2.0f.
  if (!value.is_number()) Fail(fmt::format("'{}' must be a number", key));
  const std::optional<float> number = FiniteFloat(value);
  if (!number) Fail(fmt::format("'{}': {} is out of range for a float", key, value.dump()));
  return *number;
}

float ContentReader::Number(std::string_view key, float fallback) const {
  // A present value of the wrong type still fails; the fallback does not hide it.
  return Has(key) ? Number(key) : fallback;
}

bool ContentReader::Bool(std::string_view key, bool fallback) const {
  if (!Has(key)) return fallback;
  const Json& value = Member(key);
  // 0 and 1 are refused, as numbers are not converted.
  if (!value.is_boolean()) Fail(fmt::format("'{}' must be true or false", key));
  return value.get<bool>();
}

std::string ContentReader::String(std::string_view key) const {
  const Json& value = Member(key);
  // An empty string passes; callers that need a name test for that themselves.
  if (!value.is_string()) Fail(fmt::format("'{}' must be a string", key));
  return value.get<std::string>();
}

std::string ContentReader::String(std::string_view key, std::string fallback) const {
  return Has(key) ? String(key) : fallback;
}

std::vector<std::string> ContentReader::Strings(std::string_view key) const {
  std::vector<std::string> strings;
  // Going through Elements gives a bad entry its own place, such as "conditions[1]: expected a
  // string".
  for (const ContentReader& element : Elements(key)) strings.push_back(element.AsString());
  return strings;
}

std::vector<ContentReader> ContentReader::Elements(std::string_view key) const {
  std::vector<ContentReader> elements;
  if (!Has(key)) return elements;
  const Json& array = Member(key);
  if (!array.is_array()) Fail(fmt::format("'{}' must be a list", key));
  for (std::size_t i = 0; i < array.size(); ++i) {
    // Only the node's address and the place are stored, so splitting a list copies no JSON.
    elements.emplace_back(array[i], fmt::format("{}: {}[{}]", _where, key, i));
  }
  return elements;
}

float ContentReader::AsNumber() const {
  if (!_node->is_number()) Fail("expected a number");
  const std::optional<float> number = FiniteFloat(*_node);
  // No key is named here, because the place already points at the element.
  if (!number) Fail(fmt::format("{} is out of range for a float", _node->dump()));
  return *number;
}

std::string ContentReader::AsString() const {
  if (!_node->is_string()) Fail("expected a string");
  return _node->get<std::string>();
}

}  // namespace engine::animation
