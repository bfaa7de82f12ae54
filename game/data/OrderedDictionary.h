#pragma once
// A map that iterates in the order its keys were added: the static tables keep their rows in
// file order this way (the shop and the hire panel list them so). A table is filled while it
// loads and read-only afterwards, so references to its values stay valid for the whole run;
// the game manager's fighter table also removes entries, which keeps the others in order.

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include <fmt/format.h>

namespace game {

template <class TKey, class TValue>
class OrderedDictionary {
 public:
  using Entry = std::pair<TKey, TValue>;

  // `name` appears in the errors of missing and repeated keys, so they say which table.
  explicit OrderedDictionary(std::string name = "dictionary") : _name(std::move(name)) {}

  // Throws std::invalid_argument when the key is already there; nothing is added then.
  TValue& Add(TKey key, TValue value) {
    if (_index.contains(key)) throw std::invalid_argument(fmt::format("{} already has key {}", _name, key));
    _index.emplace(key, _entries.size());
    Changed();
    return _entries.emplace_back(std::move(key), std::move(value)).second;
  }

  // Throws std::out_of_range naming the table and the key when the key is missing.
  const TValue& At(const TKey& key) const { return _entries[IndexOf(key)].second; }
  TValue& At(const TKey& key) {
    Changed();  // the caller may replace the value
    return _entries[IndexOf(key)].second;
  }

  bool ContainsKey(const TKey& key) const { return _index.contains(key); }

  // Removes the key's entry, keeping the order of the others; false when the key is missing.
  // Moves the later entries, so references to them do not survive it.
  bool Remove(const TKey& key) {
    const auto found = _index.find(key);
    if (found == _index.end()) return false;
    const std::size_t removed = found->second;
    _index.erase(found);
    Changed();
    _entries.erase(_entries.begin() + static_cast<std::ptrdiff_t>(removed));
    for (std::size_t i = removed; i < _entries.size(); ++i) _index[_entries[i].first] = i;
    return true;
  }

  // Keeps the entries' storage, so refilling up to the old size allocates nothing new.
  void Clear() {
    _entries.clear();
    _index.clear();
    Changed();
  }

  bool Empty() const { return _entries.empty(); }
  // The earliest entry still present; throws std::out_of_range naming the table when empty.
  const Entry& First() const {
    if (_entries.empty()) throw std::out_of_range(fmt::format("{} is empty", _name));
    return _entries.front();
  }
  std::size_t Count() const { return _entries.size(); }
  // Changes whenever an entry is added, removed or handed out for writing; no two tables, nor
  // two states of one table, share a version in a run, so a cache built from a table can tell
  // it still matches.
  std::uint64_t Version() const { return _version; }
  const std::string& Name() const { return _name; }

  // Entries (key, value) in the order they were added.
  auto begin() const { return _entries.cbegin(); }
  auto end() const { return _entries.cend(); }

 private:
  void Changed() { _version = ++_lastVersion; }
  std::size_t IndexOf(const TKey& key) const {
    const auto found = _index.find(key);
    if (found == _index.end()) throw std::out_of_range(fmt::format("{} has no key {}", _name, key));
    return found->second;
  }

  std::string _name;
  std::vector<Entry> _entries;
  std::unordered_map<TKey, std::size_t> _index;
  static inline std::uint64_t _lastVersion = 0;
  std::uint64_t _version = ++_lastVersion;
};

}  // namespace game
