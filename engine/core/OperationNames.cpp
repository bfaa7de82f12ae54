/*
 * Numbers operation names from 0 in order of first sight, so an id is also the index of its name.
 */
#include "engine/core/OperationNames.h"

#include <deque>
#include <stdexcept>
#include <unordered_map>

namespace engine {
namespace {

struct Table {
  // A deque keeps the names in place, so the map's keys can view them.
  std::deque<std::string> Names;
  std::unordered_map<std::string_view, OperationId> Ids;
};

Table& Shared() {
  static Table table;
  return table;
}

}  // namespace

OperationId OperationNames::Intern(std::string_view name) {
  Table& table = Shared();
  if (auto found = table.Ids.find(name); found != table.Ids.end()) return found->second;
  const auto id = static_cast<OperationId>(table.Names.size());
  // The map key must view this stored copy, since the caller's text may be gone after the call.
  const std::string& stored = table.Names.emplace_back(name);
  table.Ids.emplace(stored, id);
  return id;
}

const std::string& OperationNames::Name(OperationId id) {
  const Table& table = Shared();
  if (id >= table.Names.size()) throw std::out_of_range("unknown operation id");
  return table.Names[id];
}

}  // namespace engine
