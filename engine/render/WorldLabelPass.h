#pragma once
// Draws every enabled TextMesh of the scene, from the list the labels keep of themselves: the
// label lies in its object's local x/y plane (text runs along +x, up is +y), so it faces the
// way its object's rotation is set; damage numbers copy the camera's rotation and so face the
// viewer squarely. A line is FontSize world units high. Labels are depth-tested against the
// world. Owned by the GlRenderer, drawn after the 3D pass.

#include <vector>

#include "engine/core/Scene.h"
#include "engine/render/FrameView.h"
#include "engine/render/QuadBatch.h"
#include "engine/render/TextDrawer.h"

namespace engine::ui {
class TextMesh;
}

namespace engine::render {

class WorldLabelPass {
 public:
  // Labels are rasterised at this size and scaled into the world.
  static constexpr int RasterPixelSize = 48;

  WorldLabelPass(QuadBatch& batch, TextDrawer& text) : _batch(batch), _text(text) {}

  void Draw(const Scene& scene, const FrameView& view);

 private:
  QuadBatch& _batch;
  TextDrawer& _text;
};

}  // namespace engine::render
