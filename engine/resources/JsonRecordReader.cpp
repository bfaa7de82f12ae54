#include "engine/resources/JsonRecordReader.h"

#include <algorithm>
#include <cstdint>

namespace engine::resources {
namespace {

// Builds the document through nlohmann's public SAX interface, the way its own parser does,
// except that a number too large for a double is reported as a parse error carrying its line
// and column (nlohmann raises out_of_range without a position), so every text that is no
// valid JSON fails the same way.
class DocumentBuilder final : public nlohmann::json_sax<Json> {
 public:
  DocumentBuilder(Json& root, std::string_view text) : _root(root), _text(text) {}

  bool null() override { return Place(nullptr); }
  bool boolean(bool value) override { return Place(value); }
  bool number_integer(number_integer_t value) override { return Place(value); }
  bool number_unsigned(number_unsigned_t value) override { return Place(value); }
  bool number_float(number_float_t value, const string_t&) override { return Place(value); }
  bool string(string_t& value) override { return Place(std::move(value)); }
  bool binary(binary_t& value) override { return Place(Json::binary(std::move(value))); }

  bool start_object(std::size_t) override {
    Place(Json::object());
    _open.push_back(_last);
    return true;
  }
  bool key(string_t& name) override {
    _member = &(*_open.back())[name];
    return true;
  }
  bool end_object() override {
    _open.pop_back();
    return true;
  }
  bool start_array(std::size_t) override {
    Place(Json::array());
    _open.push_back(_last);
    return true;
  }
  bool end_array() override {
    _open.pop_back();
    return true;
  }

  bool parse_error(std::size_t offset, const std::string&, const nlohmann::json::exception& error) override {
    if (const auto* syntax = dynamic_cast<const Json::parse_error*>(&error)) throw *syntax;
    std::string_view reason = error.what();
    if (const auto prefixEnd = reason.find("] "); prefixEnd != std::string_view::npos) reason.remove_prefix(prefixEnd + 2);
    throw Json::parse_error::create(error.id, offset, LineAndColumn(offset) + ": " + std::string(reason), nullptr);
  }

 private:
  // Puts a finished value where the document is at: the root, the next array element or the
  // member whose key was just read; remembers it for a container that opens there.
  template <class Value>
  bool Place(Value&& value) {
    if (_open.empty()) {
      _root = Json(std::forward<Value>(value));
      _last = &_root;
    } else if (_open.back()->is_array()) {
      _last = &_open.back()->emplace_back(std::forward<Value>(value));
    } else {
      *_member = Json(std::forward<Value>(value));
      _last = _member;
    }
    return true;
  }

  std::string LineAndColumn(std::size_t offset) const {
    const std::string_view before = _text.substr(0, std::min(offset, _text.size()));
    const auto line = static_cast<std::size_t>(std::count(before.begin(), before.end(), '\n')) + 1;
    const std::size_t lineStart = before.rfind('\n');
    const std::size_t column = lineStart == std::string_view::npos ? offset : offset - lineStart - 1;
    return "line " + std::to_string(line) + ", column " + std::to_string(column);
  }

  Json& _root;
  std::string_view _text;
  std::vector<Json*> _open;
  Json* _member = nullptr;
  Json* _last = nullptr;
};

}  // namespace

Json ParseJson(std::string_view text) {
  Json result;
  DocumentBuilder builder(result, text);
  Json::sax_parse(text, &builder);
  return result;
}

}  // namespace engine::resources
