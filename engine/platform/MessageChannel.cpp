/*
 * Queues messages from any thread and hands them to named receivers in a scene. Post appends to
 * Waiting under the lock; DeliverTo swaps that list with Delivering and works through it unlocked.
 * The queue, the receivers and the set of reported pairs are static, so all channel instances
 * share them.
 */
#include "engine/platform/MessageChannel.h"

#include "engine/base/Log.h"
#include "engine/core/Scene.h"

namespace engine::platform {

MessageChannel::Shared& MessageChannel::TheShared() {
  static Shared shared;
  return shared;
}

NamedOperations<std::string_view>& MessageChannel::Receivers() {
  static NamedOperations<std::string_view> receivers;
  return receivers;
}

void MessageChannel::Post(std::string_view objectName, std::string_view operation, std::string_view text) {
  Shared& shared = TheShared();
  const std::lock_guard lock(shared.Lock);
  shared.Waiting.push_back({std::string(objectName), std::string(operation), std::string(text)});
}

void MessageChannel::DeliverTo(Scene& scene) {
  Shared& shared = TheShared();
  {
    // The lock covers only the swap: a receiver that posts would otherwise lock the same
    // non-recursive mutex again and hang.
    const std::lock_guard lock(shared.Lock);
    if (shared.Waiting.empty()) return;
    std::swap(shared.Waiting, shared.Delivering);
  }
  // A receiver may post again; that message waits for the next delivery.
  for (const Message& message : shared.Delivering) Deliver(scene, message);
  // Must be empty before the next swap, or old messages would land back in Waiting; clear also
  // keeps the capacity for reuse.
  shared.Delivering.clear();
  Receivers().DropDead();
}

void MessageChannel::Deliver(Scene& scene, const Message& message) {
  const auto onNamedObject = [&](const Component& target) {
    // Both tests are needed, as receivers of all scenes share one registry and another scene may
    // use the same object name.
    return target.GetScene() == &scene && target.GetGameObject().Name() == message.ObjectName;
  };
  const auto reportFailure = [&](const Component& target, const std::exception& error) {
    Log::Error("message '{}' to {} failed: {}", message.Operation, target.DescribeTaskOwner(), error.what());
  };
  const std::size_t received = Receivers().Invoke(OperationNames::Intern(message.Operation), onNamedObject,
                                                  reportFailure, std::string_view(message.Text));
  if (received == 0) ReportUndelivered(scene, message);
}

void MessageChannel::ReportUndelivered(Scene& scene, const Message& message) {
  auto& reported = TheShared().Reported;
  // emplace reports false for a pair already in the set, so a message repeated every frame warns
  // once.
  if (!reported.emplace(message.ObjectName, message.Operation).second) return;
  if (scene.Find(message.ObjectName) == nullptr) {
    Log::Warning("message '{}' for object '{}': no such object in the scene; dropped", message.Operation,
                 message.ObjectName);
  } else {
    Log::Warning("message '{}' for object '{}': the object has no such operation; dropped", message.Operation,
                 message.ObjectName);
  }
}

void MessageChannel::ResetForTests() {
  Shared& shared = TheShared();
  {
    const std::lock_guard lock(shared.Lock);
    shared.Waiting.clear();
  }
  shared.Reported.clear();
  Receivers().Clear();
}

void MessageChannel::DeliverLoads() {
  // Without a scene nothing is taken from the queue, and messages wait for a later frame.
  if (Scene* scene = _scene ? _scene() : nullptr) DeliverTo(*scene);
}

}  // namespace engine::platform
