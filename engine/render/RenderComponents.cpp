/*
 * Makes one Register call for each of four component types; a further type needs its include and
 * its own line here to join them.
 */
#include "engine/render/RenderComponents.h"

#include "engine/render/BlobShadow.h"
#include "engine/render/Camera.h"
#include "engine/render/DirectionalLight.h"
#include "engine/render/MeshRenderer.h"
#include "engine/templates/ComponentRegistry.h"

namespace engine::render {

void RegisterComponents() {
  ComponentRegistry::Register<Camera>();
  ComponentRegistry::Register<MeshRenderer>();
  ComponentRegistry::Register<DirectionalLight>();
  ComponentRegistry::Register<BlobShadow>();
}

}  // namespace engine::render
