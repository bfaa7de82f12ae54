#pragma once
// A scene with a physics world and builders for the pieces the tests need: static boxes, trigger
// volumes, balls and capsule fighters like the game's (feet at the object's position). Also a
// component that writes every trigger contact into a journal ("Volume.Enter(Ball)").

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

namespace testing_support {

class TriggerRecorder : public engine::Component {
  ENGINE_COMPONENT(TriggerRecorder)

 public:
  TriggerRecorder() = default;
  TriggerRecorder(std::vector<std::string>& journal, std::string label) : _journal(&journal), _label(std::move(label)) {}

  // Runs once, inside the next OnTriggerEnter, after it was recorded.
  std::function<void(engine::physics::Collider&)> OnNextEnter;

  void OnTriggerEnter(engine::physics::Collider& other) override {
    Record("Enter", other);
    if (auto action = std::exchange(OnNextEnter, nullptr)) action(other);
  }
  void OnTriggerStay(engine::physics::Collider& other) override { Record("Stay", other); }
  void OnTriggerExit(engine::physics::Collider& other) override { Record("Exit", other); }

 private:
  void Record(const char* what, engine::physics::Collider& other) {
    if (_journal) _journal->push_back(_label + "." + what + "(" + other.GetGameObject().Name() + ")");
  }

  std::vector<std::string>* _journal = nullptr;
  std::string _label;
};

// Consecutive equal entries folded into one with a count: "Ball.Stay(Volume) x24".
inline std::vector<std::string> Folded(const std::vector<std::string>& journal) {
  std::vector<std::string> folded;
  for (std::size_t i = 0; i < journal.size();) {
    std::size_t run = i;
    while (run < journal.size() && journal[run] == journal[i]) ++run;
    folded.push_back(run - i == 1 ? journal[i] : journal[i] + " x" + std::to_string(run - i));
    i = run;
  }
  return folded;
}

// Only the entries written by one label.
inline std::vector<std::string> Of(const std::vector<std::string>& journal, const std::string& label) {
  std::vector<std::string> picked;
  for (const auto& entry : journal) {
    if (entry.rfind(label + ".", 0) == 0) picked.push_back(entry);
  }
  return picked;
}

class PhysicsFixture : public ::testing::Test {
 protected:
  static constexpr float Step = 0.02f;

  void Steps(int count) {
    for (int i = 0; i < count; ++i) world.FixedStep(Step);
  }

  engine::GameObject& Box(const std::string& name, engine::Vector3 position, engine::Vector3 size, int layer = 0) {
    engine::GameObject& object = scene.CreateObject(name);
    object.SetLayer(layer);
    object.GetTransform().SetPosition(position);
    object.AddComponent<engine::physics::BoxCollider>().SetSize(size);
    return object;
  }

  // The ground's top is at y = 0.
  engine::GameObject& Ground() { return Box("Ground", {0.0f, -0.5f, 0.0f}, {100.0f, 1.0f, 100.0f}); }

  engine::GameObject& Volume(const std::string& name, engine::Vector3 position, engine::Vector3 size) {
    engine::GameObject& object = scene.CreateObject(name);
    object.GetTransform().SetPosition(position);
    auto& box = object.AddComponent<engine::physics::BoxCollider>();
    box.SetSize(size);
    box.SetIsTrigger(true);
    object.AddComponent<TriggerRecorder>(journal, name);
    return object;
  }

  engine::GameObject& Ball(const std::string& name, engine::Vector3 position, float radius = 0.25f) {
    engine::GameObject& object = scene.CreateObject(name);
    object.GetTransform().SetPosition(position);
    object.AddComponent<engine::physics::SphereCollider>().SetRadius(radius);
    object.AddComponent<engine::physics::Rigidbody>().SetUseGravity(false);
    object.AddComponent<TriggerRecorder>(journal, name);
    return object;
  }

  // A fighter's body: a capsule 1.8 high with radius 0.3, standing on the object's position.
  engine::GameObject& Fighter(const std::string& name, engine::Vector3 feet, int layer = 8) {
    engine::GameObject& object = scene.CreateObject(name);
    object.SetLayer(layer);
    object.GetTransform().SetPosition(feet);
    auto& capsule = object.AddComponent<engine::physics::CapsuleCollider>();
    capsule.SetRadius(0.3f);
    capsule.SetHeight(1.8f);
    capsule.SetCenter({0.0f, 0.9f, 0.0f});
    object.AddComponent<engine::physics::Rigidbody>().SetFreezeRotation(true);
    return object;
  }

  static engine::physics::Rigidbody& BodyOf(engine::GameObject& object) {
    return *object.GetComponent<engine::physics::Rigidbody>();
  }
  static engine::Vector3 PositionOf(engine::GameObject& object) { return object.GetTransform().Position(); }

  engine::physics::PhysicsWorld world;
  engine::Scene scene;
  std::vector<std::string> journal;
};

}  // namespace testing_support
