#pragma once
// Loaded templates, by resource path ("Prefabs/Hero" -> content/Prefabs/Hero.prefab), kept for
// the whole run as detached prototypes that copies are made from. Loading is synchronous or
// asynchronous; an asynchronous request completes at the start of a later frame (Pump, run by
// TemplateLoadSystem), never inside the call, and all requests for one path share one load.

#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "engine/base/FrameSystem.h"
#include "engine/core/GameObject.h"
#include "engine/templates/Request.h"

namespace engine {

// The engine's one request handle, for a template load: settled by Pump with the prototype or
// the reason it cannot be loaded.
class TemplateRequest : public Request<const GameObject> {
 public:
  explicit TemplateRequest(std::string resourcePath) : _resourcePath(std::move(resourcePath)) {}
  bool IsDone() const { return IsSettled(); }
  // The loaded prototype once done (nullptr when it failed).
  const GameObject* Template() const { return Value(); }
  const std::string& ResourcePath() const { return _resourcePath; }

 private:
  std::string _resourcePath;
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
