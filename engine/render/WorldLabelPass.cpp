/*
 * Lays out each label at one fixed raster size, scales it to world units and places it with its
 * object's matrix, so changing FontSize or moving the object needs no new layout.
 */
#include "engine/render/WorldLabelPass.h"

#include "engine/ui/TextMesh.h"

namespace engine::render {

void WorldLabelPass::Draw(const Scene& scene, const FrameView& view) {
  const std::vector<ui::TextMesh*>& labels = ui::TextMesh::AllEnabled();
  if (labels.empty()) return;
  // Labels hide behind what stands in front of them.
  _batch.SetDepthTest(true);
  _batch.Begin(view.WorldToClip);
  for (ui::TextMesh* label : labels) {
    if (label->GetScene() != &scene || !label->IsActiveAndEnabled() || label->GetText().empty() || label->FontSize <= 0.0f) continue;
    TextLayout::Settings settings;
    settings.PixelSize = RasterPixelSize;
    settings.Tint = label->TextColor;
    settings.Alignment = label->Alignment;
    // Box stays zero: lines break only at newlines, and the alignment works around the object's
    // origin.
    const TextLayout& layout = _text.LayoutFor(label, label->GetText(), settings);
    if (layout.LineCount == 0) continue;
    // Two lines of 60 pixels at FontSize 0.5 give 0.5 * 2 / 120, so each line spans 0.5 units.
    const float unitsPerPixel = label->FontSize * static_cast<float>(layout.LineCount) / std::max(layout.Extent.y, 1.0f);
    const Matrix4 model = label->GetTransform().LocalToWorldMatrix();
    _text.Emit(layout, _batch, 1.0f, [&](Vector2 p) {
      return Vector3(model * Vector4(p.x * unitsPerPixel, p.y * unitsPerPixel, 0.0f, 1.0f));
    });
  }
  _batch.Flush();
}

}  // namespace engine::render
