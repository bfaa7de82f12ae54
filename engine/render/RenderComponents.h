#pragma once
// Registers the renderer's component types (Camera, MeshRenderer, DirectionalLight,
// BlobShadow) with the component registry. Called once at start-up, before scenes load.

namespace engine::render {

void RegisterComponents();

}  // namespace engine::render
