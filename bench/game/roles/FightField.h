#pragma once
// What the fight benchmarks share: the game's components and tables ready with quiet logging,
// and a field to fight on, a wide flat ground and the template registry of the shipped
// fighter templates.

#include <string>

#include "engine/base/Log.h"
#include "engine/core/Scene.h"
#include "engine/physics/BoxCollider.h"
#include "game/core/GameComponents.h"
#include "game/base/MyEvents.h"
#include "game/data/MyCommonData.h"
#include "game/world/MyPrefabLoader.h"

namespace bench {

inline void PrepareFightTables() {
  engine::Log::SetLevel(engine::LogLevel::Error);
  game::MyEvents::ResetForTests();
  game::RegisterGameComponents();
  game::MyCommonData::Init();
}

// A 2,000-unit ground with its top at y 0, and the template registry; returns the registry.
inline game::MyPrefabLoader& AddFightField(engine::Scene& scene) {
  engine::GameObject& ground = scene.CreateObject("Ground");
  ground.GetTransform().SetPosition({0.0f, -0.5f, 0.0f});
  ground.AddComponent<engine::physics::BoxCollider>().SetSize({2000.0f, 1.0f, 2000.0f});
  auto& loader = scene.CreateObject("MyPrefabLoader").AddComponent<game::MyPrefabLoader>();
  loader.Init(std::string(game::MyCommonData::PrefabPath));
  return loader;
}

}  // namespace bench
