/*
 * Ties a component to its object and scene: a changed enabled flag is passed to the scene, and
 * tasks go to the scene's scheduler with the component as their owner.
 */
#include "engine/core/Component.h"

#include <fmt/format.h>

#include <stdexcept>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

namespace engine {

// Valid only once a GameObject owns the component, as is Name; GetScene returns null without one.
Transform& Component::GetTransform() const { return _gameObject->GetTransform(); }
Scene* Component::GetScene() const { return _gameObject ? _gameObject->GetScene() : nullptr; }
const std::string& Component::Name() const { return _gameObject->Name(); }

void Component::SetEnabled(bool enabled) {
  if (_enabled == enabled) return;
  _enabled = enabled;
  // The flag is already set, so the scene sees the new value; without a scene it is just kept.
  if (Scene* scene = GetScene()) scene->SyncComponent(*this);
}

TaskHandle Component::StartTask(Task task) {
  Scene* scene = GetScene();
  // A scene implies an owner, so IsLive is reached only with one.
  if (scene == nullptr || !_gameObject->IsLive()) {
    throw std::logic_error(fmt::format("cannot start a frame task of {} on inactive object '{}'", TypeName(),
                                       _gameObject ? _gameObject->Name() : std::string("?")));
  }
  return scene->Tasks().Start(std::move(task), *this);
}

void Component::StopAllTasks() {
  if (Scene* scene = GetScene()) scene->Tasks().Cancel(*this);
}

std::string Component::DescribeTaskOwner() const {
  return fmt::format("{} on '{}'", TypeName(), _gameObject ? _gameObject->Name() : std::string("?"));
}

}  // namespace engine
