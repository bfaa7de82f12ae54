#pragma once
// Draws the screen canvas on top of the world, in hierarchy order (a parent before its
// children, siblings in order): Image quads with their sprite and colour, and Text labels,
// each faded by the CanvasGroups above it. Positions come from the RectTransforms' last
// layout (centres in screen pixels, origin bottom-left). Owned by the GlRenderer.

#include <vector>

#include "engine/core/Scene.h"
#include "engine/render/QuadBatch.h"
#include "engine/render/SpriteTextures.h"
#include "engine/render/TextDrawer.h"

namespace engine::render {

class UiPass {
 public:
  UiPass(QuadBatch& batch, SpriteTextures& sprites, TextDrawer& text) : _batch(batch), _sprites(sprites), _text(text) {}

  void Draw(const Scene& scene, Vector2 screenSize);

 private:
  void DrawTree(const GameObject& object, float scale);
  void DrawElement(const GameObject& object, float scale);

  QuadBatch& _batch;
  SpriteTextures& _sprites;
  TextDrawer& _text;
};

}  // namespace engine::render
