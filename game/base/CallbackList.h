#pragma once
// A list of callbacks run in the order they were added: the game's way of telling interested
// components that something happened (an object released, a panel closed). A component adds a
// handler bound to itself and removes it by binding again; a plain lambda gets a token instead.
// Handlers added while the list runs wait for the next run; a handler removed while the list
// runs is not called any more.

#include <cstddef>
#include <functional>
#include <utility>
#include <vector>

namespace game {

template <class... Args>
class CallbackList {
 public:
  using Token = std::size_t;

  CallbackList() = default;
  // A copy starts without handlers: they are bound to whoever added them to this very list
  // (a copied button or pooled object must not call its original's listeners).
  CallbackList(const CallbackList& /*other*/) {}
  CallbackList& operator=(const CallbackList&) = delete;
  CallbackList(CallbackList&&) noexcept = default;
  CallbackList& operator=(CallbackList&&) noexcept = default;

  // Adds `Method` of `owner`: list.Add<&Tree::OnRelease>(this).
  template <auto Method, class Owner>
  void Add(Owner* owner) {
    _entries.push_back({owner, OperationTag<Method>(), [owner](Args... args) { (owner->*Method)(args...); }});
  }
  // Removes the last handler added for `Method` of `owner`; nothing when there is none.
  template <auto Method, class Owner>
  void Remove(Owner* owner) {
    RemoveLast(owner, OperationTag<Method>());
  }
  Token Add(std::function<void(Args...)> callback) {
    const Token token = ++_lastToken;
    _entries.push_back({reinterpret_cast<const void*>(token), nullptr, std::move(callback)});
    return token;
  }
  void Remove(Token token) { RemoveLast(reinterpret_cast<const void*>(token), nullptr); }

  void Invoke(Args... args) {
    ++_running;
    const std::size_t count = _entries.size();
    try {
      for (std::size_t i = 0; i < count; ++i) {
        if (_entries[i].Call) _entries[i].Call(args...);
      }
    } catch (...) {
      EndRun();
      throw;
    }
    EndRun();
  }

  std::size_t Count() const {
    std::size_t live = 0;
    for (const Entry& entry : _entries) live += entry.Call ? 1 : 0;
    return live;
  }
  bool Empty() const { return Count() == 0; }
  void Clear() {
    for (Entry& entry : _entries) entry.Call = nullptr;
    if (_running == 0) _entries.clear();
  }

 private:
  struct Entry {
    const void* Owner;
    const void* Operation;
    std::function<void(Args...)> Call;  // empty once removed
  };

  template <auto Method>
  static const void* OperationTag() {
    static const char tag = 0;
    return &tag;
  }

  void RemoveLast(const void* owner, const void* operation) {
    for (std::size_t i = _entries.size(); i-- > 0;) {
      Entry& entry = _entries[i];
      if (entry.Call && entry.Owner == owner && entry.Operation == operation) {
        entry.Call = nullptr;
        if (_running == 0) _entries.erase(_entries.begin() + static_cast<std::ptrdiff_t>(i));
        return;
      }
    }
  }

  void EndRun() {
    if (--_running == 0) std::erase_if(_entries, [](const Entry& entry) { return !entry.Call; });
  }

  std::vector<Entry> _entries;
  int _running = 0;
  Token _lastToken = 0;
};

}  // namespace game
