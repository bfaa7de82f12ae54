#pragma once
// The way a platform companion talks back to the game: it posts (object name, operation, text)
// from any thread, and between frames, on the main thread, the channel hands each text to that
// operation of the named scene object. Receivers register their operation by name, as clip
// events do (NamedOperations). The Application owns the channel as a frame system; it delivers
// in the frame-start stage, after finished loads (DeliverLoads).

#include <functional>
#include <mutex>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/base/FrameSystem.h"
#include "engine/core/NamedOperations.h"

namespace engine::platform {

class MessageChannel final : public FrameSystem {
 public:
  // `scene` gives the scene that receives messages at the moment of delivery.
  explicit MessageChannel(std::function<Scene*()> scene) : _scene(std::move(scene)) {}

  // Thread-safe; the message waits for the next delivery.
  static void Post(std::string_view objectName, std::string_view operation, std::string_view text);
  // Makes `method` of `target` the operation `operation` of `target`'s scene object.
  template <class T>
  static void AddReceiver(std::string_view operation, T& target, void (T::*method)(std::string_view)) {
    Receivers().Add(operation, target, method);
  }
  static void RemoveReceivers(const Component& target) { Receivers().Remove(target); }

  // Hands every message posted so far, in order, to `scene`. An unknown object or operation is
  // logged once per pair; an operation that throws is logged and the rest are delivered.
  static void DeliverTo(Scene& scene);
  // Forgets waiting messages, receivers and what was reported, so each test starts afresh.
  static void ResetForTests();

  void DeliverLoads() override;

 private:
  struct Message {
    std::string ObjectName;
    std::string Operation;
    std::string Text;
  };
  struct Shared {
    std::mutex Lock;
    std::vector<Message> Waiting;
    std::vector<Message> Delivering;  // main thread only; kept to reuse its buffer
    std::set<std::pair<std::string, std::string>, std::less<>> Reported;
  };

  static Shared& TheShared();
  static NamedOperations<std::string_view>& Receivers();
  static void Deliver(Scene& scene, const Message& message);
  static void ReportUndelivered(Scene& scene, const Message& message);

  std::function<Scene*()> _scene;
};

}  // namespace engine::platform
