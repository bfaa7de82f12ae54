#pragma once
// Loaded templates, by resource path ("Prefabs/Hero" -> content/Prefabs/Hero.prefab), kept for
// the whole run as detached prototypes that copies are made from. Loading is synchronous or
// asynchronous; an asynchronous request completes at the start of a later frame (Pump, run by
// TemplateLoadSystem), never inside the call, and all requests for one path share one load.

#include <memory>
#include <string>
#include <string_view>

#include "engine/base/FrameSystem.h"
#include "engine/core/GameObject.h"

namespace engine {

class TemplateRequest {
 public:
  bool IsDone() const { return _done; }
  bool Failed() const { return _done && _template == nullptr; }
  // The loaded prototype once done (nullptr when it failed).
  const GameObject* Template() const { return _template; }
  const std::string& Error() const { return _error; }
  const std::string& ResourcePath() const { return _resourcePath; }

 private:
  friend class TemplateLibrary;
  std::string _resourcePath;
  bool _done = false;
  const GameObject* _template = nullptr;
  std::string _error;
};

class TemplateLibrary {
 public:
  // The prototype, loading it now if needed. Throws ContentError naming the file and place.
  static const GameObject& Load(std::string_view resourcePath);
  static std::shared_ptr<const TemplateRequest> LoadAsync(std::string_view resourcePath);
  // Completes the requests made before this frame.
  static void Pump();
  static bool IsLoaded(std::string_view resourcePath);
  // Forgets every template (tests, or a new content root).
  static void Clear();
};

// Runs TemplateLibrary::Pump at the start of every frame.
class TemplateLoadSystem final : public FrameSystem {
 public:
  void DeliverLoads() override { TemplateLibrary::Pump(); }
};

}  // namespace engine
