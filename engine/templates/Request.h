#pragma once
// A polled handle for one thing that arrives later (a loaded template, a pooled object): it
// settles once, either with the delivered object or with the reason it cannot come, so nobody
// waits for it for ever. The service that serves it settles it; the requester keeps it and
// polls IsSettled, usually from a frame task.

#include <string>
#include <utility>

namespace engine {

template <class T>
class Request {
 public:
  bool IsSettled() const { return _value != nullptr || !_error.empty(); }
  bool Failed() const { return _value == nullptr && !_error.empty(); }
  // The delivered object; nullptr while waiting or after a failure.
  T* Value() const { return _value; }
  // Why the request failed; empty otherwise.
  const std::string& Error() const { return _error; }

  void Deliver(T& value) { _value = &value; }
  // A failure always carries a reason, so a failed request never reads as still waiting.
  void Fail(std::string reason) { _error = reason.empty() ? std::string("failed without a reason") : std::move(reason); }

 protected:
  // For faces over the handle that show its state under their own names.
  T* const& ValueSlot() const { return _value; }
  const std::string& ErrorSlot() const { return _error; }

 private:
  T* _value = nullptr;
  std::string _error;
};

}  // namespace engine
