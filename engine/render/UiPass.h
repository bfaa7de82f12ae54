#pragma once
// Draws the screen canvas on top of the world, in hierarchy order (a parent before its
// children, siblings in order): Image quads with their sprite and colour, and Text labels,
// each faded by the CanvasGroups above it. Positions come from the RectTransforms' last
// layout (centres in screen pixels, origin bottom-left). A RectMask clips its subtree with a
// scissor rectangle (nested masks intersect) and elements wholly outside the clip are
// skipped. Owned by the GlRenderer.

#include <optional>

#include "engine/core/Scene.h"
#include "engine/render/QuadBatch.h"
#include "engine/render/SpriteTextures.h"
#include "engine/render/TextDrawer.h"
#include "engine/ui/PixelRect.h"

namespace engine::render {

class UiPass {
 public:
  UiPass(QuadBatch& batch, SpriteTextures& sprites, TextDrawer& text) : _batch(batch), _sprites(sprites), _text(text) {}

  void Draw(const Scene& scene, Vector2 screenSize);

  // Elements skipped in the last Draw because their clip hid them wholly.
  int CulledElements() const { return _culled; }

 private:
  using Clip = std::optional<ui::PixelRect>;

  void DrawTree(const GameObject& object, float scale, const Clip& clip);
  void DrawElement(const GameObject& object, float scale, const Clip& clip);
  // Switches the batch's scissor when `clip` differs from the current one.
  void UseClip(const Clip& clip);

  QuadBatch& _batch;
  SpriteTextures& _sprites;
  TextDrawer& _text;
  Clip _scissor;
  int _culled = 0;
};

}  // namespace engine::render
